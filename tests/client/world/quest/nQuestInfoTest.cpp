// The quest progress record: states, the twenty slots, the completed bits and ids from outside its range.
#include "WorldTestSupport.h"

#include "client/world/quest/nQuest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using nQuest::cInfo;

namespace {

// Checks a quest progress record through its calls and through its raw bytes. An id has one of
// four states: 0 outside the quests, 1 available, 2 in progress in a slot, 3 completed as a bit.
// The tests bring a record to a state with Begin or MarkCompleted, try an operation, then read the
// state, a slot or a copy of the bytes. Comparing whole copies also catches a stray write that no
// getter would show.
std::vector<uint8_t> BytesOf(const cInfo& kInfo)
{
    const auto* pBytes = reinterpret_cast<const uint8_t*>(&kInfo);
    return std::vector<uint8_t>(pBytes, pBytes + sizeof(kInfo));
}

} // namespace

TEST(nQuestInfo, LaysOutTheCompletedWordsThenTwentyPackedSlots)
{
    cInfo kInfo;
    // 192 words of 4 bytes make 768 and 20 slots of 7 bytes make 140, together 908. The slots must
    // stay packed: one padded to 8 bytes would shift those after it.
    EXPECT_EQ(sizeof(cInfo), 908u);
    EXPECT_EQ(BytesOf(kInfo), std::vector<uint8_t>(908, 0)) << "zeroed as a whole";
    ASSERT_TRUE(kInfo.Begin(0x0102));
    ASSERT_TRUE(kInfo.Begin(0x0304));
    ASSERT_TRUE(kInfo.MarkCompleted(33));
    const std::vector<uint8_t> kBytes = BytesOf(kInfo);
    // Bits count from id 1: (33 - 1) / 32 = 1 and (33 - 1) % 32 = 0, and word 1 starts at byte 4.
    EXPECT_EQ(kBytes[4], 0x01) << "quest 33 is word 1, bit 0";
    EXPECT_EQ(kBytes[768], 0x02) << "slot 0's id, low byte first";
    EXPECT_EQ(kBytes[769], 0x01);
    EXPECT_EQ(kBytes[775], 0x04) << "slot 1 begins seven bytes on";
    EXPECT_EQ(kBytes[776], 0x03);
}

TEST(nQuestInfo, CheckAnswersTheStateOfAnId)
{
    cInfo kInfo;
    ASSERT_TRUE(kInfo.Begin(10));
    ASSERT_TRUE(kInfo.MarkCompleted(11));
    struct sCase
    {
        int32_t nID;
        int32_t nState;
    };
    // The smallest int32_t is written as -2147483647 - 1 because 2147483648 does not fit an int
    // before the minus is applied.
    const sCase kCases[] = {
        {0, 3},    // id 0 counts as completed
        {6143, 1}, // the last quest
        {6144, 0}, {70000, 0}, {-5, 0}, {-2147483647 - 1, 0},
        {10, 2},   {11, 3},   {12, 1},
    };
    for (const sCase& kCase : kCases)
        EXPECT_EQ(kInfo.Check(kCase.nID), kCase.nState) << kCase.nID;
}

TEST(nQuestInfo, CheckTracesIdsBeyondTheRecord)
{
    world_test::TraceRecorder kTraces;
    cInfo kInfo;
    kInfo.Check(6144);
    kInfo.Check(6143);
    ASSERT_EQ(kTraces.Traces().size(), 1u);
    EXPECT_EQ(kTraces.Traces()[0].second, "nQuestIDX:6144 < 6144\n");
}

TEST(nQuestInfo, IdsOutsideTheQuestsChangeNothing)
{
    cInfo kInfo;
    // A slot and a completed bit are filled first, so a refused call that cleared something would
    // show as well as one that wrote something.
    ASSERT_TRUE(kInfo.Begin(7));
    ASSERT_TRUE(kInfo.MarkCompleted(8));
    const std::vector<uint8_t> kBefore = BytesOf(kInfo);
    struct sCase
    {
        const char* szWhat;
        bool (cInfo::*pfnOperation)(int32_t);
        int32_t nID;
    };
    const sCase kCases[] = {
        {"Clear", &cInfo::Clear, 0},  {"Clear", &cInfo::Clear, -5},  {"Clear", &cInfo::Clear, 6144},
        {"Begin", &cInfo::Begin, -5}, {"Begin", &cInfo::Begin, 0},   {"Begin", &cInfo::Begin, 6144},
        {"Complete", &cInfo::Complete, 0}, {"Complete", &cInfo::Complete, -1},
        {"MarkCompleted", &cInfo::MarkCompleted, -1}, {"MarkCompleted", &cInfo::MarkCompleted, 6144},
        {"RemoveProgress", &cInfo::RemoveProgress, 0}, {"RemoveProgress", &cInfo::RemoveProgress, -7},
    };
    for (const sCase& kCase : kCases) {
        EXPECT_FALSE((kInfo.*kCase.pfnOperation)(kCase.nID)) << kCase.szWhat << " " << kCase.nID;
        EXPECT_EQ(BytesOf(kInfo), kBefore) << kCase.szWhat << " " << kCase.nID;
    }
}

