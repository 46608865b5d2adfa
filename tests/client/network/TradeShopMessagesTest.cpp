// The trade and shop messages: the trade steps the trade content receives, the shop windows the shop
// answers open, enable and close, the shop lists handed to the shop contents, and the byte image of the
// trade and shop senders.
#include "client/network/GamePayloads.h"
#include "client/network/GameProtocol.h"
#include "client/network/ShopPayloads.h"
#include "client/network/TradePayloads.h"
#include "client/network/cCliGame.h"

#include "client/shell/event/sSTATE_QUERY.h"

#include "support/net/game/GameConnection.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using test::PayloadBuilder;

// The rate is filled in so that whole-item comparisons cover a field besides the packed id and
// count.
cItemData Item(uint32_t id, uint32_t count)
{
    cItemData item{};
    item.m_nType = cItemData::PackType(id, count);
    item.m_nRate = 50;
    return item;
}

// Records the events that the messages fire and keeps a copy of each payload in a member. Tests
// deliver a message and read those members, the call log and the printed messages; the sender
// tests compare the outgoing frame as well.
class TradeShopMessagesTest : public test::GameConnectionTest
{
protected:
    void SetUp() override
    {
        GameConnectionTest::SetUp();
        MakeReady();
        // Several tests compare the complete list of fired events, so adding an id here can change
        // what they must expect.
        shop = std::make_unique<test::GameEventLog>(std::vector<int>{
            net::GE_TRADE_RESULT, net::GE_TRADE_ITEM, net::GE_TRADE_LOCK, net::GE_SHOP_ITEM, net::GE_SHOP_SLOT,
            net::GE_SHOP_OPENED, net::GE_SHOP_OWNER_NAME, net::GE_SHOP_TITLE, net::GE_UNION_ITEM, net::GE_UNION_MONEY,
            net::GE_UNION_ENDED, net::GE_UNION_REFRESH, net::GE_KILL_NOTICE, net::GE_UNION_STORE});
        // The id decides the payload's type, so each cast must stay under its own id. Single
        // values keep the latest event, while the vectors collect one entry per event.
        shop->inspectors.push_back([this](int id, void* payload) {
            if (id == net::GE_TRADE_RESULT)
                result = *static_cast<net::sTRADE_RESULT*>(payload);
            if (id == net::GE_TRADE_ITEM)
                tradeItem = *static_cast<net::sTRADE_ITEM*>(payload);
            if (id == net::GE_TRADE_LOCK)
                locks.push_back(static_cast<net::sTRADE_LOCK*>(payload)->nLocked);
            if (id == net::GE_SHOP_ITEM)
                listed.push_back(*static_cast<net::sSHOP_LISTED*>(payload));
            if (id == net::GE_SHOP_SLOT)
                slot = *static_cast<net::sSHOP_SLOT*>(payload);
            if (id == net::GE_SHOP_OPENED)
                owner = *static_cast<int32_t*>(payload);
            if (id == net::GE_SHOP_TITLE)
                title = *static_cast<std::wstring*>(payload);
            if (id == net::GE_SHOP_OWNER_NAME)
                ownerName = *static_cast<std::wstring*>(payload);
            if (id == net::GE_UNION_ITEM)
                unionItems.push_back(*static_cast<cItemData*>(payload));
            // The payload is two 32-bit amounts in a row, replaced as a pair.
            if (id == net::GE_UNION_MONEY)
                money = {static_cast<int32_t*>(payload)[0], static_cast<int32_t*>(payload)[1]};
            if (id == net::GE_KILL_NOTICE)
                std::memcpy(&query, payload, sizeof(query));
            if (id == net::GE_UNION_STORE)
                place = *static_cast<sUNION_STORE_INFO*>(payload);
        });
    }
    void TearDown() override
    {
        // The event log goes before the base class tears down, the reverse of SetUp.
        shop.reset();
        GameConnectionTest::TearDown();
    }
    void Reset()
    {
        // Clears the logs and the collecting vectors only. Single values such as result, slot and
        // owner keep their last content, so a test that reuses one must overwrite it itself.
        ports->log.Clear();
        shop->Clear();
        printed->kPrinted.clear();
        listed.clear();
        unionItems.clear();
        locks.clear();
    }

