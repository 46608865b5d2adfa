#pragma once
// Doubles of the NPC and dropped-item tests: which deleted objects the world hooks' fake passes on (NPCs
// and items go back to their free lists), the NPC table (with its model cameras and events) written as
// "Npc.bin" and loaded, and a recorder of the map-load progress values. (The world hooks' and the
// character seam's fakes are included for these tests.)

#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"
#include "client/table/CsMapNpcMng.h"
#include "client/table/CsNpcMng.h"
#include "client/table/CsNpcMng_records.h"
#include "client/object/CsC_AvObject.h"
#include "client/world/characters/CharacterPools.h"

#include "support/ByteWriter.h"
#include "support/TableFileWriter.h"
#include "support/TempDir.h"
#include "support/client/FakeCharacters.h"
#include "support/client/FakeWorldHost.h"

#include <cstdint>
#include <cwchar>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace npc_test {

// Which objects that leave the world go on to the loader's delete in the NPC tests (the world hooks'
// fake is made with it): NPCs and items go back to their free lists; other objects are the test's own.
inline bool QueuesNpcsAndItems(CsC_AvObject* pObject)
{
    return pObject->GetClassID() == CHAR_CLASS_NPC || pObject->GetClassID() == CHAR_CLASS_ITEM;
}

// One NPC of the table: its record, its type's payload bytes and its extras' bytes.
struct sNPC_ROW
{
    CsNpcMng::sNPC_RECORD kRecord;
    std::string kPayload;
    std::string kExtras;
};

inline sNPC_ROW NpcRow(int32_t nID, int32_t nType, const wchar_t* szName = L"", int32_t nFlags = 3, int32_t nMoving = 0)
{
    sNPC_ROW kRow{};
    kRow.kRecord.nNpcID = nID;
    kRow.kRecord.nMapID = 1;
    kRow.kRecord.nType = nType;
    kRow.kRecord.nCol3 = nMoving;
    kRow.kRecord.nFlags = nFlags;
    kRow.kRecord.nModelID = 77;
    std::wcsncpy(kRow.kRecord.szName, szName, 31);
    test::ByteWriter kNoExtras;
    kNoExtras.I32(0);
    kRow.kExtras = kNoExtras.Str();
    return kRow;
}

// The NPC table (g_pNpcMng while it lives) loaded from "Npc.bin" written with the rows.
class ScopedNpcTable
{
public:
    explicit ScopedNpcTable(const std::vector<sNPC_ROW>& kRows, const std::vector<CsNpcMng::sMODEL_INFO>& kModels = {},
                            const std::vector<CsNpcMng::sNPC_EVENT>& kEvents = {})
        : m_pPrevious(g_pNpcMng)
    {
        test::TableFileWriter kFile;
        kFile.Count(static_cast<int32_t>(kRows.size()));
        for (const sNPC_ROW& kRow : kRows)
            kFile.Record(kRow.kRecord).Bytes().Bytes(kRow.kPayload + kRow.kExtras);
        kFile.PlainSection(kModels).PlainSection(kEvents);
        test::TableFileSet().Add("Bin\\Npc.bin", kFile.Str()).WriteLoose(m_kDir.Path());
        bLoaded = kTable.Load((m_kDir.Path() / "Bin").string().c_str(), FT_FILE);
        g_pNpcMng = &kTable;
    }
    ~ScopedNpcTable()
    {
        g_pNpcMng = m_pPrevious;
        kTable.Delete();
    }
    ScopedNpcTable(const ScopedNpcTable&) = delete;
    ScopedNpcTable& operator=(const ScopedNpcTable&) = delete;

    CsNpcMng kTable;
    bool bLoaded = false;

private:
    test::TempDir m_kDir;
    CsNpcMng* m_pPrevious;
};

// The map placements (g_pMapNpcMng while it lives).
class ScopedMapNpcs
{
public:
    ScopedMapNpcs() : m_pPrevious(g_pMapNpcMng) { g_pMapNpcMng = &kTable; }
    ~ScopedMapNpcs()
    {
        g_pMapNpcMng = m_pPrevious;
        kTable.Delete();
    }
    ScopedMapNpcs(const ScopedMapNpcs&) = delete;
    ScopedMapNpcs& operator=(const ScopedMapNpcs&) = delete;

    void Place(uint32_t nNpcID, uint32_t nMapID, int32_t nX, int32_t nY, float fHeading = 0.0f)
    {
        kTable.AddNpc(CsMapNpcMng::sMAP_NPC{ nNpcID, nMapID, nX, nY, fHeading });
    }

    CsMapNpcMng kTable;

private:
    CsMapNpcMng* m_pPrevious;
};

// A game-event bus while it lives, recording the payload values of the map-load progress event and
// answering the party-id question.
class ProgressRecorder
{
public:
    ProgressRecorder()
    {
        new GameEventMng;
        g_pGameEventMng->AddEvent(GE_MAP_LOAD, this, &ProgressRecorder::OnProgress);
        g_pGameEventMng->AddEvent(GE_PARTY_ID_QUERY, this, &ProgressRecorder::OnPartyQuery);
    }
    ~ProgressRecorder() { delete g_pGameEventMng; }
    ProgressRecorder(const ProgressRecorder&) = delete;
    ProgressRecorder& operator=(const ProgressRecorder&) = delete;

    void OnProgress(void* pPayload) { kProgress.push_back(*static_cast<int32_t*>(pPayload)); }
    void OnPartyQuery(void* pPayload) { *static_cast<uint32_t*>(pPayload) = nPartyID; }

    std::vector<int32_t> kProgress;
    uint32_t nPartyID = 0;
};

} // namespace npc_test
