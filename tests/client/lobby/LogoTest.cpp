// The logo screen: the fade machine's timing at a step of 1/64 s (exact in float), the one change to the
// login flow, and where the logo stands.

#include "LobbyTestSupport.h"

#include "client/lobby/CLogo.h"
#include "client/shell/ShellGlobals.h"
#include "client/ui/cSprite.h"

namespace lobbytest {
namespace {

constexpr float kStep = 1.0f / 64.0f;

class LogoTest : public LobbyTest
{
protected:
    void SetUp() override
    {
        LobbyTest::SetUp();
        m_fSavedDelta = g_fDeltaTime;
        g_fDeltaTime = kStep;
    }
    void TearDown() override
    {
        g_fDeltaTime = m_fSavedDelta;
        LobbyTest::TearDown();
    }

    float m_fSavedDelta = 0.0f;
};

TEST_F(LogoTest, OneLogoFadesInHoldsFadesOutAndThenAsksForTheLoginOnce)
{
    CLogo kLogo;
    ASSERT_TRUE(kLogo.BindContents());
    kLogo.Build();
    ASSERT_EQ(1, kLogo.GetCount());

    int nUpdate = 0;
    int nHoldStart = 0;
    int nChangeAt = 0;
    while (nUpdate < 400) {
        const int nStateBefore = kLogo.GetState();
        kLogo.Update();
        kLogo.Render();
        ++nUpdate;
        if (nStateBefore == CLogo::STATE_FADE_IN && kLogo.GetState() == CLogo::STATE_HOLD) {
            nHoldStart = nUpdate;
            EXPECT_EQ(1.0f, kLogo.GetAlpha()) << "exactly opaque on the first hold frame";
        }
        if (m_pFlows->HasQueuedCommand() && nChangeAt == 0) {
            nChangeAt = nUpdate;
            EXPECT_EQ(0.0f, kLogo.GetAlpha()) << "exactly transparent when the fade-out ends";
            EXPECT_EQ(CLogo::STATE_FINISHED, kLogo.GetState());
            EXPECT_EQ(FLOW_LOGIN, TopFlowAfterFrame());
        }
    }
    EXPECT_EQ(65, nHoldStart);
    EXPECT_EQ(65 + 129 + 65, nChangeAt) << "each phase ends on the first update past 1, 2 and 1 s";
    EXPECT_EQ(1, m_pFlows->GetFlowCount()) << "exactly one change";
    EXPECT_FALSE(m_pFlows->HasQueuedCommand());
}

TEST_F(LogoTest, HalfwayThroughTheFadeInTheAlphaIsTheTimeSpent)
{
    CLogo kLogo;
    ASSERT_TRUE(kLogo.BindContents());
    kLogo.Build();
    for (int i = 0; i < 32; ++i)
        kLogo.Update();
    EXPECT_EQ(0.5f, kLogo.GetAlpha());
    EXPECT_EQ(CLogo::STATE_FADE_IN, kLogo.GetState());
}

TEST_F(LogoTest, TheLogoIsCentredInRealScreenPixels)
{
    SetScreen(1024, 768);
    CLogo kLogo;
    ASSERT_TRUE(kLogo.BindContents());
    kLogo.Build();
    const cSprite* pSprite = kLogo.GetSprite(0, 0);
    ASSERT_NE(nullptr, pSprite);
    EXPECT_EQ(449, pSprite->GetClient().x);
    EXPECT_EQ(340, pSprite->GetClient().y);
    EXPECT_EQ(CLogo::kLogoWidth, pSprite->GetSize().x);
    EXPECT_EQ(CLogo::kLogoHeight, pSprite->GetSize().y);
}

TEST_F(LogoTest, AnUnboundLogoNeverChangesTheFlow)
{
    m_pContents.reset();
    CLogo kLogo;
    EXPECT_FALSE(kLogo.BindContents());
    for (int i = 0; i < 400; ++i)
        kLogo.Update();
    EXPECT_FALSE(m_pFlows->HasQueuedCommand());
    EXPECT_EQ(-1, TopFlowAfterFrame());
}

} // namespace
} // namespace lobbytest
