// Stream handles on real DirectSound output: files decoded while they play, through a buffer shorter
// than the sound, with their loop counts, positions and statuses.
#include "MilesTestSupport.h"

#include "platform/miles/Miles.h"
#include "platform/miles/MilesTestHooks.h"
#include "support/TempDir.h"
#include "support/WavWriter.h"

#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>

#include <sndfile.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// The rate stays at the writer's 22050 Hz, which the lengths expected below rely on.
std::string Tone(uint16_t channels, uint16_t bits, uint32_t frames)
{
    test::WavTone tone;
    tone.channels = channels;
    tone.bits = bits;
    tone.frames = frames;
    return test::MakeWav(tone);
}

// Size of the DirectSound buffer behind a stream, or 0 when there is none or it gives no answer.
// GetCaps needs dwSize filled in beforehand.
uint32_t BufferBytes(HSTREAM stream)
{
    IDirectSoundBuffer* buffer = MilesTestHooks::GetSampleBuffer(AIL_stream_sample_handle(stream));
    DSBCAPS caps = {};
    caps.dwSize = sizeof(caps);
    return buffer && buffer->GetCaps(&caps) == DS_OK ? caps.dwBufferBytes : 0;
}

// A stream plays through a sample handle, and the count is kept there. It is in decoded PCM bytes,
// not bytes of the file, and starts over with each start of the stream.
uint64_t BytesPlayed(HSTREAM stream)
{
    return MilesTestHooks::GetBytesPlayed(AIL_stream_sample_handle(stream));
}

// A sound with its expected length. The name is also the name of the file written, so its
// extension is part of the case.
struct StreamCase {
    const char* name;
    std::string bytes;
    int32_t totalMs;
    uint64_t totalBytes;  // decoded
};

TEST(MilesStream, PlaysToItsEnd)
{
    test::MilesOutput output;
    MILES_REQUIRE_OUTPUT(output);
    test::TempDir dir;
    // 4410 stereo frames at 22050 Hz are 200 ms, at 4 bytes a frame. The 20 MPEG frames hold 23040
    // sample frames, 522 ms after rounding down, at 4 bytes each in stereo and 2 in mono.
    const StreamCase cases[] = {
        {"music.wav", Tone(2, 16, 4410), 200, 4410 * 4},
        // Some music carries another extension: the content decides. 20 frames of 1152 at 44100 Hz.
        {"music.mp3", test::MakeMpegFrames(20), 20 * 1152 * 1000 / 44100, 20 * 1152 * 4},
        {"music.ogg", test::MakeMpegFrames(20, true), 20 * 1152 * 1000 / 44100, 20 * 1152 * 2},
    };
    for (const StreamCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.WriteFile(c.name, c.bytes).string();
        HSTREAM stream = AIL_open_stream(output.Driver(), path.c_str(), 0);
        ASSERT_NE(stream, nullptr) << AIL_last_error();
        // Starts at -1, so the 0 expected below must come from the call.
        int32_t total = 0, current = -1;
        AIL_stream_ms_position(stream, &total, &current);
        EXPECT_EQ(total, c.totalMs);
        EXPECT_EQ(current, 0);
        ASSERT_NE(AIL_stream_sample_handle(stream), nullptr);
        AIL_set_stream_loop_count(stream, 1);
        AIL_start_stream(stream);
        EXPECT_EQ(AIL_stream_status(stream), AIL_SMP_PLAYING);
        EXPECT_TRUE(test::WaitUntil([&] { return AIL_stream_status(stream) == AIL_SMP_DONE; }));
        EXPECT_EQ(BytesPlayed(stream), c.totalBytes);
        AIL_close_stream(stream);
    }
    EXPECT_EQ(AIL_open_stream(output.Driver(), (dir / "missing.wav").string().c_str(), 0), nullptr);
    EXPECT_EQ(AIL_open_stream(output.Driver(), dir.WriteFile("notes.txt", "not a sound").string().c_str(), 0),
              nullptr);
    // The file exists, written by the first case, so the missing driver is the reason for the
    // null.
    EXPECT_EQ(AIL_open_stream(nullptr, (dir / "music.wav").string().c_str(), 0), nullptr);
    // Neither the closed streams nor the failed opens may leave a file open.
    EXPECT_EQ(MilesTestHooks::GetOpenStreamFileCount(), 0);
}

