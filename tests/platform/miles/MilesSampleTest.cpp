// Sample and stream handles on real DirectSound output.
#include "MilesTestSupport.h"

#include "platform/miles/Miles.h"
#include "platform/miles/MilesTestHooks.h"
#include "support/WavWriter.h"

#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Rate and sample size stay at the writer's defaults. The tests below count on 22050 Hz and 16
// bits: 2205 mono frames are 100 ms and 4410 bytes.
std::string Tone(uint16_t channels, uint32_t frames)
{
    test::WavTone tone;
    tone.channels = channels;
    tone.frames = frames;
    return test::MakeWav(tone);
}

TEST(MilesSample, StartupFailureIsReported)
{
    // The hook stays set until it is cleared, so it is switched off right after the one startup
    // that should fail; otherwise later startups would fail too.
    MilesTestHooks::SetFailStartup(true);
    EXPECT_EQ(AIL_quick_startup(1, 0, 44100, 16, 16), 0);
    MilesTestHooks::SetFailStartup(false);
    EXPECT_NE(std::string(AIL_last_error()), "");
    // A non-null start value shows that the call really writes null when there is no driver.
    HDIGDRIVER driver = reinterpret_cast<HDIGDRIVER>(1);
    AIL_quick_handles(&driver, nullptr, nullptr);
    EXPECT_EQ(driver, nullptr);
    EXPECT_EQ(AIL_allocate_sample_handle(nullptr), nullptr);
}

// Follows one handle through its states: free when allocated, done once a sound is bound, playing
// after the start, and done again at the end.
TEST(MilesSample, OneShotPlaysThenIsDone)
{
    test::MilesOutput output;
    MILES_REQUIRE_OUTPUT(output);
    const std::string wav = Tone(1, 2205);
    HSAMPLE sample = AIL_allocate_sample_handle(output.Driver());
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(AIL_sample_status(sample), AIL_SMP_FREE);
    ASSERT_EQ(AIL_set_sample_file(sample, wav.data(), 0), 1);
    EXPECT_EQ(AIL_sample_status(sample), AIL_SMP_DONE) << "bound, never started";
    int32_t total = 0;
    AIL_sample_ms_position(sample, &total, nullptr);
    EXPECT_EQ(total, 100);
    AIL_set_sample_loop_count(sample, 1);
    AIL_start_sample(sample);
    EXPECT_EQ(AIL_sample_status(sample), AIL_SMP_PLAYING);
    EXPECT_TRUE(test::WaitUntil([&] { return AIL_sample_status(sample) == AIL_SMP_DONE; }));
    AIL_release_sample_handle(sample);
}

// The same handle is started three times without binding the sound again. Each start counts played
// bytes from zero, which is why the later totals can be compared exactly after the long endless
// run.
TEST(MilesSample, LoopCounts)
{
    test::MilesOutput output;
    MILES_REQUIRE_OUTPUT(output);
    const std::string wav = Tone(1, 2205);
    HSAMPLE sample = AIL_allocate_sample_handle(output.Driver());
    ASSERT_EQ(AIL_set_sample_file(sample, wav.data(), 0), 1);

    AIL_set_sample_loop_count(sample, 0);
    AIL_start_sample(sample);
    // Endless: still playing after many passes.
    const uint64_t pass = 2205u * 2u;
    // 20 passes of 4410 bytes are 88200 bytes, about 2 s of sound.
    EXPECT_TRUE(test::WaitUntil([&] { return MilesTestHooks::GetBytesPlayed(sample) > 20 * pass; }));
    EXPECT_EQ(AIL_sample_status(sample), AIL_SMP_PLAYING);
    AIL_stop_sample(sample);
    EXPECT_EQ(AIL_sample_status(sample), AIL_SMP_STOPPED);

    // A count set on a stopped sample applies to its next start.
    AIL_set_sample_loop_count(sample, 3);
    EXPECT_EQ(AIL_sample_loop_count(sample), 3);
    AIL_start_sample(sample);
    EXPECT_EQ(AIL_sample_status(sample), AIL_SMP_PLAYING);
    EXPECT_TRUE(test::WaitUntil([&] { return AIL_sample_status(sample) == AIL_SMP_DONE; }));
    // 13230 bytes: nothing remains from the endless run before it.
    EXPECT_EQ(MilesTestHooks::GetBytesPlayed(sample), 3u * 2205u * 2u) << "three passes";

    // Far more passes than a buffer could hold: counted, not built.
    AIL_set_sample_loop_count(sample, 100);
    AIL_start_sample(sample);
    EXPECT_TRUE(test::WaitUntil([&] { return AIL_sample_status(sample) == AIL_SMP_DONE; }));
    EXPECT_EQ(MilesTestHooks::GetBytesPlayed(sample), 100u * 2205u * 2u);
    AIL_release_sample_handle(sample);
}

