// The call log and start-up switch of MilesTestHooks.h, and the argument formatting of the log lines.
#include "platform/miles/MilesInternal.h"
#include "platform/miles/MilesTestHooks.h"

#include <algorithm>
#include <cstdio>

namespace {

bool s_bLogOn = false;
bool s_bFailStartup = false;
std::vector<std::string> s_kLog;

}  // namespace

namespace MilesTestHooks {

// Switching off empties the log just as switching on does, so read the calls before turning it
// off.
void SetCallLogEnabled(bool enabled)
{
    s_bLogOn = enabled;
    s_kLog.clear();
}

// Refers to the live log: later calls and clears show through it, so copy it to keep a state.
const std::vector<std::string>& GetCallLog()
{
    return s_kLog;
}

void ClearCallLog()
{
    s_kLog.clear();
}

std::vector<std::string> FindCalls(const std::string& name)
{
    std::vector<std::string> found;
    for (const std::string& line : s_kLog) {
        // The bracket is part of the match, so "AIL_WAV" does not find a line of "AIL_WAV_info(".
        if (line.compare(0, name.size() + 1, name + "(") == 0) {
            found.push_back(line);
        }
    }
    return found;
}

void SetFailStartup(bool fail)
{
    s_bFailStartup = fail;
}

IDirectSoundBuffer* GetSampleBuffer(HSAMPLE sample)
{
    return miles::SampleAlive(sample) ? sample->buffer : nullptr;
}

IDirectSound3DBuffer* GetSample3DBuffer(HSAMPLE sample)
{
    return miles::SampleAlive(sample) ? sample->buffer3D : nullptr;
}

IDirectSound3DListener* GetListener(HDIGDRIVER driver)
{
    return driver && driver == miles::g_pDriver ? driver->listener : nullptr;
}

uint64_t GetBytesPlayed(HSAMPLE sample)
{
    miles::FeedGuard hold(miles::FeedLock());
    if (!miles::SampleAlive(sample) || !sample->started) {
        return 0;
    }
    // The count is brought up to date first. The cursor may already be in the closing silence, so
    // the result is cut at endAt, which is UINT64_MAX while no end is known.
    miles::ServiceSample(sample);
    return std::min(sample->played, sample->endAt);
}

bool IsFeederRunning(HDIGDRIVER driver)
{
    return driver && driver == miles::g_pDriver && driver->feeder.joinable();
}

int GetOpenStreamFileCount()
{
    return miles::OpenFileSourceCount();
}

}  // namespace MilesTestHooks

namespace miles {

bool StartupFailureForced()
{
    return s_bFailStartup;
}

// Keeps the earlier state for the destructor to put back, so pauses can nest and a log that was
// off stays off.
ScopedLogPause::ScopedLogPause() : m_bWasOn(s_bLogOn)
{
    s_bLogOn = false;
}

ScopedLogPause::~ScopedLogPause()
{
    s_bLogOn = m_bWasOn;
}

bool CallLogOn()
{
    return s_bLogOn;
}

void LogCall(const std::string& line)
{
    s_kLog.push_back(line);
}

std::string Arg(int32_t v)
{
    return std::to_string(v);
}

std::string Arg(uint32_t v)
{
    return std::to_string(v);
}

std::string Arg(float v)
{
    char text[32];
    // %g keeps six significant digits: 1.0f gives "1", 1234567.0f gives "1.23457e+06".
    std::snprintf(text, sizeof(text), "%g", static_cast<double>(v));
    return text;
}

std::string Arg(const char* text)
{
    // Null gives a bare 0 and an empty string gives two quotes, so the log tells them apart.
    if (!text) {
        return "0";
    }
    std::string out(1, '"');
    out += text;
    out += '"';
    return out;
}

std::string HandleText(int id)
{
    std::string out(1, '#');
    out += std::to_string(id);
    return out;
}

std::string ArgPtr(const void* p)
{
    return p ? "&" : "0";
}

std::string ArgHandle(const MilesDriver* h)
{
    return h ? HandleText(h->id) : "0";
}

std::string ArgHandle(const MilesSample* h)
{
    return h ? HandleText(h->id) : "0";
}

}  // namespace miles