TEST(nQuestInfo, TwentyQuestsFillTheSlotsAndACompletedOneFreesItsSlot)
{
    world_test::TraceRecorder kTraces;
    cInfo kInfo;
    // Slots are taken in order from 0, so quest 105 lands in slot 4, the one read further down.
    for (int32_t nID = 101; nID <= 120; ++nID)
        ASSERT_TRUE(kInfo.Begin(nID)) << nID;
    const std::vector<uint8_t> kFull = BytesOf(kInfo);

    EXPECT_FALSE(kInfo.Begin(121));
    EXPECT_EQ(BytesOf(kInfo), kFull);
    ASSERT_EQ(kTraces.Traces().size(), 1u);
    EXPECT_EQ(kTraces.Traces()[0].second,
              "\xC4\xF9\xBD\xBA\xC6\xAE \xBF\xC0\xB7\xF9, \xC0\xCC\xB9\xCC \xBC\xF6\xC7\xE0\xC7\xD2 \xBC\xF6 "
              "\xC0\xD6\xB4\xC2 \xC4\xF9\xBD\xBA\xC6\xAE \xBC\xF6 \xB8\xA6 \xB8\xF0\xB5\xCE \xC3\xA4\xBF\xFC\xBD\xC0"
              "\xB4\xCF\xB4\xD9.")
        << "the Korean text in code page 949";

    EXPECT_TRUE(kInfo.Complete(105));
    EXPECT_EQ(kInfo.Check(105), 3);
    EXPECT_EQ(kInfo.GetActiveSlots()[4].nQuestID, 0);
    EXPECT_TRUE(kInfo.Begin(121));
    EXPECT_EQ(kInfo.GetActiveSlots()[4].nQuestID, 121) << "the freed slot is the first free one";
}

TEST(nQuestInfo, BeginZeroesTheCountersOfTheSlotItTakes)
{
    cInfo kInfo;
    ASSERT_TRUE(kInfo.Begin(50));
    // The quest data writes the counters; here a free slot with stale counters is made by hand.
    auto* pSlot = const_cast<nQuest::sACTIVE*>(&kInfo.GetActiveSlots()[0]);
    pSlot->anCondition[2] = 9;
    // An id of 0 is what marks a slot free. The 9 stays behind and would count as progress of
    // quest 51 if Begin wrote just the id.
    pSlot->nQuestID = 0;
    ASSERT_TRUE(kInfo.Begin(51));
    EXPECT_EQ(kInfo.GetActiveSlots()[0].nQuestID, 51);
    EXPECT_EQ(kInfo.GetActiveSlots()[0].anCondition[2], 0);
}

// Begin and MarkCompleted work from state 1, RemoveProgress from 2, Clear from 2 or 3. A refused
// call answers false and leaves the state as it was, so the following lines can go on with the
// same quest.
TEST(nQuestInfo, EachOperationActsOnlyFromItsStates)
{
    cInfo kInfo;
    // Completed quest: no new begin, Clear returns it to available.
    ASSERT_TRUE(kInfo.MarkCompleted(300));
    EXPECT_FALSE(kInfo.Begin(300));
    EXPECT_FALSE(kInfo.MarkCompleted(300));
    EXPECT_FALSE(kInfo.Complete(300));
    EXPECT_TRUE(kInfo.Clear(300));
    EXPECT_EQ(kInfo.Check(300), 1);

    // In progress: MarkCompleted refuses, Complete finishes it, Clear drops it.
    ASSERT_TRUE(kInfo.Begin(301));
    EXPECT_FALSE(kInfo.MarkCompleted(301)) << "MarkCompleted works only from state 1";
    EXPECT_FALSE(kInfo.Begin(301));
    EXPECT_TRUE(kInfo.Clear(301));
    EXPECT_EQ(kInfo.Check(301), 1);

    // Available: Complete and Clear refuse.
    EXPECT_FALSE(kInfo.Complete(302));
    EXPECT_FALSE(kInfo.Clear(302));
    EXPECT_FALSE(kInfo.RemoveProgress(302));

    ASSERT_TRUE(kInfo.Begin(303));
    EXPECT_TRUE(kInfo.RemoveProgress(303));
    EXPECT_EQ(kInfo.Check(303), 1);
}

// The bit functions reach one id further than the quests: Check answers 0 for 6144, yet that id
// has a bit, (6144 - 1) / 32 = word 191 and (6144 - 1) % 32 = bit 31. TestCompletedBit answers 3
// for a set bit and 1 for a clear one, and also 1 for an id that has no bit.
TEST(nQuestInfo, CompletedBitsAreTouchedOnlyForIdsOneTo6144)
{
    cInfo kInfo;
    kInfo.SetCompletedBit(6144);
    EXPECT_EQ(nQuest::TestCompletedBit(kInfo, 6144), 3) << "the last bit of the last word";
    EXPECT_EQ(kInfo.GetCompletedWords()[191], 0x80000000u);
    kInfo.ClearCompletedBit(6144);
    EXPECT_EQ(nQuest::TestCompletedBit(kInfo, 6144), 1);

    const std::vector<uint8_t> kBefore = BytesOf(kInfo);
    for (int32_t nID : {0, -1, 6145, 100000}) {
        kInfo.SetCompletedBit(nID);
        kInfo.ClearCompletedBit(nID);
        EXPECT_EQ(nQuest::TestCompletedBit(kInfo, nID), 1) << nID;
        EXPECT_EQ(BytesOf(kInfo), kBefore) << nID;
    }
}
