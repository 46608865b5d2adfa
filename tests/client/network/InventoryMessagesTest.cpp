// Bags, warehouses, slot time-outs, the windows the server closes and the close flag it clears.
#include "client/network/GamePayloads.h"
#include "client/network/GameProtocol.h"
#include "client/network/ItemPayloads.h"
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

using net::IPlayerData;
using test::ByteWriter;
using test::PayloadBuilder;

// Adds an event log of its own for the item events and keeps their payloads as plain words, so a
// test can compare the events of a message, in order, with one nested list.
class InventoryMessagesTest : public test::ReadyGameConnectionTest
{
protected:
    void SetUp() override
    {
        ReadyGameConnectionTest::SetUp();
        itemEvents = std::make_unique<test::GameEventLog>(std::vector<int>{
            net::GE_ACHIEVE_CHECK, net::GE_WAREHOUSE_VALUE, net::GE_SLOT_TIME_OUT, net::GE_RELOCATE_RESULT,
            net::GE_ITEM_LETTER});
        // The payload has no type, so the event id decides how many words may be read: three for
        // the achievement check, two for a slot time-out, one for the remaining two. The letter
        // holds strings and is copied as a whole. A new event in the list above needs its own
        // branch unless it carries exactly one word.
        itemEvents->inspectors.push_back([this](int id, void* payload) {
            const uint32_t* words = static_cast<const uint32_t*>(payload);
            if (id == net::GE_ITEM_LETTER)
                letter = *static_cast<net::sITEM_LETTER*>(payload);
            else if (id == net::GE_ACHIEVE_CHECK)
                values.push_back({words[0], words[1], words[2]});
            else if (id == net::GE_SLOT_TIME_OUT)
                values.push_back({words[0], words[1]});
            else
                values.push_back({words[0]});
        });
    }
    void TearDown() override
    {
        // The log is destroyed before the base fixture takes down what SetUp had built before it.
        itemEvents.reset();
        ReadyGameConnectionTest::TearDown();
    }
    // Called between the rows of a table, so that each row compares complete lists and also
    // notices calls it did not expect.
    void Reset()
    {
        ports->log.Clear();
        itemEvents->Clear();
        values.clear();
        printed->kPrinted.clear();
    }
    void PlaceItem(IPlayerData::eContainer where, int32_t index, uint32_t itemID)
    {
        cItemData item{};
        // An item id of 0 makes a slot that exists but is empty, which is a different case from a
        // slot that was never placed.
        item.m_nType = itemID != 0 ? cItemData::PackType(itemID, 1) : 0;
        ports->data.slots[{where, index}] = item;
    }

    std::unique_ptr<test::GameEventLog> itemEvents;
    std::vector<std::vector<uint32_t>> values; // each event's words
    net::sITEM_LETTER letter;
};

// ---------------------------------------------------------------- 3924, 3925

TEST_F(InventoryMessagesTest, ANewBagReopensTheInventoryWindowOnItsPageOnlyWhenShown)
{
    struct Case
    {
        uint16_t slots;
        bool shown;
        std::vector<std::string> calls;
    };
    // The rows fit pages of 21 slots: 22, 43 and 64 are each the first slot of a new page, and (22
    // - 1) / 21 = 1 gives the page to open. 30 slots start no new page, so the window is left
    // alone even though it is shown.
    const Case cases[] = {
        {22, true, {"ReopenWindow 50 1"}}, {43, true, {"ReopenWindow 50 2"}}, {64, true, {"ReopenWindow 50 3"}},
        {43, false, {}},                   {30, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slots);
        Reset();
        ports->byType.kShown = c.shown ? std::set<int32_t>{50} : std::set<int32_t>{};
        Deliver(protocol::TypeInvenSize, PayloadBuilder().U16(c.slots));
        // The order matters: the slot count and the pages are renewed first, because the window
        // reopens on a page that exists only since this message.
        std::vector<std::string> calls = {"SetInvenSlotCount " + std::to_string(c.slots), "RecountInvenPages"};
        calls.insert(calls.end(), c.calls.begin(), c.calls.end());
        EXPECT_EQ(calls, ports->log.Lines());
        EXPECT_EQ((std::vector<int>{net::GE_ACHIEVE_CHECK}), itemEvents->Fired());
        // The achievement check is told of the new size whether or not the window is shown.
        EXPECT_EQ((std::vector<std::vector<uint32_t>>{{103, c.slots, 0}}), values);
    }
}

