// The account and gate senders, byte for byte as the loopback servers receive them.
#include "support/net/lobby/LobbyTestSupport.h"

#include "client/network/cCliAccount.h"
#include "client/network/cCliGate.h"
#include "client/network/sCREATE_TAMER_INFO.h"

#include "client/shell/event/eGameEvent.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using nettest::LobbyTest;
using nettest::MessageRecorder;
using test::ByteWriter;
using test::PayloadReader;
using test::PeerFrame;

namespace {

// Shared checks for the sender tests. A call that must send nothing is tested by sending a known
// marker frame after it: frames arrive in the order they were sent, so if the marker is the next
// one received, nothing went out before it.
class LobbySenders : public LobbyTest
{
protected:
    // The next frame the server receives must be of the type; the frames before it are part of the
    // failure.
    static void ExpectNextFrame(test::LoopbackGameServer& server, uint16_t type, const std::vector<uint8_t>& payload)
    {
        // This takes the next frame whatever its type, where WaitForFrameOfType would pass over
        // others. An unexpected extra frame therefore fails the test instead of going unnoticed.
        PeerFrame frame;
        ASSERT_TRUE(server.WaitForFrame(frame, nettest::kWaitMs));
        EXPECT_EQ(type, frame.type);
        EXPECT_EQ(payload, frame.payload);
    }
};

// The `chars[33]` form of a second password: its MD5 digest and a zero.
std::string Digest33(const char* hex)
{
    // The conversion from a C string drops its terminator, so the zero is added by hand: 32 hex
    // digits and one zero make the 33 bytes.
    return std::string(hex) + std::string(1, '\0');
}

// The token part of an edition-3 login (after the code page): the flag and the 510-byte area.
void ReadLoginToken(const PeerFrame& login, uint8_t& flag, std::string& token)
{
    PayloadReader reader(login.payload);
    // The fields before the token have varying lengths, so they must be read one by one in their
    // order to reach the flag.
    reader.U32();
    for (int i = 0; i < 5; ++i) // channel, user id, password, processor, display adapter
        reader.ShortText();
    reader.U32(); // memory
    reader.ShortText();
    reader.ShortText();
    reader.U32(); // code page
    flag = reader.U8();
    token = reader.Bytes(cCliAccount::TokenFieldSize);
    // The two checks together fix the size: an overrun would mean an area shorter than 510 bytes,
    // and a remainder would mean that something follows it.
    EXPECT_FALSE(reader.Overrun());
    EXPECT_EQ(0u, reader.Remaining());
}

} // namespace

// The first login goes out by itself once the connection stands and carries the launch token with
// flag 0. After a server list has brought a new token, the repeated login must carry that one with
// flag 1.
TEST_F(LobbySenders, EditionThreeLogsInWithTheLaunchTokenThenWithTheTokenOfTheServerList)
{
    m_config->SetServiceType(3);
    m_config->SetUserID("user");
    m_config->SetPassword("pw");
    m_config->SetLoginToken(std::string(600, 'L').c_str()); // longer than the area: 509 bytes and the zero
    auto account = MakeServer();
    ASSERT_TRUE(net::start(net::KIND_ACCOUNT, account->Address(), account->Port()));

    PeerFrame login;
    ASSERT_TRUE(account->WaitForFrameOfType(protocol::TypeLogin, login, nettest::kWaitMs));
    // The start value is neither of the two flags the test expects, so a flag that was never read
    // cannot pass for one.
    uint8_t flag = 0xFF;
    std::string token;
    ReadLoginToken(login, flag, token);
    EXPECT_EQ(0, flag);
    EXPECT_EQ(std::string(509, 'L') + std::string(1, '\0'), token);

    // The server sends the list without having been asked. It names no servers, since the test
    // needs just the second of the three texts.
    ASSERT_TRUE(
        account->SendFrame(protocol::TypeServerList,
                           ByteWriter().U8(0).ShortText("web-1").ShortText("relogin-XYZ").ShortText("web-2").Data()));
    // The new login must wait until the client has handled the list; sent earlier, it could still
    // carry the launch token.
    ASSERT_TRUE(PumpUntil([this] { return m_driver->Count(GE_SERVER_LIST) == 1; }));

    net::g_pAccount->SendLoginStored();
    ASSERT_TRUE(account->WaitForFrameOfType(protocol::TypeLogin, login, nettest::kWaitMs));
    ReadLoginToken(login, flag, token);
    EXPECT_EQ(1, flag);
    // The new token has 11 characters and leaves 499 bytes of the area. Comparing the whole area
    // shows that none of the 509 letters of the longer first token is left behind it.
    EXPECT_EQ(ByteWriter().FixedText("relogin-XYZ", 510).Str(), token);
}

