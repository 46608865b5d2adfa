// Announcements, door actors, the rank reward board, the main frame, the neon display and the server
// relocation: what their handlers hand to the banner, the map and the contents, and what the board and
// main-frame senders leave.
#include "client/network/GameProtocol.h"
#include "client/network/MainFramePayloads.h"
#include "client/network/cCliGame.h"

#include "support/net/game/GameConnection.h"
#include "support/net/game/GameTables.h"

#include <gtest/gtest.h>

#include <array>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

namespace {

using test::PayloadBuilder;

// Makes a table entry with an id and a name, the rest zero. The copy stops one character before
// the end of the zeroed area, so a name that is too long is cut and still ends with a zero.
CsMonsterMng::sINFO Monster(int32_t id, const wchar_t* name)
{
    CsMonsterMng::sINFO monster{};
    monster.nID = id;
    std::wcsncpy(monster.szName, name, std::size(monster.szName) - 1);
    return monster;
}

// Delivers server frames to a ready game connection and keeps what the handlers pass on. Event
// payloads are copied into the fields below, so a test can check them after the delivery has
// returned; banners, lines and door calls are recorded by the base fixture.
class MainFrameMessagesTest : public test::ReadyGameConnectionTest
{
protected:
    void SetUp() override
    {
        ReadyGameConnectionTest::SetUp();
        events = std::make_unique<test::GameEventLog>(std::vector<int>{
            net::GE_SERVER_RELOCATE, net::GE_RANK_BOARD, net::GE_RANK_BOARD_DETAIL, net::GE_RANK_BOARD_KEY,
            net::GE_RANK_BOARD_VALUES, net::GE_MAIN_FRAME_16032, net::GE_MAIN_FRAME_16030, net::GE_MAIN_FRAME_16031,
            net::GE_MAIN_FRAME_16033, net::GE_NEON_DISPLAY});
        // The payload comes without a type, so each id must be cast to exactly the structure its
        // handler fires. The copy is made while the event runs, since the pointer need not outlive
        // it.
        events->inspectors.push_back([this](int id, void* payload) {
            switch (id) {
            case net::GE_SERVER_RELOCATE: relocated = *static_cast<uint32_t*>(payload); break;
            case net::GE_RANK_BOARD: board = *static_cast<net::sRANK_BOARD*>(payload); break;
            case net::GE_RANK_BOARD_DETAIL: detail = *static_cast<net::sRANK_BOARD_DETAIL*>(payload); break;
            case net::GE_RANK_BOARD_KEY: keyed = *static_cast<net::sRANK_BOARD_KEY*>(payload); break;
            case net::GE_RANK_BOARD_VALUES: values = *static_cast<net::sRANK_BOARD_VALUES*>(payload); break;
            // Two events share one field, so a test has to check the first before it delivers the
            // second. The pairs of 16032 and 16033 below share theirs in the same way.
            case net::GE_MAIN_FRAME_16030:
            case net::GE_MAIN_FRAME_16031: frameValue = *static_cast<net::sMAIN_FRAME_VALUE*>(payload); break;
            case net::GE_MAIN_FRAME_16032:
            case net::GE_MAIN_FRAME_16033: framePair = *static_cast<net::sMAIN_FRAME_PAIR*>(payload); break;
            case net::GE_NEON_DISPLAY: neon = *static_cast<net::sNEON_DISPLAY*>(payload); break;
            default: break;
            }
        });
    }
    void TearDown() override
    {
        // The log goes first, in the reverse of the set-up, so its inspector can no longer run
        // while the base is taken down.
        events.reset();
        ReadyGameConnectionTest::TearDown();
    }
    const std::vector<test::FakeGameWindows::Announcement>& Announcements() const
    {
        return ports->windows.announcements;
    }