// Values are set through the Miles calls and read back twice, from the DirectSound interfaces and
// from the Miles getters, so both the forwarding and the stored copy are covered.
TEST(MilesSample, ThreeDimensionalSettingsReachDirectSound)
{
    test::MilesOutput output;
    MILES_REQUIRE_OUTPUT(output);
    const std::string wav = Tone(1, 2205);
    HSAMPLE sample = AIL_allocate_sample_handle(output.Driver());
    ASSERT_EQ(AIL_set_sample_file(sample, wav.data(), 0), 1);
    AIL_set_sample_3D_position(sample, 1.0f, 2.0f, -3.0f);
    AIL_set_sample_3D_velocity_vector(sample, 0.5f, 0.0f, -0.25f);
    // The larger distance comes first in this call, and the getter below returns the two in the
    // same order. DirectSound has separate calls for them, so a swap would show there.
    AIL_set_sample_3D_distances(sample, 4000.0f, 300.0f, 1);
    IDirectSound3DBuffer* b3 = MilesTestHooks::GetSample3DBuffer(sample);
    ASSERT_NE(b3, nullptr) << "mono data gets a 3D buffer";
    D3DVECTOR v = {};
    b3->GetPosition(&v);
    EXPECT_FLOAT_EQ(v.x, 1.0f);
    EXPECT_FLOAT_EQ(v.y, 2.0f);
    // The sign of z is kept: coordinates pass through without an axis being flipped.
    EXPECT_FLOAT_EQ(v.z, -3.0f);
    b3->GetVelocity(&v);
    EXPECT_FLOAT_EQ(v.x, 0.5f);
    EXPECT_FLOAT_EQ(v.z, -0.25f);
    D3DVALUE minD = 0, maxD = 0;
    b3->GetMinDistance(&minD);
    b3->GetMaxDistance(&maxD);
    EXPECT_FLOAT_EQ(minD, 300.0f);
    EXPECT_FLOAT_EQ(maxD, 4000.0f);
    float mx = 0, mn = 0;
    AIL_sample_3D_distances(sample, &mx, &mn, nullptr);
    EXPECT_EQ(mx, 4000.0f);
    EXPECT_EQ(mn, 300.0f);

    AIL_set_sample_volume_levels(sample, 0.5f, 0.5f);
    LONG volume = 0;
    MilesTestHooks::GetSampleBuffer(sample)->GetVolume(&volume);
    // DirectSound counts in hundredths of a decibel: 20 * log10(0.5) is -6.02 dB, so -602.
    EXPECT_EQ(volume, -602);
    float left = 0, right = 0;
    AIL_sample_volume_levels(sample, &left, &right);
    EXPECT_EQ(left, 0.5f);
    EXPECT_EQ(right, 0.5f);

    AIL_set_3D_distance_factor(output.Driver(), 0.5f);
    AIL_set_listener_3D_position(output.Driver(), 1.0f, 2.0f, -3.0f);
    IDirectSound3DListener* listener = MilesTestHooks::GetListener(output.Driver());
    ASSERT_NE(listener, nullptr);
    D3DVALUE factor = 0;
    listener->GetDistanceFactor(&factor);
    EXPECT_FLOAT_EQ(factor, 0.5f);
    listener->GetPosition(&v);
    EXPECT_FLOAT_EQ(v.z, -3.0f);
    float x = 0, y = 0, z = 0;
    AIL_listener_3D_position(output.Driver(), &x, &y, &z);
    EXPECT_FLOAT_EQ(y, 2.0f);

    // Stereo data plays in 2D: its 3D settings are kept, not positioned.
    const std::string stereo = Tone(2, 2205);
    // Binding stereo data to the same handle replaces the mono sound. DirectSound's 3D buffers
    // take mono data, so the new sound has no 3D interface.
    ASSERT_EQ(AIL_set_sample_file(sample, stereo.data(), 0), 1);
    EXPECT_EQ(MilesTestHooks::GetSample3DBuffer(sample), nullptr);
    AIL_sample_3D_position(sample, &x, &y, &z);
    // The position set while mono data were bound is still answered.
    EXPECT_EQ(x, 1.0f);
    AIL_release_sample_handle(sample);
}

