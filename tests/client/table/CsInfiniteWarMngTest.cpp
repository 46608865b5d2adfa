#include "client/table/CsInfiniteWarMng.h"

#include "client/table/CsExtraEvolutionMng.h"
#include "client/table/TableRow.h"

#include "ProgramRows.h"
#include "TableTestFolder.h"
#include "WorkbookRoundTrip.h"
#include "client/table/WorkbookPath.h"

#include <algorithm>
#include <cstring>
#include "support/MessageBoxRecorder.h"
#include "support/TableFileWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using table_test::BuildFile;

namespace {

constexpr const char* kKoreaBin = "Data\\Bin\\Korea_Tr";

using Pairs = std::vector<std::pair<uint32_t, int32_t>>;

void WritePairs(test::TableFileWriter& kFile, const Pairs& kPairs)
{
    kFile.Count(static_cast<int32_t>(kPairs.size()));
    for (const auto& [nFirst, nSecond] : kPairs)
        kFile.U32(nFirst).I32(nSecond);
}

void WriteStage(test::TableFileWriter& kFile, int32_t nKey, int32_t nBase)
{
    kFile.I32(nKey);
    for (int32_t i = 1; i <= 5; ++i)
        kFile.I32(nBase + i);
}

void WriteAward(test::TableFileWriter& kFile, int32_t nKey, uint32_t nValue, const wchar_t* szFirst)
{
    kFile.I32(nKey).U32(nValue).WideText(szFirst).WideText(L"t2").WideText(L"").WideText(L"t4");
}

// Every section uses a key twice, so each merge rule shows.
std::string InfiniteWarFile()
{
    test::TableFileWriter kFile;
    // 1. stages: group 1 (stages 1, 2), group 2 (no stages), group 1 again (stage 2 overwritten, stage 3)
    kFile.Count(3);
    kFile.I32(1).Count(2);
    WriteStage(kFile, 1, 10);
    WriteStage(kFile, 2, 20);
    kFile.I32(2).Count(0);
    kFile.I32(1).Count(2);
    WriteStage(kFile, 2, 200);
    WriteStage(kFile, 3, 30);
    // 2. summoned monsters: key 5 twice
    kFile.Count(2);
    kFile.I32(5);
    WritePairs(kFile, { { 4000000000u, -1 }, { 2, 3 } });
    kFile.I32(5);
    WritePairs(kFile, { { 9, 9 } });
    // 3. daily rewards: key 1, three records (value before threshold)
    kFile.Count(1).I32(1).Count(3);
    kFile.U32(100).I32(10);
    WritePairs(kFile, {});
    kFile.U32(200).I32(20);
    WritePairs(kFile, { { 1, 5 }, { 2, 6 } });
    kFile.U32(300).I32(30);
    WritePairs(kFile, { { 3, 0 } });
    // 4. ranking rewards: key 7 in two groups (as the week, month and season sheets give them)
    kFile.Count(2);
    kFile.I32(7).Count(1).I32(0).I32(1).I32(3);
    WritePairs(kFile, { { 50, 1 } });
    kFile.I32(7).Count(1).I32(1).I32(4).I32(10);
    WritePairs(kFile, {});
    // 5. awards: group 1 twice
    kFile.Count(2);
    kFile.I32(1).Count(1);
    WriteAward(kFile, 1, 77, L"명예의 전당");
    kFile.I32(1).Count(2);
    WriteAward(kFile, 2, 88, L"second");
    WriteAward(kFile, 1, 99, L"replaced");
    return kFile.Str();
}

class InfiniteWarTableTest : public table_test::ManagerTest<CsInfiniteWarMng> {
protected:
    InfiniteWarTableTest() : ManagerTest(kKoreaBin, "InfiniteWar.bin") {}
};

} // namespace

