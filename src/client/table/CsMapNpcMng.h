#pragma once
// The map NPC placements (a map sub-table): one placement per NPC id with its map and position, and per
// map the NPCs placed on it. When a map loads, the world layer creates one NPC object per entry of the
// map's list, in ascending NPC id; the map windows draw from the same list.
//
// File "MapNpc.bin": one plain section of sMAP_NPC, each passed to AddNpc. A placement of an NPC id met
// again becomes the NPC's placement, while the earlier one stays in the list of the map it was put on:
// the manager owns every placement it was given, so both stay valid.
//
// Workbook mode: sheet "npc" of the Map workbook (version 5), one placement per row from row 3 (NPC id,
// map id, x, y, value), passed to AddNpc; a row whose map id reads 0 is skipped.

#include "client/table/CsTableBase.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CsMapNpcMng : public CsTableBase {
public:
    struct sMAP_NPC {
        uint32_t nNpcId;
        uint32_t nMapId;
        int32_t nX;
        int32_t nY;
        float fValue;
    };
    // NPC id to placement; the placements are the manager's.
    using NpcList = std::map<uint32_t, const sMAP_NPC*>;

    // Stores a copy of the placement: in the list of its map under its NPC id, and as the NPC's
    // placement (both replacing a placement of the same NPC id). Returns the copy.
    const sMAP_NPC* AddNpc(const sMAP_NPC& kRecord);
    // The NPCs of a map in ascending NPC id; an empty list when the map has none.
    const NpcList& GetNpcList(uint32_t nMapId) const;
    // The placement of an NPC id (the last one given), or null.
    const sMAP_NPC* FindPlacement(uint32_t nNpcId) const;

    const NpcList& GetPlacementMap() const { return m_mapPlacement; }
    const std::map<uint32_t, NpcList>& GetMapListMap() const { return m_mapByMap; }

    void Delete() override;

protected:
    const char* _GetFileName() const override { return "MapNpc.bin"; }
    bool _ReadFile(CsTableReader& kReader) override;
    bool _LoadExcel() override;

private:
    std::vector<std::unique_ptr<sMAP_NPC>> m_vecStore;   // every placement given, owned
    NpcList m_mapPlacement;
    std::map<uint32_t, NpcList> m_mapByMap;
};

static_assert(sizeof(CsMapNpcMng::sMAP_NPC) == 20);
static_assert(offsetof(CsMapNpcMng::sMAP_NPC, nMapId) == 4);
static_assert(offsetof(CsMapNpcMng::sMAP_NPC, nX) == 8);
static_assert(offsetof(CsMapNpcMng::sMAP_NPC, nY) == 12);
static_assert(offsetof(CsMapNpcMng::sMAP_NPC, fValue) == 16);

extern CsMapNpcMng* g_pMapNpcMng;
