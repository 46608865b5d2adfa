#pragma once
// What the AIL_ call files share: the handle records, the call log and the decoded-sound helpers.
// Private to src/platform/miles.

#include "platform/miles/Miles.h"

#include <windows.h>
#include <mmsystem.h>  // WAVEFORMATEX, which dsound.h needs
#include <dsound.h>

#include <cstdint>
#include <string>
#include <vector>

namespace miles {

// Decoded sound: interleaved 8- or 16-bit PCM.
struct PcmSound {
    uint32_t rate = 0;
    uint16_t channels = 0;
    uint16_t bits = 0;
    std::vector<uint8_t> bytes;
    uint32_t FrameBytes() const { return channels * (bits / 8u); }
};

// Finds the format and data of a RIFF WAV image; false when it is not one. `size` 0 means "as the
// RIFF header says" (images handed over without a size).
struct WavLayout {
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint16_t blockAlign = 0;
    uint16_t bits = 0;
    uint32_t factSamples = 0;  // frames, from a "fact" chunk (0 when none)
    const uint8_t* data = nullptr;
    uint32_t dataSize = 0;
    uint32_t imageSize = 0;
};
bool ParseWav(const void* image, uint32_t size, WavLayout& layout);
bool IsMpegAudio(const uint8_t* data, uint32_t size);
// The sound of a type-1/2/13 image as PCM; false (with a reason in the last error) when it cannot.
bool DecodeImage(const void* image, uint32_t size, PcmSound& sound);
// Compressed WAV data decoded to 16-bit PCM (libsndfile).
bool DecodeWithSndfile(const void* image, uint32_t size, PcmSound& sound);
// MPEG audio decoded to 16-bit PCM (libmpg123).
bool DecodeWithMpg123(const void* image, uint32_t size, PcmSound& sound);
// The size of a block from AIL_mem_alloc_lock (images read by AIL_file_read); 0 for other memory.
uint32_t PlatformBlockSize(const void* block);
// A PCM WAV image of the sound in platform memory.
void* MakeWavImage(const PcmSound& sound, uint32_t* imageSize);

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

}  // namespace miles

struct MilesDriver {
    int id = 0;
    IDirectSound8* sound = nullptr;
    IDirectSoundBuffer* primary = nullptr;
    IDirectSound3DListener* listener = nullptr;
    HWND window = nullptr;
    float distanceFactor = 1.0f;
    std::vector<MilesSample*> samples;
};

struct MilesSample {
    int id = 0;
    MilesDriver* driver = nullptr;
    IDirectSoundBuffer* buffer = nullptr;
    IDirectSound3DBuffer* buffer3D = nullptr;  // mono data only
    miles::PcmSound sound;
    bool bound = false;
    bool started = false;   // started and not stopped since
    bool stopped = false;   // stopped or paused after a start
    int32_t loopCount = 1;
    int32_t builtLoops = -1;  // how many passes the buffer holds (0: one, played looping)
    int32_t playbackRate = 0;
    float left = 1.0f, right = 1.0f;
    float dry = 1.0f, wet = 0.0f;
    float occlusion = 0.0f, obstruction = 0.0f;
    miles::Vec3 position, velocity, face{0, 0, 1}, up{0, 1, 0};
    float minDistance = 1.0f, maxDistance = 1000000000.0f;
    int32_t auto3D = 0;
    float coneInner = 360.0f, coneOuter = 360.0f, coneVolume = 1.0f;
};

namespace miles {

extern MilesDriver* g_pDriver;
void SetLastError(const std::string& text);
int NextHandleId();

// Call log lines (MilesTestHooks.h); cheap when the log is off.
bool CallLogOn();
void LogCall(const std::string& line);
std::string Arg(int32_t v);
std::string Arg(uint32_t v);
std::string Arg(float v);
std::string Arg(const char* text);
std::string ArgPtr(const void* p);
std::string HandleText(int id);  // "#id"
std::string ArgHandle(const MilesDriver* h);
std::string ArgHandle(const MilesSample* h);
std::string ArgHandle(const MilesStream* h);

template <typename... T>
std::string JoinArgs(const T&... parts)
{
    std::string out;
    auto add = [&out](const std::string& part) {
        if (!out.empty()) {
            out += ", ";
        }
        out += part;
    };
    (add(parts), ...);
    return out;
}

#define MILES_LOG(name, ...)                                                    \
    do {                                                                        \
        if (::miles::CallLogOn()) {                                             \
            std::string line_(name);                                            \
            line_ += '(';                                                       \
            line_ += ::miles::JoinArgs(__VA_ARGS__);                            \
            line_ += ')';                                                       \
            ::miles::LogCall(line_);                                            \
        }                                                                       \
    } while (0)
#define MILES_LOG0(name)                                  \
    do {                                                  \
        if (::miles::CallLogOn()) {                       \
            std::string line_(name);                      \
            line_ += "()";                                \
            ::miles::LogCall(line_);                      \
        }                                                 \
    } while (0)

bool StartupFailureForced();

// Keeps the calls a stream makes on its own sample out of the call log while it lives: the log shows
// what the caller called.
class ScopedLogPause {
public:
    ScopedLogPause();
    ~ScopedLogPause();
    ScopedLogPause(const ScopedLogPause&) = delete;
    ScopedLogPause& operator=(const ScopedLogPause&) = delete;

private:
    bool m_bWasOn;
};
bool SampleAlive(const MilesSample* sample);
void ReleaseSample(MilesSample* sample);

}  // namespace miles
