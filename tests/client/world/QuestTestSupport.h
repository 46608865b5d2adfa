#pragma once
// Doubles of the quest data tests: quests written as "Quest.bin" and loaded as g_pQuestMng, a character
// with a level, the player's tamer and partner answered by a seam, world hooks that record what the
// quest windows and the partner are told, and NPCs of a map placed in an NPC manager.

#include "client/table/CsQuestMng.h"
#include "client/table/CsQuestMng_records.h"
#include "client/world/CNpcMng.h"
#include "client/world/WorldHooks.h"
#include "client/world/cCharacterSeam.h"

#include "CharMngTestSupport.h"
#include "support/client/NpcTestSupport.h"
#include "support/TempDir.h"
#include "support/client/FakePelkoTalk.h"
#include "support/client/FakeWorld.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quest_test {

// One quest as the table stores it; the fields carry the names the quest data give them.
struct sQUEST
{
    uint32_t nID = 0;
    int32_t nType = 0;
    int32_t nLevel = 1;
    int32_t nGiverKind = 0; // 0 an NPC, 1 none
    int32_t nGiverNpc = 0;
    int32_t nTurnIn = 0;    // 0 at the giver, 1 at the second NPC, 2 anywhere
    int32_t nSecondNpc = 0;
    bool bDropAtLogin = false;
    std::wstring kTitle = L"quest";
    std::wstring kTalk = L"talk";
    std::wstring kProgress = L"progress";
    std::vector<CsQuestMng::sGIVE_ITEM> kSupply;
    std::vector<CsQuestMng::sPRECONDITION> kPre;
    std::vector<CsQuestMng::sCONDITION_RECORD> kConditions; // {kind, target, needed, extra, 0, 0}
    std::vector<CsQuestMng::sREWARD> kRewards;              // {0, kind, value, count}
};

// The quests as g_pQuestMng while it lives.
class ScopedQuestTable
{
public:
    explicit ScopedQuestTable(const std::vector<sQUEST>& kQuests);
    ~ScopedQuestTable();
    ScopedQuestTable(const ScopedQuestTable&) = delete;
    ScopedQuestTable& operator=(const ScopedQuestTable&) = delete;

    const CsQuestMng::sINFO& Get(uint32_t nID) const { return *kTable.FindQuest(nID); }

    CsQuestMng kTable;

private:
    test::TempDir m_kDir;
    CsQuestMng* m_pPrevious;
};

// A character of a game class with a level.
class LevelCharacter : public world_test::TestCharacter
{
public:
    LevelCharacter(int32_t nClassID, uint32_t uKind, int32_t nLevel) : TestCharacter(nClassID, uKind, 1)
    {
        m_pBaseStat = new sBASE_STAT(this);
        m_pBaseStat->m_nLevel = nLevel;
    }
    void SetLevelValue(int32_t nLevel) { m_pBaseStat->m_nLevel = nLevel; }
    void Place(float fX, float fY) { m_vPos = NiPoint3(fX, fY, 0.0f); }
};

// The player's tamer and partner, the partner's table id and evolution slot flags; walks recorded.
class QuestSeam : public cCharacterSeam
{
public:
    QuestSeam() : m_pReplaced(SetCharacterSeam(this)) {}
    ~QuestSeam() override { SetCharacterSeam(m_pReplaced); }
    QuestSeam(const QuestSeam&) = delete;
    QuestSeam& operator=(const QuestSeam&) = delete;

    CsC_AvObject* GetPlayerTamer() override { return pTamer; }
    CsC_AvObject* GetPlayerPartner() override { return pPartner; }
    uint32_t GetTableID(CsC_AvObject*) override { return nPartnerType; }
    uint32_t* GetEvolutionSlotFlags(CsC_AvObject*, int32_t nSlot) override { return &kSlotFlags[nSlot]; }
    bool TamerMoveTo(CsC_AvObject*, const NiPoint3& kTo, float fRange, bool, bool) override
    {
        kWalks.emplace_back(kTo, fRange);
        return true;
    }

    CsC_AvObject* pTamer = nullptr;
    CsC_AvObject* pPartner = nullptr;
    uint32_t nPartnerType = 0;
    std::map<int32_t, uint32_t> kSlotFlags;
    std::vector<std::pair<NiPoint3, float>> kWalks;

private:
    cCharacterSeam* m_pReplaced;
};

// The partner's lines as (talk id, the NPC they name).
inline std::vector<std::pair<int32_t, int32_t>> NpcTalks(const std::vector<test::FakePelkoTalk::sTALK>& kSaid)
{
    std::vector<std::pair<int32_t, int32_t>> kTalks;
    for (const test::FakePelkoTalk::sTALK& kTalk : kSaid)
        kTalks.emplace_back(kTalk.nTalkID, kTalk.kContext.nNpcID);
    return kTalks;
}

// Records what the quest data tell the windows and the partner.
class QuestHooks : public sWORLD_HOOKS
{
public:
    QuestHooks() : m_pReplaced(SetWorldHooks(this)) {}
    ~QuestHooks() override { SetWorldHooks(m_pReplaced); }
    QuestHooks(const QuestHooks&) = delete;
    QuestHooks& operator=(const QuestHooks&) = delete;

    void DeleteObject(CsC_AvObject* pObject) override
    {
        if (pObject->GetClassID() == CHAR_CLASS_NPC)
            sWORLD_HOOKS::DeleteObject(pObject);
    }
    void RefreshQuestWindows(bool bKeepDescription) override { kRefreshes.push_back(bKeepDescription); }
    void NotifyQuestSlot(int32_t nSlot) override { kSlots.push_back(nSlot); }
    void ShowQuestButton() override { ++nQuestButtons; }
    void ShowQuestTalk(const wchar_t* szText) override { kTalkTexts.emplace_back(szText); }

    std::vector<bool> kRefreshes;  // the keep-description flag of each refresh
    std::vector<int32_t> kSlots;
    int32_t nQuestButtons = 0;
    test::FakePelkoTalk kSpeech; // what the partner says, unless a game connection's ports stand in
    std::vector<std::pair<int32_t, int32_t>> NpcTalks() const { return quest_test::NpcTalks(kSpeech.kTalks); }
    std::vector<std::wstring> kTalkTexts;

private:
    sWORLD_HOOKS* m_pReplaced;
};

// NPCs of one map in their own manager (g_pNpcObjMng while it lives).
class ScopedNpcs
{
public:
    // Each NPC id placed at (x, 0).
    explicit ScopedNpcs(const std::vector<std::pair<uint32_t, float>>& kNpcs);
    ~ScopedNpcs();
    ScopedNpcs(const ScopedNpcs&) = delete;
    ScopedNpcs& operator=(const ScopedNpcs&) = delete;

    CNpcMng kManager;

private:
    test::FakeWorld m_kWorld;
    npc_test::ScopedMapNpcs m_kPlacements;
    std::unique_ptr<npc_test::ScopedNpcTable> m_pTable;
    CNpcMng* m_pPrevious;
};

} // namespace quest_test
