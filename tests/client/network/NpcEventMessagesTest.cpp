// The card-vote event and the NPC event items: the vote counts kept for the card-vote window, inventory
// slots lowered by the counts the server used, the warehouse entries handed to the warehouse contents,
// the NPC's event items named and locked, and what the team-match and card-vote senders leave.
#include "client/network/AchievePayloads.h"
#include "client/network/GameProtocol.h"
#include "client/network/cCliGame.h"

#include "client/table/cItemData.h"

#include "support/net/game/GameConnection.h"
#include "support/net/game/GameTables.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

using test::PayloadBuilder;
using Data = net::IPlayerData;

constexpr uint32_t kItem = 4321;

class NpcEventMessagesTest : public test::ReadyGameConnectionTest
{
protected:
    void SetUp() override
    {
        ReadyGameConnectionTest::SetUp();
        events = std::make_unique<test::GameEventLog>(std::vector<int>{net::GE_WAREHOUSE_USE, net::GE_SHARE_STASH_USE});
        // Copies the uses out of the event's payload for the checks. Every id other than
        // GE_WAREHOUSE_USE lands in shareStash, so the list of events above must stay at these
        // two.
        events->inspectors.push_back([this](int id, void* payload) {
            (id == net::GE_WAREHOUSE_USE ? warehouse : shareStash) = *static_cast<net::SlotUses*>(payload);
        });
    }
    void TearDown() override
    {
        // Released before the base class takes the connection down, the reverse of the order in
        // SetUp.
        events.reset();
        ReadyGameConnectionTest::TearDown();
    }
    // The id and the count share one packed field. The rate 7 is a marker: it tells a slot whose
    // whole record was cleared from one where just the packed field changed.
    void PutInven(int32_t index, uint32_t itemID, uint32_t count)
    {
        cItemData item{};
        item.m_nType = cItemData::PackType(itemID, count);
        item.m_nRate = 7;
        ports->data.slots[{Data::CONTAINER_INVEN, index}] = item;
    }
    const cItemData& Inven(int32_t index) { return ports->data.slots[{Data::CONTAINER_INVEN, index}]; }

    std::unique_ptr<test::GameEventLog> events;
    net::SlotUses warehouse;
    net::SlotUses shareStash;
};

TEST_F(NpcEventMessagesTest, AUsedCountLowersTheSlotAndNeverReachesTheItemId)
{
    struct Case
    {
        uint32_t held;
        uint32_t used;
        uint32_t left; // 0: the slot is cleared
    };
    const Case cases[] = {
        {5, 5, 0}, // an exact count clears
        {5, 2, 3}, // a smaller count keeps the item id
        {5, 9, 0}, // a larger count clears too instead of borrowing from the item id
    };
    // The slot is filled again for every case, and the list of closed windows is emptied, so no
    // case can pass on what the one before it left.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.held) + " held, " + std::to_string(c.used) + " used");
        PutInven(3, kItem, c.held);
        printed->kClosed.clear();
        // The answer is a 16-bit number of entries, then a 16-bit slot and a 32-bit used count for
        // each.
        Deliver(protocol::TypeCardVote3127, PayloadBuilder().U16(1).U16(3).U32(c.used));
        if (c.left == 0) {
            EXPECT_EQ(0u, Inven(3).m_nType);
            EXPECT_EQ(0, Inven(3).m_nRate) << "the whole record is cleared";
        } else {
            EXPECT_EQ(kItem, Inven(3).GetId());
            EXPECT_EQ(c.left, Inven(3).GetCount());
            EXPECT_EQ(7, Inven(3).m_nRate);
        }
        EXPECT_EQ((std::vector<int>{10019}), printed->kClosed);
    }
}

TEST_F(NpcEventMessagesTest, AVoteAnswerSkipsSlotsPastTheInventory)
{
    // The last inventory slot is 83. Slot 84 is filled as well so that a wrong write there would
    // show, and it is sent first so that the check on 83 proves the loop goes on after a skipped
    // entry.
    PutInven(84, kItem, 5);
    PutInven(83, kItem, 5);
    Deliver(protocol::TypeCardVote3127, PayloadBuilder().U16(2).U16(84).U32(1).U16(83).U32(1));
    EXPECT_EQ(5u, Inven(84).GetCount());
    EXPECT_EQ(4u, Inven(83).GetCount());
}

