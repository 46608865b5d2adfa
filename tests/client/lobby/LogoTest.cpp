// The logo screen: the fade machine's timing at a step of 1/64 s (exact in float), the one change to the
// login flow, that keys and clicks leave it alone, and where the logo stands.

#include "LobbyTestSupport.h"

#include "client/lobby/CLogo.h"
#include "client/shell/AppMessage.h"
#include "client/shell/ShellGlobals.h"
#include "client/ui/CCursor.h"
#include "client/ui/cSprite.h"

#include <windows.h>

#include <functional>
#include <vector>

namespace lobbytest {
namespace {

// Steps the logo by hand with a fixed frame time and reads its state, alpha and the flow command
// it queues. The frame time is a global, so the fixture replaces it for each test and puts it back
// afterwards. A step of 1/64 s adds up without rounding, which lets the tests compare alphas and
// update numbers exactly. RunLogo records a whole run as a list of frames, so a quiet run and one
// with input can be compared as a whole.
constexpr float kStep = 1.0f / 64.0f;

class LogoTest : public LobbyTest
{
protected:
    void SetUp() override
    {
        LobbyTest::SetUp();
        // Saved after the base set-up and restored before the base teardown, so the changed step
        // stays inside this fixture.
        m_fSavedDelta = g_fDeltaTime;
        g_fDeltaTime = kStep;
    }
    void TearDown() override
    {
        g_fDeltaTime = m_fSavedDelta;
        LobbyTest::TearDown();
    }

    // What one update left: the state, the alpha and whether the change to the login was asked for.
    struct sFRAME
    {
        int nState;
        float fAlpha;
        bool bChangeAsked;
        bool operator==(const sFRAME& kOther) const
        {
            // Exact comparison of floats is right here: both runs add the same steps, so equal
            // behaviour gives equal bits.
            return nState == kOther.nState && fAlpha == kOther.fAlpha && bChangeAsked == kOther.bChangeAsked;
        }
    };

    // A bound, built logo run for 300 updates (past its end); kBetween runs before each update.
    std::vector<sFRAME> RunLogo(const std::function<void()>& kBetween)
    {
        CLogo kLogo;
        EXPECT_TRUE(kLogo.BindContents());
        kLogo.Build();
        std::vector<sFRAME> kFrames;
        // A run asks for the login at update 259, so 300 also covers the time after the end. The
        // flow manager's own Update is not called here; the test looks at the resulting flow
        // afterwards.
        for (int i = 0; i < 300; ++i) {
            kBetween();
            kLogo.Update();
            kLogo.Render();
            kFrames.push_back({kLogo.GetState(), kLogo.GetAlpha(), m_pFlows->HasQueuedCommand()});
        }
        return kFrames;
    }