TEST(MilesSample, MpegImageBindsFromPlatformMemoryOnly)
{
    test::MilesOutput output;
    MILES_REQUIRE_OUTPUT(output);
    const std::string mp3 = test::MakeMpegFrames(8);
    HSAMPLE sample = AIL_allocate_sample_handle(output.Driver());
    ASSERT_NE(sample, nullptr);
    const test::PlatformBlock image(mp3);
    ASSERT_EQ(AIL_set_sample_file(sample, image.Data(), 0), 1) << AIL_last_error();
    int32_t total = 0;
    AIL_sample_ms_position(sample, &total, nullptr);
    // Integer division drops the fraction: 9216 frames at 44100 Hz are 208.98 ms, expected as 208.
    EXPECT_EQ(total, 8 * 1152 * 1000 / 44100);
    // Memory of the caller's own says no size: it is not read past a guess.
    EXPECT_EQ(AIL_set_sample_file(sample, mp3.data(), 0), 0);
    EXPECT_EQ(AIL_set_sample_file(sample, "text, not sound", 0), 0);
    const test::PlatformBlock empty{std::string()};
    EXPECT_EQ(AIL_set_sample_file(sample, empty.Data(), 0), 0) << "an empty block is no sound";
    AIL_release_sample_handle(sample);
}

TEST(MilesSample, EmptyAndReleasedHandlesAreAnsweredSafely)
{
    test::MilesOutput output;
    MILES_REQUIRE_OUTPUT(output);
    HSAMPLE sample = AIL_allocate_sample_handle(output.Driver());
    // The handle value is kept on purpose: the loop below makes the same calls on null and on this
    // stale handle.
    AIL_release_sample_handle(sample);
    for (HSAMPLE h : {static_cast<HSAMPLE>(nullptr), sample}) {
        // A released handle answers done, while one that is allocated but has no sound answers
        // free.
        EXPECT_EQ(AIL_sample_status(h), AIL_SMP_DONE);
        EXPECT_EQ(AIL_set_sample_file(h, "RIFF", 0), 0);
        AIL_start_sample(h);
        AIL_set_sample_volume_levels(h, 1.0f, 1.0f);
        // Non-zero start values, so the zeros below must have been written by the calls.
        float l = 9, r = 9;
        AIL_sample_volume_levels(h, &l, &r);
        EXPECT_EQ(l, 0.0f);
        int32_t total = 9, current = 9;
        AIL_sample_ms_position(h, &total, &current);
        EXPECT_EQ(total, 0);
        EXPECT_EQ(AIL_sample_position(h), 0u);
        // For the stale handle this is a second release, which has to do nothing.
        AIL_release_sample_handle(h);
    }
    EXPECT_EQ(AIL_stream_status(nullptr), AIL_SMP_DONE);
    EXPECT_EQ(AIL_stream_sample_handle(nullptr), nullptr);
    AIL_close_stream(nullptr);
    HSAMPLE bad = AIL_allocate_sample_handle(output.Driver());
    const std::string text = "not a sound";
    EXPECT_EQ(AIL_set_sample_file(bad, text.c_str(), 0), 0);
    // A failed bind leaves the handle as it was, allocated and without a sound.
    EXPECT_EQ(AIL_sample_status(bad), AIL_SMP_FREE);
    EXPECT_EQ(AIL_sample_stage_property(bad, 10, "Rate", nullptr, nullptr, nullptr), 0);
    AIL_release_sample_handle(bad);
}

// Needs no output: the calls are logged even though the second one has a null sample.
TEST(MilesSample, CallLogRecordsCallsInOrder)
{
    MilesTestHooks::SetCallLogEnabled(true);
    AIL_set_redist_directory("Data\\NP\\Sound");
    AIL_set_sample_volume_levels(nullptr, 0.5f, 1.0f);
    // This is a copy, so the entries stay readable after logging is switched off.
    const auto log = MilesTestHooks::GetCallLog();
    MilesTestHooks::SetCallLogEnabled(false);
    ASSERT_EQ(log.size(), 2u);
    // Strings are logged in quotes with their backslashes as they are, a null handle as 0, and
    // whole floats without a decimal point.
    EXPECT_EQ(log[0], "AIL_set_redist_directory(\"Data\\NP\\Sound\")");
    EXPECT_EQ(log[1], "AIL_set_sample_volume_levels(0, 0.5, 1)");
}

}  // namespace
