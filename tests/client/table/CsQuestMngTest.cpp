/*
 * Checks how a quest table is filled from a binary file, an archive entry or a workbook, and how
 * its condition lists behave. Quest fixtures are serialized to bytes or workbook cells, loaded
 * through the table and looked up by id. Quests without the keep flag are parsed but not stored,
 * so several tests place a readable quest after or beside a dropped one. Malformed binary input
 * has to leave the table empty, and the workbook tests cover layout versions, missing sheets and
 * rows, and text limits that depend on the country code.
 */
#include "client/table/CsQuestMng.h"

#include "TableTestFolder.h"
#include "WorkbookRoundTrip.h"
#include "client/table/WorkbookPath.h"
#include "support/MessageBoxRecorder.h"
#include "QuestTableData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

using namespace quest_data;

TEST_F(QuestTest, OnlyQuestsWithTheKeepFlagAreStored)
{
    // The dropped quest sits between two kept ones. Its variable-length data still has to be
    // consumed in full, or quest 3 would be read from the wrong offset.
    ASSERT_TRUE(LoadLoose(QuestFile({ Quest(1, true, L"one"), Quest(2, false, L"two"), Quest(3, true, L"three") })));
    EXPECT_EQ(m_kTable.GetQuestMap().size(), 2u);
    ASSERT_NE(m_kTable.FindQuest(1), nullptr);
    EXPECT_STREQ(m_kTable.FindQuest(1)->szTitle, L"one");
    EXPECT_EQ(m_kTable.FindQuest(2), nullptr) << "read past, not stored";
    ASSERT_NE(m_kTable.FindQuest(3), nullptr);
    EXPECT_STREQ(m_kTable.FindQuest(3)->szTitle, L"three") << "the quest after a dropped one is read in step";
}

// Uses a distinct value for nearly each field, so two fields read in swapped order show up as a
// mismatch.
TEST_F(QuestTest, AQuestKeepsItsValuesTextsListsAndTrailingValues)
{
    ASSERT_TRUE(LoadLoose(QuestFile({ FullQuest() })));
    const sINFO* pQuest = m_kTable.FindQuest(1001);
    ASSERT_NE(pQuest, nullptr);
    EXPECT_EQ(pQuest->nValue1, 11);
    EXPECT_EQ(pQuest->nValue2, 12);
    EXPECT_EQ(pQuest->nValue3, -13);
    EXPECT_EQ(pQuest->nValue4, 14);
    EXPECT_EQ(pQuest->nValue5, 15);
    EXPECT_EQ(pQuest->nValue6, 16);
    EXPECT_TRUE(pQuest->bKeep);
    EXPECT_TRUE(pQuest->bFlag8);
    EXPECT_FALSE(pQuest->bFlag9);
    EXPECT_TRUE(pQuest->IsKind(7));
    EXPECT_FALSE(pQuest->IsKind(5));
    EXPECT_EQ(pQuest->nValue11, 111);
    EXPECT_EQ(pQuest->nFirstNpc, 5012);
    EXPECT_EQ(pQuest->nTargetNpcChoice, 1);
    EXPECT_EQ(pQuest->nSecondNpc, 5014);

    EXPECT_STREQ(pQuest->szTabTitle, L"탭");
    EXPECT_STREQ(pQuest->szTitle, L"제목");
    // The body contains a line break, which has to survive loading unchanged.
    EXPECT_STREQ(pQuest->szBody, L"본문\n둘째 줄");
    EXPECT_STREQ(pQuest->szShort, L"요약");
    EXPECT_STREQ(pQuest->szHelper, L"도움");
    EXPECT_STREQ(pQuest->szProgress, L"진행");
    EXPECT_STREQ(pQuest->szCompletion, L"완료");
    EXPECT_STREQ(pQuest->szExpert, L"전문가");

    ASSERT_EQ(pQuest->listGiveItem.size(), 1u);
    EXPECT_EQ(pQuest->listGiveItem[0].nItemID, 3001);
    EXPECT_EQ(pQuest->listGiveItem[0].nCount, 2);
    ASSERT_EQ(pQuest->listPrecondition.size(), 2u);
    EXPECT_EQ(pQuest->listPrecondition[1].nType, 1);
    EXPECT_EQ(pQuest->listPrecondition[1].nA, 10);
    ASSERT_EQ(pQuest->listCondition.size(), 2u);
    const sCONDITION& kFirst = pQuest->listCondition[0];
    EXPECT_EQ(kFirst.nA, 1);
    EXPECT_EQ(kFirst.nB, 42);
    EXPECT_EQ(kFirst.nTarget, 5);
    // Progress is run-time state: the file supplies the target of 5, and loading starts the count
    // at 0.
    EXPECT_EQ(kFirst.nProgress, 0) << "progress is not in the file";
    EXPECT_EQ(kFirst.nD, 4);
    EXPECT_EQ(kFirst.nE, 5);
    EXPECT_EQ(kFirst.nF, 6);
    EXPECT_EQ(pQuest->listCondition[1].nF, 9);
    ASSERT_EQ(pQuest->listReward.size(), 2u);
    EXPECT_EQ(pQuest->listReward[1].nKind, 2);
    EXPECT_EQ(pQuest->listReward[1].nValue, 3002);
    EXPECT_EQ(pQuest->listReward[1].nCount, 4);

    // The fixture gives two trailing values for four slots. The file stores how many follow, and
    // the remaining slots must be zero rather than left over.
    EXPECT_EQ(pQuest->aTrailing[0], 21);
    EXPECT_EQ(pQuest->aTrailing[1], 22);
    EXPECT_EQ(pQuest->aTrailing[2], 0) << "values the file does not give stay 0";
    EXPECT_EQ(pQuest->aTrailing[3], 0);
}

