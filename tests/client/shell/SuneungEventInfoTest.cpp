/*
 * Checks that the quiz event record is empty at start and that Reset empties it again. The first
 * test only reads the global record, while the other two fill a local one, so they leave no state
 * for each other. Reset has to clear whole name arrays and not just their first unit, because
 * names are copied in without a terminator.
 */
#include "client/shell/sSUNEUNG_EVENT_INFO.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <string>

TEST(SuneungEventInfo, TheRecordStartsEmptyBeforeTheProgramRuns)
{
    EXPECT_EQ(g_SuneungEventInfo.nPhase, 0);
    EXPECT_EQ(g_SuneungEventInfo.nDisplayStep, 0);
    // An element deep inside the record, so zeroing only the leading fields would not be enough.
    EXPECT_EQ(g_SuneungEventInfo.aRank[9].szTamerName[31], L'\0');
}

TEST(SuneungEventInfo, AResetDuringAnOpenQuestionLeavesNothingBehind)
{
    // Each field gets a non-zero value, so one that Reset misses fails below. A new field of the
    // record needs a line here and a check after Reset.
    sSUNEUNG_EVENT_INFO kInfo;
    kInfo.nPhase = 1;
    kInfo.nDisplayStep = 3;
    kInfo.nQuizSet = 4;
    kInfo.nQuestionNumber = 2;
    kInfo.nQuestionId = 77;
    kInfo.nAnswerDeadline = 123456;
    kInfo.nAnnounceServerTime = 99;
    kInfo.nAnnounceTick = 5000;
    kInfo.nAnswerResult = 1;
    kInfo.bJoined = 1;
    kInfo.bTakingPart = 1;
    kInfo.bAnswered = 1;
    kInfo.nChosenAnswer = 4;
    kInfo.nOwnRank = 3;
    kInfo.nOwnScore = 80;
    for (auto& kRow : kInfo.aRank) {
        kRow.nRank = 1;
        kRow.nScore = 2;
        // Fills the name to its last unit, leaving no terminator; the check after Reset then looks
        // at each unit.
        std::fill(std::begin(kRow.szTamerName), std::end(kRow.szTamerName), L'x');
    }

    kInfo.Reset();
    EXPECT_EQ(kInfo.nPhase, 0);
    EXPECT_EQ(kInfo.bAnswered, 0);
    EXPECT_EQ(kInfo.bJoined, 0);
    EXPECT_EQ(kInfo.nAnswerDeadline, 0u);
    EXPECT_EQ(kInfo.nDisplayStep, 0);
    EXPECT_EQ(kInfo.nQuizSet, 0);
    EXPECT_EQ(kInfo.nQuestionNumber, 0);
    EXPECT_EQ(kInfo.nQuestionId, 0);
    EXPECT_EQ(kInfo.nAnnounceServerTime, 0u);
    EXPECT_EQ(kInfo.nAnnounceTick, 0u);
    EXPECT_EQ(kInfo.nAnswerResult, 0);
    EXPECT_EQ(kInfo.bTakingPart, 0);
    EXPECT_EQ(kInfo.nChosenAnswer, 0);
    EXPECT_EQ(kInfo.nOwnRank, 0);
    EXPECT_EQ(kInfo.nOwnScore, 0);
    for (const auto& kRow : kInfo.aRank) {
        EXPECT_EQ(kRow.nRank, 0);
        EXPECT_EQ(kRow.nScore, 0);
        EXPECT_TRUE(std::all_of(std::begin(kRow.szTamerName), std::end(kRow.szTamerName),
                                [](wchar_t c) { return c == L'\0'; }));
    }
}

TEST(SuneungEventInfo, AShorterNameCopiedWithoutTerminatorReadsAsItselfAfterAReset)
{
    sSUNEUNG_EVENT_INFO kInfo;
    const std::wstring kLong(30, L'가');
    const std::wstring kShort(20, L'b');
    // The ranking handler copies the name's units and no terminator.
    std::copy(kLong.begin(), kLong.end(), kInfo.aRank[0].szTamerName);
    // Without a full clear, units 20 to 29 of the long name would stay behind the short one, and
    // it would read as 30 units or more instead of 20.
    kInfo.Reset();
    std::copy(kShort.begin(), kShort.end(), kInfo.aRank[0].szTamerName);
    EXPECT_EQ(std::wstring(kInfo.aRank[0].szTamerName), kShort);
    EXPECT_EQ(std::wcslen(kInfo.aRank[0].szTamerName), 20u);
}
