// The lobby windows as flow screens: the screen factory gives each lobby flow its window's adapter, and
// an adapter hands every step a flow asks of its screen to the window's own operation.
#include "client/app/flow/LobbyScreen.h"

#include "client/app/flow/BattleScreen.h"
#include "client/app/flow/DataTradeCenterScreen.h"

#include "client/app/engine/CEngine.h"
#include "client/shell/AppMessage.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/contents/CreateContentsObject.h"
#include "client/shell/contents/eContentsID.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/flow/eFlowID.h"
#include "client/ui/cProgressBar.h"
#include "../ProgramRegistries.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

template <class TWindow> bool Holds(Flow::IFlowScreen* pScreen)
{
    return dynamic_cast<Flow::LobbyScreen<TWindow>*>(pScreen) != nullptr;
}

TEST(LobbyScreenFactory, EachLobbyFlowGetsItsWindowTheTradeCentreItsSceneAndEveryOtherIdNone)
{
    struct sCASE
    {
        int nFlowID;
        bool (*pfnHolds)(Flow::IFlowScreen*);
    };
    const sCASE akCases[] = {
        {FLOW_LOGO, &Holds<CLogo>},
        {FLOW_LOGIN, &Holds<CLogin>},
        {FLOW_SERVER_SELECT, &Holds<CSelectServer>},
        {FLOW_SECOND_PASSWORD, &Holds<cSecondPassword>},
        {FLOW_CHARACTER_SELECT, &Holds<CCharacterSelect>},
        {FLOW_CHARACTER_CREATE, &Holds<CCharacterCreate>},
        {FLOW_PELKO_CREATE, &Holds<CPelkoCreate>},
        {FLOW_LOADING, &Holds<CLoading>},
        {FLOW_CHARACTER_SERVER_RELOCATE, &Holds<CServerRelocatePage>},
        {FLOW_BATTLE_REGISTER, &Holds<CBattleRegister>},
        {FLOW_BATTLE_RESULT, &Holds<CBattleResult>},
    };
    for (const sCASE& kCase : akCases) {
        const std::unique_ptr<Flow::IFlowScreen> pScreen(Flow::CreateFlowScreen(kCase.nFlowID));
        ASSERT_NE(nullptr, pScreen) << "flow " << kCase.nFlowID;
        EXPECT_TRUE(kCase.pfnHolds(pScreen.get())) << "flow " << kCase.nFlowID << " frames its own window";
    }
    // The data trade centre frames its scene; the intro has no screen; the other screens over the world
    // have no window class yet.
    const std::unique_ptr<Flow::IFlowScreen> pTrade(Flow::CreateFlowScreen(FLOW_DATA_TRADE_CENTER));
    EXPECT_NE(dynamic_cast<Flow::DataTradeCenterScreen*>(pTrade.get()), nullptr);
    for (const int nFlowID : {FLOW_NONE, FLOW_INTRO, FLOW_INGAME, FLOW_KEST_CENTER, FLOW_BATTLE, FLOW_COUNT}) {
        const std::unique_ptr<Flow::IFlowScreen> pScreen(Flow::CreateFlowScreen(nFlowID));
        EXPECT_EQ(nullptr, pScreen) << "flow " << nFlowID;
    }
}

// A window that writes down which of its steps ran, with what.
struct RecordingWindow
{
    std::vector<std::string> kCalls;
    bool bBinds = true;
};

struct RecordingSteps
{
    static bool Bind(RecordingWindow& kWindow)
    {
        kWindow.kCalls.push_back("Bind");
        return kWindow.bBinds;
    }
    static void Load(RecordingWindow& kWindow) { kWindow.kCalls.push_back("Load"); }
    static void Step(RecordingWindow& kWindow) { kWindow.kCalls.push_back("Step"); }
    static void Frame(RecordingWindow& kWindow, float fFrameTime, double dCurrentTime)
    {
        kWindow.kCalls.push_back("Frame " + std::to_string(fFrameTime) + " " + std::to_string(dCurrentTime));
    }
    static intptr_t Message(RecordingWindow& kWindow, const App::sAPP_MESSAGE& kMessage)
    {
        kWindow.kCalls.push_back("Message " + std::to_string(kMessage.uMessage));
        return 7;
    }
    static void Background(RecordingWindow& kWindow) { kWindow.kCalls.push_back("Background"); }
    static void Render3D(RecordingWindow& kWindow) { kWindow.kCalls.push_back("Render3D"); }
    static void RenderUI(RecordingWindow& kWindow) { kWindow.kCalls.push_back("RenderUI"); }
    static void ResetDevice(RecordingWindow& kWindow) { kWindow.kCalls.push_back("ResetDevice"); }
};

using RecordingScreen = Flow::LobbyScreen<RecordingWindow, RecordingSteps>;

