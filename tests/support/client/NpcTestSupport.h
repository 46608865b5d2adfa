#pragma once
// Doubles of the NPC and dropped-item tests: world hooks that record marks, removals and window notices
// (NPCs and items they are handed go back to their free lists), a character seam with a tamer position
// and quest answers, the NPC table (with its model cameras and events) written as "Npc.bin" and loaded,
// and a recorder of the map-load progress values.

#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"
#include "client/table/CsMapNpcMng.h"
#include "client/table/CsNpcMng.h"
#include "client/table/CsNpcMng_records.h"
#include "client/object/CsC_AvObject.h"
#include "client/world/CharacterPools.h"
#include "client/world/WorldHooks.h"
#include "client/world/cCharacterSeam.h"

#include "support/ByteWriter.h"
#include "support/TableFileWriter.h"
#include "support/TempDir.h"

#include <cstdint>
#include <cwchar>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace npc_test {

class NpcWorldHooks : public sWORLD_HOOKS
{
public:
    struct sMARK
    {
        uint32_t nKind;
        NiPoint3 kPos;
        uint16_t nUID;
    };

    NpcWorldHooks() : m_pReplaced(SetWorldHooks(this)) {}
    ~NpcWorldHooks() override { SetWorldHooks(m_pReplaced); }
    NpcWorldHooks(const NpcWorldHooks&) = delete;
    NpcWorldHooks& operator=(const NpcWorldHooks&) = delete;

    void DeleteObject(CsC_AvObject* pObject) override
    {
        kDeleted.push_back(pObject);
        // NPCs and items go back to their free lists; other objects are the test's own.
        if (pObject->GetClassID() == CHAR_CLASS_NPC || pObject->GetClassID() == CHAR_CLASS_ITEM)
            sWORLD_HOOKS::DeleteObject(pObject);
    }
    void ReleaseObject(CsC_AvObject* pObject) override { kReleased.push_back(pObject); }
    void AddNpcMark(uint32_t nUID, const NiPoint3& kPos, uint32_t nKind) override
    {
        kMarks.push_back({ nKind, kPos, static_cast<uint16_t>(nUID) });
    }
    void OnHatchAniEnd() override { ++nHatchNotices; }
    void SetGotchaState(int32_t nState) override { kGotchaStates.push_back(nState); }

    std::vector<CsC_AvObject*> kDeleted;
    std::vector<CsC_AvObject*> kReleased;
    std::vector<sMARK> kMarks;
    int32_t nHatchNotices = 0;
    std::vector<int32_t> kGotchaStates;

private:
    sWORLD_HOOKS* m_pReplaced;
};

class NpcCharacterSeam : public cCharacterSeam
{
public:
    NpcCharacterSeam() : m_pReplaced(SetCharacterSeam(this)) {}
    ~NpcCharacterSeam() override { SetCharacterSeam(m_pReplaced); }
    NpcCharacterSeam(const NpcCharacterSeam&) = delete;
    NpcCharacterSeam& operator=(const NpcCharacterSeam&) = delete;

    bool GetMyTamerPos(NiPoint3& kPos) override
    {
        if (!bTamer)
            return false;
        kPos = kTamerPos;
        return true;
    }
    uint32_t GetMyTamerTypeID() override { return nTamerType; }
    CsC_AvObject* GetPlayerTamer() override { return pTamer; }
    int32_t GetCurrentAnimation(CsC_AvObject* pObject) override { return pObject == pTamer ? nTamerAni : 0; }
    bool IsQuestCompleted(int32_t nQuestID) override { return kCompleted.count(nQuestID) != 0; }
    bool IsQuestGoalsReached(int32_t nQuestID) override { return kReady.count(nQuestID) != 0; }

    bool bTamer = false;
    NiPoint3 kTamerPos{ 0.0f, 0.0f, 0.0f };
    std::set<int32_t> kCompleted;
    std::set<int32_t> kReady;
    uint32_t nTamerType = 0;
    CsC_AvObject* pTamer = nullptr;
    int32_t nTamerAni = 0;

private:
    cCharacterSeam* m_pReplaced;
};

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
