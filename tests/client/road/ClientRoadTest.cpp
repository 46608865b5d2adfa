// The real Orvanta.exe in the demo installation, played from the logo into the world through its window
// against the demo servers (the road of tools/run), and the faults of the servers on that road.
#include "client/app/road/DemoRoad.h"
#include "client/app/road/RoadInput.h"
#include "client/app/road/TextReader.h"
#include "client/lobby/CLogin.h"
#include "client/lobby/cSecondPassword.h"
#include "client/road/RoadTest.h"
#include "support/ProcessWindows.h"
#include "support/install/DemoContent.h"
#include "support/install/WorldMarkModels.h"
#include "support/net/demo/DemoWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using testing::AllOf;
using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

constexpr int kWaitMs = RoadTest::kWaitMs;

// The road's layout numbers are the screens' own.
static_assert(road::kLoginPanel.left == CLogin::kPanelX && road::kLoginPanel.top == CLogin::kPanelY);
static_assert(road::kLoginPanel.right - road::kLoginPanel.left == CLogin::kPanelWidth);
static_assert(road::kLoginPanel.bottom - road::kLoginPanel.top == CLogin::kPanelPictureHeight);
static_assert(road::kKeypadDialog.x == cSecondPassword::kDialogX && road::kKeypadDialog.y == cSecondPassword::kDialogY);
static_assert(road::kKeypadFirstKey.x == cSecondPassword::kDialogX + cSecondPassword::kKeyLeft);
static_assert(road::kKeypadFirstKey.y == cSecondPassword::kDialogY + cSecondPassword::kKeyTop);
static_assert(road::kKeypadPitch == cSecondPassword::kKeyPitch && road::kKeypadColumns == cSecondPassword::kKeyColumns);

COLORREF Rgb(uint32_t colour)
{
    return RGB((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF);
}

class ClientRoadTest : public RoadTest
{
protected:
    // The message of the first box, read off the screen with the texts' words (empty when it shows
    // none of them).
    std::wstring ReadFirstBox(const test::ScreenCapture& screen, const std::vector<std::wstring>& texts) const
    {
        const RECT message = road::CentredRect(m_road->Window(), road::kFirstBoxMessage);
        return road::ReadText(screen, message, road::WordsOf(texts));
    }

    std::string CriticalLog() const
    {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(Install() / "Log", error))
            if (entry.path().filename().wstring().rfind(L"CriticalLog_", 0) == 0)
                return test::ReadFileBytes(entry.path());
        return {};
    }

};

