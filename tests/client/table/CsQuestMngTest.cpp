#include "client/table/CsQuestMng.h"

#include "TableTestFolder.h"
#include "WorkbookRoundTrip.h"
#include "client/table/WorkbookPath.h"
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace {

using sINFO = CsQuestMng::sINFO;
using sCONDITION = CsQuestMng::sCONDITION;

constexpr size_t kTextWidths[8] = { 80, 80, 2048, 128, 512, 320, 700, 320 };

// One quest as "Quest.bin" stores it.
struct QuestFixture {
    CsQuestMng::sFILE_HEAD kHead{};
    std::wstring aText[8];
    std::vector<CsQuestMng::sGIVE_ITEM> vecGive;
    std::vector<CsQuestMng::sPRECONDITION> vecPre;
    std::vector<CsQuestMng::sCONDITION_RECORD> vecCondition;
    std::vector<CsQuestMng::sREWARD> vecReward;
    std::vector<int32_t> vecTrailing;

    void Write(test::TableFileWriter& kFile) const
    {
        kFile.Record(kHead);
        for (size_t i = 0; i < 8; ++i)
            kFile.Bytes().FixedWide(aText[i], kTextWidths[i]);
        kFile.PlainSection(vecGive).PlainSection(vecPre).PlainSection(vecCondition).PlainSection(vecReward);
        kFile.Count(static_cast<int32_t>(vecTrailing.size()));
        for (int32_t nValue : vecTrailing)
            kFile.I32(nValue);
    }
};

QuestFixture Quest(uint32_t nID, bool bKeep, const wchar_t* szTitle = L"")
{
    QuestFixture kQuest;
    kQuest.kHead.nQuestID = nID;
    kQuest.kHead.nKeep = bKeep ? 1 : 0;
    kQuest.aText[1] = szTitle;
    return kQuest;
}

std::string QuestFile(const std::vector<QuestFixture>& vecQuests)
{
    test::TableFileWriter kFile;
    kFile.Count(static_cast<int32_t>(vecQuests.size()));
    for (const QuestFixture& kQuest : vecQuests)
        kQuest.Write(kFile);
    return kFile.Str();
}

// A quest with every field set to something of its own.
QuestFixture FullQuest()
{
    QuestFixture kQuest = Quest(1001, true, L"제목");
    CsQuestMng::sFILE_HEAD& h = kQuest.kHead;
    h.nValue1 = 11;
    h.nValue2 = 12;
    h.nValue3 = -13;
    h.nValue4 = 14;
    h.nValue5 = 15;
    h.nValue6 = 16;
    h.nFlag8 = 1;
    h.nFlag9 = 0;
    h.nKind = 7;
    h.nValue11 = 111;
    h.nFirstNpc = 5012;
    h.nTargetNpcChoice = 1;
    h.nSecondNpc = 5014;
    const wchar_t* aTexts[8] = { L"탭", L"제목", L"본문\n둘째 줄", L"요약", L"도움", L"진행", L"완료", L"전문가" };
    for (size_t i = 0; i < 8; ++i)
        kQuest.aText[i] = aTexts[i];
    kQuest.vecGive = { { 0, 3001, 2 } };
    kQuest.vecPre = { { 0, 1000, 0 }, { 1, 10, 0 } };
    kQuest.vecCondition = { { 1, 42, 5, 4, 5, 6 }, { 2, 43, 1, 7, 8, 9 } };
    kQuest.vecReward = { { 0, 0, 500, 0 }, { 0, 2, 3002, 4 } };
    kQuest.vecTrailing = { 21, 22 };
    return kQuest;
}

class QuestTest : public table_test::ManagerTest<CsQuestMng> {
protected:
    QuestTest() : ManagerTest("Data\\Bin\\Korea_Tr", "Quest.bin") {}
};

} // namespace

