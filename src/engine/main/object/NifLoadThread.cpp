/*
 * Suspends the recorded thread through Win32, setting the mark only after the call has succeeded.
 */
#include "engine/main/object/NifLoadThread.h"

#include <windows.h>

int NifLoadThread::Suspend()
{
    if (!m_hThread) {
        return -1;
    }
    const DWORD previous = SuspendThread(m_hThread);
    if (previous == static_cast<DWORD>(-1)) {
        return -1;
    }
    m_bSuspended = true;
    return static_cast<int>(previous);
}
