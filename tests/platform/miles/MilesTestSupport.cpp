/*
 * Starts the sound layer for one test and makes the sound data that the tests feed to it.
 * MilesOutput brackets a test with start-up and shutdown. The two makers return bytes in a
 * std::string, and PlatformBlock copies such bytes into memory from the platform's allocator.
 */
#include "MilesTestSupport.h"

#include "support/TempDir.h"

#include <windows.h>

#include <sndfile.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace test {

MilesOutput::MilesOutput()
{
    // When start-up fails the handle keeps its null, which MILES_REQUIRE_OUTPUT turns into a test
    // failure.
    if (AIL_quick_startup(1, 0, 44100, 16, 16)) {
        AIL_quick_handles(&m_hDriver, nullptr, nullptr);
    }
}

MilesOutput::~MilesOutput()
{
    // The driver is closed before the two shutdowns, which also run after a failed start-up.
    if (m_hDriver) {
        AIL_close_digital_driver(m_hDriver);
    }
    AIL_quick_shutdown();
    AIL_shutdown();
}

std::string MakeMpegFrames(int frames, bool mono)
{
    std::string out;
    for (int i = 0; i < frames; ++i) {
        // The quotient is 417.96; the fraction is dropped because the header leaves the padding
        // bit clear.
        std::string frame(417, '\0');  // 144 * 128000 / 44100, no padding
        frame[0] = static_cast<char>(0xFF);
        frame[1] = static_cast<char>(0xFB);  // MPEG-1, Layer III, no CRC
        frame[2] = static_cast<char>(0x90);  // 128 kbit/s, 44100 Hz
        frame[3] = static_cast<char>(mono ? 0xC0 : 0x00);
        out += frame;
    }
    return out;
}

std::string WriteCompressedWav(const TempDir& dir, int format, int channels, int rate, int frames)
{
    const std::string path = (dir / "compressed.wav").string();
    SF_INFO info = {};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) {
        return {};
    }
    std::vector<short> values(static_cast<size_t>(frames * channels));
    for (size_t i = 0; i < values.size(); ++i) {
        // The integer division gives the channels of one frame the same sample: in stereo, i = 4
        // and i = 5 both use 2.
        values[i] = static_cast<short>(8000 * std::sin(0.05 * static_cast<double>(i / channels)));
    }
    sf_writef_short(file, values.data(), frames);
    // Closing completes the file, so it has to come before the file is read back.
    sf_close(file);
    void* image = AIL_file_read(path.c_str(), nullptr);
    const int32_t size = AIL_file_size(path.c_str());
    std::string bytes(static_cast<const char*>(image), static_cast<size_t>(size));
    AIL_mem_free_lock(image);
    return bytes;
}

PlatformBlock::PlatformBlock(const std::string& bytes)
    : m_pBlock(AIL_mem_alloc_lock(static_cast<uint32_t>(bytes.size())))
{
    std::memcpy(m_pBlock, bytes.data(), bytes.size());
}

PlatformBlock::~PlatformBlock()
{
    AIL_mem_free_lock(m_pBlock);
}

bool WaitUntil(const std::function<bool()>& done)
{
    for (int i = 0; i < 1000; ++i) {
        if (done()) {
            return true;
        }
        Sleep(10);
    }
    // One last look, for a status reached during the final sleep.
    return done();
}

}  // namespace test
