#include "QuestTestSupport.h"

#include "support/TableFileWriter.h"

#include <gtest/gtest.h>

namespace quest_test {

namespace {

constexpr size_t kTextWidths[8] = { 80, 80, 2048, 128, 512, 320, 700, 320 };
constexpr uint32_t kMap = 3;

std::string QuestFile(const std::vector<sQUEST>& kQuests)
{
    test::TableFileWriter kFile;
    kFile.Count(static_cast<int32_t>(kQuests.size()));
    for (const sQUEST& kQuest : kQuests) {
        CsQuestMng::sFILE_HEAD kHead{};
        kHead.nQuestID = kQuest.nID;
        kHead.nValue3 = static_cast<int16_t>(kQuest.nLevel);
        kHead.nKeep = 1;
        kHead.nFlag8 = kQuest.bDropAtLogin ? 1 : 0;
        kHead.nKind = kQuest.nType;
        kHead.nValue11 = kQuest.nGiverKind;
        kHead.nFirstNpc = kQuest.nGiverNpc;
        kHead.nTargetNpcChoice = kQuest.nTurnIn;
        kHead.nSecondNpc = kQuest.nSecondNpc;
        kFile.Record(kHead);
        const std::wstring aTexts[8] = { L"", kQuest.kTitle, L"", L"", L"", kQuest.kProgress, L"", kQuest.kTalk };
        for (size_t i = 0; i < 8; ++i)
            kFile.Bytes().FixedWide(aTexts[i], kTextWidths[i]);
        kFile.PlainSection(kQuest.kSupply).PlainSection(kQuest.kPre).PlainSection(kQuest.kConditions);
        kFile.PlainSection(kQuest.kRewards);
        kFile.Count(0);
    }
    return kFile.Str();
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
    g_pQuestMng = m_pPrevious;
    kTable.Delete();
}

ScopedNpcs::ScopedNpcs(const std::vector<std::pair<uint32_t, float>>& kNpcs) : m_pPrevious(g_pNpcObjMng)
{
    std::vector<npc_test::sNPC_ROW> kRows;
    for (const auto& [nNpcID, fX] : kNpcs) {
        kRows.push_back(npc_test::NpcRow(static_cast<int32_t>(nNpcID), 0));
        kRows.back().kRecord.nMapID = kMap;
        m_kPlacements.Place(nNpcID, kMap, static_cast<int32_t>(fX), 0);
    }
    m_pTable = std::make_unique<npc_test::ScopedNpcTable>(kRows);
    kManager.Init();
    g_pNpcObjMng = &kManager;
    kManager.LoadMapNpcs(kMap);
}

ScopedNpcs::~ScopedNpcs()
{
    kManager.Destroy();
    g_pNpcObjMng = m_pPrevious;
    // The manager hands its NPCs back to their class's free list; later tests expect the lists empty.
    DestroyCharacterPools();
}

} // namespace quest_test
