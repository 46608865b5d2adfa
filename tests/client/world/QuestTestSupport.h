#pragma once
// Doubles of the quest data tests: quests written as "Quest.bin" and loaded as g_pQuestMng, a character
// with a level, the partner's lines, the world hooks' fake as these tests take it, and NPCs of a map
// placed in an NPC manager.

#include "client/table/CsQuestMng.h"
#include "client/table/CsQuestMng_records.h"
#include "client/world/characters/CNpcMng.h"

#include "CharMngTestSupport.h"
#include "support/client/NpcTestSupport.h"
#include "support/TempDir.h"
#include "support/client/FakePelkoTalk.h"
#include "support/client/FakeWorld.h"
#include "support/client/FakeWorldHost.h"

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

// The partner's lines as (talk id, the NPC they name).
inline std::vector<std::pair<int32_t, int32_t>> NpcTalks(const std::vector<test::FakePelkoTalk::sTALK>& kSaid)
{
    std::vector<std::pair<int32_t, int32_t>> kTalks;
    for (const test::FakePelkoTalk::sTALK& kTalk : kSaid)
        kTalks.emplace_back(kTalk.nTalkID, kTalk.kContext.nNpcID);
    return kTalks;
}

// The quest tests' world hooks: of the objects leaving the world only NPCs go on to the loader's delete
// (the test's characters stay the test's).
inline void KeepTestCharacters(test::FakeWorldHost& kHooks)
{
    kHooks.kQueuesDelete = [](CsC_AvObject* pObject) { return pObject->GetClassID() == CHAR_CLASS_NPC; };
}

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