TEST_F(QuestTest, ALaterStoredQuestReplacesTheEarlierButADroppedOneDoesNot)
{
    // The three records share id 5. "second" replaces "first", while the last one lacks the keep
    // flag and so neither replaces nor removes what is stored.
    ASSERT_TRUE(LoadLoose(QuestFile({ Quest(5, true, L"first"), Quest(5, true, L"second"), Quest(5, false, L"dropped") })));
    ASSERT_NE(m_kTable.FindQuest(5), nullptr);
    EXPECT_STREQ(m_kTable.FindQuest(5)->szTitle, L"second");
}

TEST_F(QuestTest, TextsThatFillTheirFieldAreClosedOnTheirLastUnit)
{
    QuestFixture kQuest = Quest(9, true);
    // These lengths equal the full field widths of 80, 2048 and 320 units, so the file holds no
    // terminator. The loader has to overwrite the last unit with one, which leaves 79, 2047 and
    // 319 characters.
    kQuest.aText[1] = std::wstring(80, L't');
    kQuest.aText[2] = std::wstring(2048, L'b');
    kQuest.aText[7] = std::wstring(320, L'e');
    ASSERT_TRUE(LoadLoose(QuestFile({ kQuest })));
    const sINFO* pQuest = m_kTable.FindQuest(9);
    ASSERT_NE(pQuest, nullptr);
    EXPECT_EQ(std::wcslen(pQuest->szTitle), 79u);
    EXPECT_EQ(std::wcslen(pQuest->szBody), 2047u);
    EXPECT_EQ(std::wcslen(pQuest->szExpert), 319u);
    // An empty text after the full body shows that the unterminated text did not run into the next
    // field.
    EXPECT_EQ(std::wcslen(pQuest->szShort), 0u);
}

TEST_F(QuestTest, ListQuestsOfKindAppendsIdsInAscendingOrder)
{
    // The ids are deliberately out of order in the file. Quest 20 has another kind, and quest 40
    // matches the kind but is not kept, so neither may be listed.
    QuestFixture a = Quest(30, true), b = Quest(10, true), c = Quest(20, true), d = Quest(40, false);
    a.kHead.nKind = 5;
    b.kHead.nKind = 5;
    c.kHead.nKind = 7;
    d.kHead.nKind = 5;
    ASSERT_TRUE(LoadLoose(QuestFile({ a, b, c, d })));
    // The vector starts with 99 to show that results are appended. A caller who wants only the new
    // ids has to clear it first.
    std::vector<uint32_t> vecIds = { 99 };
    m_kTable.ListQuestsOfKind(5, vecIds);
    EXPECT_EQ(vecIds, (std::vector<uint32_t>{ 99, 10, 30 }));
}

