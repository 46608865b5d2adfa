// The gate client's handlers against a loopback gate server: what each message fires or shows, and the
// two notices that close the connection and end the program.
#include "support/net/lobby/LobbyTestSupport.h"

#include "client/network/cCliGate.h"

#include "client/shell/event/eGameEvent.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using nettest::LobbyTest;
using nettest::MessageRecorder;
using nettest::Sentinel;
using nettest::WireCharacter;
using test::ByteWriter;
using test::PeerFrame;

namespace {

// Runs the gate client against a loopback gate server. Most messages are checked in one table over
// a single connection: the records are reset, the case's frames and a sentinel frame are sent, and
// the check runs once things have settled. The messages that end the connection have their own
// tests, because no sentinel could follow them.
class GateHandlers : public LobbyTest
{
};

// A sentinel pairs a frame with the event it fires. It follows the frames under test, so its event
// comes last in the recorded order and shows that they have been handled, even when they fire
// nothing themselves.
const Sentinel kNameSentinel{nettest::Frame(protocol::TypeNameCheck, ByteWriter().U32(0x5E17)), GE_NAME_CHECK_RESULT};
// Needed for the 1302 case, which checks the name result itself: the other sentinel fires the same
// event and would overwrite the expected 7 with 0x5E17.
const Sentinel kCreateSentinel{nettest::Frame(protocol::TypeCreateFailure, ByteWriter().U32(0x5E17)),
                               GE_CHARACTER_CREATE_RESULT};

// Builds a character whose name and equipment depend on the slot, so that two samples cannot be
// mistaken for each other. Slot 0 has equipment bytes 0, 1, 2 and so on, slot 2 has 2, 3, 4.
WireCharacter SampleCharacter(uint8_t slot)
{
    WireCharacter character;
    character.slot = slot;
    character.mapID = 104;
    character.tamerType = 80002;
    character.tamerLevel = 40;
    character.tamerName = "Tamer_" + std::to_string(slot);
    for (size_t i = 0; i < character.equipment.size(); ++i)
        character.equipment[i] = static_cast<uint8_t>(i + slot);
    character.partnerType = 31003;
    character.partnerLevel = 38;
    character.partnerName = "Partner";
    character.partnerValue1 = 2;
    // The largest unsigned 16-bit value, which would come out changed if it were read as signed or
    // as a single byte.
    character.partnerValue2 = 65535;
    return character;
}

} // namespace

