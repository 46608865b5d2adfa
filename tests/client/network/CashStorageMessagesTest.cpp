// Cash storage: the storage's records, the record taken into the inventory or the equipment, the cash
// request's result and the senders.
#include "client/network/CarePayloads.h"
#include "client/network/GameProtocol.h"
#include "client/network/ItemPayloads.h"
#include "client/network/cCliGame.h"

#include "support/ByteWriter.h"
#include "support/net/game/GameConnection.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using test::ByteWriter;
using test::PayloadBuilder;

// The item id is written twice, as the id and as the use period, so a test can tell that two
// separate fields of a record survived the trip.
cItemData Record(uint32_t itemID, uint32_t count)
{
    cItemData item{};
    item.m_nType = cItemData::PackType(itemID, count);
    item.m_nUsePeriod = static_cast<int32_t>(itemID);
    return item;
}

// The count field and the number of records are set apart on purpose, so a frame can claim more or
// fewer records than it holds. Record i gets the id 5000 + i and a count of 1, which lets a test
// name the last record kept.
PayloadBuilder Records(int16_t count, int records)
{
    PayloadBuilder payload;
    payload.I16(count);
    for (int i = 0; i < records; ++i)
        payload.Rec(Record(5000 + static_cast<uint32_t>(i), 1));
    return payload;
}

// Deliver feeds a frame to the connection. What it does to the game shows up in ports, and what it
// announces shows up in cashEvents. The inspectors copy the payloads into storage, shop and
// rewards, so a test can check them after Deliver has returned.
class CashStorageMessagesTest : public test::ReadyGameConnectionTest
{
protected:
    void SetUp() override
    {
        ReadyGameConnectionTest::SetUp();
        // The base SetUp has to run first, since the log listens on the event bus that it brings
        // up. Events outside these three ids are not recorded here.
        cashEvents = std::make_unique<test::GameEventLog>(
            std::vector<int>{net::GE_CASH_STORAGE, net::GE_ITEM_REWARD, net::GE_CASH_SHOP_VALUES});
        cashEvents->inspectors.push_back([this](int id, void* payload) {
            if (id == net::GE_CASH_STORAGE)
                storage = *static_cast<std::vector<cItemData>*>(payload);
            if (id == net::GE_CASH_SHOP_VALUES)
                shop = *static_cast<net::sCASH_SHOP_VALUES*>(payload);
            if (id == net::GE_ITEM_REWARD) {
                const auto* note = static_cast<sITEM_REWARD_NOTE*>(payload);
                // A row holds kind, second, first, which is not the order a reader might expect.
                // {2, 9, 0} therefore means nKind 2, nSecond 9 and nFirst 0.
                rewards.push_back({note->nKind, note->nSecond, note->nFirst});
            }
        });
    }
    void TearDown() override
    {
        // The log goes before the base is torn down, the reverse of SetUp. Its inspector holds
        // this fixture's pointer, so it must not outlive the fixture.
        cashEvents.reset();
        ReadyGameConnectionTest::TearDown();
    }
    // Needed between the cases of a table test, because calls and rewards pile up otherwise. The
    // inspectors stay in place, while storage and shop keep their last payload.
    void Reset()
    {
        ports->log.Clear();
        ports->data.addedItems.clear();
        cashEvents->Clear();
        rewards.clear();
    }

    std::unique_ptr<test::GameEventLog> cashEvents;
    std::vector<cItemData> storage;
    std::vector<std::vector<int32_t>> rewards;
    net::sCASH_SHOP_VALUES shop;
};

// ---------------------------------------------------------------- senders

TEST_F(CashStorageMessagesTest, TheCashSendersCarryTheirFields)
{
    Game().SendCashStorageOpen_3930();
    ExpectNext(protocol::TypeCashStorageOpen, {});
    Game().SendCashList_3935();
    ExpectNext(protocol::TypeCashList, {});
    Game().SendCashShop_3931(12);
    ExpectNext(protocol::TypeCashShop3931, ByteWriter().U16(12).Data());
    // The third argument is signed and goes out as 16 bits. The frame type is the one the cash
    // result comes back under.
    Game().SendItem_3929(1, 2, -3);
    ExpectNext(protocol::TypeCashResult, ByteWriter().U32(1).U32(2).I16(-3).Data());
    // None of these four registers a request, unlike SendCash_3936 below.
    EXPECT_TRUE(ports->log.Lines().empty());
}