TEST_F(InfiniteWarTableTest, RepeatedGroupsMergeIntoOneEntry)
{
    ASSERT_TRUE(LoadLoose(InfiniteWarFile()));

    ASSERT_EQ(m_kTable.GetStageMap().size(), 2u);
    ASSERT_EQ(m_kTable.GetStageMap().at(1).size(), 3u) << "group 1's stages from both groups";
    EXPECT_TRUE(m_kTable.GetStageMap().at(2).empty()) << "a group without stages still exists";
    const CsInfiniteWarMng::sSTAGE* pStage = m_kTable.FindStage(1, 2);
    ASSERT_NE(pStage, nullptr);
    EXPECT_EQ(pStage->nValue1, 201) << "a stage met again takes the later values";
    EXPECT_EQ(pStage->nValue5, 205);
    EXPECT_EQ(m_kTable.FindStage(1, 1)->nValue3, 13);
    EXPECT_EQ(m_kTable.FindStage(1, 4), nullptr);
    EXPECT_EQ(m_kTable.FindStage(3, 1), nullptr);

    const CsInfiniteWarMng::PairList* pSummons = m_kTable.FindSummonsMonster(5);
    ASSERT_NE(pSummons, nullptr);
    ASSERT_EQ(pSummons->size(), 3u) << "pairs appended in file order";
    EXPECT_EQ((*pSummons)[0].nFirst, 4000000000u);
    EXPECT_EQ((*pSummons)[0].nSecond, -1);
    EXPECT_EQ((*pSummons)[2].nFirst, 9u);

    const CsInfiniteWarMng::RankRewardList* pRank = m_kTable.FindRankRewards(7);
    ASSERT_NE(pRank, nullptr);
    ASSERT_EQ(pRank->size(), 2u);
    EXPECT_EQ((*pRank)[0].nLowRank, 1);
    EXPECT_EQ((*pRank)[0].nHighRank, 3);
    EXPECT_EQ((*pRank)[1].nKind, 1);

    const CsInfiniteWarMng::AwardGroup& kAwards = m_kTable.GetAwardMap().at(1);
    ASSERT_EQ(kAwards.size(), 2u);
    const CsInfiniteWarMng::sAWARD* pAward = m_kTable.FindAward(1, 1);
    ASSERT_NE(pAward, nullptr);
    EXPECT_EQ(pAward->nValue, 99u);
    EXPECT_EQ(pAward->kText1, L"replaced");
    EXPECT_EQ(pAward->kText2, L"t2");
    EXPECT_EQ(pAward->kText3, L"");
    EXPECT_EQ(pAward->kText4, L"t4");
    EXPECT_EQ(m_kTable.FindAward(1, 2)->nValue, 88u);
}

TEST_F(InfiniteWarTableTest, DailyAndRankRewardsArePickedAsTheNoticeBoardDoes)
{
    ASSERT_TRUE(LoadLoose(InfiniteWarFile()));
    const CsInfiniteWarMng::DailyRewardList* pDaily = m_kTable.FindDailyRewards(1);
    ASSERT_NE(pDaily, nullptr);
    ASSERT_EQ(pDaily->size(), 3u);
    EXPECT_EQ((*pDaily)[0].nValue, 100u) << "the value comes first in the file";
    EXPECT_EQ((*pDaily)[0].nThreshold, 10);
    EXPECT_TRUE((*pDaily)[0].listPair.empty());
    EXPECT_EQ((*pDaily)[1].listPair.size(), 2u);

    struct DailyCase {
        int32_t nNumber;
        uint32_t nValue;
    };
    for (const DailyCase& c : { DailyCase{ 0, 100 }, DailyCase{ 9, 100 }, DailyCase{ 10, 200 },
                                DailyCase{ 29, 300 }, DailyCase{ 30, 300 }, DailyCase{ 1000, 300 } })
        EXPECT_EQ(CsInfiniteWarMng::PickDailyReward(*pDaily, c.nNumber)->nValue, c.nValue) << c.nNumber;
    EXPECT_EQ(CsInfiniteWarMng::PickDailyReward({}, 5), nullptr);

    const CsInfiniteWarMng::RankRewardList& kRank = *m_kTable.FindRankRewards(7);
    EXPECT_EQ(CsInfiniteWarMng::PickRankReward(kRank, 1), &kRank[0]);
    EXPECT_EQ(CsInfiniteWarMng::PickRankReward(kRank, 3), &kRank[0]) << "both bounds included";
    EXPECT_EQ(CsInfiniteWarMng::PickRankReward(kRank, 4), &kRank[1]);
    EXPECT_EQ(CsInfiniteWarMng::PickRankReward(kRank, 10), &kRank[1]);
    EXPECT_EQ(CsInfiniteWarMng::PickRankReward(kRank, 11), nullptr);
    EXPECT_EQ(CsInfiniteWarMng::PickRankReward(kRank, 0), nullptr);
}

