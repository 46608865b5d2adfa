// The capsule machine: its talk and draw requests and a refused draw.
#include "client/network/GameProtocol.h"
#include "client/network/ItemPayloads.h"
#include "client/network/cCliGame.h"

#include "client/table/CsGotchaMng.h"

#include "support/ByteWriter.h"
#include "support/net/game/GameConnection.h"
#include "support/net/game/GameTables.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using test::ByteWriter;
using test::PayloadBuilder;

// NPC 500's machine lists prizes 11 and 12, NPC 600's prize 11.
CsGotchaMng::sMACHINE_ITEM Prize(int32_t npc, int32_t value)
{
    // The braces set the members not named below to zero instead of leaving them undefined.
    CsGotchaMng::sMACHINE_ITEM prize{};
    prize.nNpcID = npc;
    prize.nValue = value;
    // The starting count differs from the counts that the tests deliver, so a 1 read later means
    // that the entry was not touched.
    prize.nCount = 1;
    return prize;
}

// Loads a small prize table and makes NPC 500 the one being talked to. That NPC decides which of
// the entries an answer may change.
class GotchaMessagesTest : public test::ReadyGameConnectionTest
{
protected:
    void SetUp() override
    {
        ReadyGameConnectionTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so CountOf is not used
        // without a table.
        ASSERT_TRUE(prizes.Loaded());
        ports->windows.talkNpcID = 500;
    }

    // The index is the place in the table below, not the prize's own number: 0 and 1 belong to NPC
    // 500, 2 belongs to NPC 600.
    int32_t CountOf(int index) const { return g_pGotchaMng->GetMachineItem(index)->nCount; }

    test::GotchaTable prizes{{Prize(500, 11), Prize(500, 12), Prize(600, 11)}};
};

TEST_F(GotchaMessagesTest, ThePrizeListStoresTheTalkingNpcsCountsAndOpensTheMachine)
{
    // Three pairs of prize and count, then two more values. The window receives 42, the sum 7 + 5
    // + 4 = 16, and 9; prize 99 adds its 4 although it has no entry to store it in.
    Deliver(protocol::TypeGotcha, PayloadBuilder().U32(3).U32(11).U32(7).U32(12).U32(5).U32(99).U32(4)
                                      .U32(42).U32(9));
    EXPECT_EQ(7, CountOf(0));
    EXPECT_EQ(5, CountOf(1));
    EXPECT_EQ(1, CountOf(2)) << "another NPC's prize of the same index stays";
    EXPECT_EQ((std::vector<std::string>{"OpenInventoryWindows", "OpenGotchaWindow 42 16 9"}), ports->log.Lines())
        << "the sum counts a prize the table does not list";
    EXPECT_EQ((std::vector<int>{10019}), printed->kClosed);
}

TEST_F(GotchaMessagesTest, APrizeListLongerThanItsFrameChangesNothing)
{
    // Announces 1000 pairs but brings values for two at most. The length is judged before anything
    // is stored, so prize 11 keeps its 1 and the waiting box stays open.
    Deliver(protocol::TypeGotcha, PayloadBuilder().U32(1000).U32(11).U32(7).U32(42).U32(9));
    EXPECT_EQ(1, CountOf(0));
    EXPECT_TRUE(ports->log.Lines().empty());
    EXPECT_TRUE(printed->kClosed.empty());
}

