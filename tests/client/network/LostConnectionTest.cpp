// What each protocol client tells the user when its server ends the connection, by the reason the server
// sent before it closed.
#include "support/net/lobby/NetworkTestSupport.h"

#include "client/network/cProtocolClient.h"

#include "client/shell/event/eGameEvent.h"
#include "client/shell/flow/eFlowID.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using nettest::MessageRecorder;
using nettest::NetworkTest;
using test::PeerFrame;

namespace {

// One way to lose a connection, with what the user must then see. The fields up to windowManagerUp
// set up the loss, the rest are the expected results.
struct LostCase
{
    const char* name;
    int kind;
    std::string reason; // code page 949; empty: no error text before the close
    bool closedOnPurpose;
    bool windowManagerUp;
    // The complete list in its order; empty means that the user is told nothing.
    std::vector<int> messages;
    bool noticeFired; // game event 36 with the reason
    bool backToLogin; // the login forgotten, the login flow asked for
};

// The first message each client sends once its handshake is confirmed.
uint16_t FirstMessageOf(int kind)
{
    return kind == net::KIND_ACCOUNT ? protocol::TypeLogin : protocol::TypeAccessCode;
}

std::vector<uint8_t> NoticeStream(const std::wstring& reason)
{
    // The count is in characters, not bytes: L"x" gives a 1 and its one character, the Korean
    // reason a 5, its space included. The bytes 1 and 0 close the stream.
    return test::ByteWriter().U32(static_cast<uint32_t>(reason.size())).Wide(reason).U8(1).U8(0).Data();
}

class LostConnection : public NetworkTest
{
protected:
    // Connects a client of the kind to a fresh server and lets the server end the connection with the
    // reason; returns when the client has reported the loss.
    void Lose(const LostCase& c)
    {
        auto server = MakeServer();
        ASSERT_TRUE(net::start(c.kind, server->Address(), server->Port())) << c.name;
        // Waiting for the client's first message makes sure that the loss hits a connection whose
        // handshake is done.
        PeerFrame first;
        ASSERT_TRUE(server->WaitForFrameOfType(FirstMessageOf(c.kind), first, nettest::kWaitMs)) << c.name;
        // Connecting may print messages of its own, such as the login's wait box, which must not
        // count as messages of the loss.
        MessageRecorder::Printed().clear();
        MessageRecorder::WindowManagerUp() = c.windowManagerUp;
        if (c.closedOnPurpose)
            net::g_pActive->SetClosingOnPurpose(true);
        if (!c.reason.empty()) {
            ASSERT_TRUE(server->SendErrorText(c.reason)) << c.name;
            // The client must have taken in the reason before the server closes, or the loss could
            // be reported without it.
            ASSERT_TRUE(PumpUntil([&] { return NetworkErrorText() == c.reason; })) << c.name;
        }
        server->CloseConnection();
        // The pointer is kept so that the loop asks the same client throughout, whatever the net
        // layer does with the active one while it is pumped.
        cProtocolClient* const client = net::g_pActive;
        ASSERT_TRUE(PumpUntil([&] { return !client->IsRunning(); })) << c.name;
        // The client has stopped, but reports may still follow; the extra time also lets an
        // unwanted message or event show up.
        PumpFor(200);
    }
};

} // namespace

