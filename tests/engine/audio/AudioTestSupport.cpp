/*
 * Starts the audio system, records platform calls and writes WAV tones for the audio tests.
 * StartedAudio and CallLog undo their work in their destructors, but both act on process-wide
 * state. Their order therefore matters: a CallLog made before StartedAudio records the start-up
 * calls, one made after it does not.
 */
#include "AudioTestSupport.h"

#include "platform/miles/MilesTestHooks.h"
#include "support/WavWriter.h"

#include <windows.h>

namespace test {

StartedAudio::StartedAudio()
{
    if (NiMilesAudioSystem* system = System()) {
        m_bStarted = system->Startup("Data\\NP\\Sound");
        if (m_bStarted) {
            system->SetUnitsPerMeter(1.0f);
        }
    }
}

StartedAudio::~StartedAudio()
{
    if (NiMilesAudioSystem* system = System()) {
        system->Shutdown();
        // The system outlives this object, so a test's own units must not carry over to the next
        // test.
        system->SetUnitsPerMeter(1.0f);
    }
}

NiMilesAudioSystem* StartedAudio::System() const
{
    return NiTypeCastTo<NiMilesAudioSystem>(NiAudioSystem::GetAudioSystem());
}

CallLog::CallLog()
{
    MilesTestHooks::SetCallLogEnabled(true);
}

CallLog::~CallLog()
{
    MilesTestHooks::SetCallLogEnabled(false);
}

void CallLog::Clear()
{
    MilesTestHooks::ClearCallLog();
}

const std::vector<std::string>& CallLog::Lines() const
{
    return MilesTestHooks::GetCallLog();
}

std::vector<std::string> CallLog::Calls(const std::string& name) const
{
    return MilesTestHooks::FindCalls(name);
}

int CallLog::Find(const std::string& prefix, int from) const
{
    const auto& lines = Lines();
    // A negative start converts to a huge index, so the loop is skipped and -1 is returned.
    for (size_t i = static_cast<size_t>(from); i < lines.size(); ++i) {
        if (lines[i].compare(0, prefix.size(), prefix) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::string WriteToneFile(const TempDir& dir, const std::string& name, uint32_t frames, uint16_t channels)
{
    WavTone tone;
    tone.frames = frames;
    tone.channels = channels;
    return dir.WriteFile(name, MakeWav(tone)).string();
}

bool WaitFor(const std::function<bool()>& done)
{
    for (int i = 0; i < 1000; ++i) {
        if (done()) {
            return true;
        }
        Sleep(10);
    }
    // One last check after the final sleep; 1000 rounds of 10 ms make about 10 seconds.
    return done();
}

}  // namespace test