TEST_F(ClientRoadTest, TheRoadLeadsFromTheLogoIntoTheWorld)
{
    Start();
    const road::RoadAccount account = road::DemoAccount();

    ASSERT_TRUE(m_road->Logo());
    ASSERT_TRUE(m_road->Login(account));
    // The login panel where its script puts it: its picture fills the panel's rectangle, anchored to the
    // window's centre, and the screen around it is not the panel.
    {
        const test::ScreenCapture& login = m_road->Screen();
        const POINT topLeft = road::Centred(m_road->Window(), {road::kLoginPanel.left, road::kLoginPanel.top});
        const POINT bottomRight =
            road::Centred(m_road->Window(), {road::kLoginPanel.right - 1, road::kLoginPanel.bottom - 1});
        const COLORREF panel = Rgb(test::kLoginPanelPictureColour);
        EXPECT_EQ(panel, login.Pixel(topLeft.x + 2, topLeft.y + 2));
        EXPECT_EQ(panel, login.Pixel(bottomRight.x - 2, bottomRight.y - 2));
        EXPECT_NE(panel, login.Pixel(topLeft.x - 3, topLeft.y + 20));
        EXPECT_NE(panel, login.Pixel(bottomRight.x + 3, bottomRight.y - 20));
    }
    ASSERT_TRUE(m_road->SecondPassword(account));
    EXPECT_EQ(19u, m_road->Keypad().size());
    ASSERT_TRUE(m_road->Server());
    ASSERT_TRUE(m_road->Character());
    ASSERT_TRUE(m_road->Loading());
    ASSERT_TRUE(m_road->World());
    // The world drawn: the checkered ground of the map, and at the screen's centre, where the camera
    // looks, the tamer (the textures' colours under the map's light) with the partner at its side.
    {
        const test::ScreenCapture& world = m_road->Screen();
        EXPECT_FALSE(road::IsUniform(world)) << "the world frame";
        const int centreX = world.Width() / 2;
        const int centreY = world.Height() / 2;
        const RECT aroundCentre{centreX - 60, centreY - 40, centreX + 60, centreY + 90};
        EXPECT_GE(road::CountShowing(world, aroundCentre, demo::kModels[0].colour), 40) << "the tamer at the centre";
        EXPECT_GE(road::CountShowing(world, aroundCentre, demo::kModels[1].colour), 200)
            << "the partner beside the tamer";
        // Below the horizon on either side of them: the ground.
        for (const RECT& side : {RECT{0, centreY, world.Width() / 4, world.Height() * 3 / 4},
                                 RECT{world.Width() * 3 / 4, centreY, world.Width(), world.Height() * 3 / 4}}) {
            const int pixels = (side.right - side.left) * (side.bottom - side.top);
            EXPECT_GE(road::CountShowing(world, side, demo::kGroundColours[0]), pixels * 3 / 4)
                << "the ground from x " << side.left;
            EXPECT_EQ(0, road::CountShowing(world, side, demo::kModels[0].colour)) << "no tamer from x " << side.left;
        }
    }

    // What the servers received, in order: the typed account, the clicked second password, the chosen
    // server and character, the entry into the world.
    const std::vector<std::string> received = m_servers.Received();
    EXPECT_THAT(received, testing::Contains(AllOf(StartsWith("account#1 <- 3301 Login"),
                                                  HasSubstr(" user=\"demouser\" password=<4 bytes, right> "))));
    EXPECT_THAT(received, testing::Contains(AllOf(StartsWith("account#1 <- 9804 Check2ndPass mode=2 digest=<"),
                                                  EndsWith(", right>"))));
    EXPECT_THAT(received, testing::Contains("account#1 <- 1702 SelectServer server=1"));
    EXPECT_THAT(received, testing::Contains("gate#1 <- 1305 TamerSelect slot=0"));
    EXPECT_THAT(received, testing::Contains(AllOf(StartsWith("game#1 <- 1706 AccessCode"), EndsWith("(right)"))));
    EXPECT_THAT(received, testing::Contains("game#1 <- 1001 Move x=2000 y=2000 stamp=0x4D4F5645"));
    // ... and in the road's order (other messages, the client's own reports, may come between).
    size_t last = 0;
    for (const char* step : {"account#1 <- 3301 Login", "account#1 <- 9804 Check2ndPass",
                             "account#1 <- 1701 ServerList", "account#1 <- 1702 SelectServer",
                             "gate#1 <- 1706 AccessCode", "gate#1 <- 1305 TamerSelect", "gate#1 <- 1703 EnterGame",
                             "game#1 <- 1706 AccessCode", "game#1 <- 1001 Move"}) {
        size_t at = last;
        while (at < received.size() && received[at].rfind(step, 0) != 0)
            ++at;
        ASSERT_LT(at, received.size()) << step << " after the step before it";
        last = at + 1;
    }

    // Every step's screenshot is there.
    for (const road::RoadStep& step : m_road->Steps())
        EXPECT_TRUE(fs::exists(step.shot)) << step.name;
    EXPECT_EQ(7u, m_road->Steps().size());

    EXPECT_EQ(0, CloseWindow());
    EXPECT_EQ(std::string::npos, CriticalLog().find("CsMessage: ")) << "no system box on the road";
}