// Files of a few seconds through a buffer of one: the file is decoded while it plays, the position
// moves on through the whole sound, and every byte plays once.
TEST(MilesStream, LongerThanItsBufferPlaysThrough)
{
    test::MilesOutput output;
    MILES_REQUIRE_OUTPUT(output);
    test::TempDir dir;
    const uint32_t frames = 3 * 22050;  // 3 s at the WAV writers' 22050 Hz
    const StreamCase cases[] = {
        {"pcm16.wav", Tone(2, 16, frames), 3000, uint64_t(frames) * 4},
        {"pcm8.wav", Tone(1, 8, frames), 3000, frames},
        // libsndfile writes whole blocks: the length is what decoding the image at once gives.
        {"ima.wav", test::WriteCompressedWav(dir, SF_FORMAT_IMA_ADPCM, 1, 22050, frames), 0, 0},
        {"music.mp3", test::MakeMpegFrames(120), 120 * 1152 * 1000 / 44100, 120 * 1152 * 4},
    };
    // Taken by value, because the totals of the compressed case are filled in below.
    for (StreamCase c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.empty());
        // A total of 0 marks the case whose length is known only once the image has been written.
        if (c.totalBytes == 0) {
            AILSOUNDINFO info = {};
            ASSERT_EQ(AIL_WAV_info(c.bytes.data(), &info), 1);
            ASSERT_GE(info.samples, frames);
            // Decoded data are 16-bit and this case is mono, so two bytes for each sample value.
            c.totalBytes = uint64_t(info.samples) * 2;
            c.totalMs = static_cast<int32_t>(uint64_t(info.samples) * 1000 / info.rate);
        }
        const std::string path = dir.WriteFile(c.name, c.bytes).string();
        HSTREAM stream = AIL_open_stream(output.Driver(), path.c_str(), 0);
        ASSERT_NE(stream, nullptr) << AIL_last_error();
        EXPECT_EQ(MilesTestHooks::GetOpenStreamFileCount(), 1) << "read while it plays";
        // The shortest case is the 8-bit one with 66150 bytes; a buffer of one second holds 22050
        // of them, so the file has to be read on while it plays.
        EXPECT_LT(BufferBytes(stream), c.totalBytes / 2);
        int32_t total = 0;
        AIL_stream_ms_position(stream, &total, nullptr);
        EXPECT_EQ(total, c.totalMs);
        AIL_set_stream_loop_count(stream, 1);
        AIL_start_stream(stream);
        int32_t last = 0;
        int32_t backwards = 0;
        // The status is read before the position. Once the status says the sound has ended, the
        // position read after it is the final one; in the other order the last value could date
        // from just before the end.
        bool done = test::WaitUntil([&] {
            const uint32_t status = AIL_stream_status(stream);
            int32_t current = 0;
            AIL_stream_ms_position(stream, nullptr, &current);
            backwards += current < last;
            last = current;
            return status != AIL_SMP_PLAYING;
        });
        EXPECT_TRUE(done);
        EXPECT_EQ(AIL_stream_status(stream), AIL_SMP_DONE);
        EXPECT_EQ(backwards, 0) << "one pass: the position only moves on";
        // The position stays at the end when the sound is done and does not fall back to 0.
        EXPECT_EQ(last, c.totalMs) << "at the end";
        EXPECT_EQ(BytesPlayed(stream), c.totalBytes);
        AIL_close_stream(stream);
    }
    EXPECT_EQ(MilesTestHooks::GetOpenStreamFileCount(), 0);
}

