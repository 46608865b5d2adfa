/*
 * Polls the base class's TryLock between sleeps, then falls back to LockBlocking so that the
 * polling is bounded.
 */
#include "base/CSSpinLock.h"

#include <windows.h>

CSSpinLock::CSSpinLock(int iSpinCount)
    : CriticalsectionUtil(iSpinCount)
    , m_iSpinCount(iSpinCount)
{
}

void CSSpinLock::Lock()
{
    if (m_iSpinCount <= 0) {
        LockBlocking();
        return;
    }
    int iTries = 0;
    int iRounds = 0;
    while (!TryLock()) {
        Sleep(1);
        // With a count of 2, the third failed try ends a round.
        if (++iTries > m_iSpinCount) {
            iTries = 0;
            Sleep(1);
            if (++iRounds >= m_iSpinCount) {
                LockBlocking();
                return;
            }
        }
    }
}
