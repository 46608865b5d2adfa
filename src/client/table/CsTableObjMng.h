#pragma once
// The table objects of the maps (a map sub-table): opaque per-map blobs, grouped by the terrain leaf they
// belong to, that the terrain code reads when it builds a map and may extend at run time.
//
// Two files with fixed paths, "Data\Map\TableObj.bin" and then "Data\Map\TableObj2.bin", of the same
// layout, both loaded into the one table: a map count; per map an int32 map id and a group count; per
// group an int32 group id and an item count; per item an int32 byte length L and L bytes. A map id met
// again (in the second file, or later in one file) replaces the earlier entry; so does a group id within
// a map.
//
// The files are optional: a missing file is skipped without a message. Load modes 0 and 2 read them
// loose; mode 3 reads them out of archive 0 when it holds both, else loose. Only a malformed file fails
// the load (and leaves the table empty).

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CsTableObjMng {
public:
    static constexpr const char* kFirstFilePath = "Data\\Map\\TableObj.bin";
    static constexpr const char* kSecondFilePath = "Data\\Map\\TableObj2.bin";
    // The archive that holds the files in mode 3.
    static constexpr int kTableObjPack = 0;

    // One blob: its length and, once allocated, its bytes.
    struct sITEM {
        explicit sITEM(int32_t nLength) : nLength(nLength) {}
        // Allocates the buffer for the length (zero-filled); false for a negative length.
        bool Alloc();
        int32_t nLength = 0;
        std::unique_ptr<uint8_t[]> pData;   // null until allocated
    };

    struct sGROUP {
        int32_t nGroupId = 0;
        std::vector<std::unique_ptr<sITEM>> vecItem;
    };

    struct sMAP_OBJ {
        // Finds or creates the group and appends an item of the length without a buffer.
        sITEM* AddItem(int32_t nGroupId, int32_t nLength);
        // The group of an id, or null.
        const sGROUP* FindGroup(int32_t nGroupId) const;

        int32_t nMapId = 0;
        std::map<int32_t, std::unique_ptr<sGROUP>> mapGroup;
    };

    CsTableObjMng() = default;
    CsTableObjMng(const CsTableObjMng&) = delete;
    CsTableObjMng& operator=(const CsTableObjMng&) = delete;

    // Loads both files in the mode g_nFileTableType.
    bool Load();
    bool Load(int nMode);
    // Frees every map, group and item.
    void Delete();

    // The entry of a map, created empty when absent (the terrain code adds to it at run time).
    sMAP_OBJ& GetMap(int32_t nMapId);
    // The entry of a map, or null.
    const sMAP_OBJ* FindMap(int32_t nMapId) const;
    const std::map<int32_t, std::unique_ptr<sMAP_OBJ>>& GetMapTable() const { return m_mapTable; }

private:
    // Parses the bytes of one file into the table; false when they are malformed.
    bool _Parse(const std::vector<uint8_t>& kBytes);

    std::map<int32_t, std::unique_ptr<sMAP_OBJ>> m_mapTable;
};

extern CsTableObjMng* g_pTableObjMng;
