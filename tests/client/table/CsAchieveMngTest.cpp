/*
 * Checks the achievement table: the category tree and the records read from Achieve.bin, the quest
 * value filled in from the quest table, the title icon arithmetic, and a workbook that has to load
 * the same as the file. Most tests write generated bytes and load them into a table directly,
 * while one lets InitTableRows build the global tables. The country code and those globals are
 * shared state, so tests that depend on them set or check them before loading.
 */
#include "client/table/CsAchieveMng.h"
#include "client/table/CsQuestMng.h"

#include "ProgramRows.h"
#include "AchieveTableData.h"
#include "TableTestFolder.h"
#include "WorkbookRoundTrip.h"
#include "client/table/WorkbookPath.h"
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using table_test::SetText;

using namespace achieve_data;

namespace {

// Quest.bin with quests that carry (id, condition b values).
std::string QuestFile(const std::vector<std::pair<uint32_t, std::vector<int32_t>>>& vecQuests)
{
    test::TableFileWriter kFile;
    kFile.Count(static_cast<int32_t>(vecQuests.size()));
    for (const auto& [nID, vecB] : vecQuests) {
        CsQuestMng::sFILE_HEAD kHead{};
        kHead.nQuestID = nID;
        kHead.nKeep = 1;
        kFile.Record(kHead);
        kFile.Bytes().Zeros(4188 * 2);
        // Five counts follow the zero block, and the third is the condition list's. The empty
        // lists still need their counts, or the reader would take the next quest's bytes for them.
        kFile.Count(0).Count(0).Count(static_cast<int32_t>(vecB.size()));
        for (int32_t nB : vecB)
            kFile.Record(CsQuestMng::sCONDITION_RECORD{ 1, nB, 1, 0, 0, 0 });
        kFile.Count(0).Count(0);
    }
    return kFile.Str();
}

class AchieveTest : public table_test::ManagerTest<CsAchieveMng> {
protected:
    AchieveTest() : ManagerTest("Data\\Bin\\Korea_Tr", "Achieve.bin") {}
};

} // namespace

// Depth first means that the three children of the first main category lie in the file before the
// second one's name. A reader that misjudged a child count would misplace the second category or
// look for the records at the wrong offset.
TEST_F(AchieveTest, TheDepthFirstCategoryTreeComesBackIntact)
{
    ASSERT_TRUE(LoadLoose(AchieveFile(SampleTree(), { Achieve(1, L"첫 걸음") })));
    const sCATEGORY& kRoot = m_kTable.GetRootCategory();
    EXPECT_STREQ(kRoot.szName, L"root");
    ASSERT_EQ(kRoot.vecChild.size(), 2u);
    const sCATEGORY& kBattle = *kRoot.vecChild[0];
    EXPECT_STREQ(kBattle.szName, L"전투");
    ASSERT_EQ(kBattle.vecChild.size(), 3u);
    EXPECT_STREQ(kBattle.vecChild[0]->szName, L"사냥");
    EXPECT_STREQ(kBattle.vecChild[1]->szName, L"보스");
    EXPECT_STREQ(kBattle.vecChild[2]->szName, L"레이드");
    EXPECT_STREQ(kRoot.vecChild[1]->szName, L"수집");
    EXPECT_TRUE(kRoot.vecChild[1]->vecChild.empty());

    ASSERT_TRUE(m_kTable.HasAchieve(1)) << "the records follow the tree";
    EXPECT_STREQ(m_kTable.FindAchieve(1)->szName, L"첫 걸음");
    EXPECT_EQ(m_kTable.FindAchieve(1)->nCol22, 22);
    EXPECT_FALSE(m_kTable.HasAchieve(2));
}

