#pragma once
// The map objects (a map sub-table): per map and per object key, one or more groups of entries of three
// numbers that the map side applies to its objects.
//
// File "MapObject.bin", all int32: a map count; per map its id and an object count; per object its key
// and a group count; per group an entry count and that many entries, each stored a, c, b (sENTRY_FILE).
// A map id or object key met again adds to the same map or object; every group is a new one.
//
// Workbook mode: sheet "Object" of the Map workbook (no version cell). Each row from row 3 is one new
// group of its map (column 0) and object (column 1), its entries the triplets a, b, c from column 2 up
// to the first whose a reads 0. The first row whose map id reads 0 ends the sheet.

#include "client/table/CsTableBase.h"
#include "client/table/RecordLookup.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

class CsMapObjectMng : public CsTableBase {
public:
    struct sENTRY {
        int32_t a;
        int32_t b;
        int32_t c;
    };
    // An entry as the file stores it: b and c swapped.
    struct sENTRY_FILE {
        int32_t a;
        int32_t c;
        int32_t b;
    };

    using Group = std::vector<sENTRY>;
    using GroupList = std::vector<Group>;
    // Object key to its groups.
    using ObjectMap = std::map<uint32_t, GroupList>;

    // The objects of a map, or null.
    const ObjectMap* GetMapObjects(int32_t nMapId) const;
    bool HasMapObjects(int32_t nMapId) const;
    // Empties the list, then appends every object key of the map in ascending order.
    static void GetObjectKeys(const ObjectMap& kObjects, std::vector<uint32_t>& vecKeys);
    // The groups of an object key, or null.
    static const GroupList* FindObject(const ObjectMap& kObjects, uint32_t nObjectKey);
    // Inserts an empty group list under a new key and returns it; the existing list when the key is there.
    static GroupList& AddObject(ObjectMap& kObjects, uint32_t nObjectKey);

    const std::map<uint32_t, ObjectMap>& GetMapObjectMap() const { return m_mapObject; }

    void Delete() override;

protected:
    const char* _GetFileName() const override { return "MapObject.bin"; }
    bool _ReadFile(CsTableReader& kReader) override;
    bool _LoadExcel() override;

private:
    std::map<uint32_t, ObjectMap> m_mapObject;
};

static_assert(sizeof(CsMapObjectMng::sENTRY_FILE) == 12);
static_assert(offsetof(CsMapObjectMng::sENTRY_FILE, c) == 4);
static_assert(offsetof(CsMapObjectMng::sENTRY_FILE, b) == 8);

extern CsMapObjectMng* g_pMapObjectMng;