TEST_F(QuestTest, OnlyQuestsWithTheKeepFlagAreStored)
{
    ASSERT_TRUE(LoadLoose(QuestFile({ Quest(1, true, L"one"), Quest(2, false, L"two"), Quest(3, true, L"three") })));
    EXPECT_EQ(m_kTable.GetQuestMap().size(), 2u);
    ASSERT_NE(m_kTable.FindQuest(1), nullptr);
    EXPECT_STREQ(m_kTable.FindQuest(1)->szTitle, L"one");
    EXPECT_EQ(m_kTable.FindQuest(2), nullptr) << "read past, not stored";
    ASSERT_NE(m_kTable.FindQuest(3), nullptr);
    EXPECT_STREQ(m_kTable.FindQuest(3)->szTitle, L"three") << "the quest after a dropped one is read in step";
}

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
    EXPECT_EQ(kFirst.nProgress, 0) << "progress is not in the file";
    EXPECT_EQ(kFirst.nD, 4);
    EXPECT_EQ(kFirst.nE, 5);
    EXPECT_EQ(kFirst.nF, 6);
    EXPECT_EQ(pQuest->listCondition[1].nF, 9);
    ASSERT_EQ(pQuest->listReward.size(), 2u);
    EXPECT_EQ(pQuest->listReward[1].nKind, 2);
    EXPECT_EQ(pQuest->listReward[1].nValue, 3002);
    EXPECT_EQ(pQuest->listReward[1].nCount, 4);

    EXPECT_EQ(pQuest->aTrailing[0], 21);
    EXPECT_EQ(pQuest->aTrailing[1], 22);
    EXPECT_EQ(pQuest->aTrailing[2], 0) << "values the file does not give stay 0";
    EXPECT_EQ(pQuest->aTrailing[3], 0);
}

TEST_F(QuestTest, ALaterStoredQuestReplacesTheEarlierButADroppedOneDoesNot)
{
    ASSERT_TRUE(LoadLoose(QuestFile({ Quest(5, true, L"first"), Quest(5, true, L"second"), Quest(5, false, L"dropped") })));
    ASSERT_NE(m_kTable.FindQuest(5), nullptr);
    EXPECT_STREQ(m_kTable.FindQuest(5)->szTitle, L"second");
}

TEST_F(QuestTest, TextsThatFillTheirFieldAreClosedOnTheirLastUnit)
{
    QuestFixture kQuest = Quest(9, true);
    kQuest.aText[1] = std::wstring(80, L't');
    kQuest.aText[2] = std::wstring(2048, L'b');
    kQuest.aText[7] = std::wstring(320, L'e');
    ASSERT_TRUE(LoadLoose(QuestFile({ kQuest })));
    const sINFO* pQuest = m_kTable.FindQuest(9);
    ASSERT_NE(pQuest, nullptr);
    EXPECT_EQ(std::wcslen(pQuest->szTitle), 79u);
    EXPECT_EQ(std::wcslen(pQuest->szBody), 2047u);
    EXPECT_EQ(std::wcslen(pQuest->szExpert), 319u);
    EXPECT_EQ(std::wcslen(pQuest->szShort), 0u);
}

TEST_F(QuestTest, ListQuestsOfKindAppendsIdsInAscendingOrder)
{
    QuestFixture a = Quest(30, true), b = Quest(10, true), c = Quest(20, true), d = Quest(40, false);
    a.kHead.nKind = 5;
    b.kHead.nKind = 5;
    c.kHead.nKind = 7;
    d.kHead.nKind = 5;
    ASSERT_TRUE(LoadLoose(QuestFile({ a, b, c, d })));
    std::vector<uint32_t> vecIds = { 99 };
    m_kTable.ListQuestsOfKind(5, vecIds);
    EXPECT_EQ(vecIds, (std::vector<uint32_t>{ 99, 10, 30 }));
}