TEST(LobbyScreen, HandsEveryScreenStepToItsWindowOperationOnce)
{
    struct sCASE
    {
        std::function<void(Flow::IFlowScreen&)> kStep;
        std::string strCall;
    };
    const App::sAPP_MESSAGE kKey{nullptr, WM_KEYDOWN, VK_RETURN, 0, {}};
    const sCASE akCases[] = {
        {[](Flow::IFlowScreen& kScreen) { kScreen.Setup(); }, "Bind"},
        {[](Flow::IFlowScreen& kScreen) { kScreen.Load(); }, "Load"},
        {[](Flow::IFlowScreen& kScreen) { kScreen.Update(); }, "Step"},
        {[](Flow::IFlowScreen& kScreen) { kScreen.UpdateFrame(0.25f, 12.5); }, "Frame 0.250000 12.500000"},
        {[&kKey](Flow::IFlowScreen& kScreen) { kScreen.MsgProc(kKey); }, "Message " + std::to_string(WM_KEYDOWN)},
        {[](Flow::IFlowScreen& kScreen) { kScreen.RenderBackground(); }, "Background"},
        {[](Flow::IFlowScreen& kScreen) { kScreen.Render3D(); }, "Render3D"},
        {[](Flow::IFlowScreen& kScreen) { kScreen.RenderScreenUI(); }, "RenderUI"},
        {[](Flow::IFlowScreen& kScreen) { kScreen.ResetDevice(); }, "ResetDevice"},
    };
    for (const sCASE& kCase : akCases) {
        RecordingScreen kScreen;
        kCase.kStep(kScreen);
        EXPECT_EQ(std::vector<std::string>{kCase.strCall}, kScreen.GetWindow().kCalls);
    }
}

TEST(LobbyScreen, AnswersWithTheWindowsBindingAndMessageResults)
{
    RecordingScreen kScreen;
    EXPECT_TRUE(kScreen.Setup());
    kScreen.GetWindow().bBinds = false;
    EXPECT_FALSE(kScreen.Setup());
    EXPECT_EQ(7, kScreen.MsgProc(App::sAPP_MESSAGE{nullptr, WM_CHAR, 'a', 0, {}}));
}

// Without the contents registry no lobby window can bind, so a flow never loads it.
TEST(LobbyScreen, NoWindowSetsUpWithoutItsContent)
{
    ASSERT_EQ(nullptr, g_pContentsSystem);
    for (int nFlowID = FLOW_LOGO; nFlowID <= FLOW_LOADING; ++nFlowID) {
        const std::unique_ptr<Flow::IFlowScreen> pScreen(Flow::CreateFlowScreen(nFlowID));
        ASSERT_NE(nullptr, pScreen);
        EXPECT_FALSE(pScreen->Setup()) << "flow " << nFlowID;
    }
}

// The logo window through its screen: bound to the client's logo content, loaded with its one picture,
// and its fade moved on by the engine's frame time.
TEST(LobbyScreen, TheLogoScreenBindsLoadsAndFadesItsPictureIn)
{
    CEngine::StartEngine(); // the windows and their sprites are engine objects
    GameEventMng kBus;
    auto pProgramContents = std::make_unique<app_test::ProgramContents>();
    {
        ContentsSystem kContents;
        kContents.CreateContents(CONTENTS_LOGO);
        const float fSavedDelta = g_fDeltaTime;
        g_fDeltaTime = 0.25f;

        const std::unique_ptr<Flow::IFlowScreen> pScreen(Flow::CreateFlowScreen(FLOW_LOGO));
        ASSERT_TRUE(Holds<CLogo>(pScreen.get()));
        CLogo& kLogo = static_cast<Flow::LobbyScreen<CLogo>*>(pScreen.get())->GetWindow();
        ASSERT_TRUE(pScreen->Setup());
        EXPECT_NE(nullptr, kLogo.GetContents());
        pScreen->Load();
        EXPECT_EQ(1, kLogo.GetCount());
        pScreen->UpdateFrame(0.0f, 0.0); // the logo takes the engine's frame time, not the one given
        EXPECT_EQ(CLogo::STATE_FADE_IN, kLogo.GetState());
        EXPECT_FLOAT_EQ(0.25f, kLogo.GetAlpha());
        pScreen->Update(); // the logo has no logic step and reads no input
        EXPECT_EQ(0, pScreen->MsgProc(App::sAPP_MESSAGE{nullptr, WM_LBUTTONDOWN, 0, 0, {}}));
        EXPECT_FLOAT_EQ(0.25f, kLogo.GetAlpha());

        g_fDeltaTime = fSavedDelta;
    }
    pProgramContents.reset();
    CEngine::ShutdownEngine();
}

// The loading window through its screen: bound to the client's loading content, loaded with its bar at
// 0, and the bar following the progress the content tells; it reads no input.
TEST(LobbyScreen, TheLoadingScreenBindsLoadsAndFollowsTheProgress)
{
    CEngine::StartEngine();
    GameEventMng kBus;
    auto pProgramContents = std::make_unique<app_test::ProgramContents>();
    {
        ContentsSystem kContents;
        kContents.CreateContents(CONTENTS_LOADING);
        auto* pLoading = dynamic_cast<LoadingContents*>(kContents.GetContents(CONTENTS_LOADING));
        ASSERT_NE(nullptr, pLoading);

        const std::unique_ptr<Flow::IFlowScreen> pScreen(Flow::CreateFlowScreen(FLOW_LOADING));
        ASSERT_TRUE(Holds<CLoading>(pScreen.get()));
        CLoading& kLoading = static_cast<Flow::LobbyScreen<CLoading>*>(pScreen.get())->GetWindow();
        ASSERT_TRUE(pScreen->Setup());
        pScreen->Load();
        ASSERT_NE(nullptr, kLoading.GetProgressBar());
        EXPECT_EQ(0, kLoading.GetProgressBar()->GetValue());

        pLoading->SetProgress(58);
        EXPECT_EQ(58, kLoading.GetProgressBar()->GetValue());
        EXPECT_EQ(0, pScreen->MsgProc(App::sAPP_MESSAGE{nullptr, WM_LBUTTONDOWN, 0, 0, {}}));
        pScreen->RenderScreenUI();
        pLoading->SetProgress(0);
    }
    pProgramContents.reset();
    CEngine::ShutdownEngine();
}

} // namespace
