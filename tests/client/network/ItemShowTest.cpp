// Items shown to the player: the item display list and a tamer's event-item model.
#include "client/network/GameProtocol.h"
#include "client/network/cCliGame.h"

#include "support/net/game/GameConnection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using test::PayloadBuilder;

// Delivers item display and event model frames to a ready connection and compares the calls they
// cause in the port log. The fixture adds no state, so each test puts the tamers it needs into the
// world first.
class ItemShowTest : public test::ReadyGameConnectionTest
{
};

// The payload is a count byte followed by id and amount pairs. The window opens once, then each
// item is noticed before it is listed.
TEST_F(ItemShowTest, TheItemDisplayOpensAndTheOwnTamerNoticesEachItem)
{
    ports->world.SetTamerUser("tamer");
    Deliver(protocol::TypeItemShow, PayloadBuilder().U8(2).U32(5001).U32(3).U32(5002).U32(1));
    EXPECT_EQ((std::vector<std::string>{"OpenWindowSub 84 7 7", "tamer: NoticeItem 5001x3 11023",
                                        "AddItemShowEntry 5001", "tamer: NoticeItem 5002x1 11023",
                                        "AddItemShowEntry 5002"}),
              ports->log.Lines());
}

TEST_F(ItemShowTest, WithoutAnOwnTamerTheItemsAreOnlyListed)
{
    Deliver(protocol::TypeItemShow, PayloadBuilder().U8(1).U32(5001).U32(3));
    EXPECT_EQ((std::vector<std::string>{"AddItemShowEntry 5001"}), ports->log.Lines());
}

// Three pairs need 24 bytes but 8 follow; even the complete first pair must not be shown.
TEST_F(ItemShowTest, ACountTheFrameCannotHoldShowsNothing)
{
    ports->world.SetTamerUser("tamer");
    Deliver(protocol::TypeItemShow, PayloadBuilder().U8(3).U32(5001).U32(3));
    EXPECT_TRUE(ports->log.Lines().empty());
}

// 0x5123 keeps 0x123 and finds the tamer; 0x0124 matches nobody and is dropped.
TEST_F(ItemShowTest, TheEventModelPlaysOnTheTamerOfTheKeysLowTwelveBits)
{
    ports->world.AddTamer(0x123, "other", net::IGameCharacter::KIND_TAMER);
    Deliver(protocol::TypeEventModel, PayloadBuilder().U16(0x5123).U32(7700));
    Deliver(protocol::TypeEventModel, PayloadBuilder().U16(0x0124).U32(7700));
    EXPECT_EQ((std::vector<std::string>{"other: PlayEventItem 7700"}), ports->log.Lines());
}

} // namespace
