// Compressed WAV files written with libsndfile: detected, described and decoded to PCM.
#include "MilesTestSupport.h"

#include "platform/miles/Miles.h"
#include "support/TempDir.h"

#include <sndfile.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using test::WriteCompressedWav;

// Each case goes encoded file, info record, decoded WAV, second info record, and the two records
// must agree. The decoder is handed the record, not the file bytes, so AIL_WAV_info has to succeed
// first.
TEST(MilesAdpcm, DecodesToPcmOfTheSameLength)
{
    test::TempDir dir;
    struct Case {
        const char* name;
        int format;
        int channels;
    };
    const Case cases[] = {
        {"IMA mono", SF_FORMAT_IMA_ADPCM, 1},
        {"IMA stereo", SF_FORMAT_IMA_ADPCM, 2},
        {"MS mono", SF_FORMAT_MS_ADPCM, 1},
    };
    // One second at 22050 Hz.
    const int frames = 22050;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = WriteCompressedWav(dir, c.format, c.channels, 22050, frames);
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(AIL_file_type(bytes.data(), static_cast<int32_t>(bytes.size())), AIL_FILE_TYPE_ADPCM_WAV);
        AILSOUNDINFO info = {};
        ASSERT_EQ(AIL_WAV_info(bytes.data(), &info), 1);
        EXPECT_EQ(info.format, 2);
        EXPECT_EQ(info.rate, 22050u);
        EXPECT_EQ(info.channels, c.channels);
        // Compressed data end on whole blocks (up to 2036 frames here): the decoded length may pass
        // the written one by less than a block.
        const uint32_t frameCount = info.samples / static_cast<uint32_t>(c.channels);
        EXPECT_GE(frameCount, static_cast<uint32_t>(frames));
        EXPECT_LT(frameCount, static_cast<uint32_t>(frames + 2036));

        void* wav = nullptr;
        uint32_t wavSize = 0;
        // The decoded WAV comes back in a block of its own, which the test gives back with
        // AIL_mem_free_lock at the end of the pass.
        ASSERT_EQ(AIL_decompress_ADPCM(&info, &wav, &wavSize), 1);
        ASSERT_NE(wav, nullptr);
        EXPECT_EQ(AIL_file_type(wav, static_cast<int32_t>(wavSize)), AIL_FILE_TYPE_PCM_WAV);
        AILSOUNDINFO pcm = {};
        ASSERT_EQ(AIL_WAV_info(wav, &pcm), 1);
        EXPECT_EQ(pcm.rate, 22050u);
        EXPECT_EQ(pcm.channels, c.channels);
        EXPECT_EQ(pcm.bits, 16);
        // samples counts values over all channels, so the stereo case holds at least 44100 here,
        // not 22050.
        EXPECT_EQ(pcm.samples, info.samples) << "1 s of sound either way";
        AIL_mem_free_lock(wav);
    }
}

TEST(MilesAdpcm, BrokenDataDecodesToNothing)
{
    test::TempDir dir;
    std::string bytes = WriteCompressedWav(dir, SF_FORMAT_IMA_ADPCM, 1, 22050, 1000);
    ASSERT_GT(bytes.size(), 60u);
    AILSOUNDINFO info = {};
    ASSERT_EQ(AIL_WAV_info(bytes.data(), &info), 1);
    // Bytes 22 and 23 are the little-endian channel count of the WAV header; zeroing both leaves
    // the rest of the file intact.
    bytes[22] = 0;  // no channels
    bytes[23] = 0;
    AILSOUNDINFO broken = {};
    // Starts non-null, so the null check below proves that a failed call clears the pointer.
    void* wav = reinterpret_cast<void*>(1);
    EXPECT_EQ(AIL_WAV_info(bytes.data(), &broken), 0);
    // Pairs the record read from the intact header with the damaged image, so a plausible record
    // alone must not be enough to decode.
    broken = info;
    broken.image = bytes.data();
    EXPECT_EQ(AIL_decompress_ADPCM(&broken, &wav, nullptr), 0);
    EXPECT_EQ(wav, nullptr);
    EXPECT_EQ(AIL_decompress_ADPCM(nullptr, &wav, nullptr), 0);
}

TEST(MilesAdpcm, ACompressedImageBindsToASample)
{
    test::MilesOutput output;
    MILES_REQUIRE_OUTPUT(output);
    test::TempDir dir;
    const std::string bytes = WriteCompressedWav(dir, SF_FORMAT_IMA_ADPCM, 1, 22050, 2205);
    HSAMPLE sample = AIL_allocate_sample_handle(output.Driver());
    ASSERT_EQ(AIL_set_sample_file(sample, bytes.data(), 0), 1);
    int32_t total = 0;
    AIL_sample_ms_position(sample, &total, nullptr);
    // 2205 frames at 22050 Hz last 100 ms. A block of 2036 frames lasts 92.3 ms, hence the 93 of
    // slack below.
    EXPECT_GE(total, 100);
    EXPECT_LE(total, 100 + 93) << "at most one block (2036 frames) longer";
    AIL_start_sample(sample);
    EXPECT_TRUE(test::WaitUntil([&] { return AIL_sample_status(sample) == AIL_SMP_DONE; }));
    AIL_release_sample_handle(sample);
}

}  // namespace
