/*
 * Describes a quest once as a QuestFixture and turns it into either form the quest table can load.
 * QuestFixture::Write and QuestFile produce the binary file, QuestRow and WriteQuestWorkbook the
 * sheet, and ExpectSameQuest compares the two loaded records. Both forms keep the same sequence of
 * head, eight texts, four counted lists and trailing values, so a change to one usually needs the
 * same change in the other. The sheet version passed in decides how wide a condition entry is.
 */
#pragma once
// Quests written both as "Quest.bin" and as the "QV_Quest" workbook, for the quest table's tests and the
// start-up's.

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

namespace quest_data {

using sINFO = CsQuestMng::sINFO;
using sCONDITION = CsQuestMng::sCONDITION;

// Widths in characters of the eight texts, in the order of QuestFixture::aText. They add up to
// 4188 characters for each quest, however short its texts are.
constexpr size_t kTextWidths[8] = { 80, 80, 2048, 128, 512, 320, 700, 320 };

// One quest as "Quest.bin" stores it.
struct QuestFixture {
    CsQuestMng::sFILE_HEAD kHead{};
    std::wstring aText[8];
    std::vector<CsQuestMng::sGIVE_ITEM> vecGive;
    std::vector<CsQuestMng::sPRECONDITION> vecPre;
    std::vector<CsQuestMng::sCONDITION_RECORD> vecCondition;
    std::vector<CsQuestMng::sREWARD> vecReward;
    // The file stores these behind a count, while the sheet row simply ends with them.
    std::vector<int32_t> vecTrailing;

    // Appends the quest at the writer's current position. The lists have no names in the file, so
    // their order here is what tells them apart.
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

// Gives a quest with an id, the keep flag and a title, which is text 1 because text 0 is the tab
// title. The lists stay empty and are written with no entries.
inline QuestFixture Quest(uint32_t nID, bool bKeep, const wchar_t* szTitle = L"")
{
    QuestFixture kQuest;
    kQuest.kHead.nQuestID = nID;
    kQuest.kHead.nKeep = bKeep ? 1 : 0;
    kQuest.aText[1] = szTitle;
    return kQuest;
}

// Quests follow the count directly, without separators. Where one ends depends on its own list
// counts, so a wrong count would misplace every quest after it.
inline std::string QuestFile(const std::vector<QuestFixture>& vecQuests)
{
    test::TableFileWriter kFile;
    kFile.Count(static_cast<int32_t>(vecQuests.size()));
    for (const QuestFixture& kQuest : vecQuests)
        kQuest.Write(kFile);
    return kFile.Str();
}

// A quest with every field set to something of its own.
inline QuestFixture FullQuest()
{
    QuestFixture kQuest = Quest(1001, true, L"제목");
    CsQuestMng::sFILE_HEAD& h = kQuest.kHead;
    h.nValue1 = 11;
    h.nValue2 = 12;
    h.nValue3 = -13;
    h.nValue4 = 14;
    h.nValue5 = 15;
    h.nValue6 = 16;
    // The two flags differ, so a reader that swaps them is caught.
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
    // This list and the next two hold two entries each, so a reader that takes the wrong entry
    // width already goes astray at the second.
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


using test::Cell;

// The quest's sheet row for a sheet version (version 9: six columns per condition entry).
inline std::vector<Cell> QuestRow(const QuestFixture& k, int nVersion)
{
    const CsQuestMng::sFILE_HEAD& h = k.kHead;
    // The head fills columns 0 to 14 and the texts 15 to 22, which puts the first list count in
    // column 23. From there on positions depend on the list lengths: FullQuest has one item to
    // give, so its next count is in column 27.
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
    // Versions other than 9 leave out nE and nF, making four columns per entry. For FullQuest that
    // moves the reward count from column 47 to column 43.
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

inline void WriteQuestWorkbook(const std::vector<QuestFixture>& vecQuests, int nVersion)
{
    test::WorkbookWriter kBook;
    // The version goes in the first cell of row 0, and the rows below are built for that same
    // version.
    kBook.Sheet(L"Quest").Row(0, { nVersion }).Row(1, { L"heading" });
    int nRow = 2;
    for (const QuestFixture& k : vecQuests)
        kBook.Row(nRow++, QuestRow(k, nVersion));
    ASSERT_TRUE(table_test::SaveWorkbook(kBook, GetWorkbookPath("QV_Quest")));
}

// Compares raw bytes, so T has to be a plain record without pointers, and any padding counts too.
// The size check returns first on a mismatch, which keeps the loop inside both lists.
template <typename T> void ExpectSameEntries(const std::vector<T>& kFile, const std::vector<T>& kBook)
{
    ASSERT_EQ(kFile.size(), kBook.size());
    for (size_t i = 0; i < kFile.size(); ++i)
        EXPECT_EQ(std::memcmp(&kFile[i], &kBook[i], sizeof(T)), 0) << "entry " << i;
}

inline void ExpectSameQuest(const sINFO& a, const sINFO& b)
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
    // Text comparison stops at the terminator, so whatever lies behind it in the buffers does not
    // matter.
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
    // Covers the whole array, including slots that the quest gave no value for.
    EXPECT_EQ(std::memcmp(a.aTrailing, b.aTrailing, sizeof a.aTrailing), 0);
}

} // namespace quest_data