TEST_F(InfiniteWarTableTest, AMissingFileLeavesAnEmptyTableWithoutABoxAndOtherModesFail)
{
    test::MessageBoxRecorder kBoxes;
    EXPECT_TRUE(m_kTable.Load(kKoreaBin, FT_FILE));
    EXPECT_TRUE(m_kTable.Load(kKoreaBin, FT_FILEPACK)) << "no archive open";
    OpenArchives(test::TableFileSet(), test::TableFileSet().Add("Data\\Bin\\English\\InfiniteWar.bin", InfiniteWarFile()));
    EXPECT_TRUE(m_kTable.Load(kKoreaBin, FT_FILEPACK)) << "the archive has no such entry";
    EXPECT_TRUE(m_kTable.GetStageMap().empty());
    EXPECT_EQ(kBoxes.Count(), 0u);

    ASSERT_TRUE(m_kTable.Load("Data\\Bin\\English", FT_FILEPACK));
    EXPECT_NE(m_kTable.FindStage(1, 3), nullptr);

    m_kTable.Delete();
    WriteTableFile(kKoreaBin, InfiniteWarFile());
    for (int nMode : { 1, 4, -1 })
        EXPECT_FALSE(m_kTable.Load(kKoreaBin, nMode)) << nMode;
    EXPECT_TRUE(m_kTable.GetStageMap().empty());
}

TEST_F(InfiniteWarTableTest, InitGoesOnPastAMissingFile)
{
    const std::vector<sTABLE_ROW> kRows = table_test::ProgramRows({ TABLE_INFINITE_WAR, TABLE_EXTRA_EVOLUTION });
    ASSERT_EQ(kRows.size(), 2u);
    test::MessageBoxRecorder kBoxes;
    EXPECT_TRUE(InitTableRows(kRows, FT_FILE, 100)) << "neither loose file exists";
    ASSERT_EQ(kBoxes.Count(), 1u) << "only the load-mode box";
    EXPECT_EQ(kBoxes.Boxes()[0].text, L"FileTable Type not FT_FILEPACK");
    ASSERT_NE(g_pInfiniteWarMng, nullptr);
    EXPECT_TRUE(g_pInfiniteWarMng->GetAwardMap().empty());
    EXPECT_NE(g_pExtraEvolutionMng, nullptr) << "the table after it was created too";
    DeleteTableRows(kRows);
    EXPECT_EQ(g_pInfiniteWarMng, nullptr);
}

TEST_F(InfiniteWarTableTest, MalformedFilesFailCleanly)
{
    const std::string kGood = InfiniteWarFile();
    // Four empty sections, to put a bad fifth one after.
    const auto Empty = [](test::TableFileWriter& f, int n) {
        for (int i = 0; i < n; ++i)
            f.Count(0);
    };
    using Case = table_test::FileCase;
    const Case kCases[] = {
        { "empty file", "" },
        { "stage group count beyond the file", BuildFile([&](auto& f) { f.Count(100); Empty(f, 4); }) },
        { "stage count beyond the file", BuildFile([&](auto& f) { f.Count(1).I32(1).Count(2); Empty(f, 4); }) },
        { "pair count beyond the file",
          BuildFile([&](auto& f) { Empty(f, 1); f.Count(1).I32(1).Count(1000); Empty(f, 3); }) },
        { "reward pair count beyond the file",
          BuildFile([&](auto& f) { Empty(f, 2); f.Count(1).I32(1).Count(1).U32(1).I32(1).Count(50); Empty(f, 2); }) },
        { "text longer than any text may be",
          BuildFile([&](auto& f) {
              Empty(f, 4);
              f.Count(1).I32(1).Count(1).I32(1).U32(1).I32(2048);
              for (int i = 0; i < 2048; ++i)
                  f.U16('a');
              f.I32(0).I32(0).I32(0);
          }) },
        { "negative text length", BuildFile([&](auto& f) { Empty(f, 4); f.Count(1).I32(1).Count(1).I32(1).U32(1).I32(-1).I32(0).I32(0).I32(0); }) },
        { "text beyond the file", BuildFile([&](auto& f) { Empty(f, 4); f.Count(1).I32(1).Count(1).I32(1).U32(1).I32(500).I32(0).I32(0).I32(0); }) },
        { "cut short", kGood.substr(0, kGood.size() - 2) },
        { "bytes after the awards", kGood + std::string(3, '\0') },
    };
    for (const Case& c : kCases) {
        test::MessageBoxRecorder kBoxes;
        EXPECT_FALSE(LoadLoose(c.kBytes)) << c.szName;
        EXPECT_TRUE(m_kTable.GetStageMap().empty()) << c.szName;
        EXPECT_TRUE(m_kTable.GetSummonsMonsterMap().empty()) << c.szName;
        EXPECT_TRUE(m_kTable.GetDailyRewardMap().empty()) << c.szName;
        EXPECT_TRUE(m_kTable.GetRankRewardMap().empty()) << c.szName;
        EXPECT_TRUE(m_kTable.GetAwardMap().empty()) << c.szName;
        EXPECT_EQ(kBoxes.Count(), 0u) << c.szName;
    }
}

