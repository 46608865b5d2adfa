// The NPC store: the purchase and sale requests with their count byte, the consigned store's requests,
// and the results handed on as game events 87, 88 and 90.
#include "client/network/GameProtocol.h"
#include "client/network/ItemPayloads.h"
#include "client/network/cCliGame.h"

#include "support/ByteWriter.h"
#include "support/net/game/GameConnection.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using test::ByteWriter;
using test::PayloadBuilder;

// Exercises the NPC store messages in both directions on a connection that is already up. For
// requests, a sender is called on Game() and the frame the peer gets is compared with a ByteWriter
// payload, field by field. For answers, Deliver feeds a payload to the client, and the inspector
// set in SetUp copies the payload of the event that fires into the fixture member of its type.
// Each answer test checks Fired() as well as the copies, because a copy alone does not tell
// whether its event came. A second event of the same type would overwrite the earlier copy.
class NpcStoreMessagesTest : public test::ReadyGameConnectionTest
{
protected:
    void SetUp() override
    {
        ReadyGameConnectionTest::SetUp();
        // These ids match the branches of the inspector below one for one; a new store event needs
        // both an id here and a branch there.
        storeEvents = std::make_unique<test::GameEventLog>(
            std::vector<int>{net::GE_STORE_BUY, net::GE_STORE_SELL, net::GE_STORE_ITEMS, net::GE_CONSIGN_RESULT,
                             net::GE_CONSIGN_VALUE, net::GE_STORE_INFO});
        // The payload comes as void*, so the id alone decides the cast, and a branch with the
        // wrong type would read foreign memory. The data is copied by value so that the tests
        // don't depend on the pointer after the handler returns.
        storeEvents->inspectors.push_back([this](int id, void* payload) {
            if (id == net::GE_STORE_BUY)
                buy = *static_cast<net::sSTORE_BUY*>(payload);
            if (id == net::GE_STORE_SELL)
                sell = *static_cast<net::sSTORE_SELL*>(payload);
            if (id == net::GE_STORE_ITEMS)
                items = *static_cast<std::vector<cItemData>*>(payload);
            if (id == net::GE_CONSIGN_RESULT)
                consign = *static_cast<net::sCONSIGN_RESULT*>(payload);
            if (id == net::GE_CONSIGN_VALUE)
                consignValue = *static_cast<uint32_t*>(payload);
            if (id == net::GE_STORE_INFO)
                info = *static_cast<net::sSTORE_INFO*>(payload);
        });
    }
    void TearDown() override
    {
        // The log must go first: its inspector writes into this fixture, and as the first declared
        // member it would otherwise be destroyed after the copies it fills.
        storeEvents.reset();
        ReadyGameConnectionTest::TearDown();
    }

    std::unique_ptr<test::GameEventLog> storeEvents;
    net::sSTORE_BUY buy;
    net::sSTORE_SELL sell;
    std::vector<cItemData> items;
    net::sCONSIGN_RESULT consign;
    // Needs its own start value, since a plain integer member would otherwise be indeterminate
    // until the value event comes.
    uint32_t consignValue = 0;
    net::sSTORE_INFO info;
};

TEST_F(NpcStoreMessagesTest, APurchaseCarriesTheCountByteOneRightAfterTheNpcKey)
{
    // The caller passes three values and the sender adds the count byte itself: 4 + 1 + 4 + 2 = 11
    // bytes.
    Game().SendStore_3915(0x00A0B0C0, 17, 20);
    ExpectNext(protocol::TypeStoreBuy, ByteWriter().U32(0x00A0B0C0).U8(1).U32(17).U16(20).Data());
    // The second form differs by the 600 appended as 16 bits, which makes 13 bytes.
    Game().SendStore_3915b(0x00A0B0C0, 17, 20, 600);
    ExpectNext(protocol::TypeStoreBuy, ByteWriter().U32(0x00A0B0C0).U8(1).U32(17).U16(20).U16(600).Data());
}

TEST_F(NpcStoreMessagesTest, ASaleAndTheConsignedStoreRequestsCarryTheirFields)
{
    // Here too the sender puts in the 1 after the first key. The 83 leaves as one byte and the 5
    // as two, so the widths matter as much as the order.
    Game().SendStore_3916(44, 83, 5);
    ExpectNext(protocol::TypeStoreSell, ByteWriter().U32(44).U8(1).U8(83).U16(5).Data());
    Game().SendStore_3978(9, 2);
    ExpectNext(protocol::TypeStore3978, ByteWriter().U32(9).U16(2).Data());
    Game().SendStore_3979(9);
    ExpectNext(protocol::TypeStoreItems, ByteWriter().U32(9).Data());
}

TEST_F(NpcStoreMessagesTest, APurchaseResultHandsOnTheMoneyAndEveryEntry)
{
    // Eight bytes of money, the entry count, then nine bytes for each entry (1 + 4 + 2 + 1 + 1).
    // The amount does not fit in 32 bits, so a shortened read would show.
    Deliver(protocol::TypeStoreBuy, PayloadBuilder().U64(1234567890123ull).U8(2)
                                        .U8(3).U32(5100).I16(10).U8(1).U8(2)
                                        .U8(4).U32(5200).I16(-1).U8(3).U8(4));
    ASSERT_EQ((std::vector<int>{net::GE_STORE_BUY}), storeEvents->Fired());
    EXPECT_EQ(1234567890123ull, buy.nMoney);
    ASSERT_EQ(2u, buy.kEntries.size());
    EXPECT_EQ(3, buy.kEntries[0].nIndex);
    EXPECT_EQ(5100u, buy.kEntries[0].nItemID);
    EXPECT_EQ(10, buy.kEntries[0].nCount);
    EXPECT_EQ(4, buy.kEntries[1].nIndex);
    // The count is signed: the same two bytes read as unsigned would be 65535.
    EXPECT_EQ(-1, buy.kEntries[1].nCount);
    EXPECT_EQ(3, buy.kEntries[1].nA);
    EXPECT_EQ(4, buy.kEntries[1].nB);
}