    std::unique_ptr<test::GameEventLog> events;
    // This field and those after it hold the last payload of their event and keep their start
    // values until it fires.
    uint32_t relocated = 0;
    net::sRANK_BOARD board;
    net::sRANK_BOARD_DETAIL detail;
    net::sRANK_BOARD_KEY keyed;
    net::sRANK_BOARD_VALUES values;
    net::sMAIN_FRAME_VALUE frameValue;
    net::sMAIN_FRAME_PAIR framePair;
    net::sNEON_DISPLAY neon;
};

TEST_F(MainFrameMessagesTest, AMonsterAnnouncementNeedsTheMonsterInTheTable)
{
    // The table knows monster 700 and nothing else, which makes 701 the unknown one.
    test::MonsterSkillTable monsters({}, {}, {Monster(700, L"Boar")});
    ASSERT_TRUE(monsters.Loaded());
    Deliver(protocol::TypeGlobalMessage, PayloadBuilder().I16(1606).U32(701).U32(0));
    EXPECT_TRUE(Announcements().empty()) << "an unknown monster shows nothing";
    Deliver(protocol::TypeGlobalMessage, PayloadBuilder().I16(1606).U32(700).U32(0));
    Deliver(protocol::TypeGlobalMessage, PayloadBuilder().I16(1609).U32(700).U32(0));
    // The count covers the three deliveries: 1606 and 1609 for the known monster, and still
    // nothing for 701.
    ASSERT_EQ(2u, Announcements().size());
    EXPECT_EQ(1606, Announcements()[0].kind);
    EXPECT_EQ("Boar", Announcements()[0].texts[0]);
    EXPECT_EQ(1609, Announcements()[1].kind);
    EXPECT_EQ("", Announcements()[1].texts[1]);
}

TEST_F(MainFrameMessagesTest, ABlessingKeepsItsTextsInsideTheBannersAreas)
{
    // The table has the item 9100 but no creature 31001, so one delivery tests a name that is
    // found and one that is missing.
    test::GameTables tables({{9100, 1001, L"Herb"}}, {}, 0, 0);
    const std::string first(100, 'a');
    // The text has 33 bytes, 31 letters and one character of two. Cut at 32 bytes it would end in
    // half a character, so the whole character goes and 31 letters stay.
    const std::string second = std::string(31, 'b') + "\xB0\xA1"; // a double-byte character across the limit
    // The four texts of the banner come from this frame in its order: two sent as they are, then
    // the names looked up for the creature and the item.
    Deliver(protocol::TypeGlobalMessage, PayloadBuilder().I16(1605).Text(first).Text(second).U32(31001).U32(9100));
    ASSERT_EQ(1u, Announcements().size());
    const test::FakeGameWindows::Announcement& shown = Announcements()[0];
    EXPECT_EQ(1605, shown.kind);
    EXPECT_EQ(std::string(63, 'a'), shown.texts[0]) << "the first text keeps 63 bytes";
    EXPECT_EQ(std::string(31, 'b'), shown.texts[1]) << "the second keeps whole characters of at most 32 bytes";
    EXPECT_EQ("", shown.texts[2]) << "a creature the table lacks has no name";
    EXPECT_EQ("Herb", shown.texts[3]);
}

TEST_F(MainFrameMessagesTest, ALevelUpShowsTheNameTheItemAndTheValue)
{
    test::GameTables tables({{9100, 1001, L"Herb"}}, {}, 0, 0);
    // The item's id 9100 becomes its name from the table, and the value 77 is shown as decimal
    // text.
    Deliver(protocol::TypeGlobalMessage, PayloadBuilder().I16(1).Str(L"Tamer").U32(9100).U32(77));
    // Kind 2 is followed by just one number; read with the layout of kind 1 it would not make
    // sense, so the handler must look at the kind first.
    Deliver(protocol::TypeGlobalMessage, PayloadBuilder().I16(2).U32(9100));
    ASSERT_EQ(1u, Announcements().size()) << "another kind reads and shows nothing";
    EXPECT_EQ(1, Announcements()[0].kind);
    EXPECT_EQ((std::array<std::string, 4>{"Tamer", "Herb", "77", ""}), Announcements()[0].texts);
}

TEST_F(MainFrameMessagesTest, AnActorObjectOpensItsDoorAfterItsLine)
{
    Deliver(protocol::TypeActorObject, PayloadBuilder().U32(42));
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ(L"ActorObject - MonsterID : 42", lines[0].strText);
    EXPECT_EQ(3339, lines[0].nCode);
    // The id in the line and the id of the opened door are the same 42 from the frame.
    EXPECT_EQ((std::vector<std::string>{"ApplyDoorActor 42 open"}), ports->log.Lines());
}

TEST_F(MainFrameMessagesTest, BoardsReachTheRankContentWithTheirTextsInTheirCodePage)
{
    const std::string korean = "\xB0\xA1\xB3\xAA"; // two characters in code page 949
    // Ten header fields come first, which is why the third value is nC and the tenth nJ. The next
    // byte counts the rows, each made of a byte, two texts, a value and two bytes.
    Deliver(protocol::TypeRankBoard, PayloadBuilder()
                                         .U8(2).U8(0).U8(3).U32(4).U32(5).U32(6).U8(7).U8(8).U32(9).U32(10)
                                         .U8(2)
                                         .U8(1).Text(korean).Text("x").U32(500).U8(11).U8(12)
                                         .U8(2).Text("").Text("y").U32(400).U8(13).U8(14));
    EXPECT_EQ(2, board.nBoardKind);
    EXPECT_EQ(3, board.nC);
    EXPECT_EQ(10u, board.nJ);
    ASSERT_EQ(2u, board.kRows.size());
    // The text arrives as the four bytes that were sent: the handler does not convert it to wide
    // characters.
    EXPECT_EQ(korean, board.kRows[0].strText1);
    EXPECT_EQ(500u, board.kRows[0].nValue);
    EXPECT_EQ(12, board.kRows[0].nY);
    EXPECT_EQ(14, board.kRows[1].nY);
    // The type is not part of the payload. The handler adds the frame's number, so a receiver can
    // tell the boards apart.
    EXPECT_EQ(16023, board.nType);

    // After the 33 a 1 counts the single row. These rows end with the value and lack the two
    // closing bytes of the board above.
    Deliver(protocol::TypeRankBoardDetail, PayloadBuilder().U8(1).U8(0).U32(33).U8(1).U8(5).Text("a").Text("b").U32(7));
    EXPECT_EQ(33u, detail.nC);
    ASSERT_EQ(1u, detail.kRows.size());
    EXPECT_EQ("b", detail.kRows[0].strText2);
    EXPECT_EQ(16024, detail.nType);

    // The last byte is the row count. A count of 0 is valid and still fires the event, with an
    // empty list.
    Deliver(protocol::TypeRankBoardKey, PayloadBuilder().U16(1234).U8(0).U8(0));
    EXPECT_EQ(1234, keyed.nBoardKey);
    EXPECT_TRUE(keyed.kRows.empty());
    EXPECT_EQ(16025, keyed.nType);

    // Here the count has two bytes, and so has each value after it.
    Deliver(protocol::TypeRankBoardValues, PayloadBuilder().U16(3).U16(1).U16(2).U16(3));
    EXPECT_EQ((std::vector<uint16_t>{1, 2, 3}), values.kValues);
    EXPECT_EQ(16026, values.nType);
    EXPECT_EQ((std::vector<int>{net::GE_RANK_BOARD, net::GE_RANK_BOARD_DETAIL, net::GE_RANK_BOARD_KEY,
                                net::GE_RANK_BOARD_VALUES}),
              events->Fired());
}

TEST_F(MainFrameMessagesTest, ABoardCountBeyondTheFrameFiresNothing)
{
    // The count promises five rows and one follows. The frame must be dropped as a whole, since a
    // board with some of its rows would look complete to the receiver.
    Deliver(protocol::TypeRankBoardKey, PayloadBuilder().U16(1).U8(0).U8(5).U8(1).Text("a").Text("b").U32(7));
    // The same for the plain values: four are announced, one is there.
    Deliver(protocol::TypeRankBoardValues, PayloadBuilder().U16(4).U16(1));
    EXPECT_TRUE(events->Fired().empty());
}

TEST_F(MainFrameMessagesTest, MainFrameNeonAndRelocationValuesCarryTheirTypes)
{
    Deliver(protocol::TypeMainFrame16030, PayloadBuilder().U32(5));
    EXPECT_EQ(16030, frameValue.nType);
    EXPECT_EQ(5u, frameValue.nValue);
    // Checked before the next delivery, because 16031 overwrites the same field.
    Deliver(protocol::TypeMainFrame16031, PayloadBuilder().U32(6));
    EXPECT_EQ(16031, frameValue.nType);
    EXPECT_EQ(6u, frameValue.nValue);
    // The pair is a four-byte value followed by one of two bytes.
    Deliver(protocol::TypeMainFrame16032, PayloadBuilder().U32(7).U16(8));
    EXPECT_EQ(16032, framePair.nType);
    EXPECT_EQ(7u, framePair.nFirst);
    EXPECT_EQ(8, framePair.nSecond);
    Deliver(protocol::TypeMainFrame16033, PayloadBuilder().U32(9).U16(10));
    EXPECT_EQ(16033, framePair.nType);
    EXPECT_EQ(10, framePair.nSecond);
    Deliver(protocol::TypeNeonDisplay, PayloadBuilder().U16(3).Text("\xB0\xA1").U32(11).U32(12));
    EXPECT_EQ(16034, neon.nType);
    EXPECT_EQ(3, neon.nValue);
    EXPECT_EQ("\xB0\xA1", neon.strText);
    EXPECT_EQ(12u, neon.nSecond);
    // The relocation event hands over the bare number, without a structure or a type as the others
    // have.
    Deliver(protocol::TypeServerRelocate, PayloadBuilder().U32(10100));
    EXPECT_EQ(10100u, relocated);
    // The order of the ids also shows that each frame fired its event exactly once.
    EXPECT_EQ((std::vector<int>{net::GE_MAIN_FRAME_16030, net::GE_MAIN_FRAME_16031, net::GE_MAIN_FRAME_16032,
                                net::GE_MAIN_FRAME_16033, net::GE_NEON_DISPLAY, net::GE_SERVER_RELOCATE}),
              events->Fired());
}

TEST_F(MainFrameMessagesTest, TheSendersLeaveTheBoardAndMainFrameRequests)
{
    Game().SendInfiniteWarBoard_16023(2);
    // The requests use the same frame types as the answers tested above. Every frame is checked
    // before the next is sent, so a surplus one would be met by the following check.
    ExpectNext(protocol::TypeRankBoard, PayloadBuilder().U8(2).Data());
    Game().SendInfiniteWarBoard_16024(3);
    ExpectNext(protocol::TypeRankBoardDetail, PayloadBuilder().U8(3).Data());
    Game().SendInfiniteWarBoard_16025(1234);
    // The key 1234 does not fit into one byte, so a sender that wrote it like the two board kinds
    // before would fail here.
    ExpectNext(protocol::TypeRankBoardKey, PayloadBuilder().U16(1234).Data());
    Game().SendInfiniteWarBoard_16026();
    // The last three requests consist of their type alone; an empty payload is expected, not a
    // zero.
    ExpectNext(protocol::TypeRankBoardValues, {});
    Game().SendMainFrame_16030();
    ExpectNext(protocol::TypeMainFrame16030, {});
    Game().SendMainFrame_16031();
    ExpectNext(protocol::TypeMainFrame16031, {});
}

} // namespace