    std::unique_ptr<test::GameEventLog> shop;
    net::sTRADE_RESULT result;
    net::sTRADE_ITEM tradeItem;
    std::vector<uint8_t> locks;
    std::vector<net::sSHOP_LISTED> listed;
    net::sSHOP_SLOT slot;
    // Starts at a value no test expects, so an owner of 0 proves that the event arrived.
    int32_t owner = -5;
    std::wstring title;
    std::wstring ownerName;
    std::vector<cItemData> unionItems;
    std::vector<int32_t> money;
    sSTATE_QUERY query{};
    sUNION_STORE_INFO place;
};

// ---------------------------------------------------------------- trade

TEST_F(TradeShopMessagesTest, ARefusedTradeCarriesTheCodeOfItsReason)
{
    struct Case
    {
        int32_t reason;
        int32_t code;
    };
    // Reasons 0, 1 and 2 are mapped to codes of their own; others, such as 7 and the negative -4,
    // pass through unchanged.
    for (const Case& c : {Case{0, 30023}, Case{1, 11015}, Case{2, 30031}, Case{7, 7}, Case{-4, -4}}) {
        SCOPED_TRACE(c.reason);
        Reset();
        // Filled with 99 so that a tamer id of 0 must come from this event and not from the
        // previous round.
        result = {99, 99};
        Deliver(protocol::TypeTradeFail, PayloadBuilder().I32(c.reason));
        EXPECT_EQ((std::vector<int>{net::GE_TRADE_RESULT}), shop->Fired());
        EXPECT_EQ(c.code, result.nCode);
        EXPECT_EQ(0, result.nTamerID);
    }
}

// Both messages end in the same event: a start has code 0 and the other tamer's id, a refusal has
// code 30021 and id 0. The refusal comes second, so it must also replace the id the start left
// behind.
TEST_F(TradeShopMessagesTest, ATradeStartAndARefusalBecomeTradeResults)
{
    Deliver(protocol::TypeTradeStart, PayloadBuilder().U16(0x1003));
    EXPECT_EQ(0, result.nCode);
    EXPECT_EQ(0x1003, result.nTamerID);
    Deliver(protocol::TypeTradeRefuse);
    EXPECT_EQ(30021, result.nCode);
    EXPECT_EQ(0, result.nTamerID);
}

TEST_F(TradeShopMessagesTest, APlacedItemCarriesTheWholeItemItsSlotAndCount)
{
    const cItemData item = Item(4001, 3);
    // The item travels as its raw record between the tamer id and the one-byte slot, which is why
    // it can be compared byte for byte.
    Deliver(protocol::TypeTradeItem, PayloadBuilder().U16(0x1004).Rec(item).U8(2).U16(3));
    EXPECT_EQ(0x1004, tradeItem.nTamerID);
    EXPECT_EQ(0, std::memcmp(&item, &tradeItem.kItem, sizeof(item)));
    EXPECT_EQ(2, tradeItem.nSlot);
    EXPECT_EQ(3, tradeItem.nCount);
}

TEST_F(TradeShopMessagesTest, LockAndUnlockAreOneEventWithTheLockedFlag)
{
    // Both messages carry the same payload, so the locked flag can come only from the message
    // type.
    Deliver(protocol::TypeTradeLock, PayloadBuilder().U16(1));
    Deliver(protocol::TypeTradeUnlock, PayloadBuilder().U16(1));
    EXPECT_EQ((std::vector<uint8_t>{1, 0}), locks);

    Game().SendTradeLock(true);
    // The outgoing lock and unlock are empty; the type alone tells them apart.
    ExpectNext(protocol::TypeTradeLock, {});
    Game().SendTradeLock(false);
    ExpectNext(protocol::TypeTradeUnlock, {});
}

TEST_F(TradeShopMessagesTest, ATradeRequestDeletesTheNameWindowFirst)
{
    Game().SendTrade_1501(0x1009);
    ExpectNext(protocol::TypeTradeRequest, PayloadBuilder().U16(0x1009).Data());
    EXPECT_EQ((std::vector<std::string>{"DeleteNameDialog"}), ports->log.Lines());
}