TEST(CsQuestMng, ConditionListOperations)
{
    CsQuestMng::ConditionList kList;
    EXPECT_TRUE(CsQuestMng::IsConditionListDone(kList)) << "an empty list is done";

    // The arguments fill a, b, target, d, e and f in that order. Progress is not a parameter and
    // starts at 0.
    CsQuestMng::AddCondition(kList, 1, 2, 3, 4, 5, 6);
    CsQuestMng::AddCondition(kList, 7, 8, 0, 9, 10, 11);
    ASSERT_EQ(kList.size(), 2u);
    EXPECT_EQ(kList[0].nProgress, 0);
    EXPECT_EQ(kList[0].nTarget, 3);
    EXPECT_EQ(kList[0].nD, 4);
    EXPECT_FALSE(CsQuestMng::IsConditionListDone(kList));
    // The first entry now has progress 3 of 3 and the second 0 of 0, so the whole list counts as
    // done.
    kList[0].nProgress = 3;
    EXPECT_TRUE(CsQuestMng::IsConditionListDone(kList)) << "a target of 0 is met by progress 0";
    // The test is for equality, not for reaching the target: 4 of 3 is not done. Code that
    // advances progress has to stop at the target.
    kList[0].nProgress = 4;
    EXPECT_FALSE(CsQuestMng::IsConditionListDone(kList)) << "progress must equal the target";

    CsQuestMng::ConditionList kCopy;
    // The source has progress 4 in its first entry at this point, so the 0 in the copy shows that
    // progress is reset and not carried over.
    CsQuestMng::CopyConditions(kCopy, kList);
    ASSERT_EQ(kCopy.size(), 2u);
    EXPECT_EQ(kCopy[0].nProgress, 0) << "copies start over";
    EXPECT_EQ(kCopy[1].nF, 11);
    // Copying appends, so here the source grows while it is being read. The copy must stop at the
    // original two entries, giving 2 + 2 = 4, or it would never end.
    CsQuestMng::CopyConditions(kCopy, kCopy);
    EXPECT_EQ(kCopy.size(), 4u) << "a list copied onto itself doubles once";

    // The result points into the list itself, so changes made through it reach the list. An index
    // outside the list, negative ones included, gives null.
    EXPECT_EQ(CsQuestMng::GetEntry(kList, 1), &kList[1]);
    EXPECT_EQ(CsQuestMng::GetEntry(kList, 2), nullptr);
    EXPECT_EQ(CsQuestMng::GetEntry(kList, -1), nullptr);
}

TEST_F(QuestTest, MalformedFilesFailAndLeaveTheTableEmpty)
{
    struct Case {
        const char* szWhat;
        std::string kBytes;
    };
    QuestFixture kTooManyTrailing = Quest(2, true);
    // A quest has four trailing slots, so a count of five has to be rejected before the values are
    // stored past the array.
    kTooManyTrailing.vecTrailing = { 1, 2, 3, 4, 5 };

    test::TableFileWriter kHugeCount;
    // Two quests are announced but only one follows, so the reader meets the end of the data where
    // the second should begin.
    kHugeCount.Count(2);
    Quest(1, true).Write(kHugeCount);

    std::string kShortList = QuestFile({ Quest(1, true), Quest(2, true) });
    // Two bytes are cut off the end, so the last quest cannot be read completely although the
    // first is intact.
    kShortList.resize(kShortList.size() - 2);

    // A condition count that claims more entries than the file holds.
    test::TableFileWriter kCondition;
    kCondition.Count(1);
    QuestFixture kBad = Quest(3, true);
    // The record is assembled by hand up to its lists, with eight empty texts at their full
    // widths, so that the reader reaches the bad count with its position correct.
    kCondition.Record(kBad.kHead);
    for (size_t i = 0; i < 8; ++i)
        kCondition.Bytes().FixedWide(L"", kTextWidths[i]);
    // The third count belongs to the conditions, after the given items and the preconditions. It
    // claims 1000 entries where only the two remaining counts follow.
    kCondition.Count(0).Count(0).Count(1000).Count(0).Count(0);

    // Three of these inputs contain a valid first quest, so they also show that quests already
    // read are discarded on failure. Surplus bytes after the last quest count as malformed too.
    const Case kCases[] = {
        { "five trailing values", QuestFile({ Quest(1, true), kTooManyTrailing }) },
        { "quest count beyond the file", kHugeCount.Str() },
        { "cut in the last list", kShortList },
        { "condition count beyond the file", kCondition.Str() },
        { "bytes after the last quest", QuestFile({ Quest(1, true) }) + "x" },
    };
    for (const Case& c : kCases) {
        EXPECT_FALSE(LoadLoose(c.kBytes)) << c.szWhat;
        EXPECT_TRUE(m_kTable.GetQuestMap().empty()) << c.szWhat;
    }
}

