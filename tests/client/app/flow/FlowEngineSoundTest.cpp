// What the flows ask of the engine facade and the sound manager: the opening music and the lobby blur, the
// logo's white background, the sorted-list and post-effect pass of the 3D passes.
#include "FlowTestSupport.h"

#include "client/app/engine/CEngine.h"
#include "client/map/CsGBCamera.h"
#include "client/shell/cResist.h"
#include "client/shell/flow/eFlowID.h"
#include "client/shell/sound/CSound.h"
#include "client/shell/sound/CSoundMgr.h"

#include "engine/audio/NiAudioSystem.h"

#include "support/client/RecordingAudioSystem.h"
#include "../SortListProbe.h"
#include "support/engine/TestRenderer.h"

#include <memory>
#include <optional>

namespace flow_test {
namespace {

std::vector<std::string>* s_pPasses = nullptr;

void NoteSortList()
{
    if (s_pPasses != nullptr)
        s_pPasses->push_back("SortList");
}

class FlowEngineSoundTest : public FlowTest
{
protected:
    FlowEngineSoundTest()
    {
        sGLOBAL_OPTION& kGlobal = m_kResist.m_Global;
        kGlobal.bMusic = 1;
        kGlobal.fMusicVolume = 0.8f;
        m_pRealSystem = g_AudioSystem;
        m_spAudio = new test::FakeAudioSystem();
        g_AudioSystem = m_spAudio;
        CSoundMgr::Create();
        m_pEngine = std::make_unique<CEngine>();
        g_pEngine = m_pEngine.get();
        s_pPasses = &Log();
    }
    ~FlowEngineSoundTest() override
    {
        m_kFlows.Release();
        m_kSortList.reset(); // its camera goes before the engine, which releases whatever camera is current
        s_pPasses = nullptr;
        g_pEngine = nullptr;
        CSoundMgr::Destroy();
        g_AudioSystem = m_pRealSystem;
        m_spAudio = nullptr;
    }

    cResist m_kResist;
    NiAudioSystem* m_pRealSystem = nullptr;
    NiPointer<test::FakeAudioSystem> m_spAudio;
    // The facade's release deletes whatever game camera is left: it goes after the probe, whose own camera
    // has gone by then.
    std::unique_ptr<CEngine> m_pEngine;
    // The world's sorted list, drawn by the post effect.
    std::optional<app_test::SortListProbe> m_kSortList{std::in_place, &NoteSortList};
};

TEST_F(FlowEngineSoundTest, TheLoginPlaysTheOpeningMusicAndSetsTheLobbyBlur)
{
    EnterFlow(FLOW_LOGIN);
    ASSERT_NE(nullptr, g_pSoundMgr->GetMusic());
    EXPECT_TRUE(g_pSoundMgr->GetMusic()->IsFile("Game_opening.mp3"));
    const float* pfBlur = m_pEngine->GetGaussianValue();
    EXPECT_FLOAT_EQ(0.9f, pfBlur[0]);
    EXPECT_FLOAT_EQ(0.25f, pfBlur[1]);
    EXPECT_FLOAT_EQ(0.3f, pfBlur[2]);
}

TEST_F(FlowEngineSoundTest, TheLobbyScreensDrawTheir3DPartBeforeThePostEffectPass)
{
    // The world camera, whose active camera the pass hands to the current renderer inside the frame.
    NiPointer<test::TestRenderer> spRenderer = new test::TestRenderer;
    spRenderer->SetFrameState(NiRenderer::FRAMESTATE_INTERNAL_FRAME);
    CsGBCamera kCamera; // g_pCamera
    kCamera.Init(nullptr, nullptr);
    kCamera.SetCurrentDistance(500.0f);
    kCamera.Update(0.0f);
    WatchGrowth("SetCameraOnRenderer", [&] { return spRenderer->CallCount("Do_SetCameraData"); });
    EnterFlow(FLOW_CHARACTER_SELECT);
    m_kSortList->Queue();
    Frame();
    EXPECT_TRUE(InOrder({"SetCameraOnRenderer", "screen 5 Render3D", "SortList", "screen 5 RenderScreenUI"}));
    m_kFlows.Release();
    spRenderer->SetFrameState(NiRenderer::FRAMESTATE_OUTSIDE_FRAME);
}

TEST_F(FlowEngineSoundTest, TheWorldDrawsItsPostEffectPassOnceAFrameWithoutAPostEffect)
{
    EnterFlow(FLOW_INGAME);
    m_kSortList->Queue();
    Frame();
    EXPECT_EQ(1u, Count("SortList"));
}

} // namespace
} // namespace flow_test
