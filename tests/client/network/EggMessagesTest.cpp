// Eggs: the egg scan's finds, the egg sale, the items a box answer gained, and the egg, hatch and
// partner-name senders.
#include "client/network/GameProtocol.h"
#include "client/network/ItemPayloads.h"
#include "client/network/GamePayloads.h"
#include "client/network/cCliGame.h"
#include "client/network/port/IPlayerData.h"

#include "support/ByteWriter.h"
#include "support/net/game/GameConnection.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using test::ByteWriter;
using test::PayloadBuilder;

// Drives the egg, hatch and item-gain traffic of a ready game connection in both directions.
// Outgoing tests call a sender on Game() and compare the next frame byte by byte. Incoming tests
// deliver a built payload and then read three records: the port log of calls on player data,
// windows and tamer, the list of fired events, and the values those events carried. The fixture
// copies event payloads as they fire, so a test can look at them after delivery. Window state must
// be set in kShown before the frame is delivered, because it decides which calls and events
// follow.
class EggMessagesTest : public test::ReadyGameConnectionTest
{
protected:
    void SetUp() override
    {
        ReadyGameConnectionTest::SetUp();
        eggEvents = std::make_unique<test::GameEventLog>(std::vector<int>{
            net::GE_EGG_SELL_OPENED, net::GE_EGG_SCAN_ENTRY, net::GE_EGG_SCAN_BEGIN, net::GE_EGG_SOLD});
        // The event id alone tells what the void pointer refers to, so each cast here has to match
        // the payload type fired with that id. The values are copied out rather than the pointer
        // kept.
        eggEvents->inspectors.push_back([this](int id, void* payload) {
            if (id == net::GE_EGG_SCAN_ENTRY)
                scanned.push_back(*static_cast<net::sEGG_SCAN_ENTRY*>(payload));
            if (id == net::GE_EGG_SOLD)
                sold = *static_cast<net::sEGG_SOLD*>(payload);
            // These two events are expected to carry no payload. Each one that arrives with a null
            // pointer adds 1, so a test can tell an event without data from one that brings some.
            if (id == net::GE_EGG_SELL_OPENED || id == net::GE_EGG_SCAN_BEGIN)
                nullPayloads += payload == nullptr ? 1 : 0;
        });
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the event log was created after the base was set up, so it goes
        // before the base is torn down.
        eggEvents.reset();
        ReadyGameConnectionTest::TearDown();
    }

    std::unique_ptr<test::GameEventLog> eggEvents;
    // Grows by one copy per scan entry, in the order fired, whereas sold below is overwritten by
    // each sale and ends up holding the last one.
    std::vector<net::sEGG_SCAN_ENTRY> scanned;
    net::sEGG_SOLD sold;
    int nullPayloads = 0;
};

TEST_F(EggMessagesTest, TheEggAndHatchSendersCarryTheirValues)
{
    Game().SendPartner_3922(12, 0, 7);
    ExpectNext(protocol::TypeEggScan, ByteWriter().U32(12).U32(0).U32(7).Data());
    // Besides writing its frame, this sender fires GE_EGG_SELL_OPENED at once with a null payload.
    // No server answer is delivered in this test, so the event can come only from the send.
    // SendPartner_3922 above fires none of the watched events.
    Game().SendPartner_3923(0, 90021, 2);
    ExpectNext(protocol::TypeEggSell, ByteWriter().U32(0).U32(90021).U32(2).Data());
    EXPECT_EQ((std::vector<int>{net::GE_EGG_SELL_OPENED}), eggEvents->Fired());
    EXPECT_EQ(1, nullPayloads);
    Game().SendMsgBoxAnswer_3937(3);
    ExpectNext(protocol::TypeItemGain, ByteWriter().U32(3).Data());
    Game().SendHatch_3946(4);
    ExpectNext(protocol::TypeHatch3946, ByteWriter().U32(4).Data());
    Game().SendHatch_3947(5);
    ExpectNext(protocol::TypeHatch3947, ByteWriter().U32(5).Data());
    Game().SendMisc_3955(6, 2, L"Po");
    // The name travels as a length byte, one byte per character and a closing zero that the length
    // leaves out: "Po" becomes 2, 'P', 'o', 0.
    ExpectNext(protocol::TypeItemHatch, ByteWriter().U32(6).U32(2).U8(2).U8('P').U8('o').U8(0).Data());
}

// Appends one find of 11 bytes: a 32-bit item id, the rate byte 40, a 16-bit count and the 32-bit
// end time 9000. It returns the same builder so that calls nest, and the innermost call writes
// first: Egg(Egg(p, 6100, 1), 6200, 2) puts 6100 ahead of 6200.
PayloadBuilder& Egg(PayloadBuilder& payload, uint32_t itemID, int16_t count)
{
    return payload.U32(itemID).U8(40).I16(count).U32(9000);
}

