#pragma once
// Start-up of the sound layer for one test, and a bounded wait for a status.

#include "platform/miles/Miles.h"

#include <functional>

namespace test {

// Starts the layer; `driver` is null (and the test should skip) when there is no output device.
class MilesOutput {
public:
    MilesOutput();
    ~MilesOutput();
    HDIGDRIVER Driver() const { return m_hDriver; }

private:
    HDIGDRIVER m_hDriver = nullptr;
};

// Polls `done` every 10 ms, at most about 10 s; true once it answers true.
bool WaitUntil(const std::function<bool()>& done);

}  // namespace test

#define MILES_REQUIRE_OUTPUT(output)                                                                   \
    do {                                                                                               \
        if (!(output).Driver()) {                                                                      \
            GTEST_SKIP() << "no sound output device under this Wine (" << AIL_last_error()              \
                         << "); tools/test sets ALSA's null device as the default";                    \
        }                                                                                              \
    } while (0)