// ---------------------------------------------------------------- the personal shop

TEST_F(TradeShopMessagesTest, AFailedShopStartShowsItsMessageThenReleasesTheShopItems)
{
    // Result 5 stands for the failing side: one message is printed and two unlock calls are
    // logged. Result 100 below opens window 56 instead and touches no items.
    Deliver(protocol::TypePersonStore, PayloadBuilder().U32(5));
    EXPECT_EQ((std::vector<int>{30362}), printed->kPrinted);
    EXPECT_EQ((std::vector<std::string>{"UnlockItemByType 76 1", "UnlockItemByType 76 3"}), ports->log.Lines());

    Reset();
    Deliver(protocol::TypePersonStore, PayloadBuilder().U32(100));
    EXPECT_EQ((std::vector<std::string>{"OpenWindowValue 56 0"}), ports->log.Lines());
    EXPECT_EQ((std::vector<int>{net::GE_SHOP_OPENED}), shop->Fired());
    // An own shop reports owner 0, which differs from the starting -5.
    EXPECT_EQ(0, owner);
    EXPECT_TRUE(printed->kPrinted.empty());
}

TEST_F(TradeShopMessagesTest, AViewedConsignmentShopOpensWithItsOwner)
{
    // With result 200 an owner id follows, and the window opens with value 2 instead of the 0 used
    // for result 100.
    Deliver(protocol::TypePersonStore, PayloadBuilder().U32(200).I32(0x100A));
    EXPECT_EQ((std::vector<std::string>{"OpenWindowValue 56 2"}), ports->log.Lines());
    EXPECT_EQ(0x100A, owner);
    EXPECT_EQ(1, shop->Count(net::GE_SHOP_OPENED));
}

TEST_F(TradeShopMessagesTest, AnotherTamersShopListsItsTitleAndItems)
{
    // After the result come the title, an item count, and for each item its record and a 64-bit
    // price. The second entry is checked because it is read correctly only if the first was
    // consumed in full.
    Deliver(protocol::TypePersonStoreList,
            PayloadBuilder().I32(100).Str(L"cheap").I32(2).Rec(Item(11, 1)).I64(500).Rec(Item(12, 2)).I64(900));
    EXPECT_EQ(L"cheap", title);
    ASSERT_EQ(2u, listed.size());
    EXPECT_EQ(12u, listed[1].kItem.GetId());
    EXPECT_EQ(900, listed[1].nPrice);
    EXPECT_EQ((std::vector<std::string>{"SetEnableWindow 56 1"}), ports->log.Lines());
}

TEST_F(TradeShopMessagesTest, ATakenItemChangesTheZeroBasedSlot)
{
    // The message counts slots from one, so 3 becomes slot 2; the 7 is handed on unchanged.
    Deliver(protocol::TypePersonStoreTake, PayloadBuilder().I32(100).I32(3).I32(7));
    EXPECT_EQ(2, slot.nSlot);
    EXPECT_EQ(7, slot.nCount);

    // There is no Reset between the two deliveries, so the expected lines below cover both. The
    // second message carries only its result.
    ports->byType.kShown = {56};
    Deliver(protocol::TypePersonStoreTake, PayloadBuilder().I32(0));
    EXPECT_EQ((std::vector<int>{30374}), printed->kPrinted);
    EXPECT_EQ((std::vector<std::string>{"SetEnableWindow 56 1", "CloseWindow 56"}), ports->log.Lines());
}

// ---------------------------------------------------------------- the consignment shop

TEST_F(TradeShopMessagesTest, AnEndedConsignmentShopOnlyFiresItsEventForOtherResults)
{
    // Both windows are shown, so the silence is due to result 50 and not to a closed window. The
    // event still fires, and no frame is sent back.
    ports->byType.kShown = {56, 76};
    Deliver(protocol::TypeUnionStoreEnd, PayloadBuilder().U32(50));
    EXPECT_EQ((std::vector<int>{net::GE_UNION_ENDED}), shop->Fired());
    EXPECT_TRUE(ports->log.Lines().empty());
    ExpectNothingBeforeMarker();
}

