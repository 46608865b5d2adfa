// The application's managers: the event bus, the flow manager and the contents registry, created by
// Init, driven by the main loop and freed by Shutdown in their order.
#include "EngineTestSupport.h"
#include "GameArchives.h"

#include "client/app/startup/CGameApp.h"
#include "client/map/CsGBCellObjMng.h"
#include "client/map/CsGBWeather.h"
#include "client/map/MapGlobals.h"
#include "client/object/CsC_AvObject.h"
#include "client/network/port/IGameWindows.h"
#include "client/network/port/IGameWorld.h"
#include "client/network/port/IPlayerData.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/IWindows.h"
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/contents/CreateContentsObject.h"
#include "client/shell/contents/IUIContentSubject.h"
#include "client/shell/contents/UIContentsEventRounter.h"
#include "client/shell/contents/eContentsID.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"
#include "client/shell/flow/CFlow.h"
#include "client/shell/flow/CFlowMgr.h"
#include "client/shell/flow/CreateFlowObject.h"
#include "client/shell/flow/eFlowID.h"
#include "client/shell/option/COptionMng.h"
#include "client/object/CsC_LoadMng.h"
#include "client/ui/CCursor.h"
#include "client/ui/cGameInput.h"

#include "support/MessageBoxRecorder.h"
#include "support/client/FakeContentsFactory.h"
#include "support/client/FakeFlowFactory.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Runs the application with a fake flow and a fake contents model that log their calls here, so
// the order of start-up, main loop and shutdown can be compared as one list. The flow's first
// frame also records which managers and services exist, sends messages through the application and
// then asks the loop to quit. The results are kept in globals because the flow and the model are
// deleted before Run returns. Both tests clear the log first, as it is shared between them.
std::vector<std::string> g_calls;
// Starts at -1, which LogoFlow::MsgProc does not return, so a message that got no answer stands
// out from the expected 1 and 0.
intptr_t g_answerToHandled = -1;
intptr_t g_answerToOther = -1;
// This flag and the ones below are set in the flow's first frame. After Run the managers are gone,
// so the test could no longer look for them.
bool g_optionManagerDuringRun = false;
bool g_gamePortsDuringRun = false;
bool g_shellServicesDuringRun = false;
bool g_gameInputDuringRun = false;
std::string g_worldOptionsDuringRun;

// True when all three installable game ports hold an implementation (the check puts each back).
bool GamePortsInstalled()
{
    // Each setter returns what was installed before, so passing null reads the port but also
    // empties it. The ports stay empty until the three calls below, so nothing that uses them may
    // come in between.
    net::IGameWorld* const world = net::SetGameWorld(nullptr);
    net::IPlayerData* const data = net::SetPlayerData(nullptr);
    net::IGameWindows* const windows = net::SetGameWindows(nullptr);
    net::SetGameWorld(world);
    net::SetPlayerData(data);
    net::SetGameWindows(windows);
    return world != nullptr && data != nullptr && windows != nullptr;
}
// True when the shell's message-box and window services both hold an implementation (the check puts each
// back).
bool ShellServicesInstalled()
{
    // Works by the same swap as GamePortsInstalled: both services are missing for a moment and are
    // put back before the result is worked out.
    IMessageBoxes* const boxes = SetMessageBoxes(nullptr);
    IWindows* const windows = SetWindows(nullptr);
    SetMessageBoxes(boxes);
    SetWindows(windows);
    return boxes != nullptr && windows != nullptr;
}
int g_cursorWheel = 0;
// Stays -1 if the flow is not left or the cursor is already gone by then; the expected value after
// leaving is 0.
int g_iconAfterLeave = -1;
int g_cursorShapeAtStart = -1;
bool g_cursorResourcesFound = false;