TEST_F(GateHandlers, EachMessageHasItsEffect)
{
    auto gate = StartGate();
    ASSERT_TRUE(gate);

    const WireCharacter one = SampleCharacter(0);
    const WireCharacter two = SampleCharacter(2);
    ByteWriter whole;
    one.Write(whole);
    // Copied before the second record is added, so whole keeps exactly one character and no end
    // byte for the third case.
    ByteWriter cut = whole;
    ByteWriter secondRecord;
    two.Write(secondRecord);
    cut.Bytes(secondRecord.Data().data(), 30); // the second character ends inside its equipment
    ByteWriter created;
    // Sixteen bytes stand before the character in 1306. The comparison with the second sample
    // holds only if the handler steps over exactly that many.
    created.U64(0x1111111111111111ull).U64(0x2222222222222222ull);
    two.Write(created);
    // 41 bytes: "a" and 20 two-byte characters; the 32-byte area keeps "a" and 15 of them.
    std::wstring text = L"a";
    for (int i = 0; i < 20; ++i)
        text += L'날';
    const std::string textCp949 = Cp949(text);

    // The check runs after the sentinel's event. It captures the sample characters and texts by
    // reference, so these must outlive the table.
    struct Case
    {
        const char* name;
        std::vector<PeerFrame> frames;
        Sentinel sentinel;
        std::function<void()> check;
    };
    const std::vector<Case> cases = {
        {"1301 starting with 99 lists nothing",
         {nettest::Frame(protocol::TypeCharacterList, ByteWriter().U8(protocol::CharacterListEnd))},
         kNameSentinel,
         [&] {
             // The end byte in first place still fires the list event, only with no characters in
             // it.
             EXPECT_EQ((std::vector<int>{GE_CHARACTER_LIST, GE_NAME_CHECK_RESULT}), m_driver->Order());
             EXPECT_TRUE(m_driver->characters.empty());
         }},
        {"1301 cut inside a character lists the whole ones, once",
         {nettest::Frame(protocol::TypeCharacterList, cut)},
         kNameSentinel,
         [&] {
             // The 30 bytes of the second record are discarded: one list event with one entry, not
             // a half-filled second one.
             EXPECT_EQ((std::vector<int>{GE_CHARACTER_LIST, GE_NAME_CHECK_RESULT}), m_driver->Order());
             ASSERT_EQ(1u, m_driver->characters.size());
             one.ExpectEntry(m_driver->characters.front());
         }},
        {"1301 without its end byte ends with the frame",
         {nettest::Frame(protocol::TypeCharacterList, whole)},
         kNameSentinel,
         [&] {
             EXPECT_EQ((std::vector<int>{GE_CHARACTER_LIST, GE_NAME_CHECK_RESULT}), m_driver->Order());
             ASSERT_EQ(1u, m_driver->characters.size());
             one.ExpectEntry(m_driver->characters.front());
         }},
        {"1302 fires event 13 with the result",
         {nettest::Frame(protocol::TypeNameCheck, ByteWriter().U32(7))},
         kCreateSentinel,
         [&] {
             EXPECT_EQ((std::vector<int>{GE_NAME_CHECK_RESULT, GE_CHARACTER_CREATE_RESULT}), m_driver->Order());
             EXPECT_EQ(7u, m_driver->nameCheck);
         }},
        {"1304 result 3 keeps 31 bytes of its text",
         {nettest::Frame(protocol::TypeDeleteCharacter, ByteWriter().U32(3).ShortText(std::string(40, 'd')))},
         kNameSentinel,
         [&] {
             EXPECT_EQ((std::vector<int>{GE_CHARACTER_DELETE_RESULT, GE_NAME_CHECK_RESULT}), m_driver->Order());
             EXPECT_EQ(3u, m_driver->deleted.nResult);
             EXPECT_EQ(std::string(31, 'd'), m_driver->deleted.strText);
         }},
        {"1304 result 3 keeps whole characters",
         {nettest::Frame(protocol::TypeDeleteCharacter, ByteWriter().U32(3).ShortText(textCp949))},
         kNameSentinel,
         [&] { EXPECT_EQ(textCp949.substr(0, 31), m_driver->deleted.strText); }},
        {"1304 result 1 reads no text",
         {nettest::Frame(protocol::TypeDeleteCharacter, ByteWriter().U32(1).ShortText("not read"))},
         kNameSentinel,
         [&] {
             EXPECT_EQ(1u, m_driver->deleted.nResult);
             EXPECT_TRUE(m_driver->deleted.strText.empty());
         }},
        {"1306 fires event 17 with the character, then event 18 with 0",
         {nettest::Frame(protocol::TypeCreateSuccess, created)},
         kNameSentinel,
         [&] {
             // One frame fires two events in a fixed order, first the added character and then the
             // create result, whose 0 here stands beside the 9 of the failure case below.
             EXPECT_EQ((std::vector<int>{GE_CHARACTER_ADDED, GE_CHARACTER_CREATE_RESULT, GE_NAME_CHECK_RESULT}),
                       m_driver->Order());
             EXPECT_EQ(0u, m_driver->added.nWord);
             two.ExpectEntry(m_driver->added.kEntry);
             EXPECT_EQ(0u, m_driver->createResult);
         }},
        {"1307 fires event 18 with the result",
         {nettest::Frame(protocol::TypeCreateFailure, ByteWriter().U32(9))},
         kNameSentinel,
         [&] {
             EXPECT_EQ((std::vector<int>{GE_CHARACTER_CREATE_RESULT, GE_NAME_CHECK_RESULT}), m_driver->Order());
             EXPECT_EQ(9u, m_driver->createResult);
         }},
        {"1309 closes the wait box and prints 10031 with the value",
         {nettest::Frame(protocol::TypeTamerSelectFailure, ByteWriter().U32(4))},
         kNameSentinel,
         [&] {
             EXPECT_EQ(std::vector<int>{net::MSG_WAITING}, MessageRecorder::Closed());
             EXPECT_EQ(std::vector<int>{10031}, MessageRecorder::Printed());
             EXPECT_EQ(std::vector<uint32_t>{4}, MessageRecorder::FirstArguments());
             // The failure is shown through the message calls alone, so the sentinel's event is
             // the only one in the order.
             EXPECT_EQ(std::vector<int>{GE_NAME_CHECK_RESULT}, m_driver->Order());
         }},
        {"1315 reads one word and does nothing else",
         {nettest::Frame(protocol::TypeGateSkipWord, ByteWriter().U32(123456))},
         kNameSentinel,
         [&] {
             EXPECT_EQ(std::vector<int>{GE_NAME_CHECK_RESULT}, m_driver->Order());
             EXPECT_TRUE(MessageRecorder::Printed().empty());
             EXPECT_EQ(0u, m_boxes->Count());
         }},
        {"an unknown type is dropped",
         {nettest::Frame(4242, ByteWriter().U32(1))},
         kNameSentinel,
         [&] {
             EXPECT_EQ(std::vector<int>{GE_NAME_CHECK_RESULT}, m_driver->Order());
             EXPECT_TRUE(MessageRecorder::Printed().empty());
         }},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one connection and one set of records, so without the reset the exact
        // order checks would see events of earlier cases.
        ResetRecords();
        SendThenSettle(*gate, c.frames, c.sentinel);
        c.check();
    }
    // -1 means that no quit was requested. The two notices tested below leave 0 instead.
    EXPECT_EQ(-1, TakeQuitCode());
    EXPECT_FALSE(gate->IsClientClosed());
}