TEST_F(LobbySenders, SecondPasswordsTravelAsTheirDigests)
{
    auto account = StartAccount();
    ASSERT_TRUE(account);
    cCliAccount& client = *net::g_pAccount;

    struct Case
    {
        const char* name;
        // The call is kept as a function so that it runs in the loop, after the fresh box recorder
        // is in place.
        std::function<void()> send;
        uint16_t type; // 0: nothing may be sent
        // Left empty for a case with a type, it means that just the length is compared: 66 bytes,
        // two digests of 33.
        std::vector<uint8_t> payload;
        bool reportsFault; // the caller's error is reported in a box
    };
    const std::vector<Case> cases = {
        {"9801 registers the digest", [&] { client.SendRegister2ndPass("abcd"); }, protocol::TypeRegister2ndPass,
         ByteWriter().Bytes(Digest33("e2fc714c4727ee9395f324cd2e7f331f")).Data(), false},
        {"9804 mode 2 checks the digest", [&] { client.SendCheck2ndPass("password"); }, protocol::TypeCheck2ndPass,
         ByteWriter().I16(2).Bytes(Digest33("5f4dcc3b5aa765d61d8327deb882cf99")).Data(), false},
        {"9804 mode 3 sends 33 zero bytes", [&] { client.SendCheck2ndPassEmpty(); }, protocol::TypeCheck2ndPass,
         ByteWriter().I16(3).Zeros(33).Data(), false},
        {"9806 sends the old and the new digest", [&] { client.SendChange2ndPass("old1", "new12345"); },
         protocol::TypeChange2ndPass,
         ByteWriter()
             .Bytes(Digest33("120bc18f0fedeb6d40768c19c8c5ea47"))
             .Bytes(Digest33("359400ca83e25de99ddbe008ed4b0273"))
             .Data(),
         false},
        {"9806 counts characters: five Korean ones fit",
         [&] {
             // Five Korean characters take ten bytes in code page 949. Nine plain characters are
             // refused below, so a limit counted in bytes would refuse this text too; counted in
             // characters it fits. The local string keeps the bytes alive during the call.
             const std::string korean = Cp949(L"가나다라마");
             client.SendChange2ndPass("old1", korean.c_str());
         },
         protocol::TypeChange2ndPass,
         {},
         false},
        {"9806 with an old text of three characters sends nothing",
         [&] { client.SendChange2ndPass("abc", "abcd"); },
         0,
         {},
         true},
        {"9806 with a new text of nine characters sends nothing",
         [&] { client.SendChange2ndPass("abcd", "123456789"); },
         0,
         {},
         true},
        {"missing texts send nothing",
         [&] {
             // A null text is dropped without a box, unlike a text of the wrong length, which
             // sends nothing either but is reported.
             client.SendRegister2ndPass(nullptr);
             client.SendCheck2ndPass(nullptr);
             client.SendChange2ndPass(nullptr, "abcd");
             client.SendChange2ndPass("abcd", nullptr);
         },
         0,
         {},
         false},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_boxes.reset(); // one recorder at a time: the old one unhooks itself when it goes
        m_boxes = std::make_unique<test::MessageBoxRecorder>();
        c.send();
        client.SendServerListRequest(); // the marker after the case's frame
        PeerFrame frame;
        ASSERT_TRUE(account->WaitForFrame(frame, nettest::kWaitMs));
        // With nothing sent by the case, the first frame is already the marker, and no second one
        // may be waited for.
        if (c.type == 0) {
            EXPECT_EQ(protocol::TypeServerList, frame.type) << "nothing before the marker";
        } else {
            EXPECT_EQ(c.type, frame.type);
            if (!c.payload.empty())
                EXPECT_EQ(c.payload, frame.payload);
            else
                EXPECT_EQ(66u, frame.payload.size());
            // The marker has to be taken off the queue here as well, or the next case would read
            // it as its own first frame.
            ASSERT_TRUE(account->WaitForFrame(frame, nettest::kWaitMs));
            EXPECT_EQ(protocol::TypeServerList, frame.type);
        }
        EXPECT_EQ(c.reportsFault ? 1u : 0u, m_boxes->Count());
    }
}