TEST_F(TradeShopMessagesTest, AnEndedConsignmentShopHandsItsShownStorageWindowTheWithdrawal)
{
    ports->byType.kShown = {76};
    // Result 100 with window 76 shown reaches the window, and the event fires as it does for other
    // results.
    Deliver(protocol::TypeUnionStoreEnd, PayloadBuilder().U32(100));
    EXPECT_EQ((std::vector<std::string>{"OnWithdrawAnswer", "ReleaseQuestArrow 4"}), ports->log.Lines());
    EXPECT_EQ((std::vector<int>{net::GE_UNION_ENDED}), shop->Fired());
}

TEST_F(TradeShopMessagesTest, ConsignmentInformationPassesOverItsFirstList)
{
    PayloadBuilder payload;
    // The first list has 3 entries of 68 bytes, 204 in all, filled with 0xAB. If fewer or more
    // were passed over, the next count would be read from the wrong bytes and the single item
    // below would not come out.
    payload.I32(1).I32(0x100B).Str(L"goods").Str(L"ann").I32(3).Block(3 * 68, 0xAB);
    payload.I32(1).Rec(Item(21, 4)).I64(1234).U8(1);
    Deliver(protocol::TypeUnionStoreInfo, payload);
    // The owner, title and owner name are fired before the items, in the order compared here.
    EXPECT_EQ((std::vector<int>{net::GE_SHOP_OPENED, net::GE_SHOP_TITLE, net::GE_SHOP_OWNER_NAME, net::GE_SHOP_ITEM}),
              shop->Fired());
    EXPECT_EQ(0x100B, owner);
    EXPECT_EQ(L"ann", ownerName);
    ASSERT_EQ(1u, listed.size());
    EXPECT_EQ(21u, listed[0].kItem.GetId());
    EXPECT_EQ(1234, listed[0].nPrice);
    EXPECT_EQ((std::vector<std::string>{"OnOwnShopListed", "SetEnableWindow 56 1"}), ports->log.Lines());
}

TEST_F(TradeShopMessagesTest, ARefreshIsLeftUnreadWhileTheConsignmentWindowIsClosed)
{
    // The payload is left unread while window 76 is closed. The slot message after it shows that
    // the leftover bytes do not shift the next message: 1 becomes slot 0 and the count is 9.
    Deliver(protocol::TypeUnionStoreRefresh, PayloadBuilder().U32(100));
    EXPECT_TRUE(ports->log.Lines().empty());
    Deliver(protocol::TypePersonStoreSlot, PayloadBuilder().I32(1).I32(9));
    EXPECT_EQ(0, slot.nSlot);
    EXPECT_EQ(9, slot.nCount);

    ports->byType.kShown = {76};
    Deliver(protocol::TypeUnionStoreRefresh, PayloadBuilder().U32(100));
    EXPECT_EQ((std::vector<std::string>{"OnCollectAnswer 100"}), ports->log.Lines());
}

TEST_F(TradeShopMessagesTest, TheOwnConsignmentListIsReadWholeWithTheWindowClosed)
{
    // Result, two money amounts, an item count of 3 and three records. The blank middle record is
    // consumed but fires no event, so the list ends with two items and 33 is the second.
    Deliver(protocol::TypeUnionStoreList, PayloadBuilder().U32(0).I32(5).I32(6).I32(3)
                                              .Rec(Item(31, 1)).Rec(cItemData{}).Rec(Item(33, 2)));
    EXPECT_EQ((std::vector<int>{net::GE_UNION_REFRESH, net::GE_UNION_MONEY, net::GE_UNION_ITEM, net::GE_UNION_ITEM}),
              shop->Fired());
    EXPECT_EQ((std::vector<int32_t>{5, 6}), money);
    ASSERT_EQ(2u, unionItems.size());
    EXPECT_EQ(33u, unionItems[1].GetId());
    EXPECT_TRUE(ports->log.Lines().empty());
}

