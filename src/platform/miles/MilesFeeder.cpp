// Feeding sample buffers from their decoders. Each sample's DirectSound buffer loops over a ring of
// about a second of sound; the driver's feeding thread (and every status or position call) catches up
// with the play cursor, counts what has played, and writes the next sound behind it. The loop count is
// counted here, pass by pass: after the last pass the ring is filled with silence and the buffer is
// stopped once the cursor reaches that silence.
#include "platform/miles/MilesInternal.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

constexpr uint32_t kRingMilliseconds = 1000;
constexpr auto kFeedPeriod = std::chrono::milliseconds(10);

bool Endless(const MilesSample* s)
{
    return s->loopCount == 0;
}

bool Ended(const MilesSample* s)
{
    return s->endAt != UINT64_MAX;
}

// Fills `out` (whole frames) with sound, and once the last pass is written, with silence. `at` is the
// ring's running count at `out`.
void Produce(MilesSample* s, uint8_t* out, uint32_t bytes, uint64_t at)
{
    const uint32_t frame = s->format.FrameBytes();
    uint32_t done = 0;
    while (done < bytes) {
        if (Ended(s)) {
            std::memset(out + done, s->format.bits == 8 ? 0x80 : 0x00, bytes - done);
            return;
        }
        const size_t got = s->source->Read(out + done, bytes - done);
        done += static_cast<uint32_t>(got);
        s->sourceAt += got;
        s->passBytes += got;
        if (got > 0) {
            continue;
        }
        // The pass ended (a decoding error ends it early). An empty pass ends the sound, so a decoder
        // that gives nothing cannot spin here.
        if (done % frame != 0) {
            const uint32_t pad = frame - done % frame;
            std::memset(out + done, s->format.bits == 8 ? 0x80 : 0x00, pad);
            done += pad;
        }
        const bool more = s->passBytes > 0 && (Endless(s) || s->passesLeft > 1);
        if (more && s->source->Seek(0)) {
            if (!Endless(s)) {
                --s->passesLeft;
            }
            s->sourceAt = 0;
            s->passBytes = 0;
            s->marks.push_back({at + done, 0});
        } else {
            s->endAt = at + done;
        }
    }
}

void Fill(MilesSample* s)
{
    const uint32_t frame = s->format.FrameBytes();
    uint32_t room = static_cast<uint32_t>(s->ringBytes - (s->written - s->played));
    room -= room % frame;
    if (room == 0) {
        return;
    }
    void* p1 = nullptr;
    void* p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    const DWORD offset = static_cast<DWORD>(s->written % s->ringBytes);
    if (FAILED(s->buffer->Lock(offset, room, &p1, &n1, &p2, &n2, 0))) {
        return;
    }
    Produce(s, static_cast<uint8_t*>(p1), n1, s->written);
    if (p2) {
        Produce(s, static_cast<uint8_t*>(p2), n2, s->written + n1);
    }
    s->buffer->Unlock(p1, n1, p2, n2);
    s->written += n1 + n2;
}

// Adds what the play cursor passed since the last look. A cursor that overtook the written sound (the
// thread was held up) skips ahead: the sound goes on from where the decoder is.
void CatchUp(MilesSample* s)
{
    DWORD cursor = 0;
    if (FAILED(s->buffer->GetCurrentPosition(&cursor, nullptr))) {
        return;
    }
    s->played += (cursor + s->ringBytes - s->lastCursor) % s->ringBytes;
    s->lastCursor = cursor;
    if (s->played > s->written) {
        s->written = s->played;
        if (!Ended(s)) {
            s->marks.push_back({s->written, s->sourceAt});
        }
    }
}

bool Playing(const MilesSample* s)
{
    return s->started && !s->stopped && !s->finished;
}

// Empties the ring and sets the decoder to `at`, keeping the passes left.
void ResetRing(MilesSample* s, uint64_t at)
{
    s->buffer->Stop();
    s->buffer->SetCurrentPosition(0);
    s->lastCursor = 0;
    s->written = s->played = 0;
    s->endAt = UINT64_MAX;
    const uint64_t total = s->source->TotalBytes();
    at = std::min(at, total);
    at -= at % s->format.FrameBytes();
    if (!s->source->Seek(at)) {
        at = 0;
        s->source->Seek(0);
    }
    s->sourceAt = at;
    s->passBytes = 0;
    s->marks.assign(1, {0, at});
}

void FeedLoop(MilesDriver* driver)
{
    for (;;) {
        {
            std::unique_lock<std::mutex> wait(driver->wakeLock);
            if (driver->wake.wait_for(wait, kFeedPeriod, [driver] { return driver->quit; })) {
                return;
            }
        }
        miles::FeedGuard hold(miles::FeedLock());
        for (MilesSample* sample : driver->samples) {
            miles::ServiceSample(sample);
        }
    }
}

}  // namespace

