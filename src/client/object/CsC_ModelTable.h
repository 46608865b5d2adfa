#pragma once
// The character model table, read once from "Data\Model.dat" (archive 0 when it holds the file, else
// the loose file): per model id the model file, its scale, height and size, and per animation a group
// of sequence event and shader records. Filled before the loader threads start and only read after
// that (no lock); cleared at shutdown after they stopped.
//
// The file comes from outside: every count is checked against the bytes left and texts are closed on
// their last byte. A missing, short or damaged file leaves the table empty (Load answers false and one
// line goes to the critical log); objects then use scale 1, size 100 and height 100.

#include "client/object/sMODEL_GROUP.h"

#include "engine/system/NiMemObject.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CsC_ModelTable
{
public:
    static constexpr const char* kFilePath = "Data\\Model.dat";
    static constexpr int kArchive = 0;

    // The stored 196-byte model record.
    struct sMODEL_INFO
    {
        uint32_t nModelID;
        char szPath[160]; // code page 949, relative to the program folder; closed on its last byte
        float fScale;
        float fHeight;
        float fSize;
        int32_t nGroupCount; // after loading: the number of distinct group keys
        uint8_t aUnused[16];
    };
    static_assert(sizeof(sMODEL_INFO) == 196);
    static_assert(offsetof(sMODEL_INFO, fScale) == 164);
    static_assert(offsetof(sMODEL_INFO, nGroupCount) == 176);

    struct sMODEL : public NiMemObject
    {
        sMODEL_INFO kInfo;
        std::map<uint32_t, sMODEL_GROUP*> kGroups; // owned
    };

    CsC_ModelTable();
    ~CsC_ModelTable(); // Clear
    CsC_ModelTable(const CsC_ModelTable&) = delete;
    CsC_ModelTable& operator=(const CsC_ModelTable&) = delete;

    // Reads the file over an empty table; false (table empty) when it is missing, short or damaged.
    bool Load();
    // Parses a file's bytes over an empty table; false (table empty) when they are short or damaged.
    bool LoadFromBytes(const std::vector<uint8_t>& kBytes);
    // Frees every group and record and empties the table.
    void Clear();

    sMODEL* GetModel(uint32_t nModelID) const; // null when absent
    bool HasModel(uint32_t nModelID) const { return GetModel(nModelID) != nullptr; }
    size_t GetCount() const { return m_kModels.size(); }
    const std::map<uint32_t, sMODEL*>& GetModels() const { return m_kModels; }

    // Portrait texture paths: the model file's folder and name (drive and extension dropped) followed
    // by "S.tga", "L.tga", "XL.tga" or "_evo.tga"; "Data\Dummy\dummy" for an id the table lacks.
    std::string GetSmallIconPath(uint32_t nModelID) const;
    std::string GetLargeIconPath(uint32_t nModelID) const;
    std::string GetXLIconPath(uint32_t nModelID) const;
    std::string GetEvoIconPath(uint32_t nModelID) const;

    // Which tamer models (80001 to 80012) may wear an item of a wearer type.
    static bool CanWear(uint32_t nTamerModelID, int32_t nWearerType);
    static bool CanWearEx(uint32_t nTamerModelID, int32_t nWearerType); // type 2 also takes 80005-80010
    static uint32_t GetWearerModelID(int32_t nWearerType);              // 6-17: 80001-80012; else 0

private:
    std::string _IconPath(uint32_t nModelID, const char* szSuffix) const;

    std::map<uint32_t, sMODEL*> m_kModels; // owned
};

// The one table of the process: created and loaded by the loader's set-up, deleted by its shutdown.
extern CsC_ModelTable* g_pModelTable;

// Whether the table holds the id (false without a table).
bool MapHasKey(const CsC_ModelTable* pTable, uint32_t nModelID);
