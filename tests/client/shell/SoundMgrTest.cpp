/*
 * Drives the sound manager through music, effects, ambient and owned sounds, and reads the results
 * from fake sources and the manager's own lists. The engine starts once for the suite; each test
 * gets fresh options and a recording audio system in g_AudioSystem, which must be in place before
 * the manager is created. Game time enters in seconds through Update and moves the fades, while
 * the pace of the cache sweep comes from the fake clock. Tear-down destroys the manager before it
 * puts the real system back. The last test reinstates the real system itself and plays a WAV file
 * it has written.
 */
#include "client/shell/ClientTick.h"
#include "client/shell/cResist.h"
#include "client/shell/sound/CSoundMgr.h"
#include "engine/audio/NiAudioLibrary.h"
#include "engine/audio/NiAudioListener.h"
#include "engine/audio/NiAudioSystem.h"
#include "engine/audio/NiMilesAudioSystem.h"
#include "engine/main/NiCoreLibrary.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"

#include "support/TempDir.h"
#include "support/WavWriter.h"
#include "support/client/FakeClientClock.h"
#include "support/client/FakeSoundListener.h"
#include "support/client/RecordingAudioSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using test::FakeAudioSystem;
using test::FakeSource;

// The engine with the audio library for the whole suite; each test swaps in the recording system.
class SoundMgrTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        NiCoreLibraryInstall();
        NiAudioLibraryInstall();
        s_pHolder = new NiAllocatorHolder(new NiStandardAllocator(), true);
        EngineStartup(s_pHolder);
    }
    static void TearDownTestSuite()
    {
        EngineShutdown();
        // The engine was started with this holder, so it has to outlive the shutdown.
        delete s_pHolder;
        s_pHolder = nullptr;
    }

    // Runs before the manager exists, because the manager takes its volumes from these options
    // when it is created. The three volumes differ so that a mix-up between categories shows in
    // the gains.
    void SetUp() override
    {
        m_pResist = std::make_unique<cResist>();
        sGLOBAL_OPTION& kGlobal = m_pResist->m_Global;
        kGlobal.bMusic = kGlobal.bAmbient = kGlobal.bEffect = 1;
        kGlobal.fMusicVolume = 0.8f;
        kGlobal.fAmbientVolume = 0.6f;
        kGlobal.fEffectVolume = 0.4f;
        kGlobal.n3DSound = 1;
        m_pRealSystem = g_AudioSystem;
        m_spFake = new FakeAudioSystem();
        g_AudioSystem = m_spFake;
    }
    // The manager goes first, while the system its sources came from is still installed. The fake
    // is released only after g_AudioSystem has stopped pointing at it, since dropping the last
    // reference deletes it. Destroy must accept a second call, because some tests have already
    // made one.
    void TearDown() override
    {
        CSoundMgr::Destroy();
        g_AudioSystem = m_pRealSystem;
        m_spFake = nullptr;
        m_pResist.reset();
    }

    // The cast holds only while the recording system is installed; the test with the real system
    // reads GetSource directly.
    static FakeSource* Source(const CSound* pSound) { return static_cast<FakeSource*>(pSound->GetSource()); }
    // Creates the manager on demand instead of in SetUp, so a test can first change an option or
    // make the fake system fail to start.
    CSoundMgr& Manager()
    {
        CSoundMgr::Create();
        return *g_pSoundMgr;
    }

    static NiAllocatorHolder* s_pHolder;
    test::FakeClientClock m_kClock{1000};
    std::unique_ptr<cResist> m_pResist;
    NiAudioSystem* m_pRealSystem = nullptr;
    NiPointer<FakeAudioSystem> m_spFake;
};
NiAllocatorHolder* SoundMgrTest::s_pHolder = nullptr;

TEST_F(SoundMgrTest, StartsTheSystemWithTheSettingsVolumes)
{
    CSoundMgr& kManager = Manager();
    EXPECT_TRUE(kManager.IsEnabled());
    EXPECT_EQ("Data\\NP\\Sound", m_spFake->redistFolder);
    EXPECT_FLOAT_EQ(0.8f, kManager.GetMusicVolume());
    EXPECT_FLOAT_EQ(0.6f, kManager.GetAmbientVolume());
    EXPECT_FLOAT_EQ(0.4f, kManager.GetEffectVolume());
    // Both globals refer to the one manager, this one as a CsSoundMng, and Destroy has to clear
    // both.
    EXPECT_EQ(g_pCsSoundMng, static_cast<CsSoundMng*>(&kManager));
    CSoundMgr::Destroy();
    EXPECT_EQ(1, m_spFake->shutdowns);
    EXPECT_EQ(nullptr, g_pSoundMgr);
    EXPECT_EQ(nullptr, g_pCsSoundMng);
}

