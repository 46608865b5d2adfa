// The friend summon's steps as the game server reports them (1114).
#include "client/network/GameProtocol.h"
#include "client/network/cCliGame.h"

#include "support/ByteWriter.h"
#include "support/net/game/GameConnection.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using test::PayloadBuilder;

// Delivers 1114 frames whose first byte is the step, followed in most steps by a result byte, and
// checks the outcome in three places: the message numbers printed, the calls logged by the ports,
// and the reply sent for step 4.
class FriendSummonTest : public test::ReadyGameConnectionTest
{
protected:
    void SetUp() override
    {
        ReadyGameConnectionTest::SetUp();
        ports->windows.nameWindowText = L"Mira";
    }
    void Summon(const PayloadBuilder& payload) { Deliver(protocol::TypeFriendSummon, payload); }
};

TEST_F(FriendSummonTest, EachStepShowsItsMessageAndClosesWhatItEnds)
{
    struct Case
    {
        const char* name;
        PayloadBuilder payload;
        std::vector<int> printed;
        std::vector<std::string> log;
    };
    // The closing steps name the message that opened the box: 30549 is printed by "answer asked"
    // and closed by its cancelled and closed rows, and 30550 is printed by "summoned to a map" and
    // closed when the summon is cancelled. Result 7 stands for a value the step does not know,
    // which has no effect.
    const Case cases[] = {
        {"request asked", PayloadBuilder().U8(1).U8(1).Text("Kai").U32(42), {30548},
         {"ClosePersonStore", "KeepValuesInLastBox 42"}},
        {"request refused", PayloadBuilder().U8(1).U8(0), {30546}, {"ClosePersonStore"}},
        {"request not here", PayloadBuilder().U8(1).U8(2), {30555}, {}},
        {"request other result", PayloadBuilder().U8(1).U8(7), {}, {}},
        {"answer asked", PayloadBuilder().U8(2).U8(1).Text("Kai"), {30549}, {}},
        {"answer cancelled", PayloadBuilder().U8(2).U8(0), {30551}, {"CloseAnsweredBox 30549"}},
        {"answer closed", PayloadBuilder().U8(2).U8(2), {}, {"CloseAnsweredBox 30549"}},
        {"summoned to a map", PayloadBuilder().U8(3).U8(1).U32(9999).Text("Kai"), {30550}, {}},
        {"summon cancelled", PayloadBuilder().U8(3).U8(0), {30551}, {"CloseAnsweredBox 30550"}},
        {"summon ended", PayloadBuilder().U8(5), {30552}, {"ClosePersonStore"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both records are emptied because they are compared as a whole, so one extra message or
        // call fails the case.
        ports->log.Clear();
        printed->kPrinted.clear();
        Summon(c.payload);
        EXPECT_EQ(c.printed, printed->kPrinted);
        EXPECT_EQ(c.log, ports->log.Lines());
    }
}

TEST_F(FriendSummonTest, TheFreeQuestionIsAnsweredYesOnlyWithoutBoxesNpcWindowsOrABusyListener)
{
    struct Case
    {
        const char* name;
        bool box;
        bool npc;
        uint8_t busy;
        uint8_t answer;
    };
    // The first row has no obstacle and each of the others sets just one, so a 0 can be traced to
    // a single condition.
    const Case cases[] = {
        {"free", false, false, 0, 1},
        {"a message box open", true, false, 0, 0},
        {"an NPC window open", false, true, 0, 0},
        {"a listener is busy", false, false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        printed->nMessageBoxes = c.box ? 1 : 0;
        ports->windows.npcWindowOpen = c.npc;
        // Event 330 asks its listeners through the payload, which points to a byte they may set.
        // The listener lives for one pass of the loop, so a busy one cannot answer for the next
        // case.
        auto busy = std::make_unique<test::GameEventLog>(std::vector<int>{330});
        busy->inspectors.push_back([&c](int, void* payload) { *static_cast<uint8_t*>(payload) = c.busy; });
        Summon(PayloadBuilder().U8(4).U8(1));
        ExpectNext(protocol::TypeFriendSummon, test::ByteWriter().U8(4).U8(1).U8(c.answer).Data());
    }
}

} // namespace
