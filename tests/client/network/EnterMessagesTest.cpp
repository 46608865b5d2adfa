// The small messages around entering a map: channels, the PC room, titles, HP, mail and the server's
// error text.
#include "client/network/GamePayloads.h"
#include "client/network/GameProtocol.h"
#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"

#include "support/net/game/GameConnection.h"
#include "support/net/game/GameTables.h"
#include "support/net/game/InitGameDataWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using net::IPlayerData;
using test::PayloadBuilder;
using test::PeerFrame;

// Sends the small frames that surround entering a map and checks where each one ends up: in the
// port log, the printed messages or the fired events. Several frames may be sent in a row, since
// they are handled in that order, but results are read only after WaitDispatched. The last test
// turns around and reads from the peer what the client's senders wrote.
class EnterMessagesTest : public test::GameConnectionTest
{
protected:
    void SetUp() override
    {
        GameConnectionTest::SetUp();
        MakeReady();
    }
};

TEST_F(EnterMessagesTest, ChannelStatesFillOnlyTheChannelsTheRecordHolds)
{
    struct Case
    {
        const char* what;
        std::vector<uint8_t> pairs; // index, state, ... then 255
        std::vector<std::pair<int, int>> set;
    };
    // A state is stored only when its index fits the array. Index 40 is skipped together with its
    // state byte, and 31 is still accepted.
    const Case cases[] = {
        {"only the end", {}, {}},
        {"indexes 3 and 40", {3, 1, 40, 2}, {{3, 1}}},
        {"the last channel", {31, 7}, {{31, 7}}},
    };
    sCHANNEL_STATES states{};
    fired->inspectors.push_back([&](int id, void* payload) {
        if (id == net::GE_CHANNEL_STATES)
            states = *static_cast<sCHANNEL_STATES*>(payload);
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fired->Clear();
        PayloadBuilder payload;
        for (uint8_t byte : c.pairs)
            payload.U8(byte);
        // An index of 255 ends the list, so even the case without pairs sends this one byte and
        // still fires the event.
        Send(protocol::TypeChannel, payload.U8(255));
        ASSERT_TRUE(WaitDispatched());
        ASSERT_EQ(1, fired->Count(net::GE_CHANNEL_STATES));
        EXPECT_EQ(0u, states.nValue);
        for (int i = 0; i < sCHANNEL_STATES::kCount; ++i) {
            // A channel the frame does not mention must read 255. For the pairs 3, 1, 40, 2 that
            // means 1 at index 3 and 255 everywhere else.
            int expected = 255;
            for (const auto& [index, state] : c.set)
                expected = index == i ? state : expected;
            EXPECT_EQ(expected, states.aState[i]) << "channel " << i;
        }
    }
}

TEST_F(EnterMessagesTest, TheEndOfThePcRoomStatusTakesItsItemsAway)
{
    // The second number of each item decides what is taken away: 2001 and 17101 have 12 and are
    // cleared, while 1001 has 1 and stays, both in the inventory and in the equipment.
    test::GameTables tables({{1001, 1}, {2001, 12}, {17101, 12}}, {}, 0, 0);
    ASSERT_TRUE(tables.Loaded());
    ports->world.SetTamerUser("tamer");
    ports->byType.kShown = {51};
    ports->data.slots[{IPlayerData::CONTAINER_INVEN, 4}] = test::ItemSlot(2001);
    ports->data.slots[{IPlayerData::CONTAINER_INVEN, 6}] = test::ItemSlot(1001);
    ports->data.slots[{IPlayerData::CONTAINER_EQUIP, 2}] = test::ItemSlot(1001);
    ports->data.slots[{IPlayerData::CONTAINER_EQUIP, 3}] = test::ItemSlot(17101);

    Send(protocol::TypePcbangStart);
    Send(protocol::TypePcbangEnd);
    ASSERT_TRUE(WaitDispatched());

    // The inventory is cleared before the equipment: "3 4" is inventory slot 4 and "0 3" is
    // equipment slot 3. The tamer's part and buff are removed after both.
    EXPECT_EQ((std::vector<std::string>{"SetPcRoomStatus 1", "SetPcRoomStatus 0", "CloseWindow 51", "ClearItemSlot 3 4",
                                        "ClearItemSlot 0 3", "tamer: SetParts 0 5 0", "tamer: RemoveBuff 50115"}),
              ports->log.Lines());
    EXPECT_EQ((std::vector<int>{20201, 20202}), printed->kPrinted);
    // Both frames print a message, 20201 for the start and 20202 for the end, but only the end
    // fires an event.
    EXPECT_EQ(std::vector<int>{net::GE_PCBANG_END}, fired->Fired());
}

TEST_F(EnterMessagesTest, ATitleReachesItsTamerAndTheOwnOneTellsTheAchievements)
{
    ports->world.AddTamer(3, "own", net::IGameCharacter::KIND_TAMER_USER);
    ports->world.AddTamer(4, "other", net::IGameCharacter::KIND_TAMER);
    int32_t title = 0;
    fired->inspectors.push_back([&](int id, void* payload) {
        if (id == net::GE_TITLE)
            title = *static_cast<int32_t*>(payload); // a 32-bit word, as the log-in data's
    });
    Send(protocol::TypeTitle, PayloadBuilder().U16(4).U16(20));
    // No tamer has id 9, so this title is dropped without a call or an event, and the next frame
    // is handled normally.
    Send(protocol::TypeTitle, PayloadBuilder().U16(9).U16(21));
    Send(protocol::TypeTitle, PayloadBuilder().U16(3).U16(22));
    ASSERT_TRUE(WaitDispatched());
    EXPECT_EQ((std::vector<std::string>{"other: SetTitle 20", "own: SetTitle 22"}), ports->log.Lines());
    // Three titles arrive and one event fires, because only the title of the player's own tamer,
    // id 3, is announced. The 16-bit value of the frame is widened to 32 bits in the event.
    EXPECT_EQ(std::vector<int>{net::GE_TITLE}, fired->Fired());
    EXPECT_EQ(22, title);
}

TEST_F(EnterMessagesTest, HpMailAndErrorTextGoWhereTheyBelong)
{
    ports->world.AddObject(0x1005, "hp", net::IGameCharacter::KIND_MONSTER);
    sMAIL_NOTICE mail;
    fired->inspectors.push_back([&](int id, void* payload) {
        if (id == net::GE_MAIL_NOTICE)
            mail = *static_cast<sMAIL_NOTICE*>(payload);
    });
    Send(protocol::TypeHp, PayloadBuilder().U16(0x1005).U8(77));
    // Nothing in the world has id 0x1006, so the value 78 goes nowhere.
    Send(protocol::TypeHp, PayloadBuilder().U16(0x1006).U8(78));
    Send(protocol::TypeHp, PayloadBuilder().U16(0x1005)); // short: dropped
    Send(protocol::TypeMailNotice, PayloadBuilder().Str(L"보낸이").U32(3).Str(L"hello"));
    Send(protocol::TypeErrorMessage, PayloadBuilder().U32(0).Text(std::string(200, 'A')));
    ASSERT_TRUE(WaitDispatched());

    EXPECT_EQ((std::vector<std::string>{"hp: SetHP 77", "ShowMessageBox 1"}), ports->log.Lines());
    EXPECT_EQ(L"보낸이", mail.strSender);
    EXPECT_EQ(3u, mail.nValue);
    EXPECT_EQ(L"hello", mail.strText);
    // The mail frame ends with its text and brings nothing for this field, which must then read 0.
    EXPECT_EQ(0u, mail.nFlag);
    // The 200 characters sent are cut to 127.
    EXPECT_EQ(std::wstring(127, L'A'), printed->kShownText);
    EXPECT_EQ(0u, boxes->Count()) << "the error text opens no modal box"
                                  << (boxes->Count() != 0 ? testing::PrintToString(boxes->Boxes()[0].text) : "");
}

TEST_F(EnterMessagesTest, SendersWriteTheirFields)
{
    struct Case
    {
        const char* what;
        uint32_t slot, first, second;
        bool sent;
    };
    // Slots up to 7 are accepted and both values must be non-zero. Anything else makes the sender
    // return without writing a frame.
    const Case cases[] = {
        {"slot 8", 8, 1, 1, false},
        {"a first value of 0", 2, 0, 1, false},
        {"a second value of 0", 2, 1, 0, false},
        {"slot 7 with two values", 7, 3, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game().SendPcbang_3942(c.slot, c.first, c.second);
        // Sent after every case so that a refused request can be proved without waiting for a
        // timeout: if the mail request is the next frame, nothing was written before it.
        Game().SendMail_76(); // the marker after it
        PeerFrame frame;
        ASSERT_TRUE(peer->WaitForFrame(frame, kWaitMs));
        if (!c.sent) {
            EXPECT_EQ(protocol::TypeMailRequest, frame.type);
            continue;
        }
        ASSERT_EQ(protocol::TypePcbangItem, frame.type);
        test::PayloadReader reader(frame.payload);
        EXPECT_EQ(c.slot, reader.U32());
        EXPECT_EQ(c.first, reader.U32());
        EXPECT_EQ(c.second, reader.U32());
        // Takes the marker off the queue; left there, it would be read as the first frame of
        // whatever is checked next.
        ASSERT_TRUE(peer->WaitForFrameOfType(protocol::TypeMailRequest, frame, kWaitMs));
    }

    // With the close flag set, SendAchieve_15 still writes its frame and SendChannel_1713 does
    // not. Once the flag is cleared the channel request goes out, so the peer sees the title frame
    // first and the channel frame second.
    Game().SetCloseFlag(true);
    Game().SendAchieve_15(42); // past the hold
    Game().SendChannel_1713(); // held back
    Game().SetCloseFlag(false);
    Game().SendChannel_1713();
    PeerFrame title;
    ASSERT_TRUE(peer->WaitForFrame(title, kWaitMs));
    EXPECT_EQ(protocol::TypeTitle, title.type);
    EXPECT_EQ(42, test::PayloadReader(title.payload).U16());
    PeerFrame channel;
    ASSERT_TRUE(peer->WaitForFrame(channel, kWaitMs));
    EXPECT_EQ(protocol::TypeChannel, channel.type);
    // The channel request is its type alone, with no fields.
    EXPECT_TRUE(channel.payload.empty());
}

} // namespace