TEST_F(TradeShopMessagesTest, AnEmptyOwnConsignmentListEndsAtItsResultWhileTheWindowIsShown)
{
    ports->byType.kShown = {76};
    // Only the result is sent. With the window shown, reading stops there, so no money or item
    // event may follow the refresh.
    Deliver(protocol::TypeUnionStoreList, PayloadBuilder().U32(0));
    EXPECT_EQ((std::vector<int>{net::GE_UNION_REFRESH}), shop->Fired());
    EXPECT_EQ((std::vector<std::string>{"OnListAnswer 0"}), ports->log.Lines());
}

// ---------------------------------------------------------------- shop senders

TEST_F(TradeShopMessagesTest, AnOfferSendsItsTitleCountAndEntriesAsOneBlock)
{
    // An empty offer still sends its count, as 0.
    Game().SendPersonStore_1511(L"sale", {});
    ExpectNext(protocol::TypePersonStoreOpen, PayloadBuilder().Str(L"sale").I32(0).Data());

    const sSHOP_ITEM entries[] = {sSHOP_ITEM::Make(Item(41, 1), 100), sSHOP_ITEM::Make(Item(42, 2), 200)};
    Game().SendPersonStore_1511(L"sale", entries);
    PayloadBuilder expected;
    // The entries follow the count as raw records, so the layout of sSHOP_ITEM is part of the
    // message.
    expected.Str(L"sale").I32(2).Rec(entries[0]).Rec(entries[1]);
    ExpectNext(protocol::TypePersonStoreOpen, expected.Data());
    EXPECT_EQ(1, entries[0].nOne);
    EXPECT_EQ(200, entries[1].nPrice);
}

TEST_F(TradeShopMessagesTest, AShopActionCarriesThePositionOnlyWhenStartedFromAnItem)
{
    // Action 4 sends the position after it; action 5 is given the same position but leaves it out.
    Game().SendPersonStore_1510(4, 3012);
    ExpectNext(protocol::TypePersonStore, PayloadBuilder().I32(4).I32(3012).Data());
    Game().SendPersonStore_1510(5, 3012);
    ExpectNext(protocol::TypePersonStore, PayloadBuilder().I32(5).Data());
}

TEST_F(TradeShopMessagesTest, AConsignmentShopIsPlacedWhereTheOwnTamerStands)
{
    // The coordinates have fractions on purpose: the message cuts them toward zero, 1500.75 to
    // 1500 and -20.5 to -20, while the heading goes out as an unchanged float.
    test::FakeCharacter& tamer = ports->world.SetTamerUser("me");
    tamer.x = 1500.75f;
    tamer.y = -20.5f;
    tamer.heading = 1.25f;
    ports->world.mapID = 9;
    Game().SendPersonStore_1516(L"spot", {});
    ExpectNext(protocol::TypeUnionStoreOpen,
               PayloadBuilder().I32(1500).I32(-20).Rec(1.25f).Str(L"spot").U64(0).I32(0).Data());
    // Sending also fires two local events, the state query first and then the shop's place.
    EXPECT_EQ((std::vector<int>{net::GE_KILL_NOTICE, net::GE_UNION_STORE}), shop->Fired());
    EXPECT_EQ(-1, query.nCurrent);
    EXPECT_EQ(-1, query.nRequested);
    // The last of the state bytes is checked to see that the 0xFF fill reaches index 31.
    EXPECT_EQ(0xFF, query.aState[31]);
    // The place takes its number from the current map, 9, and keeps the full float position,
    // unlike the message.
    EXPECT_EQ(9u, place.nPresent);
    EXPECT_EQ(1500.75f, place.fX);
    EXPECT_EQ(0xFFFFFFFFu, place.nValueB);
}

TEST_F(TradeShopMessagesTest, TakingAnItemSendsTheOneBasedSlot)
{
    const cItemData item = Item(51, 1);
    // The caller counts slots from zero, so 0 goes out as 1, the opposite of the conversion for
    // received slots. The item record and a 64-bit price follow.
    Game().SendPersonStore_1518(0x100C, 0, item, 777);
    ExpectNext(protocol::TypeUnionStoreTake, PayloadBuilder().U16(0x100C).I32(1).Rec(item).I64(777).Data());
}

} // namespace