    float m_fSavedDelta = 0.0f;
};

// Every message of the game window goes to the flow manager, whose host hands it to the cursor first.
void SendToInputPath(CFlowMgr& kFlows, CCursor& kCursor, UINT uMessage, WPARAM wParam, LPARAM lParam)
{
    const App::sAPP_MESSAGE kMessage{nullptr, uMessage, wParam, lParam, {}};
    kCursor.OnMessage(uMessage, wParam, lParam);
    kFlows.MsgProc(kMessage);
}

TEST_F(LogoTest, OneLogoFadesInHoldsFadesOutAndThenAsksForTheLoginOnce)
{
    CLogo kLogo;
    ASSERT_TRUE(kLogo.BindContents());
    kLogo.Build();
    ASSERT_EQ(1, kLogo.GetCount());

    int nUpdate = 0;
    int nHoldStart = 0;
    int nChangeAt = 0;
    // Goes on well past the change at update 259, so that a second request would be noticed.
    while (nUpdate < 400) {
        const int nStateBefore = kLogo.GetState();
        kLogo.Update();
        kLogo.Render();
        ++nUpdate;
        // The state is compared with the one before the update to catch the single step on which
        // the hold begins.
        if (nStateBefore == CLogo::STATE_FADE_IN && kLogo.GetState() == CLogo::STATE_HOLD) {
            nHoldStart = nUpdate;
            EXPECT_EQ(1.0f, kLogo.GetAlpha()) << "exactly opaque on the first hold frame";
        }
        // nChangeAt stays 0 until the first request, so this block runs once.
        if (m_pFlows->HasQueuedCommand() && nChangeAt == 0) {
            nChangeAt = nUpdate;
            EXPECT_EQ(0.0f, kLogo.GetAlpha()) << "exactly transparent when the fade-out ends";
            EXPECT_EQ(CLogo::STATE_FINISHED, kLogo.GetState());
            // Runs the flow manager's frame, which takes the command off the queue. A later
            // request would therefore show up as a queued command after the loop.
            EXPECT_EQ(FLOW_LOGIN, TopFlowAfterFrame());
        }
    }
    // 64 steps of 1/64 s make exactly 1.0, which is not yet past the limit; step 65 is.
    EXPECT_EQ(65, nHoldStart);
    // The hold of 2 s needs 128 steps and one more to pass it, and the fade-out 65 again: 65 + 129
    // + 65 = 259.
    EXPECT_EQ(65 + 129 + 65, nChangeAt) << "each phase ends on the first update past 1, 2 and 1 s";
    EXPECT_EQ(1, m_pFlows->GetFlowCount()) << "exactly one change";
    EXPECT_FALSE(m_pFlows->HasQueuedCommand());
}

TEST_F(LogoTest, KeysAndClicksChangeNothing)
{
    const std::vector<sFRAME> kQuiet = RunLogo([] {});
    m_pFlows.reset(); // a fresh flow manager: nothing the quiet run asked for is left
    // Both runs must start from the same empty state, as HasQueuedCommand is part of what is
    // compared.
    m_pFlows = std::make_unique<CFlowMgr>();
    m_pFlows->Init();

    CCursor kCursor;
    // The middle of a 1024 by 768 screen, where the logo stands, so a logo that reacted to clicks
    // would be hit.
    const LPARAM kCentre = MAKELPARAM(512, 384);
    const std::vector<sFRAME> kBusy = RunLogo([&] {
        // Keys that commonly skip an intro. Down and up are both sent, so a reaction to either
        // would show.
        for (const WPARAM wKey : {WPARAM(VK_ESCAPE), WPARAM(VK_RETURN), WPARAM(VK_SPACE)}) {
            SendToInputPath(*m_pFlows, kCursor, WM_KEYDOWN, wKey, 0);
            SendToInputPath(*m_pFlows, kCursor, WM_KEYUP, wKey, 0);
        }
        SendToInputPath(*m_pFlows, kCursor, WM_LBUTTONDOWN, MK_LBUTTON, kCentre);
        SendToInputPath(*m_pFlows, kCursor, WM_LBUTTONUP, 0, kCentre);
        SendToInputPath(*m_pFlows, kCursor, WM_RBUTTONDOWN, MK_RBUTTON, kCentre);
        SendToInputPath(*m_pFlows, kCursor, WM_RBUTTONUP, 0, kCentre);
        kCursor.EndFrame();
    });

    ASSERT_EQ(kQuiet.size(), kBusy.size());
    EXPECT_TRUE(kQuiet == kBusy) << "the fade runs frame for frame as without input";
    // Frames count from 0: index 257 is update 258, the last without the request, and index 258 is
    // update 259.
    EXPECT_FALSE(kBusy[257].bChangeAsked);
    EXPECT_TRUE(kBusy[258].bChangeAsked) << "the change still comes on update 259";
    EXPECT_EQ(FLOW_LOGIN, TopFlowAfterFrame());
    EXPECT_EQ(1, m_pFlows->GetFlowCount()) << "exactly one change";
}

TEST_F(LogoTest, HalfwayThroughTheFadeInTheAlphaIsTheTimeSpent)
{
    CLogo kLogo;
    ASSERT_TRUE(kLogo.BindContents());
    kLogo.Build();
    // 32 steps of 1/64 s are 0.5 s, and over a fade of 1 s the alpha equals the time spent: 0.5.
    for (int i = 0; i < 32; ++i)
        kLogo.Update();
    EXPECT_EQ(0.5f, kLogo.GetAlpha());
    EXPECT_EQ(CLogo::STATE_FADE_IN, kLogo.GetState());
}

TEST_F(LogoTest, TheLogoIsCentredInRealScreenPixels)
{
    // The size is set before Build, so the logo is placed for this screen.
    SetScreen(1024, 768);
    CLogo kLogo;
    ASSERT_TRUE(kLogo.BindContents());
    kLogo.Build();
    const cSprite* pSprite = kLogo.GetSprite(0, 0);
    ASSERT_NE(nullptr, pSprite);
    // 449 is 63 pixels left of the centre at 512, and 340 is 44 above the centre at 384: half the
    // width and half the height of the logo.
    EXPECT_EQ(449, pSprite->GetClient().x);
    EXPECT_EQ(340, pSprite->GetClient().y);
    EXPECT_EQ(CLogo::kLogoWidth, pSprite->GetSize().x);
    EXPECT_EQ(CLogo::kLogoHeight, pSprite->GetSize().y);
}

TEST_F(LogoTest, AnUnboundLogoNeverChangesTheFlow)
{
    // Without the contents BindContents has nothing to bind to and reports false.
    m_pContents.reset();
    CLogo kLogo;
    EXPECT_FALSE(kLogo.BindContents());
    // More updates than the 259 after which a bound logo asks for the login.
    for (int i = 0; i < 400; ++i)
        kLogo.Update();
    EXPECT_FALSE(m_pFlows->HasQueuedCommand());
    // -1 stands for an empty flow stack.
    EXPECT_EQ(-1, TopFlowAfterFrame());
}

} // namespace
} // namespace lobbytest