// Modes 0 and 1 carry three prize values after the mode; mode 2 goes straight on to the list of
// counts. Reading them in mode 2 would shift every later field.
TEST_F(GotchaMessagesTest, ADrawResultKeepsThePrizeValuesOnlyForModesZeroAndOne)
{
    struct Case
    {
        uint32_t mode;
        bool prize;
    };
    const Case cases[] = {{0, true}, {1, true}, {2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // The results and closed boxes are emptied for each mode, since one of each is expected
        // per answer.
        ports->windows.gotchaResults.clear();
        printed->kClosed.clear();
        PayloadBuilder payload;
        payload.U32(c.mode);
        if (c.prize)
            payload.U32(12).F32(0.5f).U32(3);
        // Two pairs of prize and count, then the two closing values. The counts add up to 20 + 30
        // = 50.
        payload.U32(2).U32(11).U32(20).U32(12).U32(30).F32(2.5f).U32(77);
        Deliver(protocol::TypeGotchaResult, payload);
        ASSERT_EQ(1u, ports->windows.gotchaResults.size());
        const sGOTCHA_RESULT& result = ports->windows.gotchaResults[0];
        EXPECT_EQ(c.mode, result.nMode);
        // In mode 2 the three prize fields must be zero and not hold leftover values.
        EXPECT_EQ(c.prize ? 12u : 0u, result.nItemIndex);
        EXPECT_EQ(c.prize ? 0.5f : 0.0f, result.fValue);
        EXPECT_EQ(c.prize ? 3u : 0u, result.nValue2);
        EXPECT_EQ(50u, result.nCountSum);
        EXPECT_EQ(2.5f, result.fValue3);
        EXPECT_EQ(77u, result.nLast);
        EXPECT_EQ(20, CountOf(0));
        EXPECT_EQ(30, CountOf(1));
        EXPECT_EQ((std::vector<int>{10019}), printed->kClosed);
    }
}

TEST_F(GotchaMessagesTest, ADrawResultCutShortReachesNoWindow)
{
    // The prize and its one pair are complete, but the two closing values are missing. That alone
    // keeps the result from the window and leaves the waiting box open.
    Deliver(protocol::TypeGotchaResult, PayloadBuilder().U32(0).U32(12).F32(0.5f).U32(3).U32(1).U32(11).U32(20));
    EXPECT_TRUE(ports->windows.gotchaResults.empty());
    EXPECT_TRUE(printed->kClosed.empty());
}

TEST_F(GotchaMessagesTest, TheTalkAndDrawRequestsCarryTheirValues)
{
    // The talk request goes out under the same type as the prize list that answers it, and the
    // draw request below shares its type with the draw result.
    Game().SendNpcTalk_3956(5);
    ExpectNext(protocol::TypeGotcha, ByteWriter().U32(5).Data());
    // Four different values show that the arguments are written in the order they are passed.
    Game().SendMsgBoxAnswer_3957(1, 2, 3, 4);
    ExpectNext(protocol::TypeGotchaResult, ByteWriter().U32(1).U32(2).U32(3).U32(4).Data());
}

TEST_F(GotchaMessagesTest, ARefusedDrawClosesTheWaitingBoxAndSaysWhy)
{
    // One reason for a refusal, with the message codes and window calls it should cause. Reason 5
    // has no message: the waiting box is closed, but nothing is printed and the shown window is
    // not reset.
    struct Case
    {
        uint32_t reason;
        std::vector<int> codes;
        bool windowShown;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {0, {30566}, true, {"ResetGotchaWindow"}},
        {1, {30565}, false, {}},
        {2, {30560}, true, {"ResetGotchaWindow"}},
        {3, {30563}, true, {"ResetGotchaWindow"}},
        {4, {30567}, true, {"ResetGotchaWindow"}},
        {5, {}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        ports->log.Clear();
        printed->kPrinted.clear();
        printed->kClosed.clear();
        // Window 132 counts as open or not for each case. Reason 1 runs with it closed and expects
        // no reset call.
        ports->byType.kShown = c.windowShown ? std::set<int32_t>{132} : std::set<int32_t>{};
        Deliver(protocol::TypeGotchaFail, PayloadBuilder().U32(c.reason));
        // Checked for each reason, the one without a message included, because a box left open
        // would keep the player waiting.
        EXPECT_EQ((std::vector<int>{10019}), printed->kClosed);
        EXPECT_EQ(c.codes, printed->kPrinted);
        EXPECT_EQ(c.calls, ports->log.Lines());
    }
}

} // namespace
