/*
 * Checks how CsInfiniteWarMng loads five sections from a binary file or a workbook, merges
 * repeated keys and picks rewards. InfiniteWarFile builds one file with known merge results, which
 * the fixture loads from disk. The Find methods and map getters then show what was kept: repeated
 * stages and awards are overwritten, while summon pairs and rank rewards are appended. The same
 * bytes also serve the archive test and, cut or extended, the malformed cases. Workbook loading is
 * compared with a binary load of matching data and differs on a repeated stage.
 */
#include "client/table/CsInfiniteWarMng.h"

#include "client/table/CsExtraEvolutionMng.h"
#include "client/table/TableRow.h"

#include "ProgramRows.h"
#include "InfiniteWarTableData.h"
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

using namespace infinite_war_data;

namespace {

constexpr const char* kKoreaBin = "Data\\Bin\\Korea_Tr";

// Every section uses a key twice, so each merge rule shows.
std::string InfiniteWarFile()
{
    test::TableFileWriter kFile;
    // 1. stages: group 1 (stages 1, 2), group 2 (no stages), group 1 again (stage 2 overwritten, stage 3)
    kFile.Count(3);
    kFile.I32(1).Count(2);
    // The last argument is a base for the stage's values, which run from base + 1 to base + 5.
    // Base 10 gives nValue3 = 13, and the later base 200 gives nValue1 = 201, so a check can tell
    // which write won.
    WriteStage(kFile, 1, 10);
    WriteStage(kFile, 2, 20);
    kFile.I32(2).Count(0);
    kFile.I32(1).Count(2);
    WriteStage(kFile, 2, 200);
    WriteStage(kFile, 3, 30);
    // 2. summoned monsters: key 5 twice
    kFile.Count(2);
    kFile.I32(5);
    // 4000000000 does not fit a signed 32-bit integer and -1 does not fit an unsigned one, so this
    // pair fails the test if either half is read with the wrong sign.
    WritePairs(kFile, { { 4000000000u, -1 }, { 2, 3 } });
    kFile.I32(5);
    WritePairs(kFile, { { 9, 9 } });
    // 3. daily rewards: key 1, three records (value before threshold)
    kFile.Count(1).I32(1).Count(3);
    // Thresholds rise from 10 to 30 in file order. The picking test depends on that order as well
    // as on the numbers.
    kFile.U32(100).I32(10);
    WritePairs(kFile, {});
    kFile.U32(200).I32(20);
    WritePairs(kFile, { { 1, 5 }, { 2, 6 } });
    kFile.U32(300).I32(30);
    WritePairs(kFile, { { 3, 0 } });
    // 4. ranking rewards: key 7 in two groups (as the week, month and season sheets give them)
    kFile.Count(2);
    // After the key and the record count come the kind, the lowest rank and the highest rank. The
    // two ranges, 1 to 3 and 4 to 10, touch without overlapping.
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
    // This award repeats number 1 from the earlier group, so the merged group ends with two awards
    // and number 1 holds 99 instead of 77.
    WriteAward(kFile, 1, 99, L"replaced");
    return kFile.Str();
}

class InfiniteWarTableTest : public table_test::ManagerTest<CsInfiniteWarMng> {
protected:
    // The base class is given the folder and file name once, so tests pass only the file's bytes
    // to LoadLoose.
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
    // Stage 1 occurs only in the first block of group 1; finding it unchanged shows that the
    // second block was added to the group and did not replace it.
    EXPECT_EQ(m_kTable.FindStage(1, 1)->nValue3, 13);
    EXPECT_EQ(m_kTable.FindStage(1, 4), nullptr);
    EXPECT_EQ(m_kTable.FindStage(3, 1), nullptr);