TEST_F(NpcEventMessagesTest, VoteCountsAreKeptAndRefreshTheShownWindowOnly)
{
    // One time and ten counts: the first five go to countsA and the next five to countsB.
    PayloadBuilder counts;
    counts.U32(9000);
    for (uint32_t i = 1; i <= 10; ++i)
        counts.U32(i);
    Deliver(protocol::TypeCardVote3126, counts);
    ASSERT_EQ(1u, ports->windows.cardVotes.size());
    EXPECT_EQ(9000u, ports->windows.cardVotes[0].renewTime);
    EXPECT_EQ((std::array<uint32_t, 5>{1, 2, 3, 4, 5}), ports->windows.cardVotes[0].countsA);
    EXPECT_EQ((std::array<uint32_t, 5>{6, 7, 8, 9, 10}), ports->windows.cardVotes[0].countsB);
    ASSERT_EQ(1u, lines.size()) << "without the window a system line reports it";
    EXPECT_EQ(L"타브릭 이벤트 윈도우 생성 실패", lines[0].strText);
    EXPECT_EQ(3339, lines[0].nCode);

    // With window 148 shown, the same message stores the data first and then refreshes the window.
    // The number of lines stays at 1, so no second failure line is added.
    ports->byType.kShown = {148};
    ports->log.Clear();
    Deliver(protocol::TypeCardVote3126, counts);
    EXPECT_EQ((std::vector<std::string>{"SetCardVoteData 9000", "RefreshWindow 148 0 0"}), ports->log.Lines());
    EXPECT_EQ(1u, lines.size());
}

TEST_F(NpcEventMessagesTest, EventItemsLeaveTheContainersAndTheNpcsItemsAreNamedAndLocked)
{
    // The item table knows 9100 but not 9200, which the NPC also asks for. The last two numbers
    // are the slots of the base warehouse table and of the share stash.
    test::GameTables tables({{9100, 1001, L"Herb"}}, {}, 10, 5);
    test::NpcEventTable npcs(77, {9100, 9200});
    ASSERT_TRUE(tables.Loaded());
    ASSERT_TRUE(npcs.Loaded());
    PutInven(84, kItem, 5);
    PutInven(2, kItem, 5);
    // After the NPC id come three lists, each with its own count: inventory, warehouse and share
    // stash. Each list holds one slot inside its container and one just past the end, for the
    // stash slot 4 and slot 5 of 5.
    Deliver(protocol::TypeNpcEventItem3128, PayloadBuilder()
                                                .U32(77)
                                                .U16(2).U16(84).U32(1).U16(2).U32(2)
                                                .U16(2).U16(9).U32(3).U16(10).U32(4)
                                                .U16(2).U16(4).U32(5).U16(5).U32(6));
    EXPECT_EQ("CloseSeparate 148", ports->log.Lines().front()) << "the count picker closes first";
    EXPECT_EQ(5u, Inven(84).GetCount()) << "slot 84 is past the inventory";
    EXPECT_EQ(3u, Inven(2).GetCount());
    EXPECT_EQ((net::SlotUses{{9, 3, 0}}), warehouse) << "slot 10 is past the base table's 10 slots";
    EXPECT_EQ((net::SlotUses{{4, 5, 0}}), shareStash);
    EXPECT_EQ((std::vector<int>{20029}), printed->kPrinted) << "only the item the table knows is named";
    EXPECT_EQ((std::vector<std::string>{"KeepValuesInLastBox 1 7 9100"}), ports->log.StartingWith("KeepValuesInLastBox"));
    // Locking does not need the item table: 9200 is locked although it could not be named.
    EXPECT_EQ((std::vector<std::string>{"LockItem 9100", "LockItem 9200"}), ports->log.StartingWith("LockItem"));
}

TEST_F(NpcEventMessagesTest, AnNpcTheTableLacksOnlyTakesTheItems)
{
    test::NpcEventTable npcs(77, {9100});
    PutInven(2, kItem, 5);
    // NPC 78 is not in the table, which holds 77. The inventory is still lowered, here from 5 to a
    // cleared slot.
    Deliver(protocol::TypeNpcEventItem3128, PayloadBuilder().U32(78).U16(1).U16(2).U32(5).U16(0).U16(0));
    EXPECT_EQ(0u, Inven(2).m_nType);
    EXPECT_TRUE(printed->kPrinted.empty());
    EXPECT_TRUE(ports->log.StartingWith("LockItem").empty());
    // Both events fire even though their lists are empty.
    EXPECT_EQ((std::vector<int>{net::GE_WAREHOUSE_USE, net::GE_SHARE_STASH_USE}), events->Fired());
}

TEST_F(NpcEventMessagesTest, TheSendersLeaveTheTeamMatchAndVoteRequests)
{
    Game().SendNpcEvent_3124(0x3001, 77);
    ExpectNext(protocol::TypeNpcEvent3124, PayloadBuilder().U32(0x3001).U32(77).Data());
    Game().SendVantorMatch_3125(0x3001, 77, 12, 3, 1);
    ExpectNext(protocol::TypeVantorMatch3125, PayloadBuilder().U32(0x3001).U32(77).U32(12).U32(3).U8(1).Data());
    Game().SendCardVote_3126();
    // The request has no payload, while the answer under the same type carries the time and ten
    // counts.
    ExpectNext(protocol::TypeCardVote3126, {});
    Game().SendCardVote_3127(4, 10, 77);
    // Request and answer share type 3127 but not the layout: the request is one byte and two
    // 32-bit numbers, the answer a list of slots and used counts.
    ExpectNext(protocol::TypeCardVote3127, PayloadBuilder().U8(4).U32(10).U32(77).Data());
}

} // namespace
