#pragma once
// The client's millisecond clock under a test's control: Install makes a settable value the clock's
// source, Restore puts the previous source back.

#include "client/shell/ClientTick.h"

#include <cstdint>

namespace test {

class TickSource {
public:
    void Install(uint32_t uNow)
    {
        s_uNow = uNow;
        m_pfnSaved = SetClientTickSource([] { return s_uNow; });
    }
    void Restore() { SetClientTickSource(m_pfnSaved); }
    void Set(uint32_t uNow) { s_uNow = uNow; }

private:
    static inline uint32_t s_uNow = 0;
    ClientTickFn m_pfnSaved = nullptr;
};

} // namespace test