TEST_F(SoundMgrTest, WithoutAStartedSystemNothingPlays)
{
    // Must be set before Manager(), which is when the system is started. All options are still on,
    // so the failed start alone keeps everything quiet.
    m_spFake->startResult = false;
    CSoundMgr& kManager = Manager();
    EXPECT_FALSE(kManager.IsEnabled());
    EXPECT_EQ(nullptr, kManager.PlaySound("a.wav"));
    kManager.PlayMusic("m.mp3", 1.0f);
    EXPECT_EQ(nullptr, kManager.GetMusic());
}

TEST_F(SoundMgrTest, MusicCrossFades)
{
    CSoundMgr& kManager = Manager();
    // Sets the game time that the next fade takes as its start.
    kManager.Update(10.0f);
    kManager.PlayMusic("one.mp3", 2.0f);
    CSound* pOne = kManager.GetMusic();
    ASSERT_NE(nullptr, pOne);
    EXPECT_STREQ("Data\\Music\\one.mp3", Source(pOne)->GetFilename());
    EXPECT_EQ(0, Source(pOne)->GetLoopCount()) << "music loops";
    EXPECT_TRUE(Source(pOne)->GetStreamed());
    // The fade-in ends at the music volume from the options, not at full gain.
    EXPECT_FLOAT_EQ(0.8f, Source(pOne)->GetFadeEndGain());
    EXPECT_FLOAT_EQ(10.0f, Source(pOne)->GetFadeStartTime());

    kManager.Update(11.0f);  // half-way through the fade-in
    kManager.PlayMusic("one.mp3", 2.0f);
    EXPECT_EQ(pOne, kManager.GetMusic()) << "the playing track is not restarted";
    EXPECT_EQ(nullptr, kManager.GetPreviousMusic());

    // The manager keeps two tracks, the current one and the one fading out. A new track moves the
    // current one to the second place, and whatever was there is dropped even if it is still
    // audible.
    kManager.PlayMusic("two.mp3", 2.0f);
    CSound* pTwo = kManager.GetMusic();
    EXPECT_EQ(pOne, kManager.GetPreviousMusic());
    EXPECT_FLOAT_EQ(0.0f, Source(pOne)->GetFadeEndGain()) << "the old track fades out";
    // From here on pOne must not be used, because its sound no longer exists.
    kManager.PlayMusic("three.mp3", 2.0f);
    EXPECT_EQ(pTwo, kManager.GetPreviousMusic()) << "the first track is gone at the third call";
    EXPECT_FLOAT_EQ(0.0f, Source(pTwo)->GetFadeEndGain());
    EXPECT_STREQ("three.mp3", Source(kManager.GetMusic())->GetLocalName());

    kManager.Update(12.0f);  // the third track is half-way in
    // The third track began at 11.0 with a 2 s fade to 0.8, so at 12.0 its gain is 0.4. The
    // fade-out starts from that gain and not from the full volume, and ends at 13.0: the track is
    // still there at 12.5 and gone at 13.1.
    kManager.PlayMusic("", 1.0f);
    EXPECT_EQ(nullptr, kManager.GetMusic()) << "an empty name leaves no music";
    ASSERT_NE(nullptr, kManager.GetPreviousMusic());
    EXPECT_FLOAT_EQ(0.4f, kManager.GetPreviousMusic()->GetGain());
    kManager.Update(12.5f);
    EXPECT_NE(nullptr, kManager.GetPreviousMusic()) << "still fading";
    kManager.Update(13.1f);
    EXPECT_EQ(nullptr, kManager.GetPreviousMusic()) << "deleted once silent";
}

TEST_F(SoundMgrTest, StopMusicAtOnceOrWithAFade)
{
    CSoundMgr& kManager = Manager();
    kManager.PlayMusic("one.mp3", 0.0f);
    kManager.PlayMusic("two.mp3", 0.0f);
    // An immediate stop removes the fading track along with the current one, without waiting for
    // an update.
    kManager.StopMusic(true);
    EXPECT_EQ(nullptr, kManager.GetMusic());
    EXPECT_EQ(nullptr, kManager.GetPreviousMusic());

    kManager.Update(5.0f);
    kManager.PlayMusic("three.mp3", 0.0f);
    kManager.Update(5.1f);
    // Unlike an empty name in PlayMusic, this leaves the track in the current place while it
    // fades. The fade runs from 5.1 to 5.9, so the track is present at 5.5 and gone at 6.0.
    kManager.StopMusic(false);
    ASSERT_NE(nullptr, kManager.GetMusic());
    EXPECT_FLOAT_EQ(0.8f, Source(kManager.GetMusic())->GetFadeDuration());
    kManager.Update(5.5f);
    EXPECT_NE(nullptr, kManager.GetMusic());
    kManager.Update(6.0f);
    EXPECT_EQ(nullptr, kManager.GetMusic()) << "gone after the 0.8 s fade";
}

