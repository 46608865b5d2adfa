// Stream handles. A stream owns one sample handle of the driver, bound to the file's decoder: the file
// is read and decoded while it plays (the feeding thread refills the sample's buffer). Its position,
// loop count and status are the sample's; a start begins where the stream was last set, else at the
// beginning.
#include "platform/miles/MilesInternal.h"

#include <algorithm>
#include <cstdlib>

struct MilesStream {
    int id = 0;
    HSAMPLE sample = nullptr;  // null once the driver closed
    MilesDriver* driver = nullptr;
};

namespace {

using miles::Arg;
using miles::ArgHandle;
using miles::ArgPtr;

// Every use of the sample below goes through this check. It gives null for a null stream, for one
// detached from its driver, and for a sample that is no longer alive.
HSAMPLE SampleOf(HSTREAM stream)
{
    return stream && stream->sample && miles::SampleAlive(stream->sample) ? stream->sample : nullptr;
}

}  // namespace

namespace miles {

std::string ArgHandle(const MilesStream* h)
{
    return h ? HandleText(h->id) : "0";
}

// The streams are emptied but not deleted, since callers still hold their handles.
// AIL_close_stream frees them later and, finding both pointers null, touches neither sample nor
// driver.
void DetachStreams(MilesDriver* driver)
{
    for (MilesStream* stream : driver->streams) {
        stream->sample = nullptr;
        stream->driver = nullptr;
    }
    driver->streams.clear();
}

}  // namespace miles

HSTREAM AIL_open_stream(HDIGDRIVER driver, const char* fileName, int32_t memory)
{
    MILES_LOG("AIL_open_stream", ArgHandle(driver), Arg(fileName), Arg(memory));
    // Placed after MILES_LOG so that this call is recorded but the AIL_ calls made inside it are
    // not; the functions below do the same.
    miles::ScopedLogPause pause;
    if (!driver || driver != miles::g_pDriver) {
        miles::SetLastError("no output driver");
        return nullptr;
    }
    // Opened (an MPEG file is scanned for its length) before the feeding thread is held up.
    std::unique_ptr<miles::PcmSource> source = miles::OpenFileSource(fileName);
    miles::FeedGuard hold(miles::FeedLock());
    // No sample is allocated when the file could not be opened, so one test covers both failures.
    HSAMPLE sample = source ? AIL_allocate_sample_handle(driver) : nullptr;
    if (!sample) {
        return nullptr;
    }
    // The stream does not exist yet, so a sample that cannot be bound has to be released here or
    // nobody would own it.
    if (!miles::BindSample(sample, std::move(source))) {
        AIL_release_sample_handle(sample);
        return nullptr;
    }
    auto* stream = new MilesStream();
    stream->id = miles::NextHandleId();
    stream->sample = sample;
    stream->driver = driver;
    // Registered so that DetachStreams can clear its pointers when the driver goes away.
    driver->streams.push_back(stream);
    return stream;
}

// The stream must leave the driver's list before it is deleted, or DetachStreams would write into
// freed memory. The feed lock is held throughout, so the sample is not released in the middle of a
// refill.
void AIL_close_stream(HSTREAM stream)
{
    MILES_LOG("AIL_close_stream", ArgHandle(stream));
    if (!stream) {
        return;
    }
    miles::FeedGuard hold(miles::FeedLock());
    if (HSAMPLE sample = SampleOf(stream)) {
        miles::ReleaseSample(sample);
    }
    if (MilesDriver* driver = stream->driver) {
        auto& list = driver->streams;
        list.erase(std::remove(list.begin(), list.end(), stream), list.end());
    }
    delete stream;
}

// The start offset is used up by one start: with startAt at 8000 this call begins there, and the
// next begins at 0 unless a position is set in between. A stream without a live, bound sample is
// left alone.
void AIL_start_stream(HSTREAM stream)
{
    MILES_LOG("AIL_start_stream", ArgHandle(stream));
    miles::FeedGuard hold(miles::FeedLock());
    if (HSAMPLE sample = SampleOf(stream); sample && sample->bound) {
        miles::StartFeeding(sample, sample->startAt);
        sample->startAt = 0;
    }
}

// Nonzero stops the sample and zero resumes it; unlike AIL_start_stream, neither path touches
// startAt here.
void AIL_pause_stream(HSTREAM stream, int32_t onOff)
{
    MILES_LOG("AIL_pause_stream", ArgHandle(stream), Arg(onOff));
    if (HSAMPLE sample = SampleOf(stream)) {
        miles::ScopedLogPause pause;
        onOff ? AIL_stop_sample(sample) : AIL_resume_sample(sample);
    }
}

// A stream whose sample is gone counts as done, so a caller polling for the end is not left
// waiting after the driver closed.
uint32_t AIL_stream_status(HSTREAM stream)
{
    MILES_LOG("AIL_stream_status", ArgHandle(stream));
    HSAMPLE sample = SampleOf(stream);
    if (!sample) {
        return AIL_SMP_DONE;
    }
    miles::ScopedLogPause pause;
    return AIL_sample_status(sample);
}

// The sample still belongs to the stream: AIL_close_stream releases it, and the handle must not be
// used after that.
HSAMPLE AIL_stream_sample_handle(HSTREAM stream)
{
    MILES_LOG("AIL_stream_sample_handle", ArgHandle(stream));
    return SampleOf(stream);
}

void AIL_set_stream_loop_count(HSTREAM stream, int32_t count)
{
    MILES_LOG("AIL_set_stream_loop_count", ArgHandle(stream), Arg(count));
    if (HSAMPLE sample = SampleOf(stream)) {
        miles::ScopedLogPause pause;
        AIL_set_sample_loop_count(sample, count);
    }
}

void AIL_set_stream_ms_position(HSTREAM stream, int32_t milliseconds)
{
    MILES_LOG("AIL_set_stream_ms_position", ArgHandle(stream), Arg(milliseconds));
    if (HSAMPLE sample = SampleOf(stream)) {
        miles::ScopedLogPause pause;
        AIL_set_sample_ms_position(sample, milliseconds);
    }
}

void AIL_stream_ms_position(HSTREAM stream, int32_t* total, int32_t* current)
{
    MILES_LOG("AIL_stream_ms_position", ArgHandle(stream), ArgPtr(total), ArgPtr(current));
    miles::ScopedLogPause pause;
    AIL_sample_ms_position(SampleOf(stream), total, current);
}

// Negative offsets become 0 before the cast; otherwise -1 would turn into the largest uint64_t.
// The lock keeps the feeding thread out while the position changes.
void AIL_set_stream_position(HSTREAM stream, int32_t bytes)
{
    MILES_LOG("AIL_set_stream_position", ArgHandle(stream), Arg(bytes));
    miles::FeedGuard hold(miles::FeedLock());
    if (HSAMPLE sample = SampleOf(stream); sample && sample->bound) {
        miles::SeekFeeding(sample, bytes < 0 ? 0u : static_cast<uint64_t>(bytes));
    }
}

int32_t AIL_stream_position(HSTREAM stream)
{
    MILES_LOG("AIL_stream_position", ArgHandle(stream));
    miles::ScopedLogPause pause;
    return static_cast<int32_t>(AIL_sample_position(SampleOf(stream)));
}
