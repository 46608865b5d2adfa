// Quest progress, warehouse use and the item reward storage: what the handlers hand to the partner, the
// warehouse contents and the reward content, and what the quest, achievement and reward senders leave.
#include "client/network/AchievePayloads.h"
#include "client/network/CarePayloads.h"
#include "client/network/GameProtocol.h"
#include "client/network/cCliGame.h"

#include "support/net/game/FixedServerClock.h"
#include "support/net/game/GameConnection.h"
#include "support/net/game/GameTables.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using test::PayloadBuilder;

// Covers quest, warehouse and reward messages in both directions. For incoming frames the
// fixture's inspectors copy each event's payload into members while the event is being fired, and
// the tests then compare those copies with the ports log and the printed codes. A copy keeps its
// last value when no event arrives, so event counts are checked beside it or the copy is cleared
// first. The last test goes the other way and reads the frames the client sends. This server
// number ties the account state to the reward table's rows.
constexpr int32_t kServer = 5;

class AchieveMessagesTest : public test::ReadyGameConnectionTest
{
protected:
    void SetUp() override
    {
        ReadyGameConnectionTest::SetUp();
        // Reward rows belong to a server, so the account must name the one the tests build their
        // rows for.
        resist->m_AccountG.nServerID = kServer;
        events = std::make_unique<test::GameEventLog>(
            std::vector<int>{net::GE_WAREHOUSE_USE, net::GE_SHARE_STASH_USE, net::GE_ITEM_REWARD_LIST, net::GE_ITEM_REWARD});
        // Each id fixes the type behind the untyped payload, so a case must cast to exactly what
        // its event carries. The payload is copied because the tests look at it after the event
        // has returned. Lists are overwritten by each event, while taken rewards accumulate.
        events->inspectors.push_back([this](int id, void* payload) {
            switch (id) {
            case net::GE_WAREHOUSE_USE: warehouse = *static_cast<net::SlotUses*>(payload); break;
            case net::GE_SHARE_STASH_USE: shareStash = *static_cast<net::SlotUses*>(payload); break;
            case net::GE_ITEM_REWARD_LIST: rewardList = *static_cast<net::sITEM_REWARD_LIST*>(payload); break;
            case net::GE_ITEM_REWARD: taken.push_back(*static_cast<sITEM_REWARD_NOTE*>(payload)); break;
            default: break;
            }
        });
        // For message 11047 the second argument points to the item count. It is read during the
        // call, and a null argument is passed over.
        printed->kOnPrintAll = [this](int code, const std::array<void*, 5>& arguments) {
            if (code == 11047 && arguments[1] != nullptr)
                shownCount = *static_cast<int32_t*>(arguments[1]);
        };
    }
    void TearDown() override
    {
        // The inspectors write into this fixture, so the event log goes before the base class
        // tears the connection down.
        events.reset();
        ReadyGameConnectionTest::TearDown();
    }

    std::unique_ptr<test::GameEventLog> events;
    net::SlotUses warehouse;
    net::SlotUses shareStash;
    net::sITEM_REWARD_LIST rewardList;
    std::vector<sITEM_REWARD_NOTE> taken;
    // Starts at -1, a count no reward has, so a message that was never printed cannot pass for a
    // shown count.
    int32_t shownCount = -1;
};

TEST_F(AchieveMessagesTest, QuestProgressIsQueuedOnTheOwnPartnersAttacks)
{
    Deliver(protocol::TypeQuestProgress, PayloadBuilder().U16(1200).U8(2).U8(7));
    EXPECT_TRUE(ports->log.Lines().empty()) << "without a partner nothing is queued";
    ports->world.SetPelkoUser(0, "pelko");
    // The same frame is sent again, so the partner is the only difference. Its 1200, 2 and 7 reach
    // AddEventInfo in frame order, between a leading 3 and a closing 0.
    Deliver(protocol::TypeQuestProgress, PayloadBuilder().U16(1200).U8(2).U8(7));
    EXPECT_EQ((std::vector<std::string>{"pelko: AddEventInfo 3 1200 2 7 0"}), ports->log.Lines());
}

