// Element items and accessories: the element requests, their results handed to the element-attach
// window with the rest of the frame, and an accessory's values for the window and the inventory slot.
#include "client/network/GameProtocol.h"
#include "client/network/ItemPayloads.h"
#include "client/network/cCliGame.h"
#include "client/network/port/IPlayerData.h"

#include "support/ByteWriter.h"
#include "support/net/game/GameConnection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using test::ByteWriter;
using test::PayloadBuilder;

// Checks the element and accessory traffic of a ready game connection. Requests are compared with
// the exact bytes of the next frame. Element results pass to the attach window, which reads the
// frame itself, while accessory frames are decoded first and then given to the window. One of the
// two accessory messages also writes its values into the inventory slot; the other leaves the slot
// as it was.
class ElementMessagesTest : public test::ReadyGameConnectionTest
{
};

TEST_F(ElementMessagesTest, TheElementRequestsCarryTheirFields)
{
    // The negative arguments, here -3 and below -9, show that the two 16-bit fields keep their
    // sign. The third request differs in shape: one 32-bit field, one 16-bit field and the closing
    // byte.
    Game().SendElementItem_3926(1, 2, -3, 4, 5);
    ExpectNext(protocol::TypeElementAttach, ByteWriter().U32(1).U32(2).I16(-3).I16(4).U8(5).Data());
    Game().SendElementItem_3927(6, 7, 8, -9, 10);
    ExpectNext(protocol::TypeElementSecond, ByteWriter().U32(6).U32(7).I16(8).I16(-9).U8(10).Data());
    Game().SendElementItem_3928(0x01020304, 0xFFFE, 11);
    ExpectNext(protocol::TypeElementThird, ByteWriter().U32(0x01020304).U16(0xFFFE).U8(11).Data());
}

TEST_F(ElementMessagesTest, EachElementResultIsReadByTheAttachWindowFromTheFrameStart)
{
    Deliver(protocol::TypeElementAttach, PayloadBuilder().U32(100));
    Deliver(protocol::TypeElementSecond, PayloadBuilder().U32(200));
    Deliver(protocol::TypeElementThird, PayloadBuilder().U32(300));
    // The message type picks the number passed to the window: 0 for attach, 1 for second, 2 for
    // third.
    EXPECT_EQ((std::vector<std::string>{"ReadElementResult 0", "ReadElementResult 1", "ReadElementResult 2"}),
              ports->log.Lines());
    // The window finds the first word of each payload, so the handler must not consume anything
    // from the frame before handing it over.
    EXPECT_EQ((std::vector<uint32_t>{100, 200, 300}), ports->windows.elementWords);
}

// Writes all eight option kinds, 1 to 8, and then all eight values, 100 to 107; they are not
// interleaved. Index 7 thus has kind 8 and value 107.
PayloadBuilder& Options(PayloadBuilder& payload)
{
    for (uint16_t i = 0; i < 8; ++i)
        payload.U16(static_cast<uint16_t>(i + 1));
    for (uint16_t i = 0; i < 8; ++i)
        payload.U16(static_cast<uint16_t>(100 + i));
    return payload;
}

TEST_F(ElementMessagesTest, AnAccessoryChangesItsInventorySlotAndTheWindow)
{
    cItemData item{};
    item.m_nType = cItemData::PackType(8100, 1);
    // The message carries no end time. The 42 set here must survive, which shows that the slot is
    // updated in place and not replaced.
    item.m_nEndTime = 42;
    ports->data.slots[{net::IPlayerData::CONTAINER_INVEN, 9}] = item;
    PayloadBuilder payload;
    // Position 9, then the byte that becomes the rate, then the byte that becomes the renewal; the
    // options come after these.
    payload.U16(9).U8(80).U8(3);
    Deliver(protocol::TypeItem3968, Options(payload));
    EXPECT_EQ((std::vector<std::string>{"SetAccessoryValues refresh"}), ports->log.Lines());
    const cItemData& slot = ports->data.slots[{net::IPlayerData::CONTAINER_INVEN, 9}];
    EXPECT_EQ(80, slot.m_nRate);
    EXPECT_EQ(3, slot.m_nRenewal);
    EXPECT_EQ(8, slot.m_nOptionKind[7]);
    EXPECT_EQ(100, slot.m_nOptionValue[0]);
    EXPECT_EQ(42, slot.m_nEndTime);
    ASSERT_EQ(1u, ports->windows.accessories.size());
    EXPECT_EQ(9, ports->windows.accessories[0].nPosition);
    EXPECT_EQ(107, ports->windows.accessories[0].aOptionValues[7]);
}

TEST_F(ElementMessagesTest, AnAccessoryViewReachesOnlyTheWindow)
{
    cItemData item{};
    item.m_nType = cItemData::PackType(8100, 1);
    ports->data.slots[{net::IPlayerData::CONTAINER_INVEN, 9}] = item;
    PayloadBuilder payload;
    // Same layout as the message above, with a 32-bit word in front that reaches the window as
    // nKept.
    payload.U32(777).U16(9).U8(80).U8(3);
    Deliver(protocol::TypeAccessory, Options(payload));
    EXPECT_EQ((std::vector<std::string>{"SetAccessoryValues"}), ports->log.Lines());
    // The slot holds a real item, yet its rate stays at the 0 it was created with. The log line
    // also lacks the "refresh" of the other message.
    EXPECT_EQ(0, (ports->data.slots[{net::IPlayerData::CONTAINER_INVEN, 9}].m_nRate));
    ASSERT_EQ(1u, ports->windows.accessories.size());
    EXPECT_EQ(777u, ports->windows.accessories[0].nKept);
    EXPECT_EQ(3, ports->windows.accessories[0].nFlag);
}

TEST_F(ElementMessagesTest, AShortAccessoryChangesNothing)
{
    // A full payload has 4 bytes of header and 32 of options. This one ends after 6 of the 36, so
    // the values must not be passed on half read.
    Deliver(protocol::TypeItem3968, PayloadBuilder().U16(9).U8(80).U8(3).U16(1));
    EXPECT_TRUE(ports->log.Lines().empty());
}

} // namespace