namespace {

bool SamePairs(const std::vector<TB::sVALUE_PAIR>& a, const std::vector<TB::sVALUE_PAIR>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const auto& x, const auto& y) { return x.nFirst == y.nFirst && x.nSecond == y.nSecond; });
}

void ExpectSameTables(const CsInfiniteWarMng& a, const CsInfiniteWarMng& b)
{
    ASSERT_EQ(a.GetStageMap().size(), b.GetStageMap().size());
    for (const auto& [nGroup, kStages] : a.GetStageMap()) {
        ASSERT_EQ(b.GetStageMap().count(nGroup), 1u) << nGroup;
        ASSERT_EQ(kStages.size(), b.GetStageMap().at(nGroup).size()) << nGroup;
        for (const auto& [nStage, kStage] : kStages)
            EXPECT_EQ(std::memcmp(&kStage, b.FindStage(nGroup, nStage), sizeof kStage), 0) << nGroup << "/" << nStage;
    }
    ASSERT_EQ(a.GetSummonsMonsterMap().size(), b.GetSummonsMonsterMap().size());
    for (const auto& [nKey, kPairs] : a.GetSummonsMonsterMap())
        EXPECT_TRUE(b.FindSummonsMonster(nKey) && SamePairs(kPairs, *b.FindSummonsMonster(nKey))) << nKey;
    ASSERT_EQ(a.GetDailyRewardMap().size(), b.GetDailyRewardMap().size());
    for (const auto& [nKey, kList] : a.GetDailyRewardMap()) {
        const auto* pOther = b.FindDailyRewards(nKey);
        ASSERT_TRUE(pOther && pOther->size() == kList.size()) << nKey;
        for (size_t i = 0; i < kList.size(); ++i)
            EXPECT_TRUE(kList[i].nThreshold == (*pOther)[i].nThreshold && kList[i].nValue == (*pOther)[i].nValue &&
                        SamePairs(kList[i].listPair, (*pOther)[i].listPair)) << nKey << "/" << i;
    }
    ASSERT_EQ(a.GetRankRewardMap().size(), b.GetRankRewardMap().size());
    for (const auto& [nKey, kList] : a.GetRankRewardMap()) {
        const auto* pOther = b.FindRankRewards(nKey);
        ASSERT_TRUE(pOther && pOther->size() == kList.size()) << nKey;
        for (size_t i = 0; i < kList.size(); ++i)
            EXPECT_TRUE(kList[i].nKind == (*pOther)[i].nKind && kList[i].nLowRank == (*pOther)[i].nLowRank &&
                        kList[i].nHighRank == (*pOther)[i].nHighRank && SamePairs(kList[i].listPair, (*pOther)[i].listPair))
                << nKey << "/" << i;
    }
    ASSERT_EQ(a.GetAwardMap().size(), b.GetAwardMap().size());
    for (const auto& [nGroup, kAwards] : a.GetAwardMap()) {
        ASSERT_EQ(kAwards.size(), b.GetAwardMap().at(nGroup).size());
        for (const auto& [nKey, kAward] : kAwards) {
            const auto* pOther = b.FindAward(nGroup, nKey);
            ASSERT_NE(pOther, nullptr);
            EXPECT_TRUE(kAward.nValue == pOther->nValue && kAward.kText1 == pOther->kText1 &&
                        kAward.kText2 == pOther->kText2 && kAward.kText3 == pOther->kText3 && kAward.kText4 == pOther->kText4);
        }
    }
}

} // namespace