// A repeated check of the same name is held back until 3333 ms have passed since it was last sent;
// upper and lower case make no difference.
TEST_F(LobbySenders, NameChecksOfOneNameWaitTheirTime)
{
    auto gate = StartGate();
    ASSERT_TRUE(gate);
    cCliGate& client = *net::g_pGate;
    const std::wstring korean = L"이름Ab";

    struct Step
    {
        // Added to the test's clock before the call, so the times run on from step to step without
        // any real waiting.
        uint32_t advanceMs;
        const wchar_t* name;
        bool sent;
    };
    // The first name goes out at 0 and is refused at 0 and twice at 3332, then passes at 3333. The
    // refusals therefore must not restart the wait. "Other" passes at once and becomes the
    // remembered name, so "other" is refused right after it. A null name is refused as well.
    const std::vector<Step> steps = {
        {0, korean.c_str(), true},     {0, korean.c_str(), false},
        {3332, korean.c_str(), false}, {0, L"이름aB", false}, // the same name in another case
        {1, L"이름AB", true},                                 // +3333 since the first send
        {0, L"Other", true},                                  // another name goes at once
        {0, L"other", false},          {0, nullptr, false},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        m_clock->uNow += steps[i].advanceMs;
        EXPECT_EQ(steps[i].sent, client.SendNameCheck(steps[i].name));
        // The expected text is the spelling of this step, not the first one: the name compared
        // without case still travels as typed.
        if (steps[i].sent)
            ExpectNextFrame(*gate, protocol::TypeNameCheck, ByteWriter().ShortText(Cp949(steps[i].name)).Data());
    }
    client.SendTamerSelect(3); // the marker: nothing else went out
    ExpectNextFrame(*gate, protocol::TypeTamerSelect, ByteWriter().I32(3).Data());
}

