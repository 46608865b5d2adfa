#pragma once
// The map monster list (a map sub-table): one placement per spawn point with its map, monster and
// position, indexed by map and by monster → map.
//
// File "MapMonsterList.bin", all int32: a monster count; per monster its id and a group count; per group
// a key (the map id; not used) and a record count; then that many sINFO. Each record goes into the list
// of its own map id, and into the lists of the monster (of the file) under its own map id, in file order.
//
// Which source load mode 2 reads is the map group's monster selector: 1 the workbook, 2 the file, any
// other value nothing.
//
// Workbook mode: sheet "monster" of the Map workbook (version 3), one placement per row from row 3 into
// the map index only (a row whose map id reads 0 is skipped); the monster index stays empty.

#include "client/table/CsTableBase.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

class CsMapMonsterMng : public CsTableBase {
public:
    // Selector values.
    static constexpr int32_t kSourceWorkbook = 1;
    static constexpr int32_t kSourceFile = 2;
    // The spawn kind of a fixed spawn point (the monster keeps its place and facing).
    static constexpr int32_t kFixedSpawnKind = 4;

    struct sINFO {
        int32_t nMapId;
        int32_t nMonsterId;
        int32_t nX;
        int32_t nY;
        int32_t aCol4[6];      // columns 4 to 9
        int32_t nSpawnKind;    // kFixedSpawnKind: a fixed spawn point
        uint8_t nFlag;         // 0 or 1
        uint8_t aPad45[3];
    };
    using PlacementList = std::vector<sINFO>;
    // Map id to the monster's placements there.
    using MonsterMaps = std::map<uint32_t, PlacementList>;

    using CsTableBase::Load;
    // Load with the map group's monster selector for load mode 2.
    bool Load(const char* szBinDir, int nMode, int32_t nSelector);

    // The placements of a map in load order; an empty list when the map has none.
    const PlacementList& GetList(int32_t nMapId) const;
    // The maps of a monster with its placements there, or null.
    const MonsterMaps* GetMonsterMaps(int32_t nMonsterId) const;
    // The first placement of the list with the monster id, or null.
    static const sINFO* FindInList(const PlacementList& kList, int32_t nMonsterId);

    void Delete() override;

protected:
    const char* _GetFileName() const override { return "MapMonsterList.bin"; }
    bool _ReadFile(CsTableReader& kReader) override;
    bool _LoadBin(const char* szBinDir) override;
    bool _LoadExcel() override;

private:
    int32_t m_nSelector = kSourceFile;
    std::map<uint32_t, PlacementList> m_mapByMap;
    std::map<uint32_t, MonsterMaps> m_mapByMonster;
};

static_assert(sizeof(CsMapMonsterMng::sINFO) == 48);
static_assert(offsetof(CsMapMonsterMng::sINFO, nMonsterId) == 4);
static_assert(offsetof(CsMapMonsterMng::sINFO, nX) == 8);
static_assert(offsetof(CsMapMonsterMng::sINFO, nY) == 12);
static_assert(offsetof(CsMapMonsterMng::sINFO, aCol4) == 16);
static_assert(offsetof(CsMapMonsterMng::sINFO, nSpawnKind) == 40);
static_assert(offsetof(CsMapMonsterMng::sINFO, nFlag) == 44);

extern CsMapMonsterMng* g_pMapMonsterMng;