// Stands in for the login contents and logs the calls it gets. It joins the event bus and the
// contents router in its constructor and leaves them in its destructor, so neither keeps a pointer
// to a deleted model.
class LoginContents : public IUIContentSubject<LoginContents>
{
public:
    LoginContents()
    {
        // Neither global is checked for null here, so Init must have created the bus and the
        // router before the factory makes this model.
        g_pGameEventMng->AddEvent(GE_LOGIN_RESULT, this, &LoginContents::OnLoginResult);
        g_pContentsRouter->AddObserver(1, this);
    }
    ~LoginContents() override
    {
        // The bus or the router may already be freed when the model dies, so each is checked
        // first. The log text below records whether the bus was still there, which is how the test
        // sees the order of deletion.
        if (g_pGameEventMng != nullptr)
            g_pGameEventMng->RemoveOwnerEvents(this);
        if (g_pContentsRouter != nullptr)
            g_pContentsRouter->RemoveObserver(this);
        g_calls.push_back(g_pGameEventMng != nullptr ? "contents deleted before the bus" : "contents deleted");
    }

    int GetContentsID() const override { return CONTENTS_LOGIN; }
    bool Initialize() override
    {
        g_calls.push_back("contents Initialize");
        return true;
    }
    void Uninitialize() override { g_calls.push_back("contents Uninitialize"); }
    bool ConnectContents(ContentsSystem*) override
    {
        g_calls.push_back("contents ConnectContents");
        return true;
    }
    // Left out of the log, so the exact list compared at the end does not depend on how many
    // frames ran.
    void Update(float) override {}
    void OnRouterEvent(const int& routerID) override
    {
        g_calls.push_back("contents OnRouterEvent " + std::to_string(routerID));
    }
    void OnGameShow() override {}
    void OnGameHide() override { g_calls.push_back("contents OnGameHide"); }
    void OnGameLeave() override { g_calls.push_back("contents OnGameLeave"); }

    void OnLoginResult(void*) { g_calls.push_back("contents OnLoginResult"); }
};

// The one flow of these tests. Its first frame does the measuring and ends the loop; its other
// methods log when they are called.
class LogoFlow : public Flow::CFlow
{
public:
    LogoFlow() : CFlow(FLOW_LOGO) {}
    ~LogoFlow() override { g_calls.push_back("flow deleted"); }

    void Leave(int nextFlowID) override
    {
        g_calls.push_back("flow Leave " + std::to_string(nextFlowID));
        // The base class must run before the icon is read, because the test checks that leaving
        // the flow has let go of the icon set in the first frame.
        CFlow::Leave(nextFlowID);
        if (g_pCursor != nullptr)
            g_iconAfterLeave = g_pCursor->GetIconKind();
    }
    intptr_t MsgProc(const App::sAPP_MESSAGE& message) override
    {
        // Only the messages this test hands the application (no window) are counted: how many the window
        // itself receives while it opens and closes depends on the display's timing.
        if (message.hWnd == nullptr)
            g_calls.push_back("flow MsgProc");
        // Claims WM_CHAR with 1 and declines the rest with 0. The test expects the application to
        // pass both answers on unchanged.
        return message.uMessage == WM_CHAR ? 1 : 0;
    }

protected:
    bool Initialize() override
    {
        g_calls.push_back("flow Initialize");
        return CFlow::Initialize();
    }
    void Update() override
    {
        // The work is done in the first frame. The quit message is picked up by the loop later, so
        // another frame may still come, and it must not log or post anything a second time.
        if (++m_frames != 1)
            return;
        g_optionManagerDuringRun = g_pOptionMng != nullptr;
        g_gamePortsDuringRun = GamePortsInstalled();
        g_shellServicesDuringRun = ShellServicesInstalled();
        g_gameInputDuringRun = g_pGameInput != nullptr;
        // Gathers the world's option values in one string while the world exists. A missing
        // weather object shows as set -1, which cannot match the expected 3.
        g_worldOptionsDuringRun = "filter " + std::to_string(g_nTextureFilter) + ", shadow " +
                                  std::to_string(g_bShadow) + ", outline " + std::to_string(g_bOutLine) +
                                  ", cell objects " + std::to_string(g_bCellObject) + ", voice " +
                                  std::to_string(g_bCharSound) + ", weather set " +
                                  std::to_string(g_pWeather != nullptr ? g_pWeather->GetTextureSet() : -1);
        if (g_pCursor != nullptr) {
            g_cursorShapeAtStart = g_pCursor->GetShape();
            // No "Data\NP\Cursor" folder here: every shape comes from the program's own resources.
            g_cursorResourcesFound = true;
            // One missing handle turns the flag false, and it stays false for the remaining
            // shapes.
            for (int shape = 0; shape < CCursor::SHAPE_COUNT; ++shape)
                g_cursorResourcesFound = g_cursorResourcesFound && g_pCursor->GetShapeHandle(shape) != nullptr;
            // A held icon is let go when the flow is left; the message reaches the cursor first.
            g_pCursor->SetIcon(CCursor::ICON_TAMER_SKILL, 1, 1, nullptr);
            // The high word of the parameter holds the wheel movement: 360 is three notches of
            // 120. The null window makes the flow log it, so this is the first of the three "flow
            // MsgProc" entries.
            g_pGameApp->MsgProc(App::sAPP_MESSAGE{nullptr, WM_MOUSEWHEEL, MAKEWPARAM(0, 360), 0, {}});
            g_cursorWheel = g_pCursor->GetWheel();
        }
        // The handler runs inside this call, so its entry falls between the wheel message and the
        // two key messages in the log.
        g_pGameEventMng->FireEvent(GE_LOGIN_RESULT, nullptr);
        g_answerToHandled = g_pGameApp->MsgProc(App::sAPP_MESSAGE{nullptr, WM_CHAR, 'a', 0, {}});
        g_answerToOther = g_pGameApp->MsgProc(App::sAPP_MESSAGE{nullptr, WM_KEYUP, 0, 0, {}});
        // The code 5 comes back as the result of Run.
        PostQuitMessage(5);
    }

private:
    int m_frames = 0;
};

