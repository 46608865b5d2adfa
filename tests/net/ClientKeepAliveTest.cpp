// The keep-alive thread on an idle session: the keep-alive frame after 13.3 s without sends, then the
// reports of the server-set values. One slow test (about 24 s) covers all of it.
#include "ClientTestSupport.h"

#include "net/client/cKeepAlive.h"

#include <gtest/gtest.h>

#include <chrono>

using nettest::Connection;
using nettest::SessionKind;
using test::PayloadReader;
using test::PeerFrame;

namespace {

// The next frame from the client must be a value report of this type and value.
void ExpectReport(Connection& connection, uint16_t type, uint32_t value)
{
    PeerFrame frame;
    ASSERT_TRUE(connection.server.WaitForFrame(frame, cClient::cKeepAlive::CheckIntervalMs + 1500));
    EXPECT_EQ(type, frame.type);
    PayloadReader reader(frame.payload);
    EXPECT_EQ(wire::LibraryVersion, reader.U32());
    EXPECT_EQ(value, reader.U32());
    EXPECT_EQ(0u, reader.Remaining());
}

} // namespace

TEST(cClientKeepAlive, AnIdleSessionSendsAKeepAliveAndReportsEachNewServerValueOnce)
{
    g_nServerValueA = 0;
    g_nServerValueB = 0;
    Connection connection;
    ASSERT_TRUE(connection.OpenSession(SessionKind::Keyed));
    const auto confirmed = std::chrono::steady_clock::now();

    // Nothing goes out until the connection has been idle for 13.3 s; the first look is at 10 s, then
    // every 3.3 s, so the keep-alive comes at 13.3 or 16.7 s.
    PeerFrame frame;
    ASSERT_TRUE(connection.server.WaitForFrame(frame, 19000));
    const auto idle = std::chrono::steady_clock::now() - confirmed;
    EXPECT_EQ(wire::TypeKeepAlive, frame.type);
    EXPECT_TRUE(frame.payload.empty());
    EXPECT_GE(idle, std::chrono::milliseconds(cClient::cKeepAlive::KeepAliveIdleMs - 200));

    // Value A set twice to the same value is reported once; the next report is the next change
    // (back to 0), together with value B.
    ASSERT_TRUE(connection.server.SendValue(wire::TypeValueA, 7));
    ASSERT_TRUE(connection.server.SendValue(wire::TypeValueA, 7));
    ExpectReport(connection, wire::TypeValueA, 7);
    ASSERT_TRUE(connection.server.SendValue(wire::TypeValueA, 0));
    ASSERT_TRUE(connection.server.SendValue(wire::TypeValueB, 9));
    ExpectReport(connection, wire::TypeValueA, 0);
    ExpectReport(connection, wire::TypeValueB, 9);

    EXPECT_FALSE(connection.server.HasStreamError());
    EXPECT_TRUE(connection.client.executed.empty());
    g_nServerValueB = 0;
}