TEST_F(EggMessagesTest, TheEggScanWithItsWindowShownListsEveryFindAndAddsIt)
{
    ports->byType.kShown = {58};
    PayloadBuilder payload;
    // An item id of 0 closes the list. The 6300 behind it must be ignored, which is why two finds
    // are expected below and not three.
    Egg(Egg(payload, 6100, 1), 6200, 2).U32(0).U32(6300);
    Deliver(protocol::TypeEggScan, payload);
    // The order matters here: the window's wait ends first, then the items are added in frame
    // order, and one refresh follows when they are all in.
    EXPECT_EQ((std::vector<std::string>{"EndWindowWait 58", "AddInvenItem 6100 1", "AddInvenItem 6200 2",
                                        "RefreshWindow 58 0 0"}),
              ports->log.Lines());
    EXPECT_EQ((std::vector<int>{net::GE_EGG_SCAN_BEGIN, net::GE_EGG_SCAN_ENTRY, net::GE_EGG_SCAN_ENTRY}),
              eggEvents->Fired());
    ASSERT_EQ(2u, scanned.size());
    EXPECT_EQ(6200u, scanned[1].nItemID);
    EXPECT_EQ(2, scanned[1].nCount);
    // nOne stays 1 although this find has a count of 2, so it does not follow the count.
    EXPECT_EQ(1u, scanned[1].nOne);
    EXPECT_EQ(9000u, scanned[1].nTime);
    ASSERT_EQ(2u, ports->data.addedItems.size());
    EXPECT_EQ(1, ports->data.addedItems[0].m_nRenewal);
    EXPECT_EQ(9000, ports->data.addedItems[0].m_nEndTime);
    EXPECT_EQ(40, ports->data.addedItems[0].m_nRate);
}

TEST_F(EggMessagesTest, TheEggScanWithoutItsWindowOnlyAddsAndEndsAtTheFrame)
{
    PayloadBuilder payload;
    // The second find stops after its id and rate byte, 5 bytes of the 11 it needs. It is dropped
    // whole, and the complete find before it is still added.
    Egg(payload, 6100, 1).U32(6200).U8(1);
    Deliver(protocol::TypeEggScan, payload);
    EXPECT_EQ((std::vector<std::string>{"AddInvenItem 6100 1"}), ports->log.Lines());
    // The begin event fires even when window 58 is not shown, but the entry events depend on that
    // window, so the added item 6100 produces none.
    EXPECT_EQ((std::vector<int>{net::GE_EGG_SCAN_BEGIN}), eggEvents->Fired());
    EXPECT_EQ(1, nullPayloads);
}

TEST_F(EggMessagesTest, AnEggSaleHandsOnItsValueAndRefreshesTheShownSaleWindow)
{
    // The sale event fires whether or not window 57 is shown; the window only decides about the
    // refresh. This first amount does not fit in 32 bits, hence the 64-bit field. The values
    // checked at the end are those of the second sale, 8 and 5.
    Deliver(protocol::TypeEggSell, PayloadBuilder().U32(7).U64(123456789012ull));
    EXPECT_TRUE(ports->log.Lines().empty());
    ports->byType.kShown = {57};
    Deliver(protocol::TypeEggSell, PayloadBuilder().U32(8).U64(5));
    EXPECT_EQ((std::vector<std::string>{"RefreshWindow 57 0 0"}), ports->log.Lines());
    EXPECT_EQ((std::vector<int>{net::GE_EGG_SOLD, net::GE_EGG_SOLD}), eggEvents->Fired());
    EXPECT_EQ(8u, sold.nA);
    EXPECT_EQ(5u, sold.nMoney);
}

TEST_F(EggMessagesTest, GainedItemsCompleteRequest11AndEndTheOpeningAnimation)
{
    struct Case
    {
        uint32_t animation;
        // The tamer calls expected after the item completions; empty when the tamer must be left
        // alone.
        std::vector<std::string> tamer;
    };
    // Animations 901107 and 901108 both release into 901109 with a control lock call before it. A
    // tamer already in 901109 gets neither call.
    const Case cases[] = {
        {901107, {"tamer: SetControlLock 1 0", "tamer: SetAnimation 901109 1"}},
        {901108, {"tamer: SetControlLock 1 0", "tamer: SetAnimation 901109 1"}},
        {901109, {}},
    };
    test::FakeCharacter& tamer = ports->world.SetTamerUser("tamer");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.animation);
        ports->log.Clear();
        tamer.animation = c.animation;
        // Each item takes 11 bytes: id, a byte, a 16-bit count and a 32-bit word. The first of the
        // two trailing zeros is therefore still the last field of item 6200, and the second is the
        // id of 0 that ends the list.
        Deliver(protocol::TypeItemGain,
                PayloadBuilder().U32(6100).U8(1).U16(2).U32(50).U32(6200).U8(1).U16(1).U32(0).U32(0));
        std::vector<std::string> calls = {"CompleteRequestItems 11 1", "CompleteRequestItems 11 1"};
        calls.insert(calls.end(), c.tamer.begin(), c.tamer.end());
        EXPECT_EQ(calls, ports->log.Lines());
        // Every item completes request 11 on its own with a list of one, so after two completions
        // the list holds just the later item, 6200.
        ASSERT_EQ(1u, ports->data.requestItems.size());
        EXPECT_EQ(6200u, ports->data.requestItems[0].GetId());
    }
}