TEST_F(NpcStoreMessagesTest, ASaleResultHandsOnTheMoneyAndEveryEntry)
{
    // A sale entry ends after its 16-bit count, so it has seven bytes and lacks the two trailing
    // bytes of a purchase entry.
    Deliver(protocol::TypeStoreSell, PayloadBuilder().U64(50).U8(1).U8(7).U32(5300).I16(0));
    ASSERT_EQ((std::vector<int>{net::GE_STORE_SELL}), storeEvents->Fired());
    EXPECT_EQ(50u, sell.nMoney);
    ASSERT_EQ(1u, sell.kEntries.size());
    EXPECT_EQ(7, sell.kEntries[0].nIndex);
    EXPECT_EQ(5300u, sell.kEntries[0].nItemID);
}

TEST_F(NpcStoreMessagesTest, AResultWhoseEntriesRunPastTheFrameFiresNothing)
{
    // Two entries are announced, which would take 18 bytes, but only one entry of 9 follows.
    Deliver(protocol::TypeStoreBuy, PayloadBuilder().U64(1).U8(2).U8(3).U32(5100).I16(10).U8(1).U8(2));
    // 200 entries of 7 bytes would need 1400 bytes, and 7 are there.
    Deliver(protocol::TypeStoreSell, PayloadBuilder().U64(1).U8(200).U8(7).U32(5300).I16(0));
    Deliver(protocol::TypeStoreItems, PayloadBuilder().U32(0xFFFFFFFF).Zeros(60));
    // The first purchase entry was complete, yet nothing is handed on: a list arrives whole or not
    // at all.
    EXPECT_TRUE(storeEvents->Fired().empty());
}

TEST_F(NpcStoreMessagesTest, TheStoreItemsArriveAsWholeRecords)
{
    // Value-initialised so that the fields the test does not set have known contents for the byte
    // comparison below.
    cItemData first{};
    first.m_nType = cItemData::PackType(5100, 3);
    first.m_nEndTime = 777;
    cItemData second{};
    second.m_nType = cItemData::PackType(5200, 1);
    Deliver(protocol::TypeStoreItems, PayloadBuilder().U32(2).Rec(first).Rec(second));
    ASSERT_EQ((std::vector<int>{net::GE_STORE_ITEMS}), storeEvents->Fired());
    ASSERT_EQ(2u, items.size());
    EXPECT_EQ(0, std::memcmp(&first, &items[0], sizeof first));
    EXPECT_EQ(5200u, items[1].GetId());
}

TEST_F(NpcStoreMessagesTest, AConsignedStoreResultCarriesItsListOrItsValueByResult)
{
    PayloadBuilder list;
    list.U8(1).U64(99).U8(1).U8(2).U32(5100).I16(4).U8(5).U8(6).U8(7);
    // All eight kinds come before all eight values. Kind 7 is therefore 10 + 7 = 17 and value 0 is
    // 20; reading them in pairs would mix the two.
    for (int i = 0; i < 8; ++i)
        list.U16(static_cast<uint16_t>(10 + i));
    for (int i = 0; i < 8; ++i)
        list.U16(static_cast<uint16_t>(20 + i));
    list.U32(77);
    Deliver(protocol::TypeStore3978, list);
    Deliver(protocol::TypeStore3978, PayloadBuilder().U8(0).U32(31));
    Deliver(protocol::TypeStore3978, PayloadBuilder().U8(2).U32(31));
    // Three deliveries give two events: result 1 brings the list, result 0 a single 32-bit value,
    // and result 2 with the same body as 0 fires nothing.
    EXPECT_EQ((std::vector<int>{net::GE_CONSIGN_RESULT, net::GE_CONSIGN_VALUE}), storeEvents->Fired());
    EXPECT_EQ(99u, consign.nMoney);
    ASSERT_EQ(1u, consign.kEntries.size());
    EXPECT_EQ(5100u, consign.kEntries[0].nItemID);
    EXPECT_EQ(7, consign.kEntries[0].aBytes[2]);
    EXPECT_EQ(17, consign.kEntries[0].aOptionKinds[7]);
    EXPECT_EQ(20, consign.kEntries[0].aOptionValues[0]);
    // The last field follows the 32 bytes of options, so 77 lands here only if all of them were
    // read.
    EXPECT_EQ(77u, consign.kEntries[0].nLast);
    EXPECT_EQ(31u, consignValue);
}

TEST_F(NpcStoreMessagesTest, TheStoreInfoReachesItsContentInTheContentsOrder)
{
    // The fourth value is 64 bits wide among 32-bit ones. The 2 after the sixth value is the
    // number of pairs that follow.
    Deliver(protocol::TypeStoreInfo,
            PayloadBuilder().U32(1).U32(2).U32(3).U64(4).U32(5).U32(6).U32(2).U32(7).U32(8).U32(9).U32(10));
    ASSERT_EQ((std::vector<int>{net::GE_STORE_INFO}), storeEvents->Fired());
    // The fields are listed here as A, E, B, C, D, F, hence 1, 5, 2, 3, 4, 6, while on the wire
    // they run from A to F.
    EXPECT_EQ((std::vector<uint64_t>{1, 5, 2, 3, 4, 6}),
              (std::vector<uint64_t>{info.nA, info.nE, info.nB, info.nC, info.nD, info.nF}));
    EXPECT_EQ((std::vector<std::pair<uint32_t, uint32_t>>{{7, 8}, {9, 10}}), info.kPairs);
}

} // namespace