TEST_F(SoundMgrTest, MusicSwitchedOffPlaysNothing)
{
    m_pResist->m_Global.bMusic = 0;
    CSoundMgr& kManager = Manager();
    kManager.PlayMusic("one.mp3", 1.0f);
    EXPECT_EQ(nullptr, kManager.GetMusic());
}

TEST_F(SoundMgrTest, CategoriesFoldersListsAndDistances)
{
    CSoundMgr& kManager = Manager();
    // Only the address of this variable counts, as the identity of the owner.
    const int owner = 0;
    CSound* pPlaced = kManager.PlayPositionedSound("p.wav", 1, 2, 3, 50, 500);
    CSound* pStatic = kManager.PlayStaticSound("s.wav", 4, 5, 6);
    CSound* pOwned = kManager.PlayOwnedSound("o.wav", 7, 8, 9, &owner);
    CSound* pEffect = kManager.PlaySound("e.wav");
    CSound* pEffect3D = kManager.PlaySound3D("e3.wav", 0, 0, 0, &owner);
    kManager.PlayAmbientSound("a.wav");
    ASSERT_TRUE(pPlaced && pStatic && pOwned && pEffect && pEffect3D);

    // Positioned, static and plain ambient sounds share the ambient list; the owned sound has its
    // own, and both PlaySound and PlaySound3D add to the effects.
    EXPECT_EQ(3u, kManager.GetAmbientList().size());
    EXPECT_EQ(1u, kManager.GetOwnedList().size());
    EXPECT_EQ(2u, kManager.GetEffectList().size());
    EXPECT_STREQ("Data\\StaticSound\\s.wav", Source(pStatic)->GetFilename());
    EXPECT_STREQ("Data\\Sound\\e.wav", Source(pEffect)->GetFilename());
    EXPECT_EQ(NiAudioSource::TYPE_3D, Source(pPlaced)->GetSourceType());
    EXPECT_EQ(NiAudioSource::TYPE_AMBIENT, Source(pEffect)->GetSourceType());
    float fMin = 0, fMax = 0;
    Source(pPlaced)->GetMinMaxDistance(fMin, fMax);
    EXPECT_EQ(50.0f, fMin);
    EXPECT_EQ(500.0f, fMax);
    Source(pOwned)->GetMinMaxDistance(fMin, fMax);
    // PlayOwnedSound takes no distances, so these are the manager's own values.
    EXPECT_EQ(300.0f, fMin);
    EXPECT_EQ(4000.0f, fMax);
    EXPECT_EQ(NiPoint3(1, 2, 3), Source(pPlaced)->GetTranslate());
    // The mask keeps bits 1 to 4; of these, bits 1, 2 and 4 must be set and bit 3 clear.
    EXPECT_EQ(0x16, Source(pPlaced)->GetFlags() & 0x1E) << "update flags of a placed sound";
    // An owned sound plays at the ambient volume although it has a list of its own.
    EXPECT_FLOAT_EQ(0.6f, Source(pOwned)->GetGain());
    EXPECT_FLOAT_EQ(0.4f, Source(pEffect)->GetGain());
    EXPECT_EQ(1, Source(pEffect)->plays);

    // The switch is read at each call, so it takes effect on a manager that is already running.
    m_pResist->m_Global.bEffect = 0;
    EXPECT_EQ(nullptr, kManager.PlaySound("e.wav")) << "effects switched off";
}

TEST_F(SoundMgrTest, OneCacheServesBothFolders)
{
    CSoundMgr& kManager = Manager();
    // The cache goes by the file name without its folder, so the first request decides which file
    // is loaded. The static sound then reuses that source and never reaches Data\StaticSound.
    CSound* pNormal = kManager.PlayOwnedSound("same.wav", 0, 0, 0, nullptr);
    CSound* pStatic = kManager.PlayStaticSound("same.wav", 0, 0, 0);
    EXPECT_EQ(1u, kManager.GetCachedCount());
    EXPECT_EQ(Source(pNormal)->template_, Source(pStatic)->template_);
    EXPECT_STREQ("Data\\Sound\\same.wav", Source(pStatic)->GetFilename()) << "the normal sound's source plays";
}

