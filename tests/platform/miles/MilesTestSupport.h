#pragma once
// Start-up of the sound layer for one test, and a bounded wait for a status.

#include "platform/miles/Miles.h"

#include <functional>
#include <string>

namespace test {

class TempDir;

// Starts the layer; `driver` is null (and the test fails) when there is no output device.
class MilesOutput {
public:
    MilesOutput();
    ~MilesOutput();
    HDIGDRIVER Driver() const { return m_hDriver; }

private:
    HDIGDRIVER m_hDriver = nullptr;
};

// MPEG-1 Layer III frames at 128 kbit/s and 44100 Hz with zeroed side information: valid headers that
// decode as silence, 1152 frames of sound per MPEG frame.
std::string MakeMpegFrames(int frames, bool mono = false);

// A tone of `frames` written by libsndfile as a WAV of `format` (an SF_FORMAT_ subtype, such as
// SF_FORMAT_IMA_ADPCM) in `dir`; returns the file's bytes (empty when libsndfile refused).
std::string WriteCompressedWav(const TempDir& dir, int format, int channels, int rate, int frames);

// A copy of `bytes` in platform memory (as AIL_file_read gives), freed with the object.
class PlatformBlock {
public:
    explicit PlatformBlock(const std::string& bytes);
    ~PlatformBlock();
    PlatformBlock(const PlatformBlock&) = delete;
    PlatformBlock& operator=(const PlatformBlock&) = delete;
    void* Data() const { return m_pBlock; }

private:
    void* m_pBlock;
};

// Polls `done` every 10 ms, at most about 10 s; true once it answers true.
bool WaitUntil(const std::function<bool()>& done);

}  // namespace test

#define MILES_REQUIRE_OUTPUT(output)                                                                   \
    do {                                                                                               \
        if (!(output).Driver()) {                                                                      \
            FAIL() << "no sound output device under this Wine (" << AIL_last_error()                   \
                   << "); tools/test sets ALSA's null device as the default";                          \
        }                                                                                              \
    } while (0)