TEST_F(QuestTest, AMissingFileShowsItsPathAndFails)
{
    test::MessageBoxRecorder kBoxes;
    // No file has been written at this point, so the load fails on opening it and the box must
    // name the full relative path.
    EXPECT_FALSE(m_kTable.Load("Data\\Bin\\Korea_Tr", FT_FILE));
    ASSERT_EQ(kBoxes.Count(), 1u);
    EXPECT_EQ(kBoxes.Boxes()[0].text, L"Data\\Bin\\Korea_Tr\\Quest.bin 파일이 존재 하지 않습니다.");
}

TEST_F(QuestTest, ThePackModeReadsTheSameFileOutOfArchiveOne)
{
    // The quest file is in the second set only and nothing is written loose, so a successful load
    // proves the archive was read.
    OpenArchives(test::TableFileSet(), test::TableFileSet().Add("Data\\Bin\\English\\Quest.bin", QuestFile({ FullQuest() })));
    ASSERT_TRUE(m_kTable.Load("Data\\Bin\\English", FT_FILEPACK));
    ASSERT_NE(m_kTable.FindQuest(1001), nullptr);
    EXPECT_EQ(m_kTable.FindQuest(1001)->listCondition.size(), 2u);
}

TEST_F(QuestTest, TheWorkbookLoadsTheSameQuestsAsTheFile)
{
    for (const auto& [nCountry, szBin] : { std::pair{ 100, "Data\\Bin\\Korea_Tr" }, std::pair{ 105, "Data\\Bin\\Taiwan" } }) {
        SCOPED_TRACE(nCountry);
        g_nCountryCode = nCountry;
        QuestFixture kFull = FullQuest();
        // Country 105 gets a Chinese title so that its text conversion is exercised with
        // characters beyond the Korean ones.
        if (nCountry == 105)
            kFull.aText[1] = L"我们的任务";
        const std::vector<QuestFixture> vecQuests = { kFull, Quest(1002, true, L"둘"), Quest(1003, false, L"버림") };
        WriteLoose(test::TableFileSet().Add(std::string(szBin) + "\\Quest.bin", QuestFile(vecQuests)));
        // The last argument is the layout version written into the workbook; 9 is the one with six
        // columns per condition entry.
        WriteQuestWorkbook(vecQuests, 9);

        CsQuestMng kFile, kBook;
        ASSERT_TRUE(kFile.Load(szBin, FT_FILE));
        test::MessageBoxRecorder kBoxes;
        ASSERT_TRUE(kBook.Load(szBin, FT_EXCEL));
        EXPECT_EQ(kBoxes.Count(), 0u);
        // The loop below walks the quests of the file table, so this size check is what catches an
        // extra quest in the workbook table.
        ASSERT_EQ(kBook.GetQuestMap().size(), 2u);
        EXPECT_EQ(kBook.FindQuest(1003), nullptr) << "keep flag 0: not stored";
        for (const auto& [nID, pQuest] : kFile.GetQuestMap()) {
            SCOPED_TRACE(nID);
            ASSERT_NE(kBook.FindQuest(nID), nullptr);
            ExpectSameQuest(*pQuest, *kBook.FindQuest(nID));
        }
        kFile.Delete();
        kBook.Delete();
    }
}