TEST(MilesStream, LoopCountsArePassesAndZeroIsEndless)
{
    test::MilesOutput output;
    MILES_REQUIRE_OUTPUT(output);
    test::TempDir dir;
    // 1.5 s: longer than the buffer, so every pass is read from the file again.
    const uint32_t frames = 33075;
    // 66150 bytes of 16-bit mono.
    const uint64_t pass = uint64_t(frames) * 2;
    const std::string path = dir.WriteFile("loop.wav", Tone(1, 16, frames)).string();
    HSTREAM stream = AIL_open_stream(output.Driver(), path.c_str(), 0);
    ASSERT_NE(stream, nullptr) << AIL_last_error();

    AIL_set_stream_loop_count(stream, 3);
    AIL_start_stream(stream);
    EXPECT_TRUE(test::WaitUntil([&] { return AIL_stream_status(stream) == AIL_SMP_DONE; }));
    EXPECT_EQ(BytesPlayed(stream), 3 * pass);

    AIL_set_stream_loop_count(stream, 0);
    AIL_start_stream(stream);
    // The count began again with this start, so these are three passes of the endless run, not the
    // ones played before.
    EXPECT_TRUE(test::WaitUntil([&] { return BytesPlayed(stream) > 3 * pass; }));
    EXPECT_EQ(AIL_stream_status(stream), AIL_SMP_PLAYING) << "still looping after three passes";
    // Held still in a later pass, the position is the place within that pass: it starts over each pass.
    AIL_pause_stream(stream, 1);
    // Read while paused, so the byte count and the position describe the same moment.
    const uint64_t played = BytesPlayed(stream);
    // With 200000 bytes played, three passes of 66150 are complete and the position is 1550.
    EXPECT_EQ(static_cast<uint64_t>(AIL_stream_position(stream)), played % pass);
    AIL_pause_stream(stream, 0);
    // A count of 1 while playing ends it with the pass under way.
    AIL_set_stream_loop_count(stream, 1);
    EXPECT_TRUE(test::WaitUntil([&] { return AIL_stream_status(stream) == AIL_SMP_DONE; }));
    // A remainder would mean that the last pass was cut short or that a new one was begun.
    EXPECT_EQ(BytesPlayed(stream) % pass, 0u);
    // More than three passes had been played when the count changed, so the one under way was at
    // least the fourth.
    EXPECT_GE(BytesPlayed(stream), 4 * pass);
    AIL_close_stream(stream);
}

TEST(MilesStream, PositionsSetBeforeAndWhilePlaying)
{
    test::MilesOutput output;
    MILES_REQUIRE_OUTPUT(output);
    test::TempDir dir;
    // 88200 bytes in all, the figure the expected counts below are taken from.
    const uint32_t frames = 44100;  // 2 s mono
    const std::string path = dir.WriteFile("voice.wav", Tone(1, 16, frames)).string();
    HSTREAM stream = AIL_open_stream(output.Driver(), path.c_str(), 0);
    ASSERT_NE(stream, nullptr) << AIL_last_error();

    // Set before the start: the stream starts there.
    AIL_set_stream_ms_position(stream, 500);
    int32_t current = 0;
    AIL_stream_ms_position(stream, nullptr, &current);
    EXPECT_EQ(current, 500);
    // Positions in this call are bytes of decoded sound: half a second of 22050 Hz at 2 bytes a
    // frame is 22050.
    EXPECT_EQ(AIL_stream_position(stream), 22050);
    AIL_start_stream(stream);
    EXPECT_TRUE(test::WaitUntil([&] { return AIL_stream_status(stream) == AIL_SMP_DONE; }));
    // The skipped part is not counted: 88200 - 22050 leaves 66150 bytes.
    EXPECT_EQ(BytesPlayed(stream), uint64_t(frames) * 2 - 22050);

    // Set after the end: it waits there.
    AIL_set_stream_ms_position(stream, 1000);
    // Moving a finished stream does not set it playing; that takes another start.
    EXPECT_EQ(AIL_stream_status(stream), AIL_SMP_DONE);
    AIL_stream_ms_position(stream, nullptr, &current);
    EXPECT_EQ(current, 1000);
    AIL_start_stream(stream);
    EXPECT_TRUE(test::WaitUntil([&] { return AIL_stream_status(stream) == AIL_SMP_DONE; }));
    EXPECT_EQ(BytesPlayed(stream), uint64_t(frames) * 2 - 44100);

    // The next start begins at the beginning again.
    AIL_start_stream(stream);
    EXPECT_TRUE(test::WaitUntil([&] { return AIL_stream_status(stream) == AIL_SMP_DONE; }));
    // A position that was set serves one start: this one plays all 88200 bytes.
    EXPECT_EQ(BytesPlayed(stream), uint64_t(frames) * 2);

    // Paused, moved and resumed: it goes on from the new place.
    AIL_start_stream(stream);
    AIL_pause_stream(stream, 1);
    EXPECT_EQ(AIL_stream_status(stream), AIL_SMP_STOPPED);
    // 80000 is a multiple of the 2-byte frame, so it can be read back unchanged.
    AIL_set_stream_position(stream, 80000);
    EXPECT_EQ(AIL_stream_position(stream), 80000);
    AIL_pause_stream(stream, 0);
    EXPECT_TRUE(test::WaitUntil([&] { return AIL_stream_status(stream) == AIL_SMP_DONE; }));
    // 8200 bytes, from the new place to the end; anything heard before the pause adds nothing.
    EXPECT_EQ(BytesPlayed(stream), uint64_t(frames) * 2 - 80000);
    AIL_close_stream(stream);
}