TEST_F(GateHandlers, CloseNoticeClosesTheConnectionShowsTheTimeAndQuits)
{
    auto gate = StartGate();
    ASSERT_TRUE(gate);
    // 3725 seconds are 1 * 3600 + 2 * 60 + 5, shown as 01h 02m 05s. The reason contains a
    // placeholder on purpose: it must reach the box unchanged, so the server's text must not be
    // used as a format string.
    ASSERT_TRUE(gate->SendFrame(protocol::TypeCloseNotice, ByteWriter().U32(3725).ShortText(Cp949(L"점검 %d")).Data()));
    ASSERT_TRUE(PumpUntil([this] { return m_boxes->Count() > 0; }));
    EXPECT_TRUE(gate->WaitUntilClientClosed(nettest::kWaitMs));

    const auto boxes = m_boxes->Boxes();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(L"The connection is closed for a while.\n\nTime left : 01h 02m 05s\n\nReason : 점검 %d    ", boxes[0].text);
    EXPECT_EQ(L"CsMessage", boxes[0].caption);
    EXPECT_EQ(0, TakeQuitCode());
}

TEST_F(GateHandlers, AccessLimitClosesTheConnectionShowsTheLimitAndQuits)
{
    auto gate = StartGate();
    ASSERT_TRUE(gate);
    // 59 seconds stay below a minute, so the hours and minutes must still be printed, as 00. This
    // notice has its own wording and time layout, separate from the close notice.
    ASSERT_TRUE(gate->SendFrame(protocol::TypeGateAccessLimit, ByteWriter().U32(59).ShortText(Cp949(L"제한")).Data()));
    ASSERT_TRUE(PumpUntil([this] { return m_boxes->Count() > 0; }));
    EXPECT_TRUE(gate->WaitUntilClientClosed(nettest::kWaitMs));

    const auto boxes = m_boxes->Boxes();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(L"Limiting access to Game.\n\nTime : 00Hour 00Min 59Sec    \n\nReason : 제한    ", boxes[0].text);
    EXPECT_EQ(L"CsMessage", boxes[0].caption);
    EXPECT_EQ(0, TakeQuitCode());
}

TEST_F(GateHandlers, SelectionToANamedHostGoesNowhere)
{
    auto gate = StartGate();
    ASSERT_TRUE(gate);
    // Endpoint and map id get known values first, so that the checks below can show that the
    // selection left all three untouched.
    ASSERT_TRUE(net::SetSwitchEndpoint("127.0.0.1", 4000, "test"));
    net::g_nMapID = 5;
    // The message names its host by a domain name and not by a numeric address. The client still
    // closes the gate connection, but it fires no success event and prints the connection-lost
    // message.
    ASSERT_TRUE(gate->SendFrame(protocol::TypeTamerSelectSuccess,
                                ByteWriter().ShortText("example.com").U32(7000).U32(37).ShortText("server").Data()));
    EXPECT_TRUE(gate->WaitUntilClientClosed(nettest::kWaitMs));
    // The checks below are about things that must not happen, so the message loop runs a little
    // longer to give a late event the chance to show up.
    PumpFor(100);

    EXPECT_EQ(0, m_driver->Count(GE_TAMER_SELECT_SUCCESS));
    EXPECT_STREQ("127.0.0.1", net::g_szSwitchHost);
    EXPECT_EQ(4000, net::g_nSwitchPort);
    EXPECT_EQ(5u, net::g_nMapID);
    EXPECT_EQ(std::vector<int>{net::MSG_CONNECTION_LOST}, MessageRecorder::Printed());
}
