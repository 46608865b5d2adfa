#pragma once
// The NPC table: every non-player character of the world (id, map, type, names, talk text) with the
// function record of its type (shop, portal, exchange, special event ...) and its optional quest
// visibility rules, the NPC model descriptions and the NPC events.
//
// File "Npc.bin" in the bin folder, three sections in this order:
//   1. NPCs: int32 count; per NPC its stored record (sNPC_RECORD, 1176 bytes), then the payload of its
//      type (CsNpcMng_read.cpp): types 1, 8, 9, 12, 14 and 16 an int32 count and that many item ids;
//      type 3 the marker type, the destination count and that many 40-byte destinations; type 19 the
//      event type and, for event type 2, a count and item ids; then an int32 extra count and per extra
//      its kind, kind 0 followed by the default visibility and its rules (kind, result, quest-id count,
//      quest ids). An NPC id met again is read past and dropped: the first record stays, in the NPC map
//      and in its map's NPC map alike;
//   2. models: a plain section of sMODEL_INFO (140 bytes) keyed by the int32 at offset 0;
//   3. events: a plain section of sNPC_EVENT (60 bytes) keyed by the int32 at offset 0.
// Models and events met again take the later record. The records are declared in CsNpcMng_records.h.
//
// Workbook mode (CsNpcMng_workbook.cpp): sheets "Npc" (version 5; the type's payload and the extras
// from column 9 on, in the file's order), "ModelInfo" (version 5) and "Npc_Event" of the "Npc" workbook,
// each read only when it opens. NPC ids keep their first row; models and events their last.

#include "client/table/CsTableBase.h"
#include "client/table/RecordLookup.h"

#include <cstdint>
#include <map>
#include <memory>

class CsNpcMng : public CsTableBase {
public:
    struct sNPC_RECORD;  // the stored part of an NPC (1176 bytes)
    struct sNPC;         // an NPC: its stored part, function record and extra
    struct sMODEL_INFO;  // an NPC model (140 bytes)
    struct sNPC_EVENT;   // an NPC event (60 bytes)

    // NPC id to NPC, without ownership (the NPC map owns them).
    using NpcIndex = std::map<uint32_t, sNPC*>;

    // NPC id to NPC; FindRecord on it finds an NPC, MapHasKey tells whether an id is there.
    const CsRecordMap<sNPC>& GetNpcMap() const { return m_mapNpc; }
    // The NPCs of a map by NPC id; a map without NPCs gets an empty index, stored and returned (so this
    // writes the table: main thread only).
    NpcIndex& GetMapNpcs(uint32_t nMapID);
    // Model id to model.
    const CsRecordMap<sMODEL_INFO>& GetModelMap() const { return m_mapModel; }
    // The event of an id, or null.
    const sNPC_EVENT* FindNpcEvent(int32_t nEventID) const;

    // Puts the NPC into an index under its id unless the id is there already (or the NPC is null); true
    // when it went in.
    static bool InsertUnique(NpcIndex& kIndex, sNPC* pNpc);

    // Frees every NPC with its function record and extra, every map's index, every model and event.
    void Delete() override;

protected:
    const char* _GetFileName() const override { return "Npc.bin"; }
    bool _ReadFile(CsTableReader& kReader) override;
    bool _LoadExcel() override;

private:
    // CsNpcMng_read.cpp: the first section, NPC by NPC.
    bool _ReadNpcSection(CsTableReader& kReader);
    // CsNpcMng_workbook.cpp: the three sheets.
    void _LoadNpcExcel(const char* szPath);
    void _LoadModelExcel(const char* szPath);
    void _LoadEventExcel(const char* szPath);
    // Keeps a new NPC unless its id is taken; the NPC map then owns it.
    void _AddNpc(std::unique_ptr<sNPC> pNpc);

    CsRecordMap<sNPC> m_mapNpc;
    std::map<uint32_t, NpcIndex> m_mapMapNpcs;
    CsRecordMap<sMODEL_INFO> m_mapModel;
    CsRecordMap<sNPC_EVENT> m_mapEvent;
};

extern CsNpcMng* g_pNpcMng;

#include "client/table/CsNpcMng_records.h"
