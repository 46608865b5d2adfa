// Format detection by content, the information record and the file helpers.
#include "MilesTestSupport.h"

#include "platform/miles/Miles.h"
#include "platform/miles/MilesInternal.h"
#include "support/TempDir.h"
#include "support/WavWriter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// One input with the answers expected for it. The type is written as a plain number: 0 for data
// that is not recognised, 1 for PCM, 2 for ADPCM and 13 for MPEG Layer III.
struct TypeCase {
    const char* name;
    std::string data;
    int32_t type;
    uint32_t rate;
    int32_t channels;
    uint32_t samples;  // sample values per AIL_WAV_info; 0 when it has no record
};

TEST(MilesFile, TypeAndInfoByContent)
{
    auto wav = [](uint32_t rate, uint16_t channels, uint16_t bits, uint32_t frames) {
        test::WavTone tone;
        tone.rate = rate;
        tone.channels = channels;
        tone.bits = bits;
        tone.frames = frames;
        return test::MakeWav(tone);
    };
    const std::string pcm = wav(22050, 1, 16, 2205);
    // Strings with zero bytes in them are built with an explicit length, or they would end at the
    // first zero. The ID3 tag is a 10-byte header whose last byte gives a body of 2 bytes, which
    // follow it before the first MPEG frame. The truncated header stops at byte 30, inside the 16
    // bytes of format data that begin at byte 20.
    const TypeCase cases[] = {
        {"PCM 16-bit mono", pcm, 1, 22050, 1, 2205},
        {"PCM 8-bit mono", wav(11025, 1, 8, 1000), 1, 11025, 1, 1000},
        {"PCM 16-bit stereo", wav(44100, 2, 16, 441), 1, 44100, 2, 882},
        {"PCM 8-bit stereo", wav(8000, 2, 8, 80), 1, 8000, 2, 160},
        {"IMA ADPCM", test::MakeSilentImaAdpcmWav(22050, 1), 2, 22050, 1, 505},
        {"MPEG Layer III", test::MakeMpegFrames(4), 13, 44100, 2, 4 * 1152 * 2},
        {"MPEG Layer III mono", test::MakeMpegFrames(3, true), 13, 44100, 1, 3 * 1152},
        {"MPEG behind an ID3 tag", std::string("ID3\x03\0\0\0\0\0\x02", 10) + std::string(2, '\0') + test::MakeMpegFrames(2), 13, 44100, 2, 2 * 1152 * 2},
        {"text", "just some words, not a sound", 0, 0, 0, 0},
        {"truncated header", pcm.substr(0, 30), 0, 0, 0, 0},
        {"RIFF of another kind", std::string("RIFF\x04\0\0\0AVI ", 12), 0, 0, 0, 0},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AIL_file_type(c.data.data(), static_cast<int32_t>(c.data.size())), c.type);
        // Such data has no record to compare, and its channel count of 0 would be a divisor in the
        // length check below.
        if (c.samples == 0) {
            continue;
        }
        // MPEG audio says no size of its own: the layer reads it from its own memory only.
        const test::PlatformBlock image(c.data);
        AILSOUNDINFO info = {};
        ASSERT_EQ(AIL_WAV_info(image.Data(), &info), 1);
        EXPECT_EQ(info.rate, c.rate);
        EXPECT_EQ(info.channels, c.channels);
        EXPECT_EQ(info.samples, c.samples);
        // Dividing by the channels first turns values into frames: 882 stereo values are 441
        // frames, which at 44100 Hz last 0.01 s.
        const float seconds = static_cast<float>(info.samples / info.channels) / static_cast<float>(info.rate);
        EXPECT_FLOAT_EQ(seconds, static_cast<float>(c.samples / c.channels) / static_cast<float>(c.rate));
    }
}