namespace miles {

std::recursive_mutex& FeedLock()
{
    // Never destroyed: a driver the program did not close keeps its thread until the process ends.
    static auto* lock = new std::recursive_mutex();
    return *lock;
}

void StartFeeder(MilesDriver* driver)
{
    driver->quit = false;
    driver->feeder = std::thread(FeedLoop, driver);
}

void StopFeeder(MilesDriver* driver)
{
    if (!driver->feeder.joinable()) {
        return;
    }
    {
        std::lock_guard<std::mutex> hold(driver->wakeLock);
        driver->quit = true;
    }
    driver->wake.notify_all();
    driver->feeder.join();
}

bool BindSource(MilesSample* s, std::unique_ptr<PcmSource> source)
{
    UnbindSource(s);
    const PcmFormat& format = source->Format();
    const uint32_t frame = format.FrameBytes();
    if (frame == 0 || format.rate == 0 || source->TotalBytes() == 0 || !s->driver) {
        SetLastError("the sound holds no playable data");
        return false;
    }
    WAVEFORMATEX wave = {};
    wave.wFormatTag = WAVE_FORMAT_PCM;
    wave.nChannels = format.channels;
    wave.nSamplesPerSec = format.rate;
    wave.wBitsPerSample = format.bits;
    wave.nBlockAlign = static_cast<WORD>(frame);
    wave.nAvgBytesPerSec = format.rate * frame;
    DSBUFFERDESC desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLFREQUENCY | DSBCAPS_GLOBALFOCUS | DSBCAPS_GETCURRENTPOSITION2;
    desc.dwFlags |= format.channels == 1 ? DSBCAPS_CTRL3D : DSBCAPS_CTRLPAN;
    desc.guid3DAlgorithm = DS3DALG_DEFAULT;
    const uint64_t second = uint64_t(format.rate) * frame;
    desc.dwBufferBytes = static_cast<DWORD>(std::max<uint64_t>(second * kRingMilliseconds / 1000 / frame, 256) * frame);
    desc.lpwfxFormat = &wave;
    if (FAILED(s->driver->sound->CreateSoundBuffer(&desc, &s->buffer, nullptr))) {
        s->buffer = nullptr;
        SetLastError("DirectSound refused the sample buffer");
        return false;
    }
    if (format.channels == 1) {
        s->buffer->QueryInterface(IID_IDirectSound3DBuffer, reinterpret_cast<void**>(&s->buffer3D));
    }
    s->format = format;
    s->source = std::move(source);
    s->ringBytes = desc.dwBufferBytes;
    s->startAt = 0;
    ResetRing(s, 0);
    return true;
}

void UnbindSource(MilesSample* s)
{
    if (s->buffer3D) {
        s->buffer3D->Release();
        s->buffer3D = nullptr;
    }
    if (s->buffer) {
        s->buffer->Stop();
        s->buffer->Release();
        s->buffer = nullptr;
    }
    s->source.reset();
    s->marks.clear();
    s->ringBytes = 0;
    s->bound = s->started = s->stopped = s->finished = false;
}

void StartFeeding(MilesSample* s, uint64_t at)
{
    if (!s->source) {
        return;
    }
    ResetRing(s, at);
    s->passesLeft = std::max(s->loopCount, 1);
    Fill(s);
    if (SUCCEEDED(s->buffer->Play(0, 0, DSBPLAY_LOOPING))) {
        s->started = true;
        s->stopped = s->finished = false;
    }
}

void SeekFeeding(MilesSample* s, uint64_t at)
{
    if (!s->source) {
        return;
    }
    if (!s->started || s->finished) {
        // Not playing: the sound waits there, as one never started.
        s->started = s->stopped = s->finished = false;
        s->startAt = std::min(at, s->source->TotalBytes());
        return;
    }
    ResetRing(s, at);
    Fill(s);
    if (!s->stopped) {
        s->buffer->Play(0, 0, DSBPLAY_LOOPING);
    }
}

void ServiceSample(MilesSample* s)
{
    if (!s->source || !Playing(s)) {
        return;
    }
    CatchUp(s);
    if (s->played >= s->endAt) {
        s->buffer->Stop();
        s->finished = true;
        return;
    }
    Fill(s);
}

uint64_t PlayingPosition(MilesSample* s)
{
    if (!s->source) {
        return 0;
    }
    if (!s->started) {
        return s->startAt;
    }
    ServiceSample(s);
    const uint64_t played = std::min(s->played, s->endAt);
    while (s->marks.size() > 1 && s->marks[1].written <= played) {
        s->marks.pop_front();
    }
    const FeedMark& mark = s->marks.front();
    const uint64_t at = mark.sourceAt + (played - std::min(played, mark.written));
    return std::min(at, s->source->TotalBytes());
}

void SetPassesLeft(MilesSample* s, int32_t loopCount)
{
    // The passes already written keep their count; a count of 1 ends with the pass playing.
    if (Playing(s) && !Ended(s)) {
        s->passesLeft = std::max(loopCount, 1);
    }
}

}  // namespace miles
