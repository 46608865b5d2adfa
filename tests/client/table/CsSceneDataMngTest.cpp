/*
 * Checks that scenes with their lines, and the targets beside them, load alike from a loose file,
 * an archive and a workbook, and what each mode does to the quest table. A quest record carries
 * four links in aTrailing, of which the first and the fourth are scene ids. The bin modes leave
 * these links as the quest file gave them, while the workbook load clears them and fills them
 * again from its scene_info sheet. The quest table therefore has to be loaded before the scene
 * workbook. Tests that need quests load them through InitTableRows and release them with
 * DeleteTableRows.
 */
#include "client/table/CsSceneDataMng.h"

#include "client/table/CsQuestMng.h"
#include "client/table/FixedText.h"
#include "client/table/TableRow.h"

#include "ProgramRows.h"
#include "TableTestFolder.h"
#include "SceneTableData.h"
#include "WorkbookRoundTrip.h"
#include "client/table/WorkbookPath.h"
#include "support/MessageBoxRecorder.h"
#include "support/TableFileWriter.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using namespace scene_data;

TEST_F(SceneDataTableTest, ScenesKeepTheirLinesInFileOrder)
{
    ASSERT_TRUE(LoadLoose(SceneFile()));
    // The three are 10, 20 and 30, each looked up below.
    EXPECT_EQ(m_kTable.GetSceneMap().size(), 3u);

    const CsSceneDataMng::sSCENE* pScene = m_kTable.FindScene(10);
    ASSERT_NE(pScene, nullptr);
    EXPECT_EQ(FixedTextView(pScene->kInfo.szName), L"첫 장면");
    EXPECT_EQ(pScene->kInfo.nGroup, 3);
    EXPECT_EQ(pScene->kInfo.nNumber, 10);
    EXPECT_EQ(pScene->kInfo.nSwitch, 1);
    EXPECT_STREQ(pScene->kInfo.szText, "cam01");
    ASSERT_EQ(pScene->vecLine.size(), 3u);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(pScene->vecLine[static_cast<size_t>(i)].nValue1, i + 1);
        EXPECT_EQ(pScene->vecLine[static_cast<size_t>(i)].nValue7, -(i + 1));
    }
    EXPECT_EQ(FixedTextView(pScene->vecLine[0].szText), L"안녕");
    EXPECT_EQ(FixedTextView(pScene->vecLine[1].szText), L"second line");
    EXPECT_STREQ(pScene->vecLine[0].szText1, "motion");
    EXPECT_EQ(std::string(pScene->vecLine[0].szText2).size(), 63u) << "a full text field is closed";

    ASSERT_NE(m_kTable.FindScene(20), nullptr) << "a scene without lines is still found";
    EXPECT_TRUE(m_kTable.FindScene(20)->vecLine.empty());

    const CsSceneDataMng::sSCENE* pLater = m_kTable.FindScene(30);
    ASSERT_NE(pLater, nullptr);
    EXPECT_EQ(FixedTextView(pLater->kInfo.szName), L"new");
    ASSERT_EQ(pLater->vecLine.size(), 2u) << "only the later scene's lines";
    EXPECT_EQ(pLater->vecLine[0].nValue1, 8);
    EXPECT_EQ(m_kTable.FindScene(40), nullptr);
}

TEST_F(SceneDataTableTest, TargetsAreFoundByIdAndByModel)
{
    ASSERT_TRUE(LoadLoose(SceneFile()));
    ASSERT_EQ(m_kTable.GetTargetMap().size(), 3u);
    const CsSceneDataMng::sTARGET* pTarget = m_kTable.FindTargetByModel(31001);
    ASSERT_NE(pTarget, nullptr);
    EXPECT_EQ(pTarget->nTargetID, 1) << "the first in id order";
    EXPECT_FLOAT_EQ(pTarget->fValue2, 1.5f);
    EXPECT_EQ(FixedTextView(pTarget->szName), L"타깃");
    EXPECT_EQ(m_kTable.FindTargetByModel(31002)->nTargetID, 2);
    EXPECT_EQ(m_kTable.FindTargetByModel(31003), nullptr);
}