TEST(MilesFile, BadDataAnswersNothing)
{
    EXPECT_EQ(AIL_file_type(nullptr, 100), 0);
    // All bits set does match the MPEG sync pattern, but the bit rate and sample rate fields then
    // hold values the format does not allow.
    const char ff[] = "\xFF\xFF\xFF\xFF";
    EXPECT_EQ(AIL_file_type(ff, 4), 0) << "an invalid frame header is not MPEG";
    EXPECT_EQ(AIL_file_type(ff, 0), 0);
    AILSOUNDINFO info = {};
    // A leftover value, so the zero expected below shows that a failed call clears the record
    // instead of leaving old data in it.
    info.rate = 7;
    EXPECT_EQ(AIL_WAV_info("not a wav at all, really", &info), 0);
    EXPECT_EQ(info.rate, 0u);
    EXPECT_EQ(AIL_WAV_info(nullptr, &info), 0);
    // A data chunk that claims more than the RIFF holds is cut to what is there.
    test::WavTone tone;
    std::string wav = test::MakeWav(tone);
    // Bytes 40 to 43 are the little-endian size of the data chunk in a 44-byte header, which now
    // claims 0x7FFFFFFF bytes.
    wav[40] = '\xFF';
    wav[41] = '\xFF';
    wav[42] = '\xFF';
    wav[43] = '\x7F';
    ASSERT_EQ(AIL_WAV_info(wav.data(), &info), 1);
    // Two bytes for each frame of the default 16-bit mono tone.
    EXPECT_EQ(info.data_len, tone.frames * 2u);
}

TEST(MilesFile, ReadsWholeFiles)
{
    test::TempDir dir;
    const std::string bytes = test::MakeWav(test::WavTone());
    const std::string path = dir.WriteFile("tone.wav", bytes).string();
    EXPECT_EQ(AIL_file_size(path.c_str()), static_cast<int32_t>(bytes.size()));
    void* image = AIL_file_read(path.c_str(), nullptr);
    ASSERT_NE(image, nullptr);
    // Built with the length from the original, as the image contains zero bytes that would cut a
    // plain C string short.
    EXPECT_EQ(std::string(static_cast<const char*>(image), bytes.size()), bytes);
    AIL_mem_free_lock(image);

    const std::string missing = (dir / "missing.wav").string();
    // A missing file has size -1, which keeps it apart from an empty one.
    EXPECT_EQ(AIL_file_size(missing.c_str()), -1);
    EXPECT_EQ(AIL_file_read(missing.c_str(), nullptr), nullptr);
    EXPECT_EQ(AIL_file_read(nullptr, nullptr), nullptr);
}

// A file whose RIFF header claims more bytes than the file has: what the layer read from the file bounds
// the image, whatever the header says.
TEST(MilesFile, AnImageReadFromAFileEndsWithTheFileWhateverItsHeaderClaims)
{
    // Writes a value as four little-endian bytes, the order RIFF uses on any host.
    auto u32 = [](uint32_t v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 24)};
    };
    auto u16 = [](uint16_t v) { return std::string{static_cast<char>(v), static_cast<char>(v >> 8)}; };
    // 48 bytes: a 16-bit mono PCM header whose RIFF size says 100 bytes and whose data chunk says 64,
    // then two frames.
    const std::string pcm = "RIFF" + u32(92) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(8000) + u32(16000) +
                            u16(2) + u16(16) + "data" + u32(64) + std::string("\x01\x02\x03\x04", 4);
    // 12 bytes of RIFF and WAVE, 24 of format chunk, 8 of data chunk header and 4 of samples. A
    // wrong total would mean the header fields have shifted.
    ASSERT_EQ(pcm.size(), 48u);
    std::string adpcm = test::MakeSilentImaAdpcmWav(22050, 1);
    const uint32_t adpcmSize = static_cast<uint32_t>(adpcm.size());
    // Offset 4 holds the RIFF size, which leaves out the first 8 bytes of the file. Adding 400
    // makes the header claim an image 400 bytes longer than what is written.
    adpcm.replace(4, 4, u32(adpcmSize - 8 + 400));
    struct Case {
        const char* name;
        std::string bytes;
        // 0 means the length of the data is not compared; the decoded sample count is checked
        // instead.
        uint32_t dataLen;
    };
    const Case cases[] = {{"PCM", pcm, 4}, {"IMA ADPCM", adpcm, 0}};
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.WriteFile(std::string(c.name) + ".wav", c.bytes).string();
        void* image = AIL_file_read(path.c_str(), nullptr);
        ASSERT_NE(image, nullptr);
        AILSOUNDINFO info = {};
        ASSERT_EQ(AIL_WAV_info(image, &info), 1);
        EXPECT_EQ(info.image_size, c.bytes.size());
        if (c.dataLen != 0) {
            EXPECT_EQ(info.data_len, c.dataLen);
            // The 4 bytes really there are two 16-bit mono samples, not the 32 the data chunk
            // claims.
            EXPECT_EQ(info.samples, 2u);
        } else {
            EXPECT_EQ(info.samples, 505u) << "what the file holds decodes as before";
        }
        AIL_mem_free_lock(image);
    }
}

