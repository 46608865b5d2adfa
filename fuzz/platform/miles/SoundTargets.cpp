// The sound layer's fuzz executable.
//
// sound-file writes the input as a sound file and loads it as the engine's 3D sources do: read whole
// into platform memory, its kind found by content, ADPCM and MPEG audio decoded to PCM, the result
// described and bound to a sample handle of the output driver, whose length and position are then
// asked and set. sound-stream opens the file as a stream (music), asks and moves its position and
// closes it. Nothing is played. Seeds: PCM WAVs of every width and channel count, IMA and Microsoft
// ADPCM WAVs, MPEG Layer III frames with and without an ID3 tag.
#include "fuzz/support/FuzzDriver.h"

#include "MilesTestSupport.h"

#include "platform/miles/Miles.h"
#include "support/TempDir.h"
#include "support/WavWriter.h"

#include <sndfile.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = fuzz::Bytes;

struct SoundWorld {
    std::unique_ptr<test::TempDir> folder;
    std::unique_ptr<test::MilesOutput> output;
};

SoundWorld* g_world = nullptr;

void SetUpSound()
{
    g_world = new SoundWorld();
    g_world->folder = std::make_unique<test::TempDir>();
    g_world->output = std::make_unique<test::MilesOutput>();
    if (g_world->output->Driver() == nullptr) {
        fuzz::Fail("no sound output device (%s)", AIL_last_error());
    }
}

void TearDownSound()
{
    delete g_world;
    g_world = nullptr;
}

Bytes ToBytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

std::vector<Bytes> SoundSeeds()
{
    std::vector<Bytes> seeds;
    for (const uint16_t bits : {8, 16}) {
        for (const uint16_t channels : {1, 2}) {
            test::WavTone tone;
            tone.bits = bits;
            tone.channels = channels;
            tone.frames = 300;
            seeds.push_back(ToBytes(test::MakeWav(tone)));
        }
    }
    seeds.push_back(ToBytes(test::MakeSilentImaAdpcmWav(22050, 1)));
    seeds.push_back(ToBytes(test::MakeSilentImaAdpcmWav(11025, 2)));
    test::TempDir scratch;
    for (const int format : {SF_FORMAT_IMA_ADPCM, SF_FORMAT_MS_ADPCM}) {
        const std::string bytes = test::WriteCompressedWav(scratch, format, 2, 22050, 1500);
        if (bytes.empty()) {
            fuzz::Fail("libsndfile wrote no compressed WAV");
        }
        seeds.push_back(ToBytes(bytes));
    }
    seeds.push_back(ToBytes(test::MakeMpegFrames(3)));
    seeds.push_back(ToBytes(std::string("ID3\x03\0\0\0\0\0\x02", 10) + std::string(2, '\0') +
                            test::MakeMpegFrames(2, true)));
    return seeds;
}

// The decoded (or PCM) image as an engine source uses it: described, bound to a sample, measured.
void UseImage(void* image)
{
    AILSOUNDINFO info = {};
    if (!AIL_WAV_info(image, &info)) {
        return;
    }
    if (info.channels <= 0 || info.rate == 0) {
        fuzz::Fail("an image described with %d channels at %u Hz", info.channels, info.rate);
    }
    HSAMPLE sample = AIL_allocate_sample_handle(g_world->output->Driver());
    if (sample == nullptr) {
        fuzz::Fail("no sample handle (%s)", AIL_last_error());
    }
    if (AIL_set_sample_file(sample, image, 0)) {
        int32_t total = 0;
        int32_t current = 0;
        AIL_sample_ms_position(sample, &total, &current);
        AIL_set_sample_ms_position(sample, total / 2);
        AIL_sample_ms_position(sample, &total, &current);
        AIL_set_sample_position(sample, 0xFFFFFFF0u);
        (void)AIL_sample_position(sample);
        (void)AIL_sample_status(sample);
    }
    AIL_release_sample_handle(sample);
}

bool RunSoundFile(const Bytes& input)
{
    const std::string path = g_world->folder->WriteFile("sound.wav", input.data(), input.size()).string();
    const int32_t size = AIL_file_size(path.c_str());
    void* image = AIL_file_read(path.c_str(), nullptr);
    if (image == nullptr) {
        return false;
    }
    void* decoded = nullptr;
    bool taken = false;
    switch (AIL_file_type(image, size)) {
    case AIL_FILE_TYPE_PCM_WAV:
        UseImage(image);
        taken = true;
        break;
    case AIL_FILE_TYPE_ADPCM_WAV: {
        AILSOUNDINFO info = {};
        uint32_t decodedSize = 0;
        taken = AIL_WAV_info(image, &info) && AIL_decompress_ADPCM(&info, &decoded, &decodedSize) && decoded;
        break;
    }
    case AIL_FILE_TYPE_MPEG: {
        uint32_t decodedSize = 0;
        taken = AIL_decompress_ASI(image, static_cast<uint32_t>(size), path.c_str(), &decoded, &decodedSize,
                                   nullptr) &&
                decoded;
        break;
    }
    default:
        break;
    }
    AIL_mem_free_lock(image);
    if (decoded != nullptr) {
        UseImage(decoded);
        AIL_mem_free_lock(decoded);
    }
    return taken;
}

bool RunSoundStream(const Bytes& input)
{
    const std::string path = g_world->folder->WriteFile("music.wav", input.data(), input.size()).string();
    HSTREAM stream = AIL_open_stream(g_world->output->Driver(), path.c_str(), 0);
    if (stream == nullptr) {
        return false;
    }
    int32_t total = 0;
    int32_t current = 0;
    AIL_stream_ms_position(stream, &total, &current);
    if (total < 0 || current < 0 || current > total) {
        fuzz::Fail("a stream at %d of %d ms", current, total);
    }
    AIL_set_stream_ms_position(stream, total / 2);
    AIL_set_stream_position(stream, 0x7FFFFFF0);
    (void)AIL_stream_position(stream);
    (void)AIL_stream_sample_handle(stream);
    AIL_set_stream_ms_position(stream, 0);
    AIL_close_stream(stream);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<fuzz::Target> targets = {
        {.name = "sound-file",
         .what = "whole sound files (WAV, ADPCM, MPEG): read, decoded, described, bound to a sample",
         .makeSeeds = SoundSeeds,
         .run = RunSoundFile},
        {.name = "sound-stream",
         .what = "sound files opened as streams: length and position asked and moved, closed",
         .makeSeeds = SoundSeeds,
         .run = RunSoundStream},
    };
    for (fuzz::Target& target : targets) {
        target.setUp = SetUpSound;
        target.tearDown = TearDownSound;
    }
    return fuzz::RunFuzzTargets(argc, argv, targets);
}