TEST_F(SoundMgrTest, InactiveWindowStartsSoundsSilentAndMutesOnlyTheMusic)
{
    CSoundMgr& kManager = Manager();
    kManager.PlayMusic("m.mp3", 0.0f);
    kManager.Update(1.0f);
    CSound* pEarly = kManager.PlaySound("early.wav");
    kManager.Pause();
    EXPECT_FLOAT_EQ(0.0f, kManager.GetMusic()->GetGain());
    EXPECT_FLOAT_EQ(0.4f, pEarly->GetGain()) << "playing sounds are not touched";
    CSound* pLate = kManager.PlaySound("late.wav");
    EXPECT_FLOAT_EQ(0.0f, pLate->GetGain());
    // Resume restores the music only. A sound begun while the window was inactive keeps its gain
    // of 0 to its end, so it does not break in halfway.
    kManager.Resume();
    EXPECT_FLOAT_EQ(0.8f, kManager.GetMusic()->GetGain());
    EXPECT_FLOAT_EQ(0.0f, pLate->GetGain());
}

TEST_F(SoundMgrTest, OwnedSoundsFollowTheirOwnerOnlyWith3DSound)
{
    CSoundMgr& kManager = Manager();
    // Both hold the same value, so only their addresses can tell the two owners apart.
    const int owner = 0, other = 0;
    CSound* pMine = kManager.PlayOwnedSound("o.wav", 0, 0, 0, &owner);
    CSound* pTheirs = kManager.PlayOwnedSound("o.wav", 0, 0, 0, &other);
    kManager.MoveOwnedSounds(&owner, 10, 20, 30);
    EXPECT_EQ(NiPoint3(10, 20, 30), Source(pMine)->GetTranslate());
    EXPECT_EQ(NiPoint3(0, 0, 0), Source(pTheirs)->GetTranslate());
    // With the option off the call moves nothing, and the sound keeps its last place instead of
    // returning to its start.
    m_pResist->m_Global.n3DSound = 0;
    kManager.MoveOwnedSounds(&owner, 1, 1, 1);
    EXPECT_EQ(NiPoint3(10, 20, 30), Source(pMine)->GetTranslate());
}

TEST_F(SoundMgrTest, FinishedAndStoppedSoundsLeaveTheirListsInUpdate)
{
    CSoundMgr& kManager = Manager();
    CSound* pDone = kManager.PlaySound("a.wav");
    CSound* pStopped = kManager.PlaySound("b.wav");
    kManager.PlayAmbientSound("c.wav");
    Source(pDone)->status = NiAudioSource::DONE;
    // Stopping does not take the sound off its list; that is left to Update, so a caller may stop
    // sounds without changing the lists under a running loop.
    kManager.StopSound(pStopped);
    EXPECT_EQ(2u, kManager.GetEffectList().size()) << "a stopped sound stays until the update";
    CSound kForeign;
    // This sound lives on the stack, so the manager must not take it over or delete it.
    kManager.StopSound(&kForeign);  // not one of ours: ignored
    kManager.Update(1.0f);
    EXPECT_TRUE(kManager.GetEffectList().empty());
    EXPECT_EQ(1u, kManager.GetAmbientList().size());
    EXPECT_FALSE(kManager.IsOwnSound(pDone));
}

TEST_F(SoundMgrTest, TheCacheSweepDropsSoundsIdleForOverFiveMinutes)
{
    CSoundMgr& kManager = Manager();
    // Idle time is counted in game time, so these two updates set the last use of the sounds: 200
    // for old.wav and 250 for recent.wav.
    kManager.Update(200.0f);
    kManager.PlaySound("old.wav");
    kManager.Update(250.0f);
    kManager.PlaySound("recent.wav");
    ASSERT_EQ(2u, kManager.GetCachedCount());

    // A whole interval has passed on the clock, so only the limit on the game time holds the sweep
    // back.
    m_kClock.uNow += CSoundMgr::kCacheSweepInterval;
    kManager.Update(300.0f);
    EXPECT_EQ(2u, kManager.GetCachedCount()) << "a game time of 300 s or less never sweeps";

    // Two intervals less one tick have passed since the start, yet nothing is swept: the update at
    // 300 s restarted the interval although it dropped nothing. The single tick added below
    // completes it.
    m_kClock.uNow += CSoundMgr::kCacheSweepInterval - 1;
    kManager.Update(501.0f);
    EXPECT_EQ(2u, kManager.GetCachedCount()) << "not yet time for a sweep";
    m_kClock.uNow += 1;
    kManager.Update(501.0f);
    EXPECT_EQ(1u, kManager.GetCachedCount()) << "301 s idle: dropped; 251 s: kept";
    kManager.PlaySound("recent.wav");
    EXPECT_EQ(1u, kManager.GetCachedCount()) << "the kept sound is found again";
}