    const CsInfiniteWarMng::PairList* pSummons = m_kTable.FindSummonsMonster(5);
    ASSERT_NE(pSummons, nullptr);
    ASSERT_EQ(pSummons->size(), 3u) << "pairs appended in file order";
    EXPECT_EQ((*pSummons)[0].nFirst, 4000000000u);
    EXPECT_EQ((*pSummons)[0].nSecond, -1);
    // Index 2 is the pair from the second block with key 5, after the two from the first block.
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

// Both picking functions are static and work on a list passed in, so the test first looks the
// lists up by key and then tries numbers around each boundary.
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
    // The first record whose threshold is greater than the number wins, and the last one if there
    // is none. For 10, the threshold 10 is not greater but 20 is, giving 200; for 30 no threshold
    // is greater, so the last record gives 300.
    for (const DailyCase& c : { DailyCase{ 0, 100 }, DailyCase{ 9, 100 }, DailyCase{ 10, 200 },
                                DailyCase{ 29, 300 }, DailyCase{ 30, 300 }, DailyCase{ 1000, 300 } })
        EXPECT_EQ(CsInfiniteWarMng::PickDailyReward(*pDaily, c.nNumber)->nValue, c.nValue) << c.nNumber;
    EXPECT_EQ(CsInfiniteWarMng::PickDailyReward({}, 5), nullptr);

    const CsInfiniteWarMng::RankRewardList& kRank = *m_kTable.FindRankRewards(7);
    // The result points into the list that was passed, so it must not be used after that list is
    // gone. The record's kind plays no part: rank 4 finds a record of kind 1.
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
    // The file is placed in the second archive under the English folder only. Loading the Korean
    // folder therefore still finds nothing, and loading the English one succeeds further down.
    OpenArchives(test::TableFileSet(), test::TableFileSet().Add("Data\\Bin\\English\\InfiniteWar.bin", InfiniteWarFile()));
    EXPECT_TRUE(m_kTable.Load(kKoreaBin, FT_FILEPACK)) << "the archive has no such entry";
    EXPECT_TRUE(m_kTable.GetStageMap().empty());
    EXPECT_EQ(kBoxes.Count(), 0u);

    ASSERT_TRUE(m_kTable.Load("Data\\Bin\\English", FT_FILEPACK));
    EXPECT_NE(m_kTable.FindStage(1, 3), nullptr);

    // Emptying the table first makes the last check meaningful: the modes tried below must fail
    // and add nothing although a good file now exists.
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
    // The single box comes from InitTableRows because the mode is not FT_FILEPACK. The two absent
    // files add none, and neither stops the creation of the next table.
    ASSERT_EQ(kBoxes.Count(), 1u) << "only the load-mode box";
    EXPECT_EQ(kBoxes.Boxes()[0].text, L"FileTable Type not FT_FILEPACK");
    ASSERT_NE(g_pInfiniteWarMng, nullptr);
    EXPECT_TRUE(g_pInfiniteWarMng->GetAwardMap().empty());
    EXPECT_NE(g_pExtraEvolutionMng, nullptr) << "the table after it was created too";
    // Deleting the rows also resets the global pointer to null, so code that tests the pointer
    // does not meet a freed table.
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
              // All 2048 units are really written, so the file is long enough and only the length
              // limit can reject it. The case with length 500 does the reverse: an allowed length
              // without the text.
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
        // A new recorder for each case keeps the box count separate. Damaged files are reported by
        // the return value alone, and sections read before the damage must not remain.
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

TEST_F(InfiniteWarTableTest, TheWorkbookLoadsTheSameTableAndStopsWhereItsRulesSay)
{
    // The country is set before the workbook is saved, because GetWorkbookPath is given only the
    // name and the folder differs by country.
    g_nCountryCode = 100;
    WriteTableFile(kKoreaBin, RoundTripFile());
    test::WorkbookWriter kBook = RoundTripWorkbook();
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
    // A fresh table is used so that stages from the earlier workbook load cannot hide where this
    // one stopped. The recorder is still the same one, and it had counted no box until now.
    CsInfiniteWarMng kRepeated;
    ASSERT_TRUE(kRepeated.Load(kKoreaBin, FT_EXCEL));
    ASSERT_EQ(kBoxes.Count(), 1u);
    EXPECT_EQ(kBoxes.Boxes()[0].text, L"같은 스테이지가 존재함.");
    EXPECT_EQ(kRepeated.FindStage(1, 3), nullptr);
    // The repeated row carries zeros, yet the first value, 21, stays. A binary file would have
    // taken the later values; the sheet keeps the earlier ones and reads no further, so stage 3 is
    // absent.
    EXPECT_EQ(kRepeated.FindStage(1, 2)->nValue1, 21);
}