TEST_F(AchieveTest, TheTableSystemTakesTheQuestValueFromTheQuestTable)
{
    // Achievement 7 has a quest whose first condition's b is 42; 8 has a quest without conditions; 9 has
    // no quest. What the file stores in the field does not count.
    WriteLoose(test::TableFileSet()
                   .Add("Data\\Bin\\Korea_Tr\\Quest.bin", QuestFile({ { 7, { 42, 43 } }, { 8, {} } }))
                   .Add("Data\\Bin\\Korea_Tr\\Achieve.bin",
                        AchieveFile(SampleTree(), { Achieve(7, L"a"), Achieve(8, L"b"), Achieve(9, L"c") })));
    // The achievement table is switched on by hand; the quest table needs no such call here.
    CsTableMng::SetUseFlag(TABLE_ACHIEVE, 1);
    test::MessageBoxRecorder kBoxes; // the mode is not the archive's
    ASSERT_TRUE(InitTableRows(table_test::ProgramRows({ TABLE_QUEST, TABLE_ACHIEVE }), FT_FILE, 100));
    ASSERT_NE(g_pAchieveMng, nullptr);
    ASSERT_NE(g_pQuestMng, nullptr);
    EXPECT_EQ(g_pAchieveMng->FindAchieve(7)->nQuestValue, 42);
    EXPECT_EQ(g_pAchieveMng->FindAchieve(8)->nQuestValue, 0);
    EXPECT_EQ(g_pAchieveMng->FindAchieve(9)->nQuestValue, 0);
    EXPECT_EQ(g_pAchieveMng->GetRootCategory().vecChild.size(), 2u);
}

TEST_F(AchieveTest, WithoutAQuestTableEveryQuestValueIsZero)
{
    // An existing quest table could supply values and make the check below meaningless. The record
    // is built with 1234 and still has to read 0.
    ASSERT_EQ(g_pQuestMng, nullptr);
    ASSERT_TRUE(LoadLoose(AchieveFile(Node{ L"root" }, { Achieve(7, L"a", 1234) })));
    EXPECT_EQ(m_kTable.FindAchieve(7)->nQuestValue, 0);
}

// Asking an empty node for index 2 creates children 0, 1 and 2. An existing index adds nothing, a
// negative one gives null, and AddChild appends, here at index 3.
TEST(CsAchieveMng, GetChildGrowsTheNodeUpToTheIndex)
{
    sCATEGORY kNode;
    sCATEGORY* pThird = kNode.GetChild(2);
    ASSERT_EQ(kNode.vecChild.size(), 3u);
    EXPECT_EQ(pThird, kNode.vecChild[2].get());
    EXPECT_STREQ(pThird->szName, L"");
    EXPECT_TRUE(pThird->vecChild.empty());
    EXPECT_EQ(kNode.GetChild(0), kNode.vecChild[0].get()) << "an existing child is returned as it is";
    EXPECT_EQ(kNode.vecChild.size(), 3u);
    EXPECT_EQ(kNode.GetChild(-1), nullptr);
    sCATEGORY* pAdded = kNode.AddChild();
    ASSERT_EQ(kNode.vecChild.size(), 4u);
    EXPECT_EQ(pAdded, kNode.vecChild[3].get());
}

TEST(CsAchieveMng, TitleIconCellsComeFromTwoSheets)
{
    struct Case {
        uint32_t nIcon;
        bool bIcon;
        int32_t nSheet, nRow, nColumn;
    };
    // Both sheets hold 16 icons per row. Sheet 201 counts from 0, so 17 is row 1, column 1; sheet
    // 202 counts from 300, so 305 is row 0, column 5. The cases without an icon probe both sides
    // of each range, and the largest unsigned value checks that nothing wraps into one.
    const Case kCases[] = {
        { 0, false, 0, 0, 0 },   { 1, true, 201, 0, 1 },   { 17, true, 201, 1, 1 },
        { 255, true, 201, 15, 15 }, { 256, false, 0, 0, 0 }, { 299, false, 0, 0, 0 },
        { 300, true, 202, 0, 0 }, { 305, true, 202, 0, 5 },  { 555, true, 202, 15, 15 },
        { 556, false, 0, 0, 0 }, { 0xFFFFFFFF, false, 0, 0, 0 },
    };
    for (const Case& c : kCases) {
        int32_t nSheet = 0, nRow = 0, nColumn = 0;
        ASSERT_EQ(CsAchieveMng::GetTitleIconCell(c.nIcon, nSheet, nRow, nColumn), c.bIcon) << c.nIcon;
        // Without an icon the outputs are left unchecked, so callers have to go by the return
        // value.
        if (!c.bIcon)
            continue;
        EXPECT_EQ(nSheet, c.nSheet) << c.nIcon;
        EXPECT_EQ(nRow, c.nRow) << c.nIcon;
        EXPECT_EQ(nColumn, c.nColumn) << c.nIcon;
    }
}

