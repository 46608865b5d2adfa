/*
 * Produces one small set of infinite war records twice, as binary file bytes and as a workbook,
 * and compares two loaded tables field by field. RoundTripFile holds exactly the records expected
 * after a load. RoundTripWorkbook adds rows and pairs that must be dropped, so the tables agree
 * only if the workbook rules filter them out. A change to a value in one of the two has to be
 * repeated in the other. The Write helpers also serve for building other files.
 */
#pragma once
// Infinite war stages, summons, rewards and awards written both as "InfiniteWar.bin" and as the
// "QV_Infinite_Match" workbook, for the infinite war table's tests and the start-up's.

#include "client/table/CsInfiniteWarMng.h"

#include "support/TableFileWriter.h"
#include "support/workbook/WorkbookWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace infinite_war_data {

using Pairs = std::vector<std::pair<uint32_t, int32_t>>;

// The first half is written unsigned and the second signed. An empty list still writes its count
// of 0.
inline void WritePairs(test::TableFileWriter& kFile, const Pairs& kPairs)
{
    kFile.Count(static_cast<int32_t>(kPairs.size()));
    for (const auto& [nFirst, nSecond] : kPairs)
        kFile.U32(nFirst).I32(nSecond);
}

// The five values follow from the base: 10 gives 11 to 15.
inline void WriteStage(test::TableFileWriter& kFile, int32_t nKey, int32_t nBase)
{
    kFile.I32(nKey);
    for (int32_t i = 1; i <= 5; ++i)
        kFile.I32(nBase + i);
}

inline void WriteAward(test::TableFileWriter& kFile, int32_t nKey, uint32_t nValue, const wchar_t* szFirst)
{
    kFile.I32(nKey).U32(nValue).WideText(szFirst).WideText(L"t2").WideText(L"").WideText(L"t4");
}

// Order counts, and lists of different length are unequal because both ends are passed to
// std::equal.
inline bool SamePairs(const std::vector<TB::sVALUE_PAIR>& a, const std::vector<TB::sVALUE_PAIR>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const auto& x, const auto& y) { return x.nFirst == y.nFirst && x.nSecond == y.nSecond; });
}

inline void ExpectSameTables(const CsInfiniteWarMng& a, const CsInfiniteWarMng& b)
{
    // With equal sizes, finding each key of a in b proves that the key sets are the same, so no
    // second pass from b to a is needed. The later maps are checked in the same way.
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
        // Checks the pointer and the length first, since the loop below indexes the other list by
        // position.
        ASSERT_TRUE(pOther && pOther->size() == kList.size()) << nKey;
        for (size_t i = 0; i < kList.size(); ++i)
            EXPECT_TRUE(kList[i].nThreshold == (*pOther)[i].nThreshold && kList[i].nValue == (*pOther)[i].nValue &&
                        SamePairs(kList[i].listPair, (*pOther)[i].listPair))
                << nKey << "/" << i;
    }
    ASSERT_EQ(a.GetRankRewardMap().size(), b.GetRankRewardMap().size());
    for (const auto& [nKey, kList] : a.GetRankRewardMap()) {
        const auto* pOther = b.FindRankRewards(nKey);
        ASSERT_TRUE(pOther && pOther->size() == kList.size()) << nKey;
        for (size_t i = 0; i < kList.size(); ++i)
            EXPECT_TRUE(kList[i].nKind == (*pOther)[i].nKind && kList[i].nLowRank == (*pOther)[i].nLowRank &&
                        kList[i].nHighRank == (*pOther)[i].nHighRank &&
                        SamePairs(kList[i].listPair, (*pOther)[i].listPair))
                << nKey << "/" << i;
    }
    ASSERT_EQ(a.GetAwardMap().size(), b.GetAwardMap().size());
    for (const auto& [nGroup, kAwards] : a.GetAwardMap()) {
        ASSERT_EQ(kAwards.size(), b.GetAwardMap().at(nGroup).size());
        for (const auto& [nKey, kAward] : kAwards) {
            const auto* pOther = b.FindAward(nGroup, nKey);
            ASSERT_NE(pOther, nullptr);
            EXPECT_TRUE(kAward.nValue == pOther->nValue && kAward.kText1 == pOther->kText1 &&
                        kAward.kText2 == pOther->kText2 && kAward.kText3 == pOther->kText3 &&
                        kAward.kText4 == pOther->kText4);
        }
    }
}