TEST_F(SoundMgrTest, OverlongAndDotNamesGiveSilentSounds)
{
    CSoundMgr& kManager = Manager();
    const std::string kLong(300, 'x');
    for (const char* szName : {kLong.c_str(), ".", ".x", ".\\dot.wav"}) {
        CSound* pSound = kManager.PlaySound(szName);
        ASSERT_NE(nullptr, pSound) << szName;
    }
    const std::list<CSound*>& kList = kManager.GetEffectList();
    // New sounds are added at the end, so the list has the order of the names above and each ++it
    // steps to the next name.
    auto it = kList.begin();
    EXPECT_FALSE(Source(*it)->IsLoaded()) << "an overlong path names no file";
    EXPECT_STREQ("Data\\Sound\\.", Source(*++it)->GetFilename());
    EXPECT_STREQ("Data\\Sound\\.x", Source(*++it)->GetFilename());
    EXPECT_STREQ("Data\\Sound\\dot.wav", Source(*++it)->GetFilename()) << "a leading .\\ is dropped";
    // The overlong name still gave its caller a sound object, which lasts until this update; four
    // sounds become three.
    kManager.Update(1.0f);
    EXPECT_EQ(3u, kList.size()) << "the sound that never loaded is gone";
}

TEST_F(SoundMgrTest, TheListenerFollowsTheHookedPlace)
{
    CSoundMgr& kManager = Manager();
    NiAudioListener* pListener = m_spFake->GetListener();
    pListener->SetTranslate(NiPoint3(5, 5, 5));
    kManager.Update(1.0f);
    EXPECT_EQ(NiPoint3(5, 5, 5), pListener->GetTranslate()) << "no hook: left where it is";

    // Created only now, so the update above ran without a hook.
    test::FakeSoundListener kHooks;
    kHooks.bHasPlace = true;
    kHooks.kListener.bCharacter = true;
    kHooks.kListener.kPosition = NiPoint3(1, 2, 3);
    kHooks.kListener.fHeading = 0.0f;
    kManager.Update(2.0f);
    EXPECT_EQ(NiPoint3(1, 2, 3), pListener->GetTranslate());
    // A heading of 0 plus pi is a half turn about the z axis: cos(pi) = -1 in the first two
    // diagonal entries, and 1 for the axis itself. The tolerance allows for pi being rounded in a
    // float.
    EXPECT_NEAR(-1.0f, pListener->GetRotate().GetEntry(0, 0), 1e-6f) << "heading plus pi";
    EXPECT_NEAR(-1.0f, pListener->GetRotate().GetEntry(1, 1), 1e-6f);
    EXPECT_NEAR(1.0f, pListener->GetRotate().GetEntry(2, 2), 1e-6f);
}

// One run through the real audio system and sound layer: a WAV written here plays.
TEST_F(SoundMgrTest, PlaysAWavThroughTheRealAudioSystem)
{
    // Has to come before Manager(), which starts whichever system is installed at that moment.
    g_AudioSystem = m_pRealSystem;
    test::TempDir kDir;
    const std::filesystem::path kSounds = std::filesystem::path(kDir.Path()) / "Data" / "Sound";
    std::filesystem::create_directories(kSounds);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the manager reads it.
    std::ofstream(kSounds / "tone.wav", std::ios::binary) << test::MakeWav(test::WavTone{});
    const std::filesystem::path kPrevious = std::filesystem::current_path();
    // The manager builds paths relative to the current directory, such as Data\Sound\tone.wav, so
    // the test has to run from the folder that holds Data.
    std::filesystem::current_path(kDir.Path());

    CSoundMgr& kManager = Manager();
    ASSERT_TRUE(kManager.IsEnabled()) << "no sound output under this Wine; tools/test sets ALSA's null device";
    CSound* pSound = kManager.PlaySound("tone.wav");
    ASSERT_NE(nullptr, pSound);
    EXPECT_TRUE(pSound->GetSource()->IsLoaded());
    EXPECT_EQ(NiAudioSource::PLAYING, pSound->GetSource()->GetStatus());
    CSoundMgr::Destroy();
    // Windows does not delete a directory that is some process's current one, so the test leaves
    // it before kDir is cleaned up.
    std::filesystem::current_path(kPrevious);
}

}  // namespace
