// The tooltip set as the application drives it: the flows' steps update and draw the holder, the flows'
// shared-element step advances the icon blink, the lobby screens' tooltip requests reach the main tooltip,
// and the world mouse-over fills the right-hand panel while the player's setting shows it.
#include "client/app/game/cWorldMarks.h"
#include "client/app/flow/FlowSteps.h"
#include "client/lobby/ILobbyHost.h"
#include "client/object/CsC_AvObject.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/cResist.h"
#include "client/ui/cIcon.h"
#include "client/windows/common/cToolTip_Right.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/common/cTooltipMng.h"
#include "client/world/characters/CharacterPools.h"

#include "support/ui/UITestSupport.h"

#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"
#include "AppSeams.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int kUnknownKind = 99;  // builds nothing: a 20 x 25 frame

// A monster as the panel sees it: its class and name.
class HoveredMonster : public CsC_AvObject
{
public:
    int32_t GetClassID() const override { return CHAR_CLASS_MONSTER; }
    const wchar_t* GetName() override { return L""; }
};

class AppTooltipWiringTest : public test::UITest
{
protected:
    void SetUp() override
    {
        m_pEngine = std::make_unique<NiAllocatorHolder>(new NiStandardAllocator, true);
        EngineStartup(m_pEngine.get());
        test::UITest::SetUp();
        app_test::InstallLobbyHost();
        m_dSavedTime = g_dGameTime;
        g_dGameTime = 50.0;
        m_pHolder = std::make_unique<cTooltipMng>();
        m_pHolder->Create();
    }
    void TearDown() override
    {
        m_pHolder.reset();
        g_dGameTime = m_dSavedTime;
        app_test::RemoveLobbyHost();
        test::UITest::TearDown();
        EngineShutdown();
    }

    std::unique_ptr<NiAllocatorHolder> m_pEngine;
    std::unique_ptr<cTooltipMng> m_pHolder;
    double m_dSavedTime = 0.0;
};

TEST_F(AppTooltipWiringTest, TheFlowStepsUpdateAndDrawTheHolder)
{
    cTooltip* pMain = m_pHolder->GetTooltip();
    pMain->SetTooltip(100, 100, 32, 32, 0, kUnknownKind, 1, 0);
    g_dGameTime += 1.0;
    pMain->SetTooltip(100, 100, 32, 32, 0, kUnknownKind, 1, 0);
    Flow::UpdateTooltips();
    Flow::RenderTooltips();
    EXPECT_EQ(pMain->GetDrawnPos().x, 132);
    EXPECT_EQ(pMain->GetDrawnPos().y, 100);
    EXPECT_FALSE(pMain->IsRequested()) << "the draw used the frame's request";

    m_pHolder.reset();
    Flow::UpdateTooltips();  // without a holder: nothing to do
    Flow::RenderTooltips();
}

TEST_F(AppTooltipWiringTest, TheSharedElementStepAdvancesTheIconBlink)
{
    cIcon kIcon;
    cIcon* pSaved = g_pIcon;
    g_pIcon = &kIcon;
    const float fSavedDelta = g_fDeltaTime;
    g_fIconBlinkTime = 0.0f;
    g_fDeltaTime = 0.125f;
    Flow::UpdateSharedElements();
    EXPECT_FLOAT_EQ(g_fIconBlinkTime, 0.125f);
    g_fDeltaTime = fSavedDelta;
    g_pIcon = pSaved;
}

TEST_F(AppTooltipWiringTest, TheLobbyScreensTooltipsAreTheMainTooltipsRequests)
{
    GetLobbyHost().SetTooltip(100, 100, 32, 32, 360, kUnknownKind, 7, 3, 1);
    cTooltip* pMain = m_pHolder->GetTooltip();
    EXPECT_TRUE(pMain->IsRequested());
    EXPECT_EQ(pMain->GetMainId(), 7);
    EXPECT_EQ(pMain->GetSubId(), 3);
    EXPECT_EQ(pMain->GetMinWidth(), 360);

    GetLobbyHost().SetTextTooltip(100, 100, 32, 32, L"Costume", 9);
    EXPECT_EQ(pMain->GetKind(), cTooltip::KIND_TEXT);
}

TEST_F(AppTooltipWiringTest, TheMouseOverFillsTheRightPanelWhileTheSettingShowsIt)
{
    cResist kResist;  // g_pResist while it lives
    cWorldMarks kMarks;
    HoveredMonster kMonster;

    kResist.m_Global.nBottomRightTooltip = 0;
    kMarks.UpdateMouseOver(1, &kMonster, 0.016f);
    EXPECT_EQ(m_pHolder->GetRightTooltip()->GetTarget(), nullptr) << "the setting is off";

    kResist.m_Global.nBottomRightTooltip = 1;
    kMarks.UpdateMouseOver(1, &kMonster, 0.016f);
    EXPECT_EQ(m_pHolder->GetRightTooltip()->GetTarget(), &kMonster);
    EXPECT_TRUE(m_pHolder->GetRightTooltip()->IsRequested());
}

} // namespace