// Version 8 leaves out e and f, so each condition entry is two columns narrower than in version 9.
// With two entries, what follows moves by four columns.
TEST_F(QuestTest, VersionEightHasFourColumnsPerConditionEntry)
{
    g_nCountryCode = 100;
    WriteQuestWorkbook({ FullQuest() }, 8);
    ASSERT_TRUE(m_kTable.Load("Data\\Bin\\Korea_Tr", FT_EXCEL));
    const sINFO* pQuest = m_kTable.FindQuest(1001);
    ASSERT_NE(pQuest, nullptr);
    ASSERT_EQ(pQuest->listCondition.size(), 2u);
    EXPECT_EQ(pQuest->listCondition[1].nD, 7);
    EXPECT_EQ(pQuest->listCondition[1].nE, 0) << "e and f stay 0";
    // Correct rewards and trailing values show that the narrower entries were also used to find
    // the start of the later columns.
    ASSERT_EQ(pQuest->listReward.size(), 2u) << "the columns after the condition list move";
    EXPECT_EQ(pQuest->listReward[1].nValue, 3002);
    EXPECT_EQ(pQuest->aTrailing[1], 22);
}

TEST_F(QuestTest, AWrongVersionOrAShortSheetFailsTheLoad)
{
    g_nCountryCode = 100;
    {
        // Versions 8 and 9 load, so 7 is the nearest one below that has to be refused, with a box
        // and nothing stored.
        WriteQuestWorkbook({ FullQuest() }, 7);
        test::MessageBoxRecorder kBoxes;
        EXPECT_FALSE(m_kTable.Load("Data\\Bin\\Korea_Tr", FT_EXCEL));
        ASSERT_EQ(kBoxes.Count(), 1u);
        EXPECT_EQ(kBoxes.Boxes()[0].text, L"Quest.xls 버젼이 틀립니다.\n보렌에게 문의해주세요.");
        EXPECT_TRUE(m_kTable.GetQuestMap().empty());
    }
    test::WorkbookWriter kBook;
    // The version cell is valid here, so the failure comes from the second row that is not there.
    kBook.Sheet(L"Quest").Row(0, { 9 });
    ASSERT_TRUE(table_test::SaveWorkbook(kBook, GetWorkbookPath("QV_Quest")));
    EXPECT_FALSE(m_kTable.Load("Data\\Bin\\Korea_Tr", FT_EXCEL)) << "no second row";
    test::WorkbookWriter kOther;
    // Both rows exist this time but under another sheet name, which isolates the sheet lookup as
    // the cause of the failure.
    kOther.Sheet(L"Other").Row(0, { 9 }).Row(1, { 0 });
    ASSERT_TRUE(table_test::SaveWorkbook(kOther, GetWorkbookPath("QV_Quest")));
    EXPECT_FALSE(m_kTable.Load("Data\\Bin\\Korea_Tr", FT_EXCEL)) << "no Quest sheet";
}

TEST_F(QuestTest, ABodyOf1500UnitsLoadsFor105AndIsRefusedFor100)
{
    QuestFixture kQuest = FullQuest();
    // The 1500 units fit the 2048-unit body field but exceed the workbook limit of 1024 that
    // applies to country 100, so the same data gives two results.
    kQuest.aText[2] = std::wstring(1500, L'a');
    for (const int nCountry : { 105, 100 }) {
        SCOPED_TRACE(nCountry);
        g_nCountryCode = nCountry;
        WriteQuestWorkbook({ kQuest }, 9);
        test::MessageBoxRecorder kBoxes;
        // The load returns true for both countries, so a refused text is visible only through the
        // box and the empty field.
        ASSERT_TRUE(m_kTable.Load("Data\\Bin\\Korea_Tr", FT_EXCEL));
        const sINFO* pQuest = m_kTable.FindQuest(1001);
        ASSERT_NE(pQuest, nullptr);
        if (nCountry == 105) {
            EXPECT_EQ(kBoxes.Count(), 0u);
            EXPECT_EQ(std::wcslen(pQuest->szBody), 1500u);
        } else {
            ASSERT_EQ(kBoxes.Count(), 1u);
            EXPECT_EQ(kBoxes.Boxes()[0].text, L"QuestID = 1001, 의 Body의 문자열이 너무 깁니다. 1500 / 1024\n저장하지 말아주세요.");
            // The text that is too long is left empty instead of being cut to the limit, and the
            // quest itself is still stored.
            EXPECT_STREQ(pQuest->szBody, L"");
            EXPECT_STREQ(pQuest->szTitle, L"제목") << "the other texts load";
        }
        // Both passes use quest id 1001 in the same table, so it is emptied to keep the first body
        // from being mistaken for a result of the second.
        m_kTable.Delete();
    }
}
