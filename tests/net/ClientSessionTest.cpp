// The session control frames against the loopback server: the opening with its security code, the
// handshake and the server clock, enciphered traffic, the error text and a wrong answer.
#include "ClientTestSupport.h"

#include "net/NetClock.h"
#include "net/Random.h"
#include "net/ServerTime.h"
#include "net/SystemInfo.h"
#include "net/cNetBase.h"
#include "net/client/Fnv1a64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using nettest::Connection;
using nettest::PumpFor;
using nettest::PumpUntil;
using nettest::SessionKind;
using test::PayloadReader;
using test::PeerFrame;

namespace {

// Follows the two sources of the id: the adapter's value if it is not 0, otherwise a hash over
// four system texts. Their order is part of the result, since the same texts joined differently
// hash to another number.
uint64_t ExpectedMachineId()
{
    if (const uint64_t adapter = GetMachineId(); adapter != 0)
        return adapter;
    const std::string text =
        std::string(GetCpuName()) + GetDisplayAdapterName() + GetOsDescription() + GetHostName();
    return Fnv1a64(text.data(), text.size());
}

// Application frames of every tail length around the cipher's 4-byte words.
std::vector<uint8_t> Payload(int index)
{
    // Sizes run 1, 4, 7, 10 and so on up to 28 for index 9. Modulo 4 that gives 1, 0, 3, 2 and
    // then repeats, so four consecutive indexes cover every tail.
    std::vector<uint8_t> payload(static_cast<size_t>(index * 3 + 1));
    for (size_t i = 0; i < payload.size(); ++i)
        payload[i] = static_cast<uint8_t>(index * 31 + i);
    return payload;
}

struct SessionCase
{
    const char* name;
    SessionKind kind;
    // Whether the server should end up enciphering. It is false for CipherWithoutKey although the
    // client has called SetupCipher, because the server opens that session with 0 for both the
    // cipher argument and the key.
    bool enciphered;
};

class ClientSession : public testing::TestWithParam<SessionCase>
{
};

} // namespace