// A block of platform memory knows its size even when it is 0: an empty file read by the layer is an empty
// image, not memory of unknown size whose header would be read past its end.
TEST(MilesFile, AnEmptyBlockIsAKnownSizeOfNothing)
{
    // The braces matter: with parentheses this line would declare a function instead of a block.
    const test::PlatformBlock empty{std::string()};
    // An optional holding 0 and an empty optional are different answers: known to be empty, and
    // not known at all.
    EXPECT_EQ(miles::PlatformBlockSize(empty.Data()), std::optional<uint32_t>(0u));
    const std::string wav = test::MakeWav(test::WavTone());
    EXPECT_FALSE(miles::PlatformBlockSize(wav.data()).has_value()) << "the caller's own memory has no known size";

    // Filled by the first parse; the two later ones are expected to fail, so the layout is not
    // read after them.
    miles::WavLayout layout;
    EXPECT_TRUE(miles::ParseWav(wav.data(), std::nullopt, layout)) << "an unknown size reads as the header says";
    EXPECT_EQ(layout.imageSize, wav.size());
    EXPECT_FALSE(miles::ParseWav(wav.data(), 0u, layout)) << "a known size of 0 holds no sound, whatever follows";
    // No size is passed here either, yet the parse must fail, because the block itself is known to
    // hold nothing.
    EXPECT_FALSE(miles::ParseWav(empty.Data(), std::nullopt, layout));

    test::TempDir dir;
    const std::string path = dir.WriteFile("empty.wav", "").string();
    void* image = AIL_file_read(path.c_str(), nullptr);
    // An empty file is still a successful read: the image is not null and has to be freed like any
    // other.
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(miles::PlatformBlockSize(image), std::optional<uint32_t>(0u));
    AILSOUNDINFO info = {};
    EXPECT_EQ(AIL_WAV_info(image, &info), 0);
    AIL_mem_free_lock(image);
}

TEST(MilesFile, MpegDecompressesToSilenceOfItsLength)
{
    const std::string mp3 = test::MakeMpegFrames(10);
    void* wav = nullptr;
    uint32_t size = 0;
    // The name says Ogg while the data are MPEG frames: decoding must go by the content.
    ASSERT_EQ(AIL_decompress_ASI(mp3.data(), static_cast<uint32_t>(mp3.size()), "music.ogg", &wav, &size, nullptr), 1)
        << AIL_last_error();
    ASSERT_NE(wav, nullptr);
    EXPECT_EQ(AIL_file_type(wav, static_cast<int32_t>(size)), 1);
    AILSOUNDINFO info = {};
    ASSERT_EQ(AIL_WAV_info(wav, &info), 1);
    EXPECT_EQ(info.rate, 44100u);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.samples, 10u * 1152u * 2u);
    const auto* values = static_cast<const int16_t*>(info.data_ptr);
    int nonZero = 0;
    for (uint32_t i = 0; i < info.samples; ++i) {
        // Counts instead of checking inside the loop, so a wrong decoder gives one failure and not
        // up to 23040 of them.
        nonZero += values[i] != 0;
    }
    EXPECT_EQ(nonZero, 0) << "zeroed side information decodes as silence";
    AIL_mem_free_lock(wav);
}

TEST(MilesFile, DecompressionThatCannotDecodeReturnsNothing)
{
    const std::string text = "not MPEG audio at all";
    // Four bytes are just the header of an MPEG frame, with none of its body.
    const std::string cut = test::MakeMpegFrames(1).substr(0, 4);
    for (const std::string& data : {text, cut}) {
        // Both outputs start with values a failed call has to overwrite with null and 0.
        void* out = reinterpret_cast<void*>(1);
        uint32_t size = 5;
        EXPECT_EQ(AIL_decompress_ASI(data.data(), static_cast<uint32_t>(data.size()), "a.mp3", &out, &size, nullptr), 0);
        EXPECT_EQ(out, nullptr);
        EXPECT_EQ(size, 0u);
    }
    void* out = nullptr;
    EXPECT_EQ(AIL_decompress_ASI(nullptr, 0, nullptr, &out, nullptr, nullptr), 0);
}

}  // namespace