TEST_F(LobbySenders, CreationSendsTheWholeRecordOrNothing)
{
    auto gate = StartGate();
    ASSERT_TRUE(gate);
    cCliGate& client = *net::g_pGate;

    sCREATE_TAMER_INFO info;
    // The copies below end each name with a zero and leave 0xCC in the rest of its area. The
    // expected frame has no such bytes, so the sender has to clean the areas instead of copying
    // the record as it lies.
    std::memset(&info, 0xCC, sizeof(info)); // what the screen leaves after the names must not travel
    info.nSlot = 2;
    info.nTamerType = 80003;
    std::strcpy(info.szTamerName, "Tamer_1");
    info.nPartnerType = 31002;
    std::strcpy(info.szPartnerName, "abc");
    ASSERT_TRUE(client.SendCreate(info));
    // The record takes 75 bytes: the slot in 1, then twice a type in 4 and a name area of 33,
    // written here as 32 bytes and a closing zero.
    ExpectNextFrame(
        *gate, protocol::TypeCreate,
        ByteWriter().U8(2).U32(80003).FixedText("Tamer_1", 32).U8(0).U32(31002).FixedText("abc", 32).U8(0).Data());
    EXPECT_TRUE(MessageRecorder::Printed().empty());

    struct Refused
    {
        const char* tamer;
        const char* partner;
    };
    // In each pair one name is at fault: two characters are too few for the tamer as for the
    // partner, thirteen are too many, and a space is not accepted. Three characters were enough
    // for "abc" above.
    const std::vector<Refused> refused = {
        {"ab", "Partner"}, {"Tamer", "ab"}, {"ThirteenChars", "Partner"}, {"Tam er", "Partner"}};
    for (const Refused& r : refused) {
        SCOPED_TRACE(std::string(r.tamer) + "/" + r.partner);
        // Cleared for each record, so the single message expected below belongs to this refusal.
        MessageRecorder::Printed().clear();
        std::strcpy(info.szTamerName, r.tamer);
        std::strcpy(info.szPartnerName, r.partner);
        EXPECT_FALSE(client.SendCreate(info));
        EXPECT_EQ(std::vector<int>{10024}, MessageRecorder::Printed());
    }
    // The partner's name is still the valid "Partner" of the last pair, so the refusal is due to
    // the tamer's name alone. Its length must be looked for inside the area, or the search would
    // run on into the fields behind it.
    std::memset(info.szTamerName, 'x', sizeof(info.szTamerName)); // no end inside the area
    EXPECT_FALSE(client.SendCreate(info));

    client.SendTamerSelect(1); // the marker: none of the refused records went out
    ExpectNextFrame(*gate, protocol::TypeTamerSelect, ByteWriter().I32(1).Data());
}

TEST_F(LobbySenders, DeletionSendsThePasswordAsTheEditionAsks)
{
    auto gate = StartGate();
    ASSERT_TRUE(gate);
    cCliGate& client = *net::g_pGate;

    struct Case
    {
        int32_t serviceType;
        int32_t passwordKind;
        std::string field; // what the server receives as the `str`
    };
    // Edition 2 sends the MD5 digest for the password kinds 2 and 3 and the plain text for kind 1.
    // Editions 3 and 6 send the plain text even for kind 2. The digest travels here as a counted
    // text of 32 digits, without the extra zero of the second password frames.
    const std::vector<Case> cases = {
        {2, 3, "5f4dcc3b5aa765d61d8327deb882cf99"},
        {2, 2, "5f4dcc3b5aa765d61d8327deb882cf99"},
        {3, 2, "password"},
        {6, 2, "password"},
        {2, 1, "password"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.serviceType) + "/" + std::to_string(c.passwordKind));
        m_config->SetServiceType(c.serviceType);
        m_config->SetPasswordKind(c.passwordKind);
        // Edition and kind are changed on the open connection, so the sender must look them up at
        // each call.
        EXPECT_TRUE(client.SendSlotRequest1304(1, L"password"));
        ExpectNextFrame(*gate, protocol::TypeDeleteCharacter, ByteWriter().U32(1).ShortText(c.field).Data());
    }
    // Without a password the request is refused; the selection sent next shows that no deletion
    // frame left before it.
    EXPECT_FALSE(client.SendSlotRequest1304(1, nullptr));
    client.SendTamerSelect(0);
    ExpectNextFrame(*gate, protocol::TypeTamerSelect, ByteWriter().I32(0).Data());
}

TEST_F(LobbySenders, EnterGameGoesOutWhileSendsAreHeldBack)
{
    auto gate = StartGate();
    ASSERT_TRUE(gate);
    cCliGate& client = *net::g_pGate;

    // With the flag set, ordinary sends are held back. Entering the game must pass all the same
    // and leave the flag as it found it.
    client.SetCloseFlag(true);
    client.SendEnterGame();
    ExpectNextFrame(*gate, protocol::TypeEnterGame, {});
    EXPECT_TRUE(client.GetCloseFlag()) << "held back again afterwards";

    // The second half starts with the flag clear: a sender that simply set it after sending would
    // pass the first half and fail here.
    client.SetCloseFlag(false);
    client.SendEnterGame();
    ExpectNextFrame(*gate, protocol::TypeEnterGame, {});
    EXPECT_FALSE(client.GetCloseFlag());
}
