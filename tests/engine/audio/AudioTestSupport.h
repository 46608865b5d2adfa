#pragma once
// The audio system started on real output for one test (skipped without a device), the call log,
// and WAV files written for the test.

#include "engine/audio/NiMilesAudioSystem.h"
#include "support/TempDir.h"

#include <functional>
#include <string>
#include <vector>

namespace test {

// Startup("Data\NP\Sound") and SetUnitsPerMeter(1) on the one audio system; Shutdown at the end.
class StartedAudio {
public:
    StartedAudio();
    ~StartedAudio();
    bool Started() const { return m_bStarted; }
    NiMilesAudioSystem* System() const;

private:
    bool m_bStarted = false;
};

// The call log switched on for the object's lifetime.
class CallLog {
public:
    CallLog();
    ~CallLog();
    void Clear();
    const std::vector<std::string>& Lines() const;
    std::vector<std::string> Calls(const std::string& name) const;
    // Index of the first line starting with `prefix` at or after `from`; -1 when none.
    int Find(const std::string& prefix, int from = 0) const;
};

// A 16-bit mono tone of `frames` at 22050 Hz written below the folder; returns its path.
std::string WriteToneFile(const TempDir& dir, const std::string& name, uint32_t frames = 2205,
                          uint16_t channels = 1);

bool WaitFor(const std::function<bool()>& done);  // bounded poll (about 10 s)

}  // namespace test

#define AUDIO_REQUIRE_OUTPUT(audio)                                                                    \
    do {                                                                                               \
        if (!(audio).Started()) {                                                                      \
            FAIL() << "no sound output device under this Wine (" << AIL_last_error()                   \
                   << "); tools/test sets ALSA's null device as the default";                          \
        }                                                                                              \
    } while (0)