// One layout for every receipt frame: a count of keys, then the keys; taking one record is a count of 1.
TEST_F(CashStorageMessagesTest, TakingARecordRegistersRequest40BeforeItLeaves)
{
    Game().SendCash_3936(7);
    ExpectNext(protocol::TypeCashTake, ByteWriter().U16(1).U16(7).Data());
    EXPECT_EQ((std::vector<std::string>{"RegisterRequest 40"}), ports->log.Lines());
}

// ---------------------------------------------------------------- 3930, 3935

TEST_F(CashStorageMessagesTest, AnEmptyStorageStillFiresItsEventAndCompletesRequest4)
{
    // The storage member starts out empty, so its being empty proves little by itself. The fired
    // event is what shows that an empty list was announced.
    Deliver(protocol::TypeCashStorageOpen, Records(0, 0));
    EXPECT_EQ((std::vector<int>{net::GE_CASH_STORAGE}), cashEvents->Fired());
    EXPECT_TRUE(storage.empty());
    EXPECT_EQ((std::vector<std::string>{"CompleteRequestItems 4 0"}), ports->log.Lines());
}

// Of 60 records with the ids 5000 to 5059, the first 49 stay, so index 48 holds 5000 + 48 = 5048.
// The rest is dropped and the request is completed with 49, not with the count from the frame.
TEST_F(CashStorageMessagesTest, TheStorageKeepsAtMost49Records)
{
    Deliver(protocol::TypeCashStorageOpen, Records(60, 60));
    ASSERT_EQ(49u, storage.size());
    EXPECT_EQ(5048u, storage[48].GetId());
    EXPECT_EQ(5048, storage[48].m_nUsePeriod);
    EXPECT_EQ((std::vector<std::string>{"CompleteRequestItems 4 49"}), ports->log.Lines());
    // The request gets the same shortened list that the event carries.
    ASSERT_EQ(49u, ports->data.requestItems.size());
    EXPECT_EQ(5000u, ports->data.requestItems[0].GetId());
}

