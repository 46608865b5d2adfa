// The HUD frames as the running game wires them: the world's calls through the application's world
// hooks reach the tamer and partner frames, the buff rows, the main bar and the mercenary slots, the
// world marks hand every target to the target window, and the protocol's windows port reaches the tamer
// frame and reads the target window's object.
#include "client/app/game/cWorldMarks.h"
#include "client/network/port/IGameWindows.h"
#include "client/object/CsC_AvObject.h"
#include "client/shell/cResist.h"
#include "client/shell/flow/CFlowMgr.h"
#include "client/ui/IInterfaceHost.h"
#include "client/ui/WindowFactory.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/hud/HudFrameWindows.h"
#include "client/windows/hud/cBuffInfo.h"
#include "client/windows/hud/cMainBar.h"
#include "client/windows/hud/cMainPelkoWindow.h"
#include "client/windows/hud/cTacticsWindow.h"
#include "client/windows/hud/cTamerWindow.h"
#include "client/windows/hud/cTargetWindow.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/IWorldHost.h"
#include "client/world/skills/cBuffList.h"
#include "client/world/characters/cGameCharacter.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"
#include "support/ui/FontTestSupport.h"
#include "AppSeams.h"

#include <map>
#include <memory>

namespace {

// A character the world marks ring as a tamer.
class MarkedTamer : public CsC_AvObject
{
public:
    int32_t GetKind() override { return cWorldMarks::KIND_TAMER; }
};

// Runs the HUD windows under a real interface manager. The window creators are global, so SetUp
// notes the old ones and TearDown registers them again.
class HudFramesWiring : public test::FontTest
{
protected:
    void SetUp() override
    {
        // The engine starts before the font fixture and stops after it, so whatever FontTest
        // creates lives wholly within the engine's lifetime.
        m_pEngine = std::make_unique<NiAllocatorHolder>(new NiStandardAllocator, true);
        EngineStartup(m_pEngine.get());
        FontTest::SetUp();
        SetScreen(1024, 768);
        app_test::InstallWorldHost();
        // Has to run before RegisterHudFrameWindows, which replaces these creators. A type changed
        // by the registration but absent from this list would stay changed for later tests.
        for (int nType : {1, 3, 4, 5, 6, 17})
            m_kSaved[nType] = UI::GetWindowCreator(nType);
        RegisterHudFrameWindows();
        m_pResist = std::make_unique<cResist>();
        m_pFlows = std::make_unique<CFlowMgr>();
        m_pFlows->Init();
        ASSERT_NE(cGameInterface::Create(), nullptr);
    }
    void TearDown() override
    {
        // The marks test stores the address of a local object here, and that object is gone once
        // the test body ends. The pointer is cleared before the windows are destroyed so that
        // nothing reaches it on the way down.
        g_pWorldMarks = nullptr;
        // The windows are destroyed while the flow manager and the settings object still exist.
        cGameInterface::DestroyGameIF();
        m_pFlows.reset();
        m_pResist.reset();
        for (const auto& kEntry : m_kSaved)
            UI::RegisterWindowCreator(kEntry.first, kEntry.second);
        app_test::RemoveWorldHost();
        FontTest::TearDown();
        EngineShutdown();
    }
    // Opens a window by its class's own type number, with nSub passed as both the second and the
    // third argument. Returns null if the creator made a different class.
    template <class T> T* Open(int nSub = 0)
    {
        return dynamic_cast<T*>(g_pGameIF->OpenWindow(T::kWindowType, nSub, nSub, false));
    }

