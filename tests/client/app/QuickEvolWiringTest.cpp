// The quick evolution bar as the running game wires it: the world's questions and calls about the bar
// (its partner, highlight, cooldown, pending act and last request) reach the bar the window manager
// made through the application's world host, and the partner's own refresh re-sets it.
#include "client/shell/ShellGlobals.h"
#include "client/shell/cResist.h"
#include "client/shell/flow/CFlowMgr.h"
#include "client/ui/WindowFactory.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/system/cQuickEvol.h"
#include "client/world/IWorldHost.h"
#include "client/world/characters/CPelkoUser.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"
#include "support/ui/FontTestSupport.h"
#include "AppSeams.h"

#include <memory>
#include <utility>

namespace {

// Uses a window manager made by cGameInterface::Create, so the bar under test is the one the
// manager makes on its own and not one built by the test.
class QuickEvolWiring : public test::FontTest
{
protected:
    // The order matters: the engine precedes the font set-up, and the bar's creator is registered
    // before the manager is created, because the manager makes the bar along with its fixed
    // windows.
    void SetUp() override
    {
        m_pEngine = std::make_unique<NiAllocatorHolder>(new NiStandardAllocator, true);
        EngineStartup(m_pEngine.get());
        FontTest::SetUp();
        SetScreen(1024, 768);
        app_test::InstallWorldHost();
        m_pSaved = UI::GetWindowCreator(cQuickEvol::kWindowType);
        // The cast gives the lambda the return type cBaseWindow*, which the creator's signature is
        // matched against.
        UI::RegisterWindowCreator(cQuickEvol::kWindowType, [] { return static_cast<cBaseWindow*>(new cQuickEvol); });
        m_pResist = std::make_unique<cResist>();
        m_pFlows = std::make_unique<CFlowMgr>();
        m_pFlows->Init();
        ASSERT_NE(cGameInterface::Create(), nullptr);
        // A fixed game time makes the start of the cooldown predictable: the test expects exactly
        // 300.0.
        m_dSavedTime = std::exchange(g_dGameTime, 300.0);
    }
    // The manager and its windows are destroyed before the flows, the settings and the engine that
    // were set up ahead of them.
    void TearDown() override
    {
        g_dGameTime = m_dSavedTime;
        cGameInterface::DestroyGameIF();
        m_pFlows.reset();
        m_pResist.reset();
        UI::RegisterWindowCreator(cQuickEvol::kWindowType, m_pSaved);
        app_test::RemoveWorldHost();
        FontTest::TearDown();
        EngineShutdown();
    }
    // Gives null both when there is no such window and when it is of another class. g_pGameIF must
    // be set, so it is for use between SetUp and TearDown.
    static cQuickEvol* Bar() { return dynamic_cast<cQuickEvol*>(g_pGameIF->GetWindow(cQuickEvol::kWindowType)); }

    std::unique_ptr<NiAllocatorHolder> m_pEngine;
    std::unique_ptr<cResist> m_pResist;
    std::unique_ptr<CFlowMgr> m_pFlows;
    UI::WindowCreator m_pSaved = nullptr;
    double m_dSavedTime = 0.0;
};

// Each world host call is checked by its effect on the bar that was fetched from the manager at
// the start.
TEST_F(QuickEvolWiring, TheWorldsCallsReachTheBarTheManagerMade)
{
    cQuickEvol* pBar = Bar();
    ASSERT_NE(pBar, nullptr) << "the manager makes the bar with its fixed windows";
    // On the 1024 by 768 screen the bar's top is 710 - 2 * 44 = 622.
    EXPECT_EQ(pBar->GetRootClient(), (CsPoint{397, 710 - 2 * 44})) << "open value 2";

    CPelkoUser kPartner;
    // No call here names the bar; the partner's own handling has to pass itself on to it.
    kPartner.OnQuestCompleted(0);  // the partner's refresh re-sets the bar
    EXPECT_EQ(pBar->GetPartner(), &kPartner);

    GetWorldHost().HighlightQuickEvol(3);
    EXPECT_EQ(pBar->GetSlot(3).nPress, cQuickEvol::PRESS_HOVER);
    GetWorldHost().StartQuickEvolCooldown();
    EXPECT_EQ(pBar->GetEvolutionCooldown().dLastStart, 300.0);

    EXPECT_EQ(GetWorldHost().GetQuickEvolTarget(), nullptr) << "no request yet";
    // Both start at -1 so that the expected 0 proves the call wrote them.
    int32_t nFirst = -1;
    int32_t nSecond = -1;
    GetWorldHost().GetQuickEvolValues(nFirst, nSecond);
    EXPECT_EQ(nFirst, 0);
    EXPECT_EQ(nSecond, 0);
    GetWorldHost().ActQuickEvolution();  // nothing waits: nothing happens
    EXPECT_EQ(pBar->GetPartner(), &kPartner);

    // Also needed for lifetime: the bar lives until TearDown, while kPartner is destroyed when
    // this test returns.
    GetWorldHost().SetQuickEvolPartner(nullptr);
    EXPECT_EQ(pBar->GetPartner(), nullptr);
}

} // namespace