// Other flow ids get null, so the log can hold the entries of one flow alone.
Flow::CFlow* MakeFlow(int flowID)
{
    return flowID == FLOW_LOGO ? new LogoFlow : nullptr;
}

// Other content ids get null, so a single model writes to the log.
IUIContentBase* MakeContents(int contentsID)
{
    return contentsID == CONTENTS_LOGIN ? new LoginContents : nullptr;
}

class GameAppManagersTest : public app_test::EngineTest
{
protected:
    GameAppManagersTest() { m_bMakeWindow = false; }
};

TEST_F(GameAppManagersTest, InitCreatesTheManagersTheLoopRunsTheFlowsAndShutdownFreesThemInOrder)
{
    // The fake factories must be in place before Init asks for flows and contents, and they stay
    // until the application is destroyed, as both are reset after the inner block.
    auto pFakeFlows = std::make_unique<test::FakeFlowFactory>(&MakeFlow);
    auto pFakeContents = std::make_unique<test::FakeContentsFactory>(&MakeContents);
    g_calls.clear();
    test::GameArchives archives{test::GameArchives::InCurrentFolder{}};
    ASSERT_TRUE(archives.Opened());
    // The stored graphics options (none of them the world engine's values at start) and the voice switch.
    sGLOBAL_OPTION& kStored = m_pResist->m_Global;
    kStored.nTextureDetail = 5;
    kStored.nShadow = 1;
    kStored.bCartoon = 0;
    kStored.bGrass = 0;
    kStored.bVoice = 0;
    kStored.nWeather = 3;
    {
        App::CGameApp app;
        ASSERT_TRUE(app.CreateMainWindow(NewClassName().c_str(), L"Game", 0, 0, 1024, 768, false));
        // Run covers Init, the loop and Shutdown, which is why the list below holds start-up and
        // shutdown entries though the test calls neither.
        EXPECT_EQ(5, app.Run());
        DestroyWindow(app.GetHwnd());
        MSG quit{};
        PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    }
    pFakeFlows.reset();
    pFakeContents.reset();

    // Compares the whole list, so an extra, missing or moved call fails. The three MsgProc entries
    // are the wheel, WM_CHAR and WM_KEYUP messages. The flow must be gone before the contents are
    // uninitialised, and the contents before the bus.
    EXPECT_EQ((std::vector<std::string>{
                  "contents Initialize", "contents ConnectContents", // step 4
                  "flow Initialize",                                 // the logo flow queued by step 18, first frame
                  "flow MsgProc", "contents OnLoginResult", "flow MsgProc", "flow MsgProc", "contents OnGameLeave",
                  "contents OnGameHide",           // shutdown step 2
                  "flow Leave -1", "flow deleted", // step 3
                  "contents OnRouterEvent 1", "contents Uninitialize", "contents deleted before the bus", // step 6
              }),
              g_calls);
    EXPECT_EQ(1, g_answerToHandled) << "the top flow handled the message";
    EXPECT_EQ(0, g_answerToOther);
    EXPECT_EQ(nullptr, g_pGameEventMng);
    EXPECT_EQ(nullptr, g_pFlowMgr);
    EXPECT_EQ(nullptr, g_pContentsSystem);
    EXPECT_TRUE(g_optionManagerDuringRun) << "step 3 created the option manager";
    EXPECT_TRUE(g_gamePortsDuringRun) << "the game protocol reaches the world, player data and windows";
    EXPECT_FALSE(GamePortsInstalled()) << "shutdown removed the game ports";
    EXPECT_TRUE(g_shellServicesDuringRun) << "every library reaches the message boxes and the windows by type";
    EXPECT_FALSE(ShellServicesInstalled()) << "shutdown removed the shell's services";
    EXPECT_EQ(nullptr, g_pOptionMng) << "shutdown step 7 deleted it";
    EXPECT_EQ(nullptr, g_pContentsRouter);
    EXPECT_EQ(CCursor::SHAPE_DEFAULT, g_cursorShapeAtStart) << "step 5 made the cursor and set its default shape";
    EXPECT_TRUE(g_cursorResourcesFound) << "resources 118, 119, 123, 124, 125 and 120";
    EXPECT_EQ(360, g_cursorWheel) << "the flows hand the cursor every message first";
    EXPECT_EQ(0, g_iconAfterLeave) << "leaving the flow let go of the held icon";
    EXPECT_EQ(nullptr, g_pCursor) << "shutdown step 7 deleted it";
    EXPECT_TRUE(g_gameInputDuringRun) << "step 5 made the game input";
    EXPECT_EQ(g_worldOptionsDuringRun, "filter 5, shadow 1, outline 0, cell objects 0, voice 0, weather set 3")
        << "step 16 applied the stored options";
    EXPECT_EQ(nullptr, g_pGameInput);
}