TEST_F(AchieveTest, MalformedTreesFailAndLeaveTheTableEmpty)
{
    struct Case {
        const char* szWhat;
        std::string kBytes;
    };
    // Promises 1000 children with nothing behind the count, so the load has to fail instead of
    // trusting the number.
    test::TableFileWriter kHugeCount;
    kHugeCount.Bytes().FixedWide(L"root", 32);
    kHugeCount.Count(1000);

    // The file allows two levels under the root, so c below b is one too many. The last case cuts
    // off the final 4 bytes, the count of the empty record list.
    const Case kCases[] = {
        { "a sub-category with children", AchieveFile({ L"root", { { L"a", { { L"b", { { L"c" } } } } } } }, {}) },
        { "a child count beyond the file", kHugeCount.Str() },
        { "no record section", AchieveFile(SampleTree(), {}).substr(0, AchieveFile(SampleTree(), {}).size() - 4) },
    };
    for (const Case& c : kCases) {
        EXPECT_FALSE(LoadLoose(c.kBytes)) << c.szWhat;
        EXPECT_TRUE(m_kTable.GetRootCategory().vecChild.empty()) << c.szWhat;
        EXPECT_TRUE(m_kTable.GetAchieveMap().empty()) << c.szWhat;
    }
}

// The root stays reachable after Delete, so its own name has to be cleared along with its
// children.
TEST_F(AchieveTest, DeleteEmptiesTheTreeAndTheRecords)
{
    ASSERT_TRUE(LoadLoose(AchieveFile(SampleTree(), { Achieve(1, L"a") })));
    m_kTable.Delete();
    EXPECT_TRUE(m_kTable.GetAchieveMap().empty());
    EXPECT_TRUE(m_kTable.GetRootCategory().vecChild.empty());
    EXPECT_STREQ(m_kTable.GetRootCategory().szName, L"");
}

TEST_F(AchieveTest, TheWorkbookLoadsTheSameTreeAndAchievements)
{
    // Set before GetWorkbookPath is called, because the path follows the country: 105 gives the
    // Taiwan folder and the _T suffix seen in the box texts below.
    g_nCountryCode = 105;
    std::vector<sINFO> kAchieves = { Achieve(1, L"첫 걸음", 0), Achieve(305, L"我们", 0) };
    SetText(kAchieves[1].szDesc, L"설명");
    SetText(kAchieves[1].szText3, L"셋째");
    // Nonzero and negative values in the second record make a misplaced column or a lost sign show
    // up as a difference between the two tables.
    kAchieves[1].nTitleIcon = 305;
    kAchieves[1].nCol10 = -2;
    kAchieves[1].nCol11Flag = 1;
    kAchieves[1].nCol12 = 12;
    kAchieves[1].nCol14 = -14;
    WriteTableFile("Data\\Bin\\Taiwan", AchieveFile(SampleTree(), kAchieves));

    const test::WorkbookWriter kBook = AchieveWorkbook(kAchieves, false);
    ASSERT_TRUE(table_test::SaveWorkbook(kBook, GetWorkbookPath("QV_Achieve")));

    CsAchieveMng kFileTable, kWorkbook;
    ASSERT_TRUE(kFileTable.Load("Data\\Bin\\Taiwan", FT_FILE));
    ASSERT_TRUE(kWorkbook.Load("Data\\Bin\\Taiwan", FT_EXCEL));
    table_test::ExpectSameRecords(kFileTable.GetAchieveMap(), kWorkbook.GetAchieveMap());
    ASSERT_EQ(kWorkbook.GetRootCategory().vecChild.size(), 2u) << "ids 5, 7, 0 give two main categories";
    ExpectSameCategories(kFileTable.GetRootCategory(), kWorkbook.GetRootCategory());

    // Without the workbook both sheets show their box and the load goes on.
    std::filesystem::remove(std::filesystem::current_path() / GetWorkbookPath("QV_Achieve"));
    test::MessageBoxRecorder kBoxes;
    CsAchieveMng kNone;
    ASSERT_TRUE(kNone.Load("Data\\Bin\\Taiwan", FT_EXCEL));
    // Stops the test before the indexed reads below if a box is missing. The order matters too:
    // the Data sheet is reported before the QV_Achieve sheet.
    ASSERT_EQ(kBoxes.Count(), 2u);
    EXPECT_EQ(kBoxes.Boxes()[0].text, L"Table : GameData\\Taiwan\\QV_Achieve_T.xls, Sheet : Data - 파일이 존재 하지 않습니다.");
    EXPECT_EQ(kBoxes.Boxes()[1].text, L"Table : GameData\\Taiwan\\QV_Achieve_T.xls, Sheet : QV_Achieve - 파일이 존재 하지 않습니다.");
}
