// The simplified-view toggle: when it draws and takes the mouse (the frame rate, driven through the
// client clock, and the three settings), what its buttons do to the settings and its look, and where
// the buttons sit.
#include "NamingTestSupport.h"

#include "support/client/FakeClientClock.h"

#include "client/shell/cResist.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/system/cSimplification.h"

#include <gtest/gtest.h>

#include <memory>

namespace test {
namespace {

class SimplificationTest : public NamingTest
{
protected:
    void SetUp() override
    {
        NamingTest::SetUp();
        m_pResist = std::make_unique<cResist>();
        SetSettings(0, 0, 0);
    }
    void TearDown() override
    {
        if (g_pGameIF != nullptr)
            g_pGameIF->CloseWindow(cSimplification::kWindowType);
        m_pResist.reset();
        NamingTest::TearDown();
    }
    static void SetSettings(uint8_t nTamers, uint8_t nPartners, uint32_t nStores)
    {
        g_pResist->m_Global.bSimpleTamers = nTamers;
        g_pResist->m_Global.bSimplePartners = nPartners;
        g_pResist->m_Global.nSimplePersonalStores = nStores;
    }
    static bool AllSettings(int nValue)
    {
        const sGLOBAL_OPTION& kGlobal = g_pResist->m_Global;
        return kGlobal.bSimpleTamers == nValue && kGlobal.bSimplePartners == nValue &&
               static_cast<int>(kGlobal.nSimplePersonalStores) == nValue;
    }
    cSimplification* Open()
    {
        return dynamic_cast<cSimplification*>(g_pGameIF->OpenWindow(cSimplification::kWindowType, 0, 0, false));
    }
    // Frames of the window at a steady rate: after them the counter reads nRate.
    void RunAtRate(cSimplification& kWindow, int nRate)
    {
        for (int i = 0; i < 2; ++i) {  // starts the counter, then closes whatever window it had open
            m_kClock.uNow += 100000;
            kWindow.Update(nullptr);
        }
        for (int i = 1; i < nRate; ++i)
            kWindow.Update(nullptr);
        m_kClock.uNow += 1000;
        kWindow.Update(nullptr);
    }
    // The mouse pass with the cursor resting over the panel.
    int HoverPass(cSimplification& kWindow)
    {
        Cursor({kWindow.GetRootClient().x + 10, kWindow.GetRootClient().y + 10}, CCursor::NONE);
        return kWindow.Update_ForMouse();
    }

    FakeClientClock m_kClock{1000};
    std::unique_ptr<cResist> m_pResist;
};

TEST_F(SimplificationTest, ThePanelShowsWhileTheRateIsLowOrASettingIsOn)
{
    struct sCASE
    {
        int nRate;
        uint8_t nPartners;
        bool bActive;
    };
    const sCASE kCases[] = {{29, 0, true}, {30, 0, false}, {45, 1, true}};
    for (const sCASE& kCase : kCases) {
        SetSettings(0, kCase.nPartners, 0);
        cSimplification* pWindow = Open();
        ASSERT_NE(pWindow, nullptr);
        RunAtRate(*pWindow, kCase.nRate);
        EXPECT_FLOAT_EQ(pWindow->GetRate(), static_cast<float>(kCase.nRate));
        EXPECT_EQ(pWindow->IsActive(), kCase.bActive) << "rate " << kCase.nRate;
        EXPECT_EQ(HoverPass(*pWindow) != 0, kCase.bActive) << "rate " << kCase.nRate;
        g_pGameIF->CloseWindow(cSimplification::kWindowType);
    }
}

TEST_F(SimplificationTest, SimplifySetsAllThreeAndNormalViewClearsThem)
{
    cSimplification* pWindow = Open();
    ASSERT_NE(pWindow, nullptr);
    EXPECT_FALSE(pWindow->IsOn());
    EXPECT_EQ(pWindow->GetSimplifyButton()->GetLocalPos(), (CsPoint{65, 6}));
    EXPECT_EQ(pWindow->GetNormalButton()->GetLocalPos(), (CsPoint{65, 6}));
    EXPECT_EQ(pWindow->GetRootSize(), (CsPoint{143, 36}));
    RunAtRate(*pWindow, 20);
    const auto Frame = [pWindow] { return pWindow->Update_ForMouse(); };

    Click(Centre(*pWindow->GetSimplifyButton()), Frame);
    EXPECT_TRUE(pWindow->IsOn());
    EXPECT_TRUE(AllSettings(1));
    EXPECT_EQ(pWindow->GetCurrentButton(), pWindow->GetNormalButton());
    EXPECT_FALSE(pWindow->GetSimplifyButton()->IsEnable());
    EXPECT_FLOAT_EQ(pWindow->GetBackground()->GetColor().a, 0.5f);

    // On, the panel stays even when the game runs fast again; turned off it goes the next frame.
    RunAtRate(*pWindow, 45);
    EXPECT_TRUE(pWindow->IsActive());
    Click(Centre(*pWindow->GetNormalButton()), Frame);
    EXPECT_FALSE(pWindow->IsOn());
    EXPECT_TRUE(AllSettings(0));
    EXPECT_FLOAT_EQ(pWindow->GetBackground()->GetColor().a, 1.0f);
    RunAtRate(*pWindow, 45);
    EXPECT_FALSE(pWindow->IsActive());
    EXPECT_EQ(HoverPass(*pWindow), 0);
}

TEST_F(SimplificationTest, AWindowMadeWithOnlyPartnersSimplifiedStartsOn)
{
    SetSettings(0, 1, 0);
    cSimplification* pWindow = Open();
    ASSERT_NE(pWindow, nullptr);
    EXPECT_TRUE(pWindow->IsOn());
    EXPECT_EQ(pWindow->GetCurrentButton(), pWindow->GetNormalButton());
    RunAtRate(*pWindow, 20);
    Click(Centre(*pWindow->GetNormalButton()), [pWindow] { return pWindow->Update_ForMouse(); });
    EXPECT_TRUE(AllSettings(0));
}

} // namespace
} // namespace test
