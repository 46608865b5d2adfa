#include "engine/system/NiSpinLock.h"

#include <windows.h>

namespace {

constexpr unsigned int SPINS = 64;    // pauses before the first yield: a holder on another processor is quick
constexpr unsigned int YIELDS = 64;  // yields before sleeping: a holder that was preempted needs a processor

} // namespace

void NiSpinLock::LockContended()
{
    for (unsigned int attempt = 0;; ++attempt) {
        if (TryLock()) {
            return;
        }
        if (attempt < SPINS) {
            YieldProcessor();
        } else if (attempt < SPINS + YIELDS) {
            SwitchToThread();
        } else {
            Sleep(1);
        }
    }
}
