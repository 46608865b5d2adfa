// On the test display: the login flow's first frame is covered by its fade's black overlay; after half a
// second of frames the screen it frames shows through. The world is not drawn under the depth of field.
#include "../EngineTestSupport.h"

#include "client/app/services/FlowHostApp.h"
#include "client/app/engine/CEngine.h"
#include "client/app/game/CInGameMng.h"
#include "client/app/startup/GameManagers.h"
#include "client/app/flow/IFlowScreen.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/flow/CFlowMgr.h"
#include "client/shell/flow/CreateFlowObject.h"
#include "client/shell/flow/eFlowID.h"

#include "client/world/characters/CCharMng.h"

#include "support/client/FakeClientClock.h"
#include "../ProgramRegistries.h"
#include "../WorldPartProbe.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The same colour as D3DCOLOR_XRGB(0, 255, 0) with the alpha byte left out, the form in which the
// pixels are compared.
constexpr uint32_t kGreen = 0x00FF00;

// A screen whose background pass clears the target to green.
class GreenScreen final : public Flow::IFlowScreen
{
public:
    void RenderBackground() override
    {
        // Only D3DCLEAR_TARGET is set, so the depth 1.0f and the stencil 0 are passed but not
        // used.
        g_pEngine->GetRenderer()->GetD3DDevice()->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 255, 0), 1.0f,
                                                          0);
    }
};

// The flow id is ignored: whichever flow asks, its screen is green, so a black pixel has to come
// from something drawn over it.
Flow::IFlowScreen* MakeGreenScreen(int /*nFlowID*/)
{
    return new GreenScreen;
}

// The application's host, reading the middle pixel of the target as each frame's target ends.
class ReadBackHost final : public App::FlowHostApp
{
public:
    void EndTarget() override
    {
        // Reads before the base class ends the target, when the frame's drawing, overlay included,
        // is already in it.
        nPixel = app_test::MiddlePixel(g_pEngine->GetRenderer()->GetD3DDevice());
        App::FlowHostApp::EndTarget();
    }
    // Starts at -1, which equals neither black (0) nor kGreen, so a frame that never ended its
    // target cannot pass for a drawn one.
    int64_t nPixel = -1;
};

// The engine's time in seconds. It is moved by hand in step with the millisecond client clock.
double s_dSeconds = 0.0;
float DrivenClock()
{
    return static_cast<float>(s_dSeconds);
}

class FlowDeviceTest : public app_test::EngineTest
{
};

TEST_F(FlowDeviceTest, TheLoginDrawsBlackInItsFirstFrameAndItsScreenAfterHalfASecond)
{
    // Skipping returns from the test here, before any clock, host or factory has been replaced, so
    // there is nothing to put back.
    if (!CreateEngine())
        GTEST_SKIP() << "no device on this display";
    g_pEngine->SetPostEffect(CEngine::POST_NONE);
    const CEngine::ClockFunction pfnClock = CEngine::SetClock(&DrivenClock);
    test::FakeClientClock kClock{1000};
    ReadBackHost kHost;
    Flow::IFlowHost* pReplacedHost = Flow::SetFlowHost(&kHost);
    auto pProgramFlows = std::make_unique<app_test::ProgramFlows>();
    const Flow::FlowScreenFactoryFn pfnScreens = Flow::SetFlowScreenFactory(&MakeGreenScreen);
    GameEventMng kBus;
    std::vector<int64_t> kPixels;
    {
        CFlowMgr kFlows;
        kFlows.Init();
        kFlows.ChangeFlow(FLOW_LOGIN);
        // Frame i runs at i * 100 ms: the first at 0 ms, the last at 700 ms, which is past the
        // half second the fade needs.
        for (int i = 0; i < 8; ++i) {
            kFlows.Update();
            kPixels.push_back(kHost.nPixel);
            // Both clocks advance by the same tenth of a second, 100 ms here and 0.1 s below, so
            // the flows and the engine agree on the time passed.
            kClock.uNow += 100;
            s_dSeconds += 0.1;
        }
        // The flows are released while the host, the screen factory and the program's flows are
        // still installed. Only then are those put back.
        kFlows.Release();
    }
    Flow::SetFlowScreenFactory(pfnScreens);
    pProgramFlows.reset();
    Flow::SetFlowHost(pReplacedHost);
    CEngine::SetClock(pfnClock);

    ASSERT_EQ(8u, kPixels.size());
    EXPECT_EQ(0x000000, kPixels.front()) << "the fade's overlay covers the first frame";
    EXPECT_EQ(kGreen, kPixels.back()) << "after 0.5 s the screen shows";
}

} // namespace

namespace {

class WorldDeviceTest : public app_test::EngineTest
{
};

TEST_F(WorldDeviceTest, TheWorldIsNotDrawnWhileTheDepthOfFieldIsOn)
{
    if (!CreateEngine())
        GTEST_SKIP() << "no device on this display";
    test::FakeClientClock kClock{1000};
    CInGameMng kController;
    g_pInGameMng = &kController;
    // A character in the character manager: the world's draw draws it.
    std::vector<std::string> kLog;
    // The probe keeps a reference to this pointer, not a copy, so setting pLog to null later
    // silences the probe itself.
    std::vector<std::string>* pLog = &kLog;
    CreateCharMng();
    WorldPartProbe<CsC_AvObject> kCharacter("Characters", pLog);
    // The manager gets the address of a stack object under index 5. It has to be taken out under
    // the same index before anything releases the manager's characters.
    ASSERT_TRUE(g_pCharMng->AddMonster(5, &kCharacter));
    Flow::IFlowHost* pReplacedHost = Flow::SetFlowHost(&App::GetFlowHostApp());
    auto pProgramFlows = std::make_unique<app_test::ProgramFlows>();
    GameEventMng kBus;
    size_t nDrawnWithout = 0;
    size_t nDrawnWith = 0;
    {
        CFlowMgr kFlows;
        kFlows.Init();
        kFlows.ChangeFlow(FLOW_INGAME);
        // The first update carries out the change of flow. The log is emptied after it, so that
        // exactly one ordinary frame is counted.
        kFlows.Update();
        kLog.clear();
        kFlows.Update();
        // Whole lines are compared, so "Update Characters" and the second pass's "Render
        // CharactersSecond" do not add to the count.
        nDrawnWithout = std::count(kLog.begin(), kLog.end(), std::string("Render Characters"));
        g_pEngine->SetPostEffect(CEngine::POST_DEPTH_OF_FIELD);
        EXPECT_EQ(CEngine::POST_DEPTH_OF_FIELD, g_pEngine->GetPostEffectMode());
        kLog.clear();
        kFlows.Update();
        nDrawnWith = std::count(kLog.begin(), kLog.end(), std::string("Render Characters"));
        g_pCharMng->Monsters().Remove(5); // before leaving the world, which lets every character go
        kFlows.Release();
    }
    pProgramFlows.reset();
    Flow::SetFlowHost(pReplacedHost);
    // From here on the probe writes nothing, whatever the release of the manager still does. The
    // probe is destroyed only at the end of the test, after the manager.
    pLog = nullptr;
    ReleaseCharMng();
    g_pInGameMng = nullptr;
    EXPECT_EQ(1u, nDrawnWithout) << "the controller draws the world without a post effect";
    EXPECT_EQ(0u, nDrawnWith);
}

} // namespace