// One stage group (stages 1 and 2), summons of key 5, two daily rewards of key 1, ranking rewards of key 7
// (one per kind) and award 9 of group 3, as "InfiniteWar.bin".
inline std::string RoundTripFile()
{
    test::TableFileWriter kFile;
    // One group with key 1 holding two stages; the sections below nest their counts and keys in a
    // similar way.
    kFile.Count(1).I32(1).Count(2);
    kFile.I32(1).I32(11).I32(12).I32(13).I32(14).I32(15);
    kFile.I32(2).I32(21).I32(22).I32(23).I32(24).I32(25);
    kFile.Count(1).I32(5);
    // 4000000000 does not fit a signed 32-bit value and -1 is negative, so a reader with the wrong
    // signedness on either half is caught.
    WritePairs(kFile, { { 4000000000u, -1 }, { 2, 3 } });
    kFile.Count(1).I32(1).Count(2);
    kFile.U32(100).I32(10);
    // An empty list, which the workbook reaches through a pair whose first half is 0.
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
    return kFile.Str();
}

// The same records as the "QV_Infinite_Match" workbook, with rows that its rules skip or stop at: a group
// key 0 ends the stages, a daily reward of a set column 0 and award keys 0 and 10 are skipped.
inline test::WorkbookWriter RoundTripWorkbook()
{
    // Selects the sheet as well, so the Row calls after it land there. Rows 0 and 1 are headings
    // and data starts at row 2.
    auto header = [](test::WorkbookWriter& kBook, const wchar_t* szSheet) {
        kBook.Sheet(szSheet).Row(0, { L"key" }).Row(1, { L"" });
    };
    test::WorkbookWriter kBook;
    header(kBook, L"Summons_Main");
    // Values 1, 5, 2, 3, 4 in columns 2 to 6.
    kBook.Row(2, { 1, 1, 11, 15, 12, 13, 14 })
        .Row(3, { 1, 0, 99, 99, 99, 99, 99 })
        .Row(4, { 1, 2, 21, 25, 22, 23, 24 });
    // The last row would add stage 3 to group 1 if reading went on past the row with key 0.
    kBook.Row(5, { 0, 3, 31, 35, 32, 33, 34 }).Row(6, { 1, 3, 31, 35, 32, 33, 34 });
    header(kBook, L"Summons_Monster");
    // Two rows with key 5 form one list, in row order.
    kBook.Row(2, { 5, 4000000000u, -1 }).Row(3, { 5, 2, 3 });
    header(kBook, L"Daily_Reward");
    kBook.Row(2, { 0, 1, test::Cell(), 100, 10, 0, 5 }).Row(3, { 1, 1, test::Cell(), 999, 99 });
    // Only the pairs 1, 5 and 2, 6 are in the binary file: the pair 3, 0 ends the list, so 4, 4
    // after it must not appear.
    kBook.Row(4, { 0, 1, test::Cell(), 200, 20, 1, 5, 2, 6, 3, 0, 4, 4 });
    int nSheet = 0;
    // The order of the sheets gives the kinds 0, 1 and 2, and all three rows share key 7, so they
    // gather in one list. The item ids 50, 51 and 52 tell them apart.
    for (const wchar_t* szSheet : { L"Week_Reward", L"Monthly_Reward", L"Season_Reward" }) {
        header(kBook, szSheet);
        kBook.Row(2, { 7, test::Cell(), nSheet, 1, 3, 50 + nSheet, 1 });
        ++nSheet;
    }
    header(kBook, L"Awards");
    // The columns are not in file order: the second text comes before the first, and the value 77
    // follows the third.
    std::vector<test::Cell> kAward = { 3, 9, L"t2", L"명예의 전당", L"", 77 };
    kAward.resize(14);
    kAward[13] = L"t4";
    kBook.Row(2, kAward);
    // Reuses the row with only the key changed. If key 0 or 10 were accepted, group 3 would hold
    // more than the one award of the binary file.
    kAward[1] = 0;
    kBook.Row(3, kAward);
    kAward[1] = 10;
    kBook.Row(4, kAward);
    return kBook;
}

} // namespace infinite_war_data