TEST_F(GameAppManagersTest, ATableLoadThatFailsShowsTheFileTableBoxAndInitFails)
{
    auto pFakeFlows = std::make_unique<test::FakeFlowFactory>(&MakeFlow);
    auto pFakeContents = std::make_unique<test::FakeContentsFactory>(&MakeContents);
    g_calls.clear();
    // With false the archives are written without the start-up tables, so they open but the table
    // load of Init fails.
    test::GameArchives archives{test::GameArchives::InCurrentFolder{false}};
    ASSERT_TRUE(archives.Opened());
    test::MessageBoxRecorder boxes;
    {
        App::CGameApp app;
        ASSERT_TRUE(app.CreateMainWindow(NewClassName().c_str(), L"Game", 0, 0, 1024, 768, false));
        // Init is called directly to see its result, so the test has to call Shutdown itself to
        // free what the failed start had already made.
        EXPECT_FALSE(app.Init());
        EXPECT_NE(nullptr, g_pCsCLoadMng) << "the loader that ran the load is the shutdown's";
        app.Shutdown();
        DestroyWindow(app.GetHwnd());
        MSG quit{};
        PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    }
    pFakeFlows.reset();
    pFakeContents.reset();

    const std::vector<test::RecordedBox> shown = boxes.Boxes();
    // back() needs at least one element, so an empty list must stop the test here.
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(L"File Table Error", shown.back().text) << "after the missing table's own box";
    EXPECT_EQ(nullptr, g_pCsCLoadMng);
    EXPECT_EQ(std::find(g_calls.begin(), g_calls.end(), "flow Initialize"), g_calls.end()) << "no flow was queued";
}

} // namespace
