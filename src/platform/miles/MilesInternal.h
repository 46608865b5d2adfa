#pragma once
// What the AIL_ call files share: the handle records, the call log and the decoded-sound helpers.
// Private to src/platform/miles.

#include "platform/miles/Miles.h"

#include <windows.h>
#include <mmsystem.h>  // WAVEFORMATEX, which dsound.h needs
#include <dsound.h>

#include "platform/miles/MilesPcmSource.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace miles {

// Decoded sound in memory: interleaved 8- or 16-bit PCM.
struct PcmSound : PcmFormat {
    std::vector<uint8_t> bytes;
};

// Finds the format and data of a RIFF WAV image; false when it is not one. An unknown `size` (nullopt)
// means "as the RIFF header says" (images handed over without a size), but never past the end of a block
// whose size the layer recorded (AIL_mem_alloc_lock, AIL_file_read): a header may claim more than the file
// held. A known size of 0 is an empty image, never a WAV.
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
bool ParseWav(const void* image, std::optional<uint32_t> size, WavLayout& layout);
bool IsMpegAudio(const uint8_t* data, uint32_t size);
// The sound of a type-1/2/13 image as PCM; false (with a reason in the last error) when it cannot.
bool DecodeImage(const void* image, uint32_t size, PcmSound& sound);
// Compressed WAV data decoded to 16-bit PCM (libsndfile).
bool DecodeWithSndfile(const void* image, uint32_t size, PcmSound& sound);
// MPEG audio decoded to 16-bit PCM (libmpg123).
bool DecodeWithMpg123(const void* image, uint32_t size, PcmSound& sound);
// The size of a block from AIL_mem_alloc_lock (images read by AIL_file_read), 0 for an empty one;
// nullopt for other memory, whose size the layer does not know.
std::optional<uint32_t> PlatformBlockSize(const void* block);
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
    std::vector<MilesSample*> samples;  // changed only under miles::FeedLock()
    std::vector<MilesStream*> streams;  // open streams, cut loose when the driver closes
    // The feeding thread (MilesFeeder.cpp): refills every playing sample's buffer.
    std::thread feeder;
    std::mutex wakeLock;
    std::condition_variable wake;
    bool quit = false;  // under wakeLock
};

namespace miles {

// Where a stretch of the buffer's data begins in the sound: `written` is the running byte count of
// the buffer at which the sound continues from byte `sourceAt` (a start, a seek or a new loop pass).
struct FeedMark {
    uint64_t written = 0;
    uint64_t sourceAt = 0;
};

}  // namespace miles

// A sample plays from a decoder (the sound in memory, or a file for a stream) through a DirectSound
// buffer used as a ring: the feeding thread keeps it filled ahead of the play cursor, rewinds the
// decoder for each further pass of the loop count and writes silence after the last one. Every field
// from `source` on is shared with that thread and used only under miles::FeedLock().
struct MilesSample {
    int id = 0;
    MilesDriver* driver = nullptr;
    IDirectSoundBuffer* buffer = nullptr;
    IDirectSound3DBuffer* buffer3D = nullptr;  // mono data only
    miles::PcmFormat format;
    bool bound = false;
    bool started = false;   // started since bound
    bool stopped = false;   // stopped or paused after a start
    bool finished = false;  // the last pass has played out
    int32_t loopCount = 1;
    int32_t playbackRate = 0;
    std::unique_ptr<miles::PcmSource> source;
    uint32_t ringBytes = 0;
    uint64_t written = 0;       // bytes written into the ring since the start
    uint64_t played = 0;        // bytes the play cursor has passed since the start
    DWORD lastCursor = 0;       // play cursor at the last look
    uint64_t endAt = UINT64_MAX;  // `written` count where the last pass ends (none yet: UINT64_MAX)
    uint64_t sourceAt = 0;      // next byte the decoder gives
    uint64_t passBytes = 0;     // bytes the decoder gave in the current pass
    int32_t passesLeft = 1;     // including the current one; unused when the loop count is 0
    uint64_t startAt = 0;       // where the next stream start begins
    std::deque<miles::FeedMark> marks;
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
// Cuts the driver's open streams loose from their samples before the driver releases them: a stream
// closed later then has nothing to release, whatever new samples reuse the memory.
void DetachStreams(MilesDriver* driver);
// Binds a decoder to a sample and applies its stored volume, rate and 3D settings; false when no
// buffer could be made.
bool BindSample(MilesSample* sample, std::unique_ptr<PcmSource> source);

// Guards what the feeding thread shares with the callers: every driver's sample list and the feeding
// fields of its samples. Recursive, since the stream calls run the sample calls.
std::recursive_mutex& FeedLock();
using FeedGuard = std::lock_guard<std::recursive_mutex>;

// Feeding (MilesFeeder.cpp); all under FeedLock().
void StartFeeder(MilesDriver* driver);
void StopFeeder(MilesDriver* driver);  // joins the thread; call without holding FeedLock()
// Binds a decoder: makes the ring buffer for its format. False (nothing bound) when DirectSound refuses.
bool BindSource(MilesSample* sample, std::unique_ptr<PcmSource> source);
void UnbindSource(MilesSample* sample);  // releases the buffer and the decoder
// Plays from byte `at` of the sound with the loop count set.
void StartFeeding(MilesSample* sample, uint64_t at);
// Moves to byte `at`: a playing or paused sample continues from there, otherwise the next stream start
// begins there.
void SeekFeeding(MilesSample* sample, uint64_t at);
// Catches up with the play cursor, refills, and ends the sample after its last pass.
void ServiceSample(MilesSample* sample);
uint64_t PlayingPosition(MilesSample* sample);  // byte of the sound now playing
void SetPassesLeft(MilesSample* sample, int32_t loopCount);  // while playing, for passes not yet written

}  // namespace miles
