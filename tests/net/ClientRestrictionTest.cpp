// The access-restriction frames: the connection ends, a box tells the player why and for how long (through
// the message-box seam), and the program is asked to quit.
#include "ClientTestSupport.h"

#include "net/ServerTime.h"
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

using nettest::Connection;
using nettest::PumpUntil;
using nettest::SessionKind;

namespace {

struct RestrictionCase
{
    const char* name;
    uint16_t type;
    int endFromNow;                    // seconds after the server's clock; negative: already past
    std::vector<std::wstring> texts;   // the box text (a second may pass between sending and showing)
};

class ClientRestriction : public testing::TestWithParam<RestrictionCase>
{
};

// Takes a WM_QUIT posted to this thread, if any; its exit code.
bool TakeQuitMessage(WPARAM& exitCode)
{
    MSG message;
    if (!PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
        return false;
    exitCode = message.wParam;
    return true;
}

} // namespace

TEST_P(ClientRestriction, EndsTheConnectionShowsTheReasonAndQuits)
{
    const RestrictionCase& c = GetParam();
    test::MessageBoxRecorder boxes;
    Connection connection;
    ASSERT_TRUE(connection.OpenSession(SessionKind::Keyed));
    WPARAM exitCode = 1;
    while (TakeQuitMessage(exitCode)) {
    }

    const uint32_t endTime = static_cast<uint32_t>(GetServerTime() + c.endFromNow);
    ASSERT_TRUE(connection.server.SendAccessRestriction(c.type, endTime, "test reason"));
    ASSERT_TRUE(PumpUntil(connection.client, [&] { return boxes.Count() > 0; }, nettest::kWaitMs));

    const std::vector<test::RecordedBox> shown = boxes.Boxes();
    ASSERT_EQ(1u, shown.size());
    EXPECT_NE(c.texts.end(), std::find(c.texts.begin(), c.texts.end(), shown[0].text))
        << "unexpected box text";
    EXPECT_EQ(L"./test_net.exe", shown[0].caption);
    EXPECT_EQ(static_cast<unsigned>(MB_OK | MB_TOPMOST | MB_SYSTEMMODAL), shown[0].style);

    exitCode = 1;
    EXPECT_TRUE(TakeQuitMessage(exitCode)) << "the game is asked to end";
    EXPECT_EQ(0u, exitCode);
    EXPECT_TRUE(connection.server.WaitUntilClientClosed(nettest::kWaitMs)) << "the connection was ended first";
    EXPECT_TRUE(connection.client.executed.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ClientRestriction,
    testing::Values(
        RestrictionCase{"IAnHourAhead", wire::TypeAccessRestrictI, 3725,
                        {L"접속 제한(i)중입니다.\n\n접속제한시간 : 01시 02분 05초\n\n접속제한사유 : test reason     \n",
                         L"접속 제한(i)중입니다.\n\n접속제한시간 : 01시 02분 04초\n\n접속제한사유 : test reason     \n"}},
        RestrictionCase{"MAlreadyPast", wire::TypeAccessRestrictM, -100,
                        {L"접속 제한(m)중입니다.\n\n접속제한시간 : 00시 00분 09초\n\n접속제한사유 : test reason     \n"}}),
    [](const testing::TestParamInfo<RestrictionCase>& info) { return info.param.name; });