TEST_F(InventoryMessagesTest, TheWarehouseSizeGoesToItsContentAndTheAchievementCheck)
{
    Deliver(protocol::TypeWarehouseSize, PayloadBuilder().U16(56));
    // The warehouse content is told first and the achievement check second.
    EXPECT_EQ((std::vector<int>{net::GE_WAREHOUSE_VALUE, net::GE_ACHIEVE_CHECK}), itemEvents->Fired());
    EXPECT_EQ((std::vector<std::vector<uint32_t>>{{56}, {104, 56, 0}}), values);
}

// ---------------------------------------------------------------- 3983

TEST_F(InventoryMessagesTest, ASlotTimeOutExpiresTheSlotItNamesInsideItsContainer)
{
    // Slots 84, 12 and 49 are filled although they lie just past their containers. Only the range
    // check can then stop them, not the check for an empty slot.
    PlaceItem(IPlayerData::CONTAINER_INVEN, 5, 5100);
    PlaceItem(IPlayerData::CONTAINER_INVEN, 6, 0);
    PlaceItem(IPlayerData::CONTAINER_INVEN, 84, 5100);
    PlaceItem(IPlayerData::CONTAINER_EQUIP, 3, 5200);
    PlaceItem(IPlayerData::CONTAINER_EQUIP, 12, 5200);
    PlaceItem(IPlayerData::CONTAINER_FOURTH, 2, 5300);
    PlaceItem(IPlayerData::CONTAINER_SPECIAL, 0, 5400);
    PlaceItem(IPlayerData::CONTAINER_CASH, 48, 5500);
    PlaceItem(IPlayerData::CONTAINER_CASH, 49, 5500);
    struct Case
    {
        uint8_t container;
        uint8_t index;
        std::vector<std::string> calls;
        std::vector<std::vector<uint32_t>> events;
    };
    // The container byte of the message is not the container number of the player data: 0 means
    // the inventory, 3 there, and 1 the equipment, 0 there. Byte 5 has a single slot, so index 9
    // becomes 0. Bytes 2 and 9 expire nothing themselves and fire an event with 0 or 1 and the
    // index.
    const Case cases[] = {
        {0, 5, {"ExpireItemSlot 3 5"}, {}},
        {1, 3, {"ExpireItemSlot 0 3"}, {}},
        {4, 2, {"ExpireItemSlot 4 2"}, {}},
        {5, 9, {"ExpireItemSlot 5 0"}, {}},
        {6, 48, {"ExpireItemSlot 6 48"}, {}},
        {2, 7, {}, {{0, 7}}},
        {9, 8, {}, {{1, 8}}},
        {0, 6, {}, {}},   // an empty slot stays as it is
        {0, 7, {}, {}},   // a slot the player data lacks
        {0, 84, {}, {}},  // past the inventory
        {1, 12, {}, {}},  // past the equipment
        {6, 49, {}, {}},  // past the cash storage
        {3, 1, {}, {}},
        {7, 1, {}, {}},
        {8, 1, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.container) + "/" + std::to_string(c.index));
        Reset();
        Deliver(protocol::TypeSlotTimeOut, PayloadBuilder().U8(c.container).U8(c.index));
        EXPECT_EQ(c.calls, ports->log.Lines());
        EXPECT_EQ(c.events, values);
    }
}

// ---------------------------------------------------------------- 3985, 3943, 3944

TEST_F(InventoryMessagesTest, TheRelocationRequestCarriesItsTextAndItsAnswerFiresEvent336)
{
    Game().SendRelocateRequestB(3, 90000, L"ab");
    // The wide text goes out as single bytes, with a length of 2 that does not count the closing
    // zero.
    ExpectNext(protocol::TypeRelocate, ByteWriter().U16(3).U32(90000).U8(2).U8('a').U8('b').U8(0).Data());
    // The answer uses the same message type as the request but carries a single 32-bit value.
    Deliver(protocol::TypeRelocate, PayloadBuilder().U32(17));
    EXPECT_EQ((std::vector<int>{net::GE_RELOCATE_RESULT}), itemEvents->Fired());
    EXPECT_EQ((std::vector<std::vector<uint32_t>>{{17}}), values);
}

