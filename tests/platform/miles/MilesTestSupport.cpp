#include "MilesTestSupport.h"

#include <windows.h>

namespace test {

MilesOutput::MilesOutput()
{
    if (AIL_quick_startup(1, 0, 44100, 16, 16)) {
        AIL_quick_handles(&m_hDriver, nullptr, nullptr);
    }
}

MilesOutput::~MilesOutput()
{
    if (m_hDriver) {
        AIL_close_digital_driver(m_hDriver);
    }
    AIL_quick_shutdown();
    AIL_shutdown();
}

bool WaitUntil(const std::function<bool()>& done)
{
    for (int i = 0; i < 1000; ++i) {
        if (done()) {
            return true;
        }
        Sleep(10);
    }
    return done();
}

}  // namespace test