TEST_F(SceneDataTableTest, QuestLinksStayAsTheQuestFileGaveThemInTheBinModes)
{
    // The loose and the packed quest 101 have different links, 10, 5, 0, 30 against 20, 6, 0, 10,
    // so the values show which source a mode has read.
    WriteBinFile("Quest.bin", QuestFile({ { 101, { 10, 5, 0, 30 } }, { 102, { 0, 0, 0, 0 } } }));
    WriteBinFile("Scene.bin", SceneFile());
    OpenArchives(test::TableFileSet(), test::TableFileSet()
                                           .Add("Data\\Bin\\Korea_Tr\\Quest.bin", QuestFile({ { 101, { 20, 6, 0, 10 } } }))
                                           .Add("Data\\Bin\\Korea_Tr\\Scene.bin", SceneFile()));
    CsTableMng::SetStartUpUseFlags();
    const std::vector<sTABLE_ROW> kRows = table_test::ProgramRows({ TABLE_QUEST, TABLE_SCENE_DATA });
    ASSERT_EQ(kRows.size(), 2u);

    struct Case {
        int nMode;
        std::array<int32_t, 4> aWant;
    };
    for (const Case& c : { Case{ FT_FILE, { 10, 5, 0, 30 } }, Case{ FT_FILEPACK, { 20, 6, 0, 10 } } }) {
        test::MessageBoxRecorder kBoxes;
        ASSERT_TRUE(InitTableRows(kRows, c.nMode, 100)) << c.nMode;
        ASSERT_NE(g_pSceneDataMng, nullptr);
        ASSERT_NE(g_pQuestMng, nullptr);
        const CsQuestMng::sINFO* pQuest = g_pQuestMng->FindQuest(101);
        ASSERT_NE(pQuest, nullptr);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(pQuest->aTrailing[i], c.aWant[i]) << "mode " << c.nMode << ", link " << i;
        // The first and fourth links must lead to real scenes: 10 and 30 in the loose mode, 20 and
        // 10 in the packed one. The two links between them are only checked for their values.
        EXPECT_NE(g_pSceneDataMng->FindScene(pQuest->aTrailing[CsSceneDataMng::kQuestLinkFirst]), nullptr);
        EXPECT_NE(g_pSceneDataMng->FindScene(pQuest->aTrailing[CsSceneDataMng::kQuestLinkFourth]), nullptr);
        // The tables go before the next mode starts, so nothing found in that pass can be left
        // over from this one.
        DeleteTableRows(kRows);
    }
}

TEST_F(SceneDataTableTest, TheWorkbookLoadsTheSameScenesAndLinksTheQuests)
{
    g_nCountryCode = 100;
    // The links start out non-zero in places where the workbook names no scene: 5 and 7 in quest
    // 101 and all four of quest 102. Zeros at the end then prove that the load cleared them.
    WriteBinFile("Quest.bin", QuestFile({ { 101, { 10, 5, 7, 30 } }, { 102, { 1, 2, 3, 4 } } }));
    const std::vector<sTABLE_ROW> kRows = table_test::ProgramRows({ TABLE_QUEST });
    test::MessageBoxRecorder kBoxes;
    // The quest table must be in place first, since the scene workbook load writes its links into
    // these records.
    ASSERT_TRUE(InitTableRows(kRows, FT_FILE, 100));
    ASSERT_NE(g_pQuestMng, nullptr);

    const std::vector<CsSceneDataMng::sSCENE_LINE> kTen = { SheetLine(1, L"안녕"), SheetLine(2, L"second\\nline") };
    const std::vector<CsSceneDataMng::sSCENE_LINE> kThirtyOld = { SheetLine(7, L"old line") };
    const std::vector<CsSceneDataMng::sSCENE_LINE> kThirty = { SheetLine(8, L"new one"), SheetLine(9, L"") };
    test::TableFileWriter kFile;
    kFile.Count(2);
    WriteScene(kFile, SceneInfo(10, L"첫 장면"), kTen);
    WriteScene(kFile, SceneInfo(30, L"new"), kThirty);
    kFile.PlainSection(std::vector{ Target(1, 31001, 1.5f), Target(2, 31002, 2.0f) });
    WriteBinFile("Scene.bin", kFile.Str());

    test::WorkbookWriter kBook;
    kBook.Sheet(L"target").Row(0, { L"id" });
    // Row 2 has the id 0 and must be passed over without ending the sheet, because target 2 in row
    // 3 is needed to match the file.
    kBook.Row(1, { 1, 31001, L"타깃", 0.5, 1.5 }).Row(2, { 0, 1, L"skipped" }).Row(3, { 2, 31002, L"타깃", 0.5, 2.0 });
    kBook.Sheet(L"scene_data").Row(0, { L"id" }).Row(1, { L"" });
    int nRow = 2;
    for (const auto& k : kTen)
        kBook.Row(nRow++, SceneDataRow(10, k));
    for (const auto& k : kThirtyOld)
        kBook.Row(nRow++, SceneDataRow(30, k));
    kBook.Row(nRow++, { 0 });  // skipped: does not end the run of scene 30
    kBook.Row(nRow++, SceneDataRow(20, SheetLine(5, L"between")));
    for (const auto& k : kThirty)
        kBook.Row(nRow++, SceneDataRow(30, k));
    // scene_info: key, scene id, -, name, group, number, first quest, fourth quest, switch, text.
    kBook.Sheet(L"scene_info").Row(0, { L"id" });
    // Scene 10 becomes the first link of quest 101. Quest 999 is not in the quest file, so the
    // other link goes nowhere, and no box may appear for it.
    kBook.Row(1, { 1, 10, test::Cell(), L"첫 장면", 3, 10, 101, 999, 1, L"cam01" });
    // A first quest of 0 links nothing; the fourth link of quest 101 becomes scene 30.
    kBook.Row(2, { 2, 30, test::Cell(), L"new", 3, 30, 0, 101, 1, L"cam01" });
    // Scene 40 has no rows in scene_data, so this row must not link it to quest 102.
    kBook.Row(3, { 3, 40, test::Cell(), L"no such scene", 3, 40, 102, 102, 1, L"cam01" });
    ASSERT_TRUE(table_test::SaveWorkbook(kBook, GetWorkbookPath("QV_Scene")));

    CsSceneDataMng kFileTable;
    ASSERT_TRUE(kFileTable.Load(kKoreaBin, FT_FILE));
    // Counted after the bin load, so the check at the end measures the workbook load alone.
    const size_t nBoxes = kBoxes.Count();  // the table system's own box of the bin mode
    ASSERT_TRUE(m_kTable.Load(kKoreaBin, FT_EXCEL));
    // The bin file holds only these two scenes; scene 20 exists in the sheet alone and is checked
    // by itself.
    for (int32_t nScene : { 10, 30 }) {
        SCOPED_TRACE(nScene);
        ASSERT_NE(m_kTable.FindScene(nScene), nullptr);
        ExpectSameScene(*kFileTable.FindScene(nScene), *m_kTable.FindScene(nScene));
    }
    ASSERT_NE(m_kTable.FindScene(20), nullptr) << "a scene without a scene_info row";
    table_test::ExpectSameRecords(kFileTable.GetTargetMap(), m_kTable.GetTargetMap());

    // Link 0 comes from the row of scene 10 and link 3 from the row of scene 30. The 5 and 7 that
    // the quest file had between them are gone.
    const int32_t kWant101[4] = { 10, 0, 0, 30 };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(g_pQuestMng->FindQuest(101)->aTrailing[i], kWant101[i]) << i;
        EXPECT_EQ(g_pQuestMng->FindQuest(102)->aTrailing[i], 0) << "cleared; no scene links it";
    }
    EXPECT_EQ(kBoxes.Count(), nBoxes);
    kFileTable.Delete();
    DeleteTableRows(kRows);
}