// Closes streams in three states: playing, paused, and left open when the output goes away. The
// handle that is left over is then used beside a second driver.
TEST(MilesStream, ClosingWhilePlayingIsSafe)
{
    test::TempDir dir;
    const std::string path = dir.WriteFile("music.wav", Tone(2, 16, 3 * 22050)).string();
    // Declared outside the block so that the handle value outlives the output it came from.
    HSTREAM left = nullptr;
    {
        test::MilesOutput output;
        MILES_REQUIRE_OUTPUT(output);
        EXPECT_TRUE(MilesTestHooks::IsFeederRunning(output.Driver()));
        HSTREAM streams[3] = {};
        for (HSTREAM& stream : streams) {
            stream = AIL_open_stream(output.Driver(), path.c_str(), 0);
            ASSERT_NE(stream, nullptr) << AIL_last_error();
            // Endless, so the streams cannot run out by themselves before they are closed.
            AIL_set_stream_loop_count(stream, 0);
            AIL_start_stream(stream);
        }
        EXPECT_EQ(MilesTestHooks::GetOpenStreamFileCount(), 3);
        EXPECT_TRUE(test::WaitUntil([&] { return BytesPlayed(streams[0]) > 0; }));
        AIL_close_stream(streams[0]);  // playing
        AIL_pause_stream(streams[1], 1);
        AIL_close_stream(streams[1]);  // paused
        EXPECT_EQ(MilesTestHooks::GetOpenStreamFileCount(), 1);
        // Progress is measured from after the two closes, so it shows that the third stream is
        // still being fed.
        const uint64_t before = BytesPlayed(streams[2]);
        EXPECT_TRUE(test::WaitUntil([&] { return BytesPlayed(streams[2]) > before; })) << "the others play on";
        left = streams[2];  // still playing when the output shuts down
    }
    EXPECT_EQ(MilesTestHooks::GetOpenStreamFileCount(), 0) << "shutdown closes the files of open streams";
    EXPECT_EQ(AIL_stream_status(left), AIL_SMP_DONE);
    // A stream left over from a closed driver touches nothing of the next one.
    test::MilesOutput again;
    MILES_REQUIRE_OUTPUT(again);
    // Fresh handles of the new driver, to reveal whether closing the old stream releases one of
    // them by mistake.
    HSAMPLE samples[8] = {};
    for (HSAMPLE& sample : samples) {
        sample = AIL_allocate_sample_handle(again.Driver());
    }
    EXPECT_EQ(AIL_stream_sample_handle(left), nullptr);
    EXPECT_EQ(AIL_stream_status(left), AIL_SMP_DONE);
    AIL_close_stream(left);
    for (HSAMPLE sample : samples) {
        // A sample released by that close would answer done here instead of free.
        EXPECT_EQ(AIL_sample_status(sample), AIL_SMP_FREE) << "still allocated";
    }
}

}  // namespace