// Runs once for each kind of session. After the opening, traffic goes in one direction and then in
// the other, so an enciphered stream that loses step shows up as a wrong payload, a missing frame
// or a stream error.
TEST_P(ClientSession, OpensWithACheckedSecurityCodeAndCarriesTenFramesEachWayInOrder)
{
    Connection connection;
    PeerFrame code;
    ASSERT_TRUE(connection.OpenSession(GetParam().kind, code));

    // The security code, enciphered exactly when the session has a key.
    EXPECT_EQ(GetParam().enciphered, connection.server.IsEnciphered());
    EXPECT_EQ(wire::TypeNewSession, code.type);
    // The reader moves forward with each call, so the checks below have to stay in wire order; a
    // field read with the wrong width would shift all that follow.
    PayloadReader reader(code.payload);
    EXPECT_EQ(ExpectedMachineId(), reader.U64());
    EXPECT_EQ(GetProcessRandomId(), reader.U32());
    EXPECT_EQ(nettest::kSessionValue ^ wire::SessionCheckConstant, reader.U16());
    // Only the range is checked for this value: its top four bits must be clear.
    EXPECT_LE(reader.U32(), 0x0FFFFFFFu);
    EXPECT_EQ(wire::FirstCheckByte(nettest::kSessionValue, wire::ClientCode), reader.U8());
    EXPECT_EQ(wire::SecondCheckByte(nettest::kSessionValue, wire::ClientCode), reader.U8());
    EXPECT_FALSE(reader.Overrun());
    // Together with the overrun check this fixes the payload at exactly 8 + 4 + 2 + 4 + 1 + 1 = 20
    // bytes.
    EXPECT_EQ(0u, reader.Remaining());

    // The handshake: connected once, and the server's clock an hour ahead.
    EXPECT_EQ(1, connection.client.connected);
    EXPECT_TRUE(connection.client.IsSessionReady());
    // OpenSession sent the local time plus 3600 as the server's clock. One second of tolerance
    // covers a tick between the two readings.
    EXPECT_NEAR(3600, GetServerTime() - GetLocalTimeAdjusted(), 1);

    // Ten frames from the server, then a keep-alive (dropped by the assembler) and the one library type
    // the client does not handle itself.
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(connection.server.SendFrame(static_cast<uint16_t>(1000 + i), Payload(i)));
    ASSERT_TRUE(connection.server.SendFrame(wire::TypeKeepAlive, {}));
    ASSERT_TRUE(connection.server.SendFrame(0xFFF9, {7}));
    // Twelve frames were sent but eleven are expected, as the keep-alive must not arrive. The
    // short pump that follows would catch it if it came late.
    ASSERT_TRUE(PumpUntil(connection.client, [&] { return connection.client.executed.size() >= 11; }, nettest::kWaitMs));
    PumpFor(connection.client, 20);
    ASSERT_EQ(11u, connection.client.executed.size());
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(1000 + i, connection.client.executed[i].type) << i;
        EXPECT_EQ(Payload(i), connection.client.executed[i].payload) << i;
    }
    EXPECT_EQ(0xFFF9, connection.client.executed[10].type);
    // The type is unsigned on the wire; read as a signed 16-bit number, 0xFFF9 is 65529 - 65536 =
    // -7.
    EXPECT_EQ(-7, static_cast<int16_t>(connection.client.executed[10].type));

    // Ten frames from the client, built the way a protocol client builds them.
    for (int i = 0; i < 10; ++i) {
        const std::vector<uint8_t> payload = Payload(i);
        // One packet object serves all ten frames: Begin starts it afresh with a type, push
        // appends the payload, and Finish has to come before SendPacket.
        connection.client.m_Packet.Begin(static_cast<uint16_t>(2000 + i));
        connection.client.m_Packet.push(payload.data(), static_cast<int>(payload.size()));
        connection.client.m_Packet.Finish();
        connection.client.SendPacket();
    }
    for (int i = 0; i < 10; ++i) {
        PeerFrame frame;
        ASSERT_TRUE(connection.server.WaitForFrame(frame, nettest::kWaitMs)) << i;
        EXPECT_EQ(2000 + i, frame.type) << i;
        EXPECT_EQ(Payload(i), frame.payload) << i;
    }
    EXPECT_FALSE(connection.server.HasStreamError());
    EXPECT_TRUE(connection.client.disconnects.empty());
}

// The last argument names each instance after its case; googletest needs these names to be unique
// and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, ClientSession,
                         testing::Values(SessionCase{"Plain", SessionKind::Plain, false},
                                         SessionCase{"CipherWithoutKey", SessionKind::CipherWithoutKey, false},
                                         SessionCase{"Keyed", SessionKind::Keyed, true}),
                         [](const testing::TestParamInfo<SessionCase>& info) { return info.param.name; });

TEST(cClient, ErrorTextThenCloseReportsTheEndOnceWithThatText)
{
    Connection connection;
    ASSERT_TRUE(connection.OpenSession(SessionKind::Keyed));
    ASSERT_TRUE(connection.server.SendErrorText("x"));
    // Waiting for the text before closing keeps the order certain, since frames still queued when
    // a connection ends are dropped.
    ASSERT_TRUE(PumpUntil(connection.client, [] { return nettest::NetworkErrorText() == "x"; }, nettest::kWaitMs));
    connection.server.CloseConnection();

    ASSERT_TRUE(PumpUntil(connection.client, [&] { return !connection.client.disconnects.empty(); }, nettest::kWaitMs));
    PumpFor(connection.client, 100);
    ASSERT_EQ(1u, connection.client.disconnects.size());
    EXPECT_EQ("x", connection.client.disconnects[0]);
    EXPECT_FALSE(connection.client.IsRunning());
    EXPECT_TRUE(connection.client.executed.empty()) << "the error text is the library's own frame";
}

