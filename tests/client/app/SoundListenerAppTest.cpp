// Where the application places the sound manager's 3D listener each frame (CSoundMgr::Update, run by every
// flow's frame): at the character the player's movement control drives, turned with its heading, or else
// at the game camera.
#include "client/map/CsGBCamera.h"
#include "client/object/CsC_AvObject.h"
#include "client/shell/sound/CSoundMgr.h"
#include "client/world/characters/CMoveControl.h"

#include "engine/audio/NiAudioSystem.h"
#include "engine/main/scene/NiCamera.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"

#include "support/client/FakeClientClock.h"
#include "support/client/RecordingAudioSystem.h"

#include "AppSeams.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Replaces the engine's audio system with a fake whose listener can be read back, then runs the
// sound manager's update as the sources of a position appear one after another. The test goes from
// no source to a camera and then to a driven character, with the camera still present, so the last
// step also shows that the character takes precedence. The globals swapped in for this are put
// back in teardown before the engine shuts down.
class SoundListenerAppTest : public testing::Test
{
protected:
    void SetUp() override
    {
        EngineStartup(&m_kHolder);
        // Kept so that teardown can put back the system that was current after the engine started.
        m_pRealSystem = g_AudioSystem;
        m_spAudio = new test::FakeAudioSystem;
        // Must be in place before the sound manager is created, which is then expected to be
        // enabled on the fake.
        g_AudioSystem = m_spAudio;
        CSoundMgr::Create();
        ASSERT_TRUE(g_pSoundMgr->IsEnabled());
        app_test::InstallSoundListener();
    }
    void TearDown() override
    {
        // The test points this global at a control on its own stack, so it is cleared before the
        // rest is taken down.
        g_pMoveControl = nullptr;
        app_test::RemoveSoundListener();
        CSoundMgr::Destroy();
        g_AudioSystem = m_pRealSystem;
        // Drops the fixture's reference to the fake while the engine is still running.
        m_spAudio = nullptr;
        EngineShutdown();
    }

    NiAllocatorHolder m_kHolder{new NiStandardAllocator, true};
    test::FakeClientClock m_kClock{1000};
    NiAudioSystem* m_pRealSystem = nullptr;
    NiPointer<test::FakeAudioSystem> m_spAudio;
};

TEST_F(SoundListenerAppTest, TheListenerStandsAtThePlayersCharacterOrElseAtTheCamera)
{
    NiAudioListener* pListener = m_spAudio->GetListener();
    // A recognisable position, so that an update without any source can be seen to leave it alone.
    pListener->SetTranslate(NiPoint3(5.0f, 5.0f, 5.0f));
    g_pSoundMgr->Update(1.0f);
    EXPECT_EQ(pListener->GetTranslate(), NiPoint3(5.0f, 5.0f, 5.0f)) << "no camera, no character: left where it is";

    CsGBCamera kCamera; // g_pCamera
    kCamera.Init(nullptr, nullptr);
    kCamera.SetCurrentDistance(500.0f);
    kCamera.Update(0.0f);
    // Taken before the camera's update to show that only the position follows the camera.
    const NiMat3 kBefore = pListener->GetRotate();
    g_pSoundMgr->Update(2.0f);
    EXPECT_EQ(pListener->GetTranslate(), kCamera.GetActiveNiCamera()->GetWorldTranslate());
    EXPECT_EQ(pListener->GetRotate(), kBefore) << "the camera keeps the listener's turn";

    CsC_AvObject kPlayer;
    kPlayer.SetPos(100.0f, 200.0f, 30.0f);
    kPlayer.SetRotation(0.5f);
    CMoveControl kControl;
    kControl.Init(&kPlayer);
    g_pMoveControl = &kControl;
    g_pSoundMgr->Update(3.0f);
    EXPECT_EQ(pListener->GetTranslate(), NiPoint3(100.0f, 200.0f, 30.0f));
    // For a heading of 0.5 the turn is about 3.6416, so the two entries are about -0.878 (cosine)
    // and -0.479 (sine); without the added pi both would be positive.
    const float fTurn = 0.5f + 3.14159265f; // the heading plus pi
    EXPECT_NEAR(pListener->GetRotate().GetEntry(0, 0), std::cos(fTurn), 1e-5f);
    EXPECT_NEAR(pListener->GetRotate().GetEntry(0, 1), std::sin(fTurn), 1e-5f);
}

} // namespace