TEST(CsQuestMng, ConditionListOperations)
{
    CsQuestMng::ConditionList kList;
    EXPECT_TRUE(CsQuestMng::IsConditionListDone(kList)) << "an empty list is done";

    CsQuestMng::AddCondition(kList, 1, 2, 3, 4, 5, 6);
    CsQuestMng::AddCondition(kList, 7, 8, 0, 9, 10, 11);
    ASSERT_EQ(kList.size(), 2u);
    EXPECT_EQ(kList[0].nProgress, 0);
    EXPECT_EQ(kList[0].nTarget, 3);
    EXPECT_EQ(kList[0].nD, 4);
    EXPECT_FALSE(CsQuestMng::IsConditionListDone(kList));
    kList[0].nProgress = 3;
    EXPECT_TRUE(CsQuestMng::IsConditionListDone(kList)) << "a target of 0 is met by progress 0";
    kList[0].nProgress = 4;
    EXPECT_FALSE(CsQuestMng::IsConditionListDone(kList)) << "progress must equal the target";

    CsQuestMng::ConditionList kCopy;
    CsQuestMng::CopyConditions(kCopy, kList);
    ASSERT_EQ(kCopy.size(), 2u);
    EXPECT_EQ(kCopy[0].nProgress, 0) << "copies start over";
    EXPECT_EQ(kCopy[1].nF, 11);
    CsQuestMng::CopyConditions(kCopy, kCopy);
    EXPECT_EQ(kCopy.size(), 4u) << "a list copied onto itself doubles once";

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
    kTooManyTrailing.vecTrailing = { 1, 2, 3, 4, 5 };

    test::TableFileWriter kHugeCount;
    kHugeCount.Count(2);
    Quest(1, true).Write(kHugeCount);

    std::string kShortList = QuestFile({ Quest(1, true), Quest(2, true) });
    kShortList.resize(kShortList.size() - 2);

    // A condition count that claims more entries than the file holds.
    test::TableFileWriter kCondition;
    kCondition.Count(1);
    QuestFixture kBad = Quest(3, true);
    kCondition.Record(kBad.kHead);
    for (size_t i = 0; i < 8; ++i)
        kCondition.Bytes().FixedWide(L"", kTextWidths[i]);
    kCondition.Count(0).Count(0).Count(1000).Count(0).Count(0);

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
    EXPECT_FALSE(m_kTable.Load("Data\\Bin\\Korea_Tr", FT_FILE));
    ASSERT_EQ(kBoxes.Count(), 1u);
    EXPECT_EQ(kBoxes.Boxes()[0].text, L"Data\\Bin\\Korea_Tr\\Quest.bin 파일이 존재 하지 않습니다.");
}

TEST_F(QuestTest, ThePackModeReadsTheSameFileOutOfArchiveOne)
{
    OpenArchives(test::TableFileSet(), test::TableFileSet().Add("Data\\Bin\\English\\Quest.bin", QuestFile({ FullQuest() })));
    ASSERT_TRUE(m_kTable.Load("Data\\Bin\\English", FT_FILEPACK));
    ASSERT_NE(m_kTable.FindQuest(1001), nullptr);
    EXPECT_EQ(m_kTable.FindQuest(1001)->listCondition.size(), 2u);
}