TEST_F(LostConnection, TellsTheUserByTheServersReason)
{
    const std::wstring koreanReason = L"연결 끊김";
    // 999 has the same meaning for all three kinds, while 111 is tried on the account and 888 on
    // the game. A game reason without a fixed meaning fires the notice as well, provided there is
    // a text and the window manager is up. Closing on purpose silences message and notice even
    // when a reason has come.
    const LostCase cases[] = {
        {"account 111", net::KIND_ACCOUNT, "111", false, false, {net::MSG_ACCOUNT_REFUSED}, false, false},
        {"account 999", net::KIND_ACCOUNT, "999", false, false, {net::MSG_SERVER_CLOSED}, false, false},
        {"account other", net::KIND_ACCOUNT, "other", false, false, {net::MSG_CONNECTION_LOST}, false, false},
        {"account closed on purpose", net::KIND_ACCOUNT, "other", true, false, {}, false, false},
        {"gate 999", net::KIND_GATE, "999", false, false, {net::MSG_SERVER_CLOSED}, false, false},
        {"gate other", net::KIND_GATE, "", false, false, {net::MSG_CONNECTION_LOST}, false, false},
        {"gate closed on purpose", net::KIND_GATE, "", true, false, {}, false, false},
        {"game 999", net::KIND_GAME, "999", false, true, {net::MSG_SERVER_CLOSED}, false, false},
        {"game 888", net::KIND_GAME, "888", false, true, {}, false, true},
        {"game x, no window manager", net::KIND_GAME, "x", false, false, {net::MSG_CONNECTION_LOST}, false, false},
        {"game x, window manager up", net::KIND_GAME, "x", false, true, {net::MSG_CONNECTION_LOST}, true, false},
        {"game Korean reason",
         net::KIND_GAME,
         Cp949(koreanReason),
         false,
         true,
         {net::MSG_CONNECTION_LOST},
         true,
         false},
        {"game without a reason", net::KIND_GAME, "", false, true, {net::MSG_CONNECTION_LOST}, false, false},
        {"game closed on purpose", net::KIND_GAME, "x", true, true, {}, false, false},
    };
    for (const LostCase& c : cases) {
        // Set anew for each case, because the 888 case wipes them and the later cases must find
        // them kept.
        m_config->SetUserID("user");
        m_config->SetPassword("pw");
        m_config->SetSecondPassword("2nd");
        // A new recorder starts counting at zero, so a notice of an earlier case is not counted
        // again.
        m_recorded = std::make_unique<nettest::EventRecorder>();
        Lose(c);

        EXPECT_EQ(c.messages, MessageRecorder::Printed()) << c.name;
        EXPECT_EQ(c.noticeFired ? 1 : 0, m_recorded->Count(GE_CHAT_NOTICE)) << c.name;
        if (c.noticeFired) {
            // The table holds the reason in code page 949 but the notice carries wide text, so the
            // wide form is picked here. The two cases that fire a notice are "x" and the Korean
            // one.
            const std::wstring reason = c.reason == "x" ? L"x" : koreanReason;
            EXPECT_EQ(NoticeStream(reason), m_recorded->noticeStream) << c.name;
        }
        EXPECT_EQ(c.backToLogin, std::string(m_config->GetStoredUserID()).empty()) << c.name;
        EXPECT_EQ(c.backToLogin, std::string(m_config->GetPassword()).empty()) << c.name;
        EXPECT_EQ(c.backToLogin, std::string(m_config->GetSecondPassword()).empty()) << c.name;
        // A requested flow becomes the top one when the manager is updated, so the check has to
        // come after this call.
        m_flows->Update();
        EXPECT_EQ(c.backToLogin ? FLOW_LOGIN : FLOW_NONE, m_flows->GetTopFlowID()) << c.name;

        // Flows and connection are both dropped, so the next case starts without a top flow and
        // without an active client.
        m_flows->Release();
        net::release();
    }
}

// While another flow request waits, the manager refuses the return to the login. The request must
// stay pending and be repeated by net::update, or the user would be left without a connection and
// without the login.
TEST_F(LostConnection, AReturnToTheLoginIsAskedAgainUntilTheFlowManagerTakesIt)
{
    auto server = MakeServer();
    ASSERT_TRUE(net::start(net::KIND_GAME, server->Address(), server->Port()));
    PeerFrame first;
    ASSERT_TRUE(server->WaitForFrameOfType(protocol::TypeAccessCode, first, nettest::kWaitMs));
    ASSERT_TRUE(m_flows->PushFlow(FLOW_SERVER_SELECT)); // a request the manager has not run yet

    ASSERT_TRUE(server->SendErrorText("888"));
    ASSERT_TRUE(PumpUntil([] { return NetworkErrorText() == "888"; }));
    server->CloseConnection();
    ASSERT_TRUE(PumpUntil([] { return net::IsReturnToLoginPending(); }));
    PumpFor(100);
    EXPECT_TRUE(net::IsReturnToLoginPending()) << "refused while the other request waits";

    m_flows->Update(); // runs the waiting request
    EXPECT_EQ(FLOW_SERVER_SELECT, m_flows->GetTopFlowID());
    // With the manager free again, this call repeats the request. Accepted now, it is no longer
    // pending, but the flow changes only at the next update.
    net::update();
    EXPECT_FALSE(net::IsReturnToLoginPending());
    m_flows->Update();
    EXPECT_EQ(FLOW_LOGIN, m_flows->GetTopFlowID());
    // One flow in all: the login has replaced the server selection instead of being laid on top of
    // it.
    EXPECT_EQ(1, m_flows->GetFlowCount());
    EXPECT_TRUE(MessageRecorder::Printed().empty());
}