TEST_F(EggMessagesTest, GainedItemsEndAtTheFrameWithoutAClosingZero)
{
    // Item 6200 breaks off after 5 of its 11 bytes. The end of the frame then closes the list as a
    // zero id would, and only item 6100 completes the request.
    Deliver(protocol::TypeItemGain, PayloadBuilder().U32(6100).U8(1).U16(2).U32(50).U32(6200).U8(1));
    EXPECT_EQ((std::vector<std::string>{"CompleteRequestItems 11 1"}), ports->log.Lines());
}

// ---------------------------------------------------------------- 3955

PayloadBuilder Hatched(uint32_t position, uint32_t slot)
{
    // Builds an accepted hatch answer. The leading byte 1 stands where a refusal has 0; the egg's
    // inventory position, the partner slot, the type word and the name follow. The tests look at
    // those four, while the remaining fields bring the record to its full length.
    PayloadBuilder payload;
    payload.U8(1).U32(position).U32(slot).U32(0x00018003).Str(L"Hatched").U16(15000).U64(1).U16(7).Block(72, 0x22)
        .U8(4).U32(66).U8(2).Block(14, 1).Block(14, 2).U16(0x5150);
    return payload;
}

TEST_F(EggMessagesTest, ARefusedEggHatchSaysSo)
{
    // A leading 0 is the whole answer: message 30535 is printed and no port is called.
    Deliver(protocol::TypeItemHatch, PayloadBuilder().U8(0));
    EXPECT_EQ((std::vector<int>{30535}), printed->kPrinted);
    EXPECT_TRUE(ports->log.Lines().empty());
}

TEST_F(EggMessagesTest, AnEggHatchStoresThePartnerPlaysTheCaptureAndTakesOneEgg)
{
    // A log of its own, because the fixture's log watches only the sale and scan events.
    test::GameEventLog hatchEvents({net::GE_ACHIEVE_CHECK, net::GE_HATCH_OUT, net::GE_EGG_HATCHED});
    std::vector<uint32_t> achieve;
    // Starts at 99 so that the 0 expected at the end proves the event really delivered a value.
    uint32_t hatchedValue = 99;
    hatchEvents.inspectors.push_back([&](int id, void* payload) {
        if (id == net::GE_ACHIEVE_CHECK)
            achieve.assign(static_cast<uint32_t*>(payload), static_cast<uint32_t*>(payload) + 3);
        if (id == net::GE_EGG_HATCHED)
            hatchedValue = *static_cast<uint32_t*>(payload);
    });
    cItemData egg{};
    // Two eggs of item 6100 are stacked at position 5. The hatch uses up one, so the count checked
    // below is 1.
    egg.m_nType = cItemData::PackType(6100, 2);
    ports->data.slots[{net::IPlayerData::CONTAINER_INVEN, 5}] = egg;
    Deliver(protocol::TypeItemHatch, Hatched(5, 3));
    // Partner slots count from 1 in the frame and from 0 in the records, so slot 3 lands in record
    // 2. The 6100 given to StartTacticsAni is the egg's item id; the frame names only position 5,
    // so the id has to come from the inventory slot.
    ASSERT_EQ(1u, ports->data.tacticsRecords.count(2));
    EXPECT_EQ(L"Hatched", ports->data.tacticsRecords.at(2).strName);
    EXPECT_EQ((std::vector<std::string>{"SetTacticsCharInfo 2 Hatched", "SetTacticsAniMode 1", "StartTacticsAni 6100"}), ports->log.Lines());
    EXPECT_EQ(1u, (ports->data.slots[{net::IPlayerData::CONTAINER_INVEN, 5}].GetCount()));
    EXPECT_EQ((std::vector<int>{net::GE_ACHIEVE_CHECK, net::GE_HATCH_OUT, net::GE_EGG_HATCHED}), hatchEvents.Fired());
    // The second word is the partner's type shifted right by 15 bits: 0x00018003 is 98307, and
    // divided by 32768 that leaves 3.
    EXPECT_EQ((std::vector<uint32_t>{202, 0x00018003u >> 15, 0}), achieve);
    EXPECT_EQ(0u, hatchedValue);
}

TEST_F(EggMessagesTest, AnEggHatchIntoASlotOutsideTheRecordsIsDropped)
{
    test::GameEventLog hatchEvents({net::GE_ACHIEVE_CHECK, net::GE_HATCH_OUT, net::GE_EGG_HATCHED});
    // Slot 9 lies past the records and slot 0 would turn into index -1. Both answers must be
    // dropped before anything is stored, played or fired.
    Deliver(protocol::TypeItemHatch, Hatched(5, 9));
    Deliver(protocol::TypeItemHatch, Hatched(5, 0));
    EXPECT_TRUE(ports->data.tacticsRecords.empty());
    EXPECT_TRUE(ports->log.Lines().empty());
    EXPECT_TRUE(hatchEvents.Fired().empty());
}

} // namespace