namespace {

using test::Cell;

// The quest's sheet row for a sheet version (version 9: six columns per condition entry).
std::vector<Cell> QuestRow(const QuestFixture& k, int nVersion)
{
    const CsQuestMng::sFILE_HEAD& h = k.kHead;
    std::vector<Cell> vecRow = { h.nQuestID, h.nValue1, h.nValue2, h.nValue3, h.nValue4, h.nValue5, h.nValue6,
                                 h.nKeep, h.nFlag8, h.nFlag9, h.nKind, h.nValue11, h.nFirstNpc,
                                 h.nTargetNpcChoice, h.nSecondNpc };
    for (const std::wstring& kText : k.aText)
        vecRow.emplace_back(kText);
    vecRow.emplace_back(static_cast<int>(k.vecGive.size()));
    for (const auto& e : k.vecGive)
        vecRow.insert(vecRow.end(), { e.nType, e.nItemID, e.nCount });
    vecRow.emplace_back(static_cast<int>(k.vecPre.size()));
    for (const auto& e : k.vecPre)
        vecRow.insert(vecRow.end(), { e.nType, e.nA, e.nB });
    vecRow.emplace_back(static_cast<int>(k.vecCondition.size()));
    for (const auto& e : k.vecCondition) {
        vecRow.insert(vecRow.end(), { e.nA, e.nB, e.nTarget, e.nD });
        if (nVersion == 9)
            vecRow.insert(vecRow.end(), { e.nE, e.nF });
    }
    vecRow.emplace_back(static_cast<int>(k.vecReward.size()));
    for (const auto& e : k.vecReward)
        vecRow.insert(vecRow.end(), { e.nA, e.nKind, e.nValue, e.nCount });
    for (int32_t nValue : k.vecTrailing)
        vecRow.emplace_back(nValue);
    return vecRow;
}

void WriteQuestWorkbook(const std::vector<QuestFixture>& vecQuests, int nVersion)
{
    test::WorkbookWriter kBook;
    kBook.Sheet(L"Quest").Row(0, { nVersion }).Row(1, { L"heading" });
    int nRow = 2;
    for (const QuestFixture& k : vecQuests)
        kBook.Row(nRow++, QuestRow(k, nVersion));
    ASSERT_TRUE(table_test::SaveWorkbook(kBook, GetWorkbookPath("QV_Quest")));
}

template <typename T> void ExpectSameEntries(const std::vector<T>& kFile, const std::vector<T>& kBook)
{
    ASSERT_EQ(kFile.size(), kBook.size());
    for (size_t i = 0; i < kFile.size(); ++i)
        EXPECT_EQ(std::memcmp(&kFile[i], &kBook[i], sizeof(T)), 0) << "entry " << i;
}

void ExpectSameQuest(const sINFO& a, const sINFO& b)
{
    EXPECT_EQ(a.nQuestID, b.nQuestID);
    EXPECT_EQ(a.nValue1, b.nValue1);
    EXPECT_EQ(a.nValue2, b.nValue2);
    EXPECT_EQ(a.nValue3, b.nValue3);
    EXPECT_EQ(a.nValue4, b.nValue4);
    EXPECT_EQ(a.nValue5, b.nValue5);
    EXPECT_EQ(a.nValue6, b.nValue6);
    EXPECT_EQ(a.bKeep, b.bKeep);
    EXPECT_EQ(a.bFlag8, b.bFlag8);
    EXPECT_EQ(a.bFlag9, b.bFlag9);
    EXPECT_EQ(a.nKind, b.nKind);
    EXPECT_EQ(a.nTargetNpcChoice, b.nTargetNpcChoice);
    EXPECT_EQ(a.nSecondNpc, b.nSecondNpc);
    EXPECT_EQ(a.nValue11, b.nValue11);
    EXPECT_EQ(a.nFirstNpc, b.nFirstNpc);
    EXPECT_STREQ(a.szTabTitle, b.szTabTitle);
    EXPECT_STREQ(a.szTitle, b.szTitle);
    EXPECT_STREQ(a.szBody, b.szBody);
    EXPECT_STREQ(a.szShort, b.szShort);
    EXPECT_STREQ(a.szHelper, b.szHelper);
    EXPECT_STREQ(a.szProgress, b.szProgress);
    EXPECT_STREQ(a.szCompletion, b.szCompletion);
    EXPECT_STREQ(a.szExpert, b.szExpert);
    ExpectSameEntries(a.listGiveItem, b.listGiveItem);
    ExpectSameEntries(a.listPrecondition, b.listPrecondition);
    ExpectSameEntries(a.listCondition, b.listCondition);
    ExpectSameEntries(a.listReward, b.listReward);
    EXPECT_EQ(std::memcmp(a.aTrailing, b.aTrailing, sizeof a.aTrailing), 0);
}

} // namespace