TEST_F(InventoryMessagesTest, TheServerClosesTheWindowItsCodeNamesAndAlwaysSaysSo)
{
    struct Case
    {
        uint32_t code;
        std::vector<std::string> calls;
    };
    // Code 1 stands for the codes that name no window: nothing is closed, yet the message is
    // printed all the same.
    const Case cases[] = {
        {7702, {"CloseWindow 75"}}, {7703, {"CloseWindow 83"}}, {7704, {"CloseWindow 58"}},
        {7705, {"CloseWindow 57"}}, {1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Reset();
        Deliver(protocol::TypeWindowClose, PayloadBuilder().U32(c.code));
        EXPECT_EQ(c.calls, ports->log.Lines());
        EXPECT_EQ((std::vector<int>{30362}), printed->kPrinted);
    }
}

TEST_F(InventoryMessagesTest, TheCloseFlagIsClearedWhenSet)
{
    Game().SetCloseFlag(true);
    Deliver(protocol::TypeCloseFlagClear, PayloadBuilder().U8(0));
    EXPECT_FALSE(Game().GetCloseFlag());
    // A second message finds the flag already clear and must leave it so; it is not a toggle.
    Deliver(protocol::TypeCloseFlagClear, PayloadBuilder().U8(0));
    EXPECT_FALSE(Game().GetCloseFlag());
}

// ---------------------------------------------------------------- 3941, 3939

TEST_F(InventoryMessagesTest, TheBonusInventoryTakesSevenWholeRecordsAndOpensItsWindow)
{
    PayloadBuilder payload;
    // The running number goes into both the id and the end time, so the last record shows that all
    // seven were cut at the right places: id 7006 and end time 6.
    for (uint32_t i = 0; i < 7; ++i) {
        cItemData item{};
        item.m_nType = cItemData::PackType(7000 + i, 1);
        item.m_nEndTime = static_cast<int32_t>(i);
        payload.Rec(item);
    }
    Deliver(protocol::TypePcbangItems, payload);
    EXPECT_EQ((std::vector<std::string>{"SetPcbangItems 7", "OpenWindow 51"}), ports->log.Lines());
    ASSERT_EQ(7u, ports->data.requestItems.size());
    EXPECT_EQ(7006u, ports->data.requestItems[6].GetId());
    EXPECT_EQ(6, ports->data.requestItems[6].m_nEndTime);
    Reset();
    // Six records of 60 bytes are one short of the seven needed. The message is dropped as a
    // whole, so neither the items nor the window change.
    Deliver(protocol::TypePcbangItems, PayloadBuilder().Zeros(6 * 60));
    EXPECT_TRUE(ports->log.Lines().empty());
}

TEST_F(InventoryMessagesTest, AnItemLetterCarriesItsItemTextAndLines)
{
    // The layout is a value, the item id, its count, the rate, the text and the number of lines,
    // then a byte and a text for each line.
    Deliver(protocol::TypeItemLetter, PayloadBuilder().U16(4).U32(5100).I16(2).U8(60).Str(L"hello").U8(2)
                                          .U8(1).Str(L"one").U8(2).Str(L"two"));
    ASSERT_EQ((std::vector<int>{net::GE_ITEM_LETTER}), itemEvents->Fired());
    EXPECT_EQ(4, letter.nValue);
    // Id and count arrive as separate fields and are packed into the one word that items use.
    EXPECT_EQ(cItemData::PackType(5100, 2), letter.nItemWord);
    EXPECT_EQ(60, letter.nRate);
    EXPECT_EQ(L"hello", letter.strText);
    EXPECT_EQ((std::vector<std::pair<uint8_t, std::wstring>>{{1, L"one"}, {2, L"two"}}), letter.kLines);
}

TEST_F(InventoryMessagesTest, AnItemLetterWhoseLinesRunPastTheFrameFiresNothing)
{
    // Three lines are announced, but the frame ends after the first line's byte. The event is
    // withheld altogether, so no listener gets a letter with lines missing.
    Deliver(protocol::TypeItemLetter, PayloadBuilder().U16(4).U32(5100).I16(2).U8(60).Str(L"hello").U8(3).U8(1));
    EXPECT_TRUE(itemEvents->Fired().empty());
}

} // namespace