    std::unique_ptr<NiAllocatorHolder> m_pEngine;
    std::unique_ptr<cResist> m_pResist;
    std::unique_ptr<CFlowMgr> m_pFlows;
    std::map<int, UI::WindowCreator> m_kSaved;
};

TEST_F(HudFramesWiring, TheWorldsCallsReachTheFrames)
{
    auto* pTamerFrame = Open<cTamerWindow>();
    auto* pPelkoFrame = Open<cMainPelkoWindow>();
    auto* pBar = Open<cMainBar>();
    // Three windows of one type, told apart by their sub number: rows 0 and 2 follow the tamer's
    // buffs and row 1 the partner's.
    cBuffInfo* apRows[3] = {Open<cBuffInfo>(0), Open<cBuffInfo>(1), Open<cBuffInfo>(2)};
    ASSERT_TRUE(pTamerFrame != nullptr && pPelkoFrame != nullptr && pBar != nullptr);
    for (cBuffInfo* pRow : apRows)
        ASSERT_NE(pRow, nullptr);

    CsC_AvObject kTamer;
    CsC_AvObject kPartner;
    cBuffList kTamerBuffs;
    cBuffList kPartnerBuffs;
    GetWorldHost().SetWindowsTamer(&kTamer);
    GetWorldHost().BindMainPartner(&kPartner);
    GetWorldHost().SetBuffWindowsList(&kTamerBuffs);
    GetWorldHost().SetPartnerBuffList(&kPartnerBuffs);
    GetWorldHost().SetPartnerBattleMark(true);
    GetWorldHost().SetMainBarBattleLayout(true);
    EXPECT_EQ(pTamerFrame->GetTamer(), &kTamer);
    EXPECT_EQ(pPelkoFrame->GetPelko(), &kPartner);
    EXPECT_EQ(apRows[0]->GetBuffList(), &kTamerBuffs);
    EXPECT_EQ(apRows[1]->GetBuffList(), &kPartnerBuffs);
    EXPECT_EQ(apRows[2]->GetBuffList(), &kTamerBuffs);
    EXPECT_TRUE(pPelkoFrame->IsBattle());
    // Battle and a fallen partner each disable this button. The test tries them one at a time, so
    // each has to work without the other.
    EXPECT_FALSE(pBar->GetButton(cMainBar::BUTTON_SEAL_MASTER)->IsEnable()) << "no seal master in battle";
    GetWorldHost().SetMainBarBattleLayout(false);
    EXPECT_TRUE(pBar->GetButton(cMainBar::BUTTON_SEAL_MASTER)->IsEnable());
    // The battle layout was switched off above, so the button can now be disabled only by the
    // partner's fall.
    GetWorldHost().SetPartnerDown(true);
    EXPECT_TRUE(pPelkoFrame->IsBlink());
    EXPECT_FALSE(pBar->GetButton(cMainBar::BUTTON_SEAL_MASTER)->IsEnable()) << "no seal master while the partner is down";
    GetWorldHost().SetPartnerDown(false);
    EXPECT_FALSE(pPelkoFrame->IsBlink());
    EXPECT_TRUE(pBar->GetButton(cMainBar::BUTTON_SEAL_MASTER)->IsEnable());

    // A null list is a valid argument: it hides the tamer's row.
    GetWorldHost().SetBuffWindowsList(nullptr);
    EXPECT_FALSE(apRows[0]->IsShowWindow());
}

// The target goes in through the world host and is read back through it, so both directions are
// covered along with the window between them.
TEST_F(HudFramesWiring, TheWorldMarksHandTheTargetToTheTargetWindow)
{
    cWorldMarks kMarks;
    // Set before SetTarget, since the host passes the target on through this global.
    g_pWorldMarks = &kMarks;
    auto* pWindow = Open<cTargetWindow>();
    ASSERT_NE(pWindow, nullptr);
    MarkedTamer kTamer;
    GetWorldHost().SetTarget(&kTamer, false);
    EXPECT_EQ(pWindow->GetTargetObject(), &kTamer);
    EXPECT_TRUE(pWindow->IsShowWindow());
    EXPECT_EQ(GetWorldHost().GetTargetWindowObject(), &kTamer);
    // Called on the marks and not on the host: clearing there must also hide the window and leave
    // the host with no object to return.
    kMarks.ClearTarget();
    EXPECT_FALSE(pWindow->IsShowWindow());
    EXPECT_EQ(GetWorldHost().GetTargetWindowObject(), nullptr);
}

TEST_F(HudFramesWiring, TheProtocolReachesTheTamerFrameAndReadsTheTargetWindowsObject)
{
    app_test::InstallGameWindowsPort();
    auto* pFrame = Open<cTamerWindow>();
    auto* pTarget = Open<cTargetWindow>();
    ASSERT_TRUE(pFrame != nullptr && pTarget != nullptr);
    CCharMng kCharacters;
    kCharacters.InitTables();
    // The character manager is swapped for a local one and put back at the end of the test.
    CCharMng* pSavedCharacters = g_pCharMng;
    g_pCharMng = &kCharacters;
    CsC_AvObject kTamer;
    kCharacters.SetMyTamer(&kTamer);

    // The call carries no tamer. The frame gets it from the character manager, which is why
    // g_pCharMng and its tamer are set first.
    net::GetGameWindows().NotifyTamerWindow();
    EXPECT_EQ(pFrame->GetTamer(), &kTamer);
    EXPECT_EQ(net::GetGameWindows().GetTargetWindowObject(), nullptr) << "no target";
    MarkedTamer kOther;
    // Goes straight to the window, so this part needs no world marks.
    pTarget->SetTargetObject(&kOther);
    // The port does not return the object itself as the world host does, so ObjectOf finds the
    // object behind the result before the comparison.
    EXPECT_EQ(cGameCharacter::ObjectOf(net::GetGameWindows().GetTargetWindowObject()), &kOther);

    // kTamer is destroyed before kCharacters, as locals go in reverse order, so the manager must
    // let go of it first.
    kCharacters.SetMyTamer(nullptr);
    g_pCharMng = pSavedCharacters;
    app_test::RemoveGameWindowsPort();
}


TEST_F(HudFramesWiring, AMercenaryIconDrawsThePortraitOfItsSlotOnlyWhenTheSlotHasOne)
{
    app_test::InstallGameWindows();
    EXPECT_FALSE(UI::GetInterfaceHost().RenderMercenaryPortrait(0, 10, 10, 32, 32)) << "no slot window";
    auto* pSlot = Open<cTacticsWindow>(0);
    ASSERT_NE(pSlot, nullptr);
    // The same call as above, now with the slot window open: false here comes from the empty slot
    // and no longer from a missing window.
    EXPECT_FALSE(UI::GetInterfaceHost().RenderMercenaryPortrait(0, 10, 10, 32, 32)) << "no creature";
    app_test::RemoveGameWindows();
}

// A shown window (in the partner status window's place) that counts the deaths the interface tells it of.
class DeathCountingWindow : public cBaseWindow
{
public:
    // Open reads this constant, so any class opened through it needs one.
    static constexpr int kWindowType = WT_PARTNER_STATUS;
    // Static, so the count can be read without a pointer to the window and remains after it
    // closes.
    static int s_nDeaths;
    int GetWindowType() const override { return kWindowType; }
    void Destroy() override {}
    // Shows itself on creation, because the death notice is meant for shown windows.
    void Create(int) override { SetShowWindow(true); }
    void Update(float*) override {}
    void Render() override {}
    void ResetDevice() override {}
    void OnDie() override { ++s_nDeaths; }
};
int DeathCountingWindow::s_nDeaths = 0;

TEST_F(HudFramesWiring, ThePartnersFallReachesTheShownWindows)
{
    // Registering returns the previous creator, which the test itself registers again at its end.
    const UI::WindowCreator pfnSaved =
        UI::RegisterWindowCreator(DeathCountingWindow::kWindowType, []() -> cBaseWindow* { return new DeathCountingWindow; });
    // The counter outlives a test, so a repeated run would otherwise start from the old count.
    DeathCountingWindow::s_nDeaths = 0;
    ASSERT_NE(Open<DeathCountingWindow>(), nullptr);
    GetWorldHost().CloseWindowsForDeath();
    EXPECT_EQ(DeathCountingWindow::s_nDeaths, 1);
    g_pGameIF->CloseWindow(DeathCountingWindow::kWindowType);
    UI::RegisterWindowCreator(DeathCountingWindow::kWindowType, pfnSaved);
}

} // namespace