TEST_F(QuestTest, TheWorkbookLoadsTheSameQuestsAsTheFile)
{
    for (const auto& [nCountry, szBin] : { std::pair{ 100, "Data\\Bin\\Korea_Tr" }, std::pair{ 105, "Data\\Bin\\Taiwan" } }) {
        SCOPED_TRACE(nCountry);
        g_nCountryCode = nCountry;
        QuestFixture kFull = FullQuest();
        if (nCountry == 105)
            kFull.aText[1] = L"我们的任务";
        const std::vector<QuestFixture> vecQuests = { kFull, Quest(1002, true, L"둘"), Quest(1003, false, L"버림") };
        WriteLoose(test::TableFileSet().Add(std::string(szBin) + "\\Quest.bin", QuestFile(vecQuests)));
        WriteQuestWorkbook(vecQuests, 9);

        CsQuestMng kFile, kBook;
        ASSERT_TRUE(kFile.Load(szBin, FT_FILE));
        test::MessageBoxRecorder kBoxes;
        ASSERT_TRUE(kBook.Load(szBin, FT_EXCEL));
        EXPECT_EQ(kBoxes.Count(), 0u);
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
    ASSERT_EQ(pQuest->listReward.size(), 2u) << "the columns after the condition list move";
    EXPECT_EQ(pQuest->listReward[1].nValue, 3002);
    EXPECT_EQ(pQuest->aTrailing[1], 22);
}

TEST_F(QuestTest, AWrongVersionOrAShortSheetFailsTheLoad)
{
    g_nCountryCode = 100;
    {
        WriteQuestWorkbook({ FullQuest() }, 7);
        test::MessageBoxRecorder kBoxes;
        EXPECT_FALSE(m_kTable.Load("Data\\Bin\\Korea_Tr", FT_EXCEL));
        ASSERT_EQ(kBoxes.Count(), 1u);
        EXPECT_EQ(kBoxes.Boxes()[0].text, L"Quest.xls 버젼이 틀립니다.\n보렌에게 문의해주세요.");
        EXPECT_TRUE(m_kTable.GetQuestMap().empty());
    }
    test::WorkbookWriter kBook;
    kBook.Sheet(L"Quest").Row(0, { 9 });
    ASSERT_TRUE(table_test::SaveWorkbook(kBook, GetWorkbookPath("QV_Quest")));
    EXPECT_FALSE(m_kTable.Load("Data\\Bin\\Korea_Tr", FT_EXCEL)) << "no second row";
    test::WorkbookWriter kOther;
    kOther.Sheet(L"Other").Row(0, { 9 }).Row(1, { 0 });
    ASSERT_TRUE(table_test::SaveWorkbook(kOther, GetWorkbookPath("QV_Quest")));
    EXPECT_FALSE(m_kTable.Load("Data\\Bin\\Korea_Tr", FT_EXCEL)) << "no Quest sheet";
}

TEST_F(QuestTest, ABodyOf1500UnitsLoadsFor105AndIsRefusedFor100)
{
    QuestFixture kQuest = FullQuest();
    kQuest.aText[2] = std::wstring(1500, L'a');
    for (const int nCountry : { 105, 100 }) {
        SCOPED_TRACE(nCountry);
        g_nCountryCode = nCountry;
        WriteQuestWorkbook({ kQuest }, 9);
        test::MessageBoxRecorder kBoxes;
        ASSERT_TRUE(m_kTable.Load("Data\\Bin\\Korea_Tr", FT_EXCEL));
        const sINFO* pQuest = m_kTable.FindQuest(1001);
        ASSERT_NE(pQuest, nullptr);
        if (nCountry == 105) {
            EXPECT_EQ(kBoxes.Count(), 0u);
            EXPECT_EQ(std::wcslen(pQuest->szBody), 1500u);
        } else {
            ASSERT_EQ(kBoxes.Count(), 1u);
            EXPECT_EQ(kBoxes.Boxes()[0].text, L"QuestID = 1001, 의 Body의 문자열이 너무 깁니다. 1500 / 1024\n저장하지 말아주세요.");
            EXPECT_STREQ(pQuest->szBody, L"");
            EXPECT_STREQ(pQuest->szTitle, L"제목") << "the other texts load";
        }
        m_kTable.Delete();
    }
}