// The same record list under another message type completes request 16 instead of 4 and fires none
// of the watched events.
TEST_F(CashStorageMessagesTest, OnlyRecordsThatEndInsideTheFrameAreTaken)
{
    struct Case
    {
        const char* what;
        int16_t count;
        int records;
        std::string call;
    };
    // A count of 5 over 2 records yields the 2 that are there, -3 yields none although 2 records
    // follow, and 60 is cut to 49.
    const Case cases[] = {
        {"a count past the records", 5, 2, "CompleteRequestItems 16 2"},
        {"a negative count", -3, 2, "CompleteRequestItems 16 0"},
        {"more records than the storage holds", 60, 60, "CompleteRequestItems 16 49"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        Deliver(protocol::TypeCashList, Records(c.count, c.records));
        EXPECT_EQ((std::vector<std::string>{c.call}), ports->log.Lines());
        EXPECT_TRUE(cashEvents->Fired().empty());
    }
}

// ---------------------------------------------------------------- 3936

PayloadBuilder Take(uint8_t target, uint8_t index, uint16_t value)
{
    // The fields are target (0 inventory, 1 equipment), index, item id, count, rate, use period
    // and a closing value. That last value is what the completed request and the reward note
    // report.
    return PayloadBuilder().U8(target).U8(index).U32(5100).U16(3).U8(80).U32(4000).U16(value);
}

// Quests are rechecked both before and after the item goes in, and the request is completed last.
// Index 0 and value 9 differ here, which shows that the 9 reported comes from the closing value
// and not from the index.
TEST_F(CashStorageMessagesTest, ARecordTakenIntoTheInventoryIsAddedAndPlaced)
{
    Deliver(protocol::TypeCashTake, Take(0, 0, 9));
    EXPECT_EQ((std::vector<std::string>{"RecheckQuests", "AddInvenItem 5100 3 insert", "RecheckQuests",
                                        "CompleteRequest 40 9"}),
              ports->log.Lines());
    ASSERT_EQ(1u, ports->data.addedItems.size());
    const cItemData& item = ports->data.addedItems[0];
    EXPECT_EQ(80, item.m_nRate);
    EXPECT_EQ(4000, item.m_nUsePeriod);
    EXPECT_EQ(0, item.m_nEndTime);
    EXPECT_EQ((std::vector<std::vector<int32_t>>{{2, 9, 0}}), rewards);
}

// Below 13 the index is the slot itself, so 2 stays 2. From 13 on 21 is taken off, so 25 becomes
// slot 4 and 14 becomes -7. Index 12 is not shifted but names no slot either. Without a slot
// nothing is equipped, yet the quest rechecks, the completion and the reward note still happen.
TEST_F(CashStorageMessagesTest, AnEquipmentIndexOf13OrMoreNamesTheSlot21Lower)
{
    struct Case
    {
        uint8_t index;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {2, {"RecheckQuests", "SetEquipSlot 2 5100", "RecheckQuests", "CompleteRequest 40 2"}},
        {25, {"RecheckQuests", "SetEquipSlot 4 5100", "RecheckQuests", "CompleteRequest 40 25"}},
        {14, {"RecheckQuests", "RecheckQuests", "CompleteRequest 40 14"}}, // -7: no slot
        {12, {"RecheckQuests", "RecheckQuests", "CompleteRequest 40 12"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        Reset();
        Deliver(protocol::TypeCashTake, Take(1, c.index, c.index));
        EXPECT_EQ(c.calls, ports->log.Lines());
        EXPECT_EQ((std::vector<std::vector<int32_t>>{{2, c.index, 0}}), rewards);
    }
}

TEST_F(CashStorageMessagesTest, TheCloseFlagIsClearedOnlyWhenNoCashRequestIsOpen)
{
    Game().SetCloseFlag(true);
    // Both frames are the same, so cashStateWord alone decides. At 1 the close flag survives the
    // message, and at 0 the message clears it.
    ports->data.cashStateWord = 1;
    Deliver(protocol::TypeCashTake, Take(0, 0, 1));
    EXPECT_TRUE(Game().GetCloseFlag());
    ports->data.cashStateWord = 0;
    Deliver(protocol::TypeCashTake, Take(0, 0, 1));
    EXPECT_FALSE(Game().GetCloseFlag());
}

// ---------------------------------------------------------------- 3929

TEST_F(CashStorageMessagesTest, TheCashResultCompletesRequest2WithItsValue)
{
    // 0x100000002 is 4294967298, one bit above 32 bits. A value cut to 32 bits would show up as 2.
    Deliver(protocol::TypeCashResult, PayloadBuilder().U8(1).U64(0x100000002ull));
    EXPECT_EQ((std::vector<std::string>{"CompleteRequestValue 2 1 4294967298"}), ports->log.Lines());
}

TEST_F(CashStorageMessagesTest, TheCashShopValuesReachTheirContentInWireOrder)
{
    // Ten different numbers in fields of 8, 16 and 32 bits make a swapped field or a wrong width
    // visible, since a wrong width would shift what follows it.
    Deliver(protocol::TypeCashShop3931,
            PayloadBuilder().U32(1).U32(2).U16(3).U8(4).U8(5).U32(6).U32(7).U8(8).U32(9).U32(10));
    ASSERT_EQ((std::vector<int>{net::GE_CASH_SHOP_VALUES}), cashEvents->Fired());
    EXPECT_EQ((std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}),
              (std::vector<uint32_t>{shop.nA, shop.nB, shop.nC, shop.nD, shop.nE, shop.nF, shop.nG, shop.nH, shop.nI,
                                     shop.nJ}));
}

} // namespace