TEST_F(ClientRoadTest, MessagesThatDoNotFitTheirLayoutAreDroppedAndTheWorldGoesOn)
{
    Start({L"--fault", L"bad-frames"});
    ASSERT_TRUE(m_road->PlayIntoTheWorld(road::DemoAccount()));
    ASSERT_TRUE(m_servers.WaitForLine("(fault bad-frames)", kWaitMs));
    ASSERT_TRUE(m_servers.WaitForLine("7 unknown type (fault bad-frames)", kWaitMs));
    // The client plays on: the other tamer's wandering steps are still sent to it, and it still draws.
    const size_t sent = m_servers.LogLines().size();
    ASSERT_TRUE(m_servers.WaitForLine("SyncData walk", kWaitMs));
    EXPECT_TRUE(m_client.Running());
    EXPECT_GE(m_servers.LogLines().size(), sent);
    EXPECT_FALSE(road::IsUniform(m_road->SteadyScreen(kWaitMs)));
    EXPECT_EQ(nullptr, m_client.FindBox());
    EXPECT_EQ(0, CloseWindow());
}

TEST_F(ClientRoadTest, AnUnansweredLoginLeavesTheClientResponsiveAndItEndsOnClose)
{
    Start({L"--fault", L"silent-login"});
    const road::RoadAccount account = road::DemoAccount();
    ASSERT_TRUE(m_road->Logo());
    ASSERT_TRUE(m_road->Login(account));
    // The client waits for the answer in its waiting box, and says so.
    const test::ScreenCapture login = m_road->Screen();
    const RECT box = road::CentredRect(m_road->Window(), road::kFirstBoxMessage);
    ASSERT_TRUE(m_road->WaitForScreen([&](const test::ScreenCapture& s) { return !road::SameIn(login, s, box); },
                                      kWaitMs))
        << "the waiting box";
    EXPECT_EQ(demo::kPleaseWaitText, ReadFirstBox(m_road->SteadyScreen(kWaitMs), {demo::kPleaseWaitText, demo::kBoxTitle}));
    EXPECT_FALSE(m_servers.HasLine("-> 3301 LoginResult")) << "the login is never answered";
    // The window keeps taking its messages while it waits: each goes through the client's message loop
    // and is answered at once, none waits for the answer that does not come.
    for (int i = 0; i < 20; ++i) {
        DWORD_PTR result = 0;
        ASSERT_NE(0, SendMessageTimeoutW(m_road->Window(), WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &result))
            << "message " << i;
    }
    EXPECT_TRUE(m_client.Running());
    EXPECT_FALSE(m_servers.HasLine("-> 3301 LoginResult"));

    // The close box ends it as cleanly as anywhere: exit code 0, told in its log, no box on the way.
    EXPECT_EQ(0, CloseWindow());
    EXPECT_NE(std::string::npos, CriticalLog().find("Exit code 0")) << CriticalLog();
    EXPECT_EQ(std::string::npos, CriticalLog().find("CsMessage: ")) << CriticalLog();
}

TEST_F(ClientRoadTest, AConnectionClosedInTheWorldEndsTheGameCleanly)
{
    Start({L"--fault", L"close-in-world"});
    ASSERT_TRUE(m_road->PlayIntoTheWorld(road::DemoAccount()));
    const HWND window = m_road->Window();
    ASSERT_TRUE(m_servers.WaitForLine("fault close-in-world", kWaitMs));

    // The lost connection is told in a box over the world, where the first box goes; its OK - and
    // nothing else at that point of the world's screen - ends the game, by itself and cleanly.
    // The box says what happened, in the message the client has for it, not in the one for a server
    // that said it closes.
    const test::ScreenCapture withBox = m_road->SteadyScreen(kWaitMs);
    EXPECT_EQ(demo::kConnectionLostText,
              ReadFirstBox(withBox, {demo::kConnectionLostText, demo::kServerClosedText, demo::kBoxTitle}));
    EXPECT_TRUE(m_client.Running()) << "the client waits for the player to read the box";
    int code = -1;
    for (int attempt = 0; attempt < 3 && code == -1; ++attempt) {
        road::Click(window, road::Centred(window, road::kFirstBoxOk));
        code = m_client.WaitForExit(5000);
    }
    EXPECT_EQ(0, code) << "OK on the box ends the client";
    const std::string global = test::ReadFileBytes(Install() / "UserData" / "Global.grf");
    EXPECT_EQ(316u, global.size()) << "the global settings, whole";
    EXPECT_NE(std::string::npos, CriticalLog().find("Exit code 0")) << CriticalLog();
}

} // namespace