TEST_F(SceneDataTableTest, AMissingFileFailsTheLooseModeWithTheBox)
{
    test::MessageBoxRecorder kBoxes;
    EXPECT_FALSE(m_kTable.Load(kKoreaBin, FT_FILE));
    ASSERT_EQ(kBoxes.Count(), 1u);
    EXPECT_EQ(kBoxes.Boxes()[0].text, L"Data\\Bin\\Korea_Tr\\Scene.bin 파일이 존재 하지 않습니다.");
}

TEST_F(SceneDataTableTest, MalformedFilesFailCleanly)
{
    const std::string kGood = SceneFile();
    using Case = table_test::FileCase;
    // A file is a scene count, then per scene its record, a line count and the lines, then a
    // target count and the targets. Each count case promises one item more than follows: two
    // scenes with one written, for example, leaves only the last 4-byte count where the second
    // record should be. The load must also use up the file exactly, so four spare zero bytes fail
    // it.
    const Case kCases[] = {
        { "empty file", "" },
        { "scene count beyond the file", BuildFile([](auto& f) { f.Count(2).Record(SceneInfo(1, L"a")).Count(0).Count(0); }) },
        { "line count beyond the file", BuildFile([](auto& f) { f.Count(1).Record(SceneInfo(1, L"a")).Count(1).Count(0); }) },
        { "target count beyond the file", BuildFile([](auto& f) { f.Count(0).Count(1).I32(0); }) },
        { "cut short", kGood.substr(0, kGood.size() - 4) },
        { "bytes after the targets", kGood + std::string(4, '\0') },
    };
    for (const Case& c : kCases) {
        EXPECT_FALSE(LoadLoose(c.kBytes)) << c.szName;
        EXPECT_TRUE(m_kTable.GetSceneMap().empty()) << c.szName;
        // In the last two cases the damage lies behind the scenes, so scenes that were already
        // readable must not stay in the table either.
        EXPECT_TRUE(m_kTable.GetTargetMap().empty()) << c.szName;
    }
}