TEST_F(AchieveMessagesTest, QuestResetHandsTheRepeatableQuestsToThePlayerDataOnce)
{
    Deliver(protocol::TypeQuestReset, PayloadBuilder());
    EXPECT_EQ((std::vector<std::string>{"ResetRepeatableQuests"}), ports->log.Lines());
}

TEST_F(AchieveMessagesTest, WarehouseUseSortsEntriesByPlace)
{
    struct Case
    {
        const char* what;
        std::vector<uint32_t> places;
        int warehouseEvents;
        int shareStashEvents;
    };
    // Place 2 goes to the warehouse and place 9 to the share stash. A side fires once however many
    // entries it has, and not at all when it has none.
    const Case cases[] = {
        {"only place 9 fires 54 and not 53", {9, 9}, 0, 1},
        {"only place 2 fires 53 and not 54", {2}, 1, 0},
        {"other places are skipped", {1, 3, 10}, 0, 0},
        {"both places fire both, the last case", {2, 9, 2}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share the event log and the two copies, so what an earlier case left must go
        // first.
        events->Clear();
        warehouse.clear();
        shareStash.clear();
        PayloadBuilder frame;
        frame.U16(static_cast<uint16_t>(c.places.size()));
        // The slot rises over the whole frame, not per place, so each entry can be recognized. For
        // places 2, 9, 2 the entries are (0, 10, 500), (1, 11, 501) and (2, 12, 502); the
        // warehouse gets the first and third, the stash the second.
        uint16_t slot = 0;
        for (uint32_t place : c.places) {
            frame.U32(place).U16(slot).U32(10 + slot).U32(500 + slot);
            ++slot;
        }
        Deliver(protocol::TypeWarehouseUse, frame);
        EXPECT_EQ(c.warehouseEvents, events->Count(net::GE_WAREHOUSE_USE));
        EXPECT_EQ(c.shareStashEvents, events->Count(net::GE_SHARE_STASH_USE));
    }
    // These two checks stand after the loop and read what the last case left, so the case with
    // both places has to stay at the end.
    EXPECT_EQ((net::SlotUses{{0, 10, 500}, {2, 12, 502}}), warehouse) << "slot, count and item id in order";
    EXPECT_EQ((net::SlotUses{{1, 11, 501}}), shareStash);
}

TEST_F(AchieveMessagesTest, AWarehouseUseCountBeyondTheFrameReadsNothing)
{
    // The count claims three entries of 14 bytes but only one follows. Not even that complete
    // entry is delivered.
    Deliver(protocol::TypeWarehouseUse, PayloadBuilder().U16(3).U32(2).U16(1).U32(1).U32(1));
    EXPECT_TRUE(events->Fired().empty());
}

TEST_F(AchieveMessagesTest, TheStoredRewardListCompletesItsRequestFirst)
{
    // Added behind the fixture's own inspector and run inside the event, the only moment at which
    // the order of the two steps can be seen.
    events->inspectors.push_back([this](int id, void*) {
        if (id == net::GE_ITEM_REWARD_LIST) {
            EXPECT_TRUE(ports->log.Has("CompleteRequest 39 0")) << "the request is completed before the event";
        }
    });
    Deliver(protocol::TypeItemRewardList, PayloadBuilder().U32(0));
    EXPECT_EQ((std::vector<int>{net::GE_ITEM_REWARD_LIST}), events->Fired()) << "count 0 still fires 144";
    EXPECT_TRUE(rewardList.kIndices.empty());

    // After the count comes one byte per index: 4, 0, 9 becomes {0: 4, 1: 0, 2: 9}. The zero at
    // index 1 is kept as an entry.
    Deliver(protocol::TypeItemRewardList, PayloadBuilder().U32(3).U8(4).U8(0).U8(9));
    EXPECT_EQ((std::map<uint32_t, uint8_t>{{0, 4}, {1, 0}, {2, 9}}), rewardList.kIndices);
    EXPECT_EQ(0u, rewardList.nZero);
    EXPECT_EQ(2, ports->log.Count("CompleteRequest 39 0"));
}

TEST_F(AchieveMessagesTest, TakenRewardsAreMadeAndIndicesTheListLacksAreSkipped)
{
    struct Case
    {
        const char* what;
        uint16_t count;
        int message;
    };
    const Case cases[] = {{"one item", 1, 11023}, {"several items", 6, 11047}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both tables are built anew for each case, as the reward count differs, and they live to
        // the end of the iteration, so they are in place during the delivery.
        test::GameTables tables({{9100, 1001, L"Herb"}}, {}, 0, 0);
        test::RewardTable rewards(kServer, {{0, 9100, c.count}});
        ASSERT_TRUE(tables.Loaded());
        ASSERT_TRUE(rewards.Loaded());
        ports->log.Clear();
        printed->kPrinted.clear();
        taken.clear();
        // Two indices are reported, 0 and 7, but the table has a row only for 0. Index 7 must be
        // passed over without stopping the making of the other item or the completion of the
        // request.
        Deliver(protocol::TypeItemRewardTake, PayloadBuilder().U8(2).U8(0).U8(7));
        EXPECT_EQ((std::vector<std::string>{"MakeItem 9100 " + std::to_string(c.count)}),
                  ports->log.StartingWith("MakeItem"));
        EXPECT_EQ((std::vector<int>{c.message}), printed->kPrinted);
        ASSERT_EQ(1u, taken.size()) << "event 145 once, for index 0 only";
        EXPECT_EQ(4, taken[0].nKind);
        EXPECT_EQ(0, taken[0].nSecond);
        EXPECT_EQ(0, taken[0].nFirst);
        EXPECT_EQ(0, taken[0].nAll);
        EXPECT_EQ("CompleteRequest 40 0", ports->log.Lines().back()) << "request 40 completes last";
    }
    // Only the second case prints 11047, so the 6 is that case's item count.
    EXPECT_EQ(6, shownCount) << "11047 shows the count";
}

TEST_F(AchieveMessagesTest, RewardsOfAnotherServerCloseTheShownRewardWindow)
{
    // The rows belong to server 6 while the account is on 5, so index 0 finds no reward although
    // the table holds one under that index. The shown window 133 is closed, and request 40 is
    // still completed.
    test::RewardTable rewards(kServer + 1, {{0, 9100, 1}});
    ports->byType.kShown = {133};
    Deliver(protocol::TypeItemRewardTake, PayloadBuilder().U8(1).U8(0));
    EXPECT_EQ((std::vector<std::string>{"CloseWindow 133", "CompleteRequest 40 0"}), ports->log.Lines());
    EXPECT_TRUE(taken.empty());
}

TEST_F(AchieveMessagesTest, OnlyResultFourOfTheStorageTellsTheInventoryIsFull)
{
    // Result 3 goes first and must print nothing, so the single 11015 afterwards can only come
    // from result 4.
    Deliver(protocol::TypeItemRewardResult, PayloadBuilder().I32(3));
    EXPECT_TRUE(printed->kPrinted.empty());
    Deliver(protocol::TypeItemRewardResult, PayloadBuilder().I32(4));
    EXPECT_EQ((std::vector<int>{11015}), printed->kPrinted);
}

TEST_F(AchieveMessagesTest, TheSendersLeaveTheQuestsTheAchievementAndTheRewardRequest)
{
    // Achievement 250 is sent with the clock and the clock less its number, 100000 - 250 = 99750.
    // Stopping the clock makes both values predictable.
    test::FixedServerClock clock(100000);
    Game().SendAchieve_11001(1200, 2, 7);
    ExpectNext(protocol::TypeQuestProgress, PayloadBuilder().U16(1200).U8(2).U8(7).Data());
    Game().SendAchieve_11002(11);
    ExpectNext(protocol::TypeQuestTaken, PayloadBuilder().U16(11).Data());
    Game().SendAchieve_11003(12);
    ExpectNext(protocol::TypeQuestDropped, PayloadBuilder().U16(12).Data());
    Game().SendAchieve_11004(13);
    ExpectNext(protocol::TypeQuestDone, PayloadBuilder().U16(13).Data());
    Game().SendAchieve_11007(250);
    ExpectNext(protocol::TypeAchieveChosen, PayloadBuilder().U32(250).U32(100000).U32(99750).Data());
    // The request has no payload and uses the same type as the list that answers it.
    Game().SendItemReward_16001();
    ExpectNext(protocol::TypeItemRewardList, {});
}

} // namespace