TEST_F(InfiniteWarTableTest, TheWorkbookLoadsTheSameTableAndStopsWhereItsRulesSay)
{
    g_nCountryCode = 100;
    test::TableFileWriter kFile;
    kFile.Count(1).I32(1).Count(2);
    kFile.I32(1).I32(11).I32(12).I32(13).I32(14).I32(15);
    kFile.I32(2).I32(21).I32(22).I32(23).I32(24).I32(25);
    kFile.Count(1).I32(5);
    WritePairs(kFile, { { 4000000000u, -1 }, { 2, 3 } });
    kFile.Count(1).I32(1).Count(2);
    kFile.U32(100).I32(10);
    WritePairs(kFile, {});
    kFile.U32(200).I32(20);
    WritePairs(kFile, { { 1, 5 }, { 2, 6 } });
    kFile.Count(1).I32(7).Count(3);
    for (int32_t nKind : { 0, 1, 2 }) {
        kFile.I32(nKind).I32(1).I32(3);
        WritePairs(kFile, { { 50u + static_cast<uint32_t>(nKind), 1 } });
    }
    kFile.Count(1).I32(3).Count(1);
    WriteAward(kFile, 9, 77, L"명예의 전당");
    WriteTableFile(kKoreaBin, kFile.Str());

    auto header = [](test::WorkbookWriter& kBook, const wchar_t* szSheet) {
        kBook.Sheet(szSheet).Row(0, { L"key" }).Row(1, { L"" });
    };
    test::WorkbookWriter kBook;
    header(kBook, L"Summons_Main");
    // Values 1, 5, 2, 3, 4 in columns 2 to 6.
    kBook.Row(2, { 1, 1, 11, 15, 12, 13, 14 }).Row(3, { 1, 0, 99, 99, 99, 99, 99 }).Row(4, { 1, 2, 21, 25, 22, 23, 24 });
    kBook.Row(5, { 0, 3, 31, 35, 32, 33, 34 }).Row(6, { 1, 3, 31, 35, 32, 33, 34 });
    header(kBook, L"Summons_Monster");
    kBook.Row(2, { 5, 4000000000u, -1 }).Row(3, { 5, 2, 3 });
    header(kBook, L"Daily_Reward");
    kBook.Row(2, { 0, 1, test::Cell(), 100, 10, 0, 5 }).Row(3, { 1, 1, test::Cell(), 999, 99 });
    kBook.Row(4, { 0, 1, test::Cell(), 200, 20, 1, 5, 2, 6, 3, 0, 4, 4 });
    int nSheet = 0;
    for (const wchar_t* szSheet : { L"Week_Reward", L"Monthly_Reward", L"Season_Reward" }) {
        header(kBook, szSheet);
        kBook.Row(2, { 7, test::Cell(), nSheet, 1, 3, 50 + nSheet, 1 });
        ++nSheet;
    }
    header(kBook, L"Awards");
    std::vector<test::Cell> kAward = { 3, 9, L"t2", L"명예의 전당", L"", 77 };
    kAward.resize(14);
    kAward[13] = L"t4";
    kBook.Row(2, kAward);
    kAward[1] = 0;
    kBook.Row(3, kAward);
    kAward[1] = 10;
    kBook.Row(4, kAward);
    ASSERT_TRUE(table_test::SaveWorkbook(kBook, GetWorkbookPath("QV_Infinite_Match")));

    CsInfiniteWarMng kFileTable, kWorkbook;
    ASSERT_TRUE(kFileTable.Load(kKoreaBin, FT_FILE));
    test::MessageBoxRecorder kBoxes;
    ASSERT_TRUE(kWorkbook.Load(kKoreaBin, FT_EXCEL));
    ExpectSameTables(kFileTable, kWorkbook);
    EXPECT_EQ(kBoxes.Count(), 0u) << "group key 0 ended the stages before the repeated stage";

    // A stage its group already holds shows the box and ends the sheet.
    kBook.Sheet(L"Summons_Main").Row(5, { 1, 2, 0, 0, 0, 0, 0 });
    ASSERT_TRUE(table_test::SaveWorkbook(kBook, GetWorkbookPath("QV_Infinite_Match")));
    CsInfiniteWarMng kRepeated;
    ASSERT_TRUE(kRepeated.Load(kKoreaBin, FT_EXCEL));
    ASSERT_EQ(kBoxes.Count(), 1u);
    EXPECT_EQ(kBoxes.Boxes()[0].text, L"같은 스테이지가 존재함.");
    EXPECT_EQ(kRepeated.FindStage(1, 3), nullptr);
    EXPECT_EQ(kRepeated.FindStage(1, 2)->nValue1, 21);
}