// The callback runs at the end of RecordingClient's OnExecute, after the frame is recorded. So
// 1000 is listed before 1001 even though 1001 is handled inside it.
TEST(cClient, AHandlerThatPumpsAgainFindsItsOwnFrameCurrentAfterwards)
{
    Connection connection;
    ASSERT_TRUE(connection.OpenSession(SessionKind::Keyed));
    std::vector<uint16_t> currentAfterNestedPump;
    connection.client.onExecute = [&] {
        // Without this return the nested handler of 1001 would pump too and add a second entry to
        // the list.
        if (connection.client.GetPacketType() != 1000)
            return;
        connection.client.Update(); // dispatches 1001 inside the handler of 1000
        const cPacket* current = connection.client.GetPacket();
        // A missing current frame is noted as 0, so it fails the comparison below instead of
        // crashing here.
        currentAfterNestedPump.push_back(current != nullptr ? current->GetType() : 0);
    };
    ASSERT_TRUE(connection.server.SendBurst({PeerFrame{1000, {1}}, PeerFrame{1001, {2}}}));
    // Nothing calls Update during this pause, so both frames wait in the queue. If 1001 came
    // later, the nested pump would find nothing to dispatch.
    Sleep(300); // both frames are in before the pump
    connection.client.Update();

    ASSERT_EQ(2u, connection.client.executed.size());
    EXPECT_EQ(1000, connection.client.executed[0].type);
    EXPECT_EQ(1001, connection.client.executed[1].type);
    EXPECT_EQ(std::vector<uint16_t>{1000}, currentAfterNestedPump);
    EXPECT_EQ(nullptr, connection.client.GetPacket()) << "no frame is current between pumps";
}

// Takes the opening steps one by one because OpenSession would send the correct answer.
TEST(cClient, AWrongHandshakeAnswerEndsTheConnectionWithoutConnecting)
{
    Connection connection;
    PeerFrame code;
    ASSERT_TRUE(connection.Open(true));
    ASSERT_TRUE(connection.SendNewSession(SessionKind::Keyed));
    ASSERT_TRUE(connection.server.WaitForFrame(code, nettest::kWaitMs));
    // Flipping the lowest bit gives the nearest wrong answer; the clock sent with it is valid, so
    // only the answer can cause the hang-up.
    const uint16_t wrong = static_cast<uint16_t>(test::LoopbackGameServer::HandshakeAnswer(nettest::kSessionValue) ^ 1);
    ASSERT_TRUE(connection.server.SendHandshakeConfirm(wrong, static_cast<uint32_t>(GetLocalTimeAdjusted())));

    EXPECT_TRUE(connection.server.WaitUntilClientClosed(nettest::kWaitMs)) << "the client hangs up";
    ASSERT_TRUE(PumpUntil(connection.client, [&] { return !connection.client.disconnects.empty(); }, nettest::kWaitMs));
    PumpFor(connection.client, 50);
    EXPECT_EQ(0, connection.client.connected);
    EXPECT_FALSE(connection.client.IsSessionReady());
    EXPECT_EQ(1u, connection.client.disconnects.size());
}

TEST(cClient, ADamagedEncipheredFrameEndsTheConnectionAtOnceAndIsNotDelivered)
{
    Connection connection;
    ASSERT_TRUE(connection.OpenSession(SessionKind::Keyed));
    ASSERT_TRUE(connection.server.SendFrame(1000, Payload(2)));
    ASSERT_TRUE(connection.server.SendDamagedFrame(1001, Payload(3)));

    // The client hangs up by itself: the server need not send anything more for it to notice.
    EXPECT_TRUE(connection.server.WaitUntilClientClosed(nettest::kWaitMs));
    ASSERT_TRUE(PumpUntil(connection.client, [&] { return !connection.client.disconnects.empty(); }, nettest::kWaitMs));
    PumpFor(connection.client, 50);
    EXPECT_EQ(1u, connection.client.disconnects.size());
    // Frame 1000 may be missing, since it is dropped if the end comes before a pump dispatches it.
    // The loop therefore accepts an empty list and objects only to other types.
    for (const PeerFrame& frame : connection.client.executed)
        EXPECT_EQ(1000, frame.type) << "the damaged frame never reaches the protocol client";
}
