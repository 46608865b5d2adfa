/*
 * Turns quests and NPC positions given by a test into loaded managers, installed as g_pQuestMng
 * and g_pNpcObjMng until the owning object ends. Quests pass through file rows and a temporary
 * Quest.bin; NPCs need their table rows and placements ready before the manager loads the map.
 */
#include "QuestTestSupport.h"

#include "support/TableFileWriter.h"
#include "support/client/QuestTableFile.h"

#include <gtest/gtest.h>

#include <utility>

namespace quest_test {

namespace {

constexpr uint32_t kMap = 3;

std::string QuestFile(const std::vector<sQUEST>& kQuests)
{
    std::vector<test::sQUEST_FILE_ROW> kRows;
    for (const sQUEST& kQuest : kQuests) {
        test::sQUEST_FILE_ROW kRow;
        kRow.nID = kQuest.nID;
        kRow.nKind = kQuest.nType;
        kRow.nLevel = kQuest.nLevel;
        kRow.bDropAtLogin = kQuest.bDropAtLogin;
        kRow.nGiverKind = kQuest.nGiverKind;
        kRow.nGiverNpc = kQuest.nGiverNpc;
        kRow.nTurnIn = kQuest.nTurnIn;
        kRow.nSecondNpc = kQuest.nSecondNpc;
        // The position decides the meaning: title at index 1, progress at 5, talk at 7.
        kRow.aTexts = { L"", kQuest.kTitle, L"", L"", L"", kQuest.kProgress, L"", kQuest.kTalk };
        kRow.kSupply = kQuest.kSupply;
        kRow.kPre = kQuest.kPre;
        kRow.kConditions = kQuest.kConditions;
        kRow.kRewards = kQuest.kRewards;
        kRows.push_back(std::move(kRow));
    }
    return test::QuestTableFile(kRows);
}

} // namespace

ScopedQuestTable::ScopedQuestTable(const std::vector<sQUEST>& kQuests) : m_pPrevious(g_pQuestMng)
{
    test::TableFileSet().Add("Quest.bin", QuestFile(kQuests)).WriteLoose(m_kDir.Path());
    EXPECT_TRUE(kTable.Load(m_kDir.Narrow().c_str(), FT_FILE));
    g_pQuestMng = &kTable;
}

ScopedQuestTable::~ScopedQuestTable()
{
    // Restored before the table is emptied, so the global never shows a deleted table.
    g_pQuestMng = m_pPrevious;
    kTable.Delete();
}

ScopedNpcs::ScopedNpcs(const std::vector<std::pair<uint32_t, float>>& kNpcs) : m_pPrevious(g_pNpcObjMng)
{
    std::vector<npc_test::sNPC_ROW> kRows;
    for (const auto& [nNpcID, fX] : kNpcs) {
        kRows.push_back(npc_test::NpcRow(static_cast<int32_t>(nNpcID), 0));
        kRows.back().kRecord.nMapID = kMap;
        // The cast cuts the fraction off: 12.7 places the NPC at 12.
        m_kPlacements.Place(nNpcID, kMap, static_cast<int32_t>(fX), 0);
    }
    m_pTable = std::make_unique<npc_test::ScopedNpcTable>(kRows);
    kManager.Init();
    g_pNpcObjMng = &kManager;
    // Comes last because it needs the rows, the placements and an initialised manager.
    kManager.LoadMapNpcs(kMap);
}

ScopedNpcs::~ScopedNpcs()
{
    // Runs while the NPC table and the global are still in place; the pools can be emptied only
    // after the NPCs are back.
    kManager.Destroy();
    g_pNpcObjMng = m_pPrevious;
    // The manager hands its NPCs back to their class's free list; later tests expect the lists empty.
    DestroyCharacterPools();
}

} // namespace quest_test
