// Sound sources: loading, playing, statuses, fades, properties and shared data, on real output with
// the platform's call log.
#include "AudioTestSupport.h"

#include "engine/audio/NiMilesSource.h"
#include "engine/main/object/NiCloneContext.h"
#include "support/TempDir.h"
#include "support/WavWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The downcast is unchecked, so it holds only while the installed audio system makes NiMilesSource
// objects. Returning a smart pointer keeps the new source alive for the length of the test.
NiMilesSourcePtr MakeSource(int type)
{
    return static_cast<NiMilesSource*>(NiAudioSystem::GetAudioSystem()->CreateSource(type));
}

// MPEG Layer III frame headers: the platform calls it type 13, and this platform cannot decode it.
std::string MpegBytes()
{
    std::string out;
    for (int i = 0; i < 4; ++i) {
        // 417 bytes is one frame at 128 kbit/s and 44100 Hz without padding: 144 * 128000 / 44100
        // = 417.9, rounded down. With any other size the next header would not sit where a decoder
        // looks for it. The bytes after the header stay zero, which decodes as silence.
        std::string frame(417, '\0');
        frame[0] = static_cast<char>(0xFF);
        frame[1] = static_cast<char>(0xFB);
        frame[2] = static_cast<char>(0x90);
        out += frame;
    }
    return out;
}

// Runs without StartedAudio, so it pins the values a source holds by itself, before the platform
// has any part in them.
TEST(NiMilesSource, NewSourceDefaults)
{
    NiMilesSourcePtr source = MakeSource(NiAudioSource::TYPE_3D);
    EXPECT_EQ(source->GetGain(), 0.0f);
    EXPECT_EQ(source->GetLoopCount(), 1);
    EXPECT_TRUE(source->GetAllowSharing());
    EXPECT_FALSE(source->GetStreamed());
    EXPECT_FALSE(source->IsLoaded());
    EXPECT_EQ(source->GetStatus(), NiAudioSource::NOT_SET);
    // The status word is separate from the status: 6 here, and 0 once a finished sound has been
    // updated, as the one-shot test checks.
    EXPECT_EQ(source->GetStatusWord(), 6);
    EXPECT_EQ(source->GetDirection(), NiPoint3(-1.0f, 0.0f, 0.0f));
    // A start time of -1 means that no fade is pending; FadeFollowsTime uses the same mark to see
    // when a fade has ended.
    EXPECT_EQ(source->GetFadeStartTime(), -1.0f);
    EXPECT_EQ(source->GetPosition(), NiPoint3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(source->GetFilename(), nullptr);
    EXPECT_FALSE(source->Load()) << "no file name";
}

// SetStreamed depends on the source type. On a 3D source the request is ignored and sharing stays
// on. On an ambient source it also turns sharing off, and a later SetAllowSharing(true) cannot
// turn it on again while the source is streamed.
TEST(NiMilesSource, StreamedAppliesToAmbientSourcesOnly)
{
    NiMilesSourcePtr effect = MakeSource(NiAudioSource::TYPE_3D);
    effect->SetStreamed(true);
    EXPECT_FALSE(effect->GetStreamed());
    EXPECT_TRUE(effect->GetAllowSharing());
    NiMilesSourcePtr music = MakeSource(NiAudioSource::TYPE_AMBIENT);
    music->SetStreamed(true);
    EXPECT_TRUE(music->GetStreamed());
    EXPECT_FALSE(music->GetAllowSharing());
    music->SetAllowSharing(true);
    EXPECT_FALSE(music->GetAllowSharing()) << "a streamed source never shares";
}

// The local name is what follows the last backslash, while the full path is kept unchanged. The
// second SetFilename shows that both names are replaced together.
TEST(NiMilesSource, FilenameGivesTheLocalName)
{
    NiMilesSourcePtr source = MakeSource(NiAudioSource::TYPE_3D);
    source->SetFilename("Data\\NP\\Sound\\Effect\\hit01.wav");
    EXPECT_STREQ(source->GetFilename(), "Data\\NP\\Sound\\Effect\\hit01.wav");
    EXPECT_STREQ(source->GetLocalName(), "hit01.wav");
    source->SetFilename("C:\\music\\title.mp3");
    EXPECT_STREQ(source->GetLocalName(), "title.mp3");
}

// Follows one 3D source from Load to Stop. Values set before Play are stored, sent to the platform
// by Play in a fixed order, and from then on read back from the platform. The position must arrive
// before the start call, or the sound would begin at the wrong place.
TEST(NiMilesSource, PlayOfA3DSourceSendsItsPositionFirst)
{
    test::StartedAudio audio;
    AUDIO_REQUIRE_OUTPUT(audio);
    test::TempDir dir;
    NiMilesSourcePtr source = MakeSource(NiAudioSource::TYPE_3D);
    source->SetFilename(test::WriteToneFile(dir, "hit.wav").c_str());
    ASSERT_TRUE(source->Load());
    EXPECT_FALSE(source->Load()) << "already loaded";
    EXPECT_TRUE(source->IsLoaded());
    // The return value tells whether the gain reached a platform handle, not whether it was kept:
    // 1.5 is stored although the call returns false.
    EXPECT_FALSE(source->SetGain(1.5f)) << "no handle yet";
    EXPECT_EQ(source->GetGain(), 1.5f);
    source->SetMinMaxDistance(300.0f, 4000.0f);
    // This sets the local translation. The world translation follows at the next Update, so Play
    // still sends the origin and the Update below sends 10, 20, 30.
    source->SetTranslate(NiPoint3(10.0f, 20.0f, 30.0f));
    source->SetLoopCount(1);

    // The log is created after the setters, so the calls searched below come from Play.
    test::CallLog log;
    ASSERT_TRUE(source->Play());
    EXPECT_TRUE(source->HasHandle());
    const int distances = log.Find("AIL_set_sample_3D_distances(");
    const int volume = log.Find("AIL_set_sample_volume_levels(");
    const int position = log.Find("AIL_set_sample_3D_position(");
    const int start = log.Find("AIL_start_sample(");
    // Both indexes must be valid before they are compared, because a missing call's negative index
    // would pass as one that came early.
    ASSERT_GE(position, 0);
    ASSERT_GE(start, 0);
    EXPECT_LT(position, start);
    EXPECT_LT(distances, volume);
    // The platform takes the distances in the opposite order to SetMinMaxDistance(300, 4000).
    EXPECT_NE(log.Lines()[distances].find(", 4000, 300, 1)"), std::string::npos) << "maximum first";
    EXPECT_NE(log.Lines()[volume].find(", 1, 1)"), std::string::npos) << "the platform gets 1.0";
    // The platform's z axis points the other way, so z is negated on the way out. Here that turns
    // 0 into -0, and after the Update 30 into -30.
    EXPECT_NE(log.Lines()[position].find(", 0, 0, -0)"), std::string::npos)
        << "the world translation, not yet updated: " << log.Lines()[position];
    EXPECT_TRUE(log.Calls("AIL_set_sample_3D_orientation").empty()) << "cone disabled";
    // With a handle the gain is read from the platform, so the stored 1.5 now comes back as the
    // 1.0 that was sent.
    EXPECT_EQ(source->GetGain(), 1.0f) << "the platform's level";
    EXPECT_EQ(source->GetStatus(), NiAudioSource::PLAYING);

    // Clearing the log leaves the calls made by Update alone, so exactly one position call can be
    // required.
    log.Clear();
    source->Update(0.0f);
    const auto moved = log.Calls("AIL_set_sample_3D_position");
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_NE(moved[0].find(", 10, 20, -30)"), std::string::npos) << moved[0];
    // The getter answers in engine axes: z is 30 again, not the -30 sent to the platform.
    EXPECT_EQ(source->GetPosition(), NiPoint3(10.0f, 20.0f, 30.0f));
    float minDistance = 0, maxDistance = 0;
    source->GetMinMaxDistance(minDistance, maxDistance);
    EXPECT_EQ(minDistance, 300.0f);
    EXPECT_EQ(maxDistance, 4000.0f);
    EXPECT_TRUE(source->Stop());
    EXPECT_FALSE(source->HasHandle());
    EXPECT_FALSE(source->Stop()) << "no handle";
}

// A new source has a loop count of 1, so the tone ends by itself. The test then checks that the
// handle is returned while the loaded data stays, which is what allows a second Play without
// another Load.
TEST(NiMilesSource, AFinishedOneShotIsDoneAndGivesItsHandleBack)
{
    test::StartedAudio audio;
    AUDIO_REQUIRE_OUTPUT(audio);
    test::TempDir dir;
    NiMilesSourcePtr source = MakeSource(NiAudioSource::TYPE_3D);
    source->SetFilename(test::WriteToneFile(dir, "shot.wav").c_str());
    ASSERT_TRUE(source->Load());
    source->SetGain(1.0f);
    ASSERT_TRUE(source->Play());
    // The status turns to DONE as real playback ends, with no Update in between, so the test has
    // to wait for it.
    EXPECT_TRUE(test::WaitFor([&] { return source->GetStatus() == NiAudioSource::DONE; }));
    source->Update(1.0f);
    EXPECT_FALSE(source->HasHandle());
    EXPECT_EQ(source->GetStatusWord(), 0);
    // The status stays DONE after the handle has gone; it does not fall back to NOT_SET.
    EXPECT_EQ(source->GetStatus(), NiAudioSource::DONE);
    ASSERT_TRUE(source->Play()) << "plays again while loaded";
    EXPECT_EQ(source->GetStatus(), NiAudioSource::PLAYING);
    float length = 0.0f;
    ASSERT_TRUE(source->GetPlayLength(length));
    EXPECT_FLOAT_EQ(length, 0.1f);
}

// A fade is driven purely by the times passed to Update, so it can be tested without output. From
// gain 1 to 0 over 0.8 s starting at 10, the gain at 10.4 is 1 - 0.4 / 0.8 = 0.5.
TEST(NiMilesSource, FadeFollowsTime)
{
    NiMilesSourcePtr source = MakeSource(NiAudioSource::TYPE_AMBIENT);
    source->SetGain(1.0f);
    const float t0 = 10.0f;
    ASSERT_TRUE(source->FadeToGain(0.0f, t0, 0.8f));
    struct Step {
        float time;
        float gain;
        bool pending;
    };
    // Before the start the gain holds at 1. At exactly 10.8 the end gain is reached but the fade
    // still counts as pending; the first Update past the end, at 12, clears it. The last step
    // shows that the gain then stays put.
    const Step steps[] = {
        {9.0f, 1.0f, true}, {t0, 1.0f, true}, {t0 + 0.4f, 0.5f, true}, {t0 + 0.8f, 0.0f, true},
        {t0 + 2.0f, 0.0f, false}, {t0 + 3.0f, 0.0f, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.time);
        source->Update(step.time);
        EXPECT_NEAR(source->GetGain(), step.gain, 1e-5f);
        EXPECT_EQ(source->GetFadeStartTime() != -1.0f, step.pending);
    }
    // Ending the fade resets its duration along with its start time.
    EXPECT_EQ(source->GetFadeDuration(), 0.0f);

    // No duration: the end gain once the time reaches the start (no 0 / 0).
    for (float duration : {0.0f, -1.0f}) {
        // The gain is set back for each round, since the round before left it at 0.25.
        source->SetGain(1.0f);
        source->FadeToGain(0.25f, t0, duration);
        source->Update(t0 - 0.5f);
        EXPECT_EQ(source->GetGain(), 1.0f);
        // Unlike a timed fade, this one is applied and cleared in the same Update, at the start
        // time itself.
        source->Update(t0);
        EXPECT_EQ(source->GetGain(), 0.25f);
        EXPECT_EQ(source->GetFadeStartTime(), -1.0f);
    }
}

// A clone points to the same sample data as its source, and the data is freed when the last of
// them unloads. Freeing it any earlier would leave the clone playing released memory.
TEST(NiMilesSource, ClonesShareTheDataUntilTheLastHolder)
{
    test::StartedAudio audio;
    AUDIO_REQUIRE_OUTPUT(audio);
    test::TempDir dir;
    NiMilesSourcePtr source = MakeSource(NiAudioSource::TYPE_3D);
    source->SetFilename(test::WriteToneFile(dir, "shared.wav").c_str());
    ASSERT_TRUE(source->Load());
    source->SetGain(0.5f);
    NiCloneContext context;
    NiMilesSourcePtr clone = static_cast<NiMilesSource*>(source->CreateClone(context));
    EXPECT_TRUE(clone->IsLoaded());
    // Compares pointers: the clone holds the same block, not an equal copy of it.
    EXPECT_EQ(clone->GetSampleData(), source->GetSampleData());
    EXPECT_TRUE(source->IsEqualTo(clone));
    EXPECT_TRUE(clone->Play()) << "plays the shared data without reading the file";

    // The log starts after the clone's Play, so it covers just the two unloads, whose free calls
    // are counted.
    test::CallLog log;
    EXPECT_TRUE(source->Unload());
    EXPECT_TRUE(log.Calls("AIL_mem_free_lock").empty()) << "the clone still holds the data";
    EXPECT_EQ(source->GetSampleData(), nullptr);
    EXPECT_TRUE(clone->Unload());
    EXPECT_EQ(log.Calls("AIL_mem_free_lock").size(), 1u) << "the last holder frees it";
    EXPECT_FALSE(clone->Unload()) << "not loaded";

    // Two sources that loaded the same file separately are not equal.
    NiMilesSourcePtr a = MakeSource(NiAudioSource::TYPE_3D);
    NiMilesSourcePtr b = MakeSource(NiAudioSource::TYPE_3D);
    const std::string path = test::WriteToneFile(dir, "same.wav");
    a->SetFilename(path.c_str());
    b->SetFilename(path.c_str());
    ASSERT_TRUE(a->Load());
    ASSERT_TRUE(b->Load());
    // Both sources have the same path and the same default settings. What differs is the block of
    // data each Load made, so equality looks at the block and not at the file name.
    EXPECT_FALSE(a->IsEqualTo(b));
}

// For a streamed source Load succeeds without touching the platform. Play opens the stream,
// applies the stored position and then starts it; setting the position after the start would let
// the beginning of the file be heard.
TEST(NiMilesSource, AStreamedAmbientSourceOpensAtPlay)
{
    test::StartedAudio audio;
    AUDIO_REQUIRE_OUTPUT(audio);
    test::TempDir dir;
    NiMilesSourcePtr music = MakeSource(NiAudioSource::TYPE_AMBIENT);
    music->SetFilename(test::WriteToneFile(dir, "music.wav", 4410, 2).c_str());
    music->SetStreamed(true);
    test::CallLog log;
    ASSERT_TRUE(music->Load());
    EXPECT_TRUE(log.Lines().empty()) << "nothing is read at Load";
    music->SetGain(1.0f);
    // There is no stream yet, so position and loop count are stored here and sent by Play.
    music->SetPlayPosition(400);
    music->SetLoopCount(0);
    ASSERT_TRUE(music->Play());
    const int open = log.Find("AIL_open_stream(");
    const int position = log.Find("AIL_set_stream_position(");
    const int start = log.Find("AIL_start_stream(");
    // The open call must exist before the order is checked, or a missing one would count as first.
    ASSERT_GE(open, 0);
    EXPECT_LT(open, position);
    EXPECT_LT(position, start);
    EXPECT_NE(log.Lines()[log.Find("AIL_set_stream_loop_count(")].find(", 0)"), std::string::npos);
    EXPECT_EQ(music->GetStatus(), NiAudioSource::PLAYING);
    float length = 0.0f;
    ASSERT_TRUE(music->GetPlayLength(length));
    EXPECT_FLOAT_EQ(length, 0.2f);
    EXPECT_TRUE(music->Stop());
    EXPECT_FALSE(music->HasHandle());
}

// Whatever makes Load fail, the source must end up as if it had never been loaded: no data, not
// loaded, and Play refused.
TEST(NiMilesSource, LoadFailures)
{
    test::StartedAudio audio;
    AUDIO_REQUIRE_OUTPUT(audio);
    test::TempDir dir;
    struct Case {
        const char* name;
        int type;
        std::string file;  // written when not empty
    };
    // The cut MPEG file keeps the first 4 bytes, a header with no frame behind it, so there is
    // nothing to decode. The ambient case is not streamed, so its missing file is noticed at Load
    // and not at Play.
    const Case cases[] = {
        {"missing effect", NiAudioSource::TYPE_3D, ""},
        {"text effect", NiAudioSource::TYPE_3D, "not a sound"},
        {"MPEG effect cut after its first header", NiAudioSource::TYPE_3D, MpegBytes().substr(0, 4)},
        {"missing ambient whole file", NiAudioSource::TYPE_AMBIENT, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty text selects a path that is not written in the fresh directory. The other files
        // end in .bin, which says nothing about their format.
        const std::string path =
            c.file.empty() ? (dir / "missing.wav").string() : dir.WriteFile(std::string(c.name) + ".bin", c.file).string();
        NiMilesSourcePtr source = MakeSource(c.type);
        source->SetFilename(path.c_str());
        EXPECT_FALSE(source->Load());
        EXPECT_FALSE(source->IsLoaded());
        EXPECT_EQ(source->GetSampleData(), nullptr);
        EXPECT_FALSE(source->Play());
    }
}

// A compressed effect is decoded at Load, and the decoded PCM WAV replaces the file image in
// memory. The call order matters: the image is the decoder's input and may be freed only
// afterwards.
TEST(NiMilesSource, AnAdpcmEffectIsKeptDecoded)
{
    test::StartedAudio audio;
    AUDIO_REQUIRE_OUTPUT(audio);
    test::TempDir dir;
    NiMilesSourcePtr source = MakeSource(NiAudioSource::TYPE_3D);
    source->SetFilename(dir.WriteFile("step.wav", test::MakeSilentImaAdpcmWav(22050, 1)).string().c_str());
    test::CallLog log;
    ASSERT_TRUE(source->Load());
    const int info = log.Find("AIL_WAV_info(");
    const int decompress = log.Find("AIL_decompress_ADPCM(");
    const int free = log.Find("AIL_mem_free_lock(");
    EXPECT_LT(info, decompress);
    EXPECT_LT(decompress, free) << "the file image is freed after decoding";
    ASSERT_NE(source->GetSampleData(), nullptr);
    // 44 bytes is the length of a plain PCM WAV header, enough for the platform to recognise the
    // type.
    EXPECT_EQ(AIL_file_type(source->GetSampleData(), 44), AIL_FILE_TYPE_PCM_WAV);
    float length = 0.0f;
    ASSERT_TRUE(source->GetPlayLength(length));
    // The length is that of the decoded samples: 505 at 22050 per second, about 0.023 s.
    EXPECT_FLOAT_EQ(length, 505.0f / 22050.0f);
}

// An MPEG effect goes through AIL_decompress_ASI instead of the ADPCM decoder, but ends in the
// same form, a PCM WAV in memory.
TEST(NiMilesSource, AnMpegEffectIsKeptDecoded)
{
    test::StartedAudio audio;
    AUDIO_REQUIRE_OUTPUT(audio);
    test::TempDir dir;
    NiMilesSourcePtr source = MakeSource(NiAudioSource::TYPE_3D);
    source->SetFilename(dir.WriteFile("bell.mp3", MpegBytes()).string().c_str());
    test::CallLog log;
    ASSERT_TRUE(source->Load()) << AIL_last_error();
    EXPECT_GE(log.Find("AIL_decompress_ASI("), 0);
    ASSERT_NE(source->GetSampleData(), nullptr);
    EXPECT_EQ(AIL_file_type(source->GetSampleData(), 44), AIL_FILE_TYPE_PCM_WAV);
    float length = 0.0f;
    ASSERT_TRUE(source->GetPlayLength(length));
    // A Layer III frame holds 1152 samples, so the four frames of MpegBytes last 4608 / 44100,
    // about 0.104 s.
    EXPECT_FLOAT_EQ(length, 4.0f * 1152.0f / 44100.0f) << "four frames of silence";
}

// Setting the name a source already has depends on its handle. While it holds one, the call does
// nothing, so the playing data stays valid. Without one the data is dropped and the source must be
// loaded again.
TEST(NiMilesSource, SameFilenameWithoutAHandleFreesTheData)
{
    test::StartedAudio audio;
    AUDIO_REQUIRE_OUTPUT(audio);
    test::TempDir dir;
    const std::string path = test::WriteToneFile(dir, "again.wav");
    NiMilesSourcePtr source = MakeSource(NiAudioSource::TYPE_3D);
    source->SetFilename(path.c_str());
    ASSERT_TRUE(source->Load());
    ASSERT_TRUE(source->Play());
    test::CallLog log;
    source->SetFilename(path.c_str());
    EXPECT_TRUE(source->IsLoaded()) << "playing: nothing changes";
    EXPECT_TRUE(log.Lines().empty());
    ASSERT_TRUE(source->Stop());
    // Removes the calls made by Stop, so that the single free counted below belongs to
    // SetFilename.
    log.Clear();
    source->SetFilename(path.c_str());
    EXPECT_FALSE(source->IsLoaded());
    EXPECT_EQ(source->GetSampleData(), nullptr);
    EXPECT_EQ(log.Calls("AIL_mem_free_lock").size(), 1u);
    // The name survives the unloading, so Load can read the file again.
    EXPECT_TRUE(source->Load());
}

TEST(NiMilesSource, PlayLengthNeedsARateAndChannels)
{
    test::StartedAudio audio;
    AUDIO_REQUIRE_OUTPUT(audio);
    test::TempDir dir;
    // An ambient whole-file source keeps the file as read; a WAV header with rate 0 gives no length.
    test::WavTone tone;
    std::string wav = test::MakeWav(tone);
    // Bytes 24 to 27 of a WAV header hold the sample rate, which would be the divisor of the
    // length.
    wav[24] = wav[25] = wav[26] = wav[27] = '\0';
    NiMilesSourcePtr source = MakeSource(NiAudioSource::TYPE_AMBIENT);
    source->SetFilename(dir.WriteFile("zero-rate.wav", wav).string().c_str());
    ASSERT_TRUE(source->Load());
    // -1 cannot be a real length, so finding it afterwards proves that a failed call leaves the
    // output alone.
    float seconds = -1.0f;
    EXPECT_FALSE(source->GetPlayLength(seconds));
    EXPECT_EQ(seconds, -1.0f);
    EXPECT_FALSE(source->Play()) << "the platform cannot bind it";
    EXPECT_EQ(source->GetStatus(), NiAudioSource::DONE) << "an empty handle reports done";
}

// Without a handle each setter returns false and still keeps its value, which the getter then
// returns. A caller must not read false as a rejected value.
TEST(NiMilesSource, PropertiesWithoutAHandleAreStored)
{
    NiMilesSourcePtr source = MakeSource(NiAudioSource::TYPE_3D);
    EXPECT_FALSE(source->SetConeData(30.0f, 90.0f, 0.25f));
    // Setting the cone data also switches the cone on; in the Play test, where none was set, no
    // orientation is sent.
    EXPECT_TRUE(source->IsConeEnabled());
    float inner = 0, outer = 0, volume = 0;
    source->GetConeData(inner, outer, volume);
    EXPECT_EQ(inner, 30.0f);
    EXPECT_EQ(outer, 90.0f);
    EXPECT_EQ(volume, 0.25f);
    EXPECT_FALSE(source->SetPlayTime(1.5f));
    EXPECT_EQ(source->GetPlayTime(), 1.5f);
    EXPECT_FALSE(source->SetPlayPosition(4410));
    EXPECT_EQ(source->GetPlayPosition(), 4410);
    EXPECT_FALSE(source->SetRoomEffectLevel(0.3f));
    EXPECT_EQ(source->GetRoomEffectLevel(), 0.3f);
    EXPECT_FALSE(source->SetOcclusion(0.2f));
    EXPECT_EQ(source->GetOcclusion(), 0.2f);
    EXPECT_FALSE(source->SetObstruction(0.1f));
    EXPECT_EQ(source->GetObstruction(), 0.1f);
    EXPECT_FALSE(source->SetPlaybackRate(11025));
    EXPECT_EQ(source->GetPlaybackRate(), 11025);
    // Filled with 7 so that any write by GetOrientation would show.
    NiPoint3 direction(7, 7, 7), up(7, 7, 7);
    source->GetOrientation(direction, up);
    EXPECT_EQ(direction, NiPoint3(7, 7, 7)) << "left untouched without a handle";
}

// The tolerance is relative. 100 and 100.05 differ by 0.05 % and are equal; 100.2 is 0.2 % away
// and is not. Next to 0 there is no slack, so even 0.00001 differs, while 0 equals 0.
TEST(NiMilesSource, EqualityAllowsATenthOfAPercent)
{
    struct Case {
        float a;
        float b;
        bool equal;
    };
    const Case cases[] = {{100.0f, 100.05f, true}, {100.0f, 100.2f, false}, {0.0f, 0.00001f, false},
                          {0.0f, 0.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.b);
        NiMilesSourcePtr a = MakeSource(NiAudioSource::TYPE_3D);
        NiMilesSourcePtr b = MakeSource(NiAudioSource::TYPE_3D);
        // Gains of 100 work here because a source without a handle keeps its gain unclamped.
        a->SetGain(c.a);
        b->SetGain(c.b);
        EXPECT_EQ(a->IsEqualTo(b), c.equal);
    }
}

}  // namespace
