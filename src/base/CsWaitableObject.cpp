/*
 * Turns an invalid handle into WAIT_FAILED without calling the system wait.
 */
#include "base/CsWaitableObject.h"

#include <windows.h>

uint32_t CsWaitableObject::Wait(uint32_t uiMilliseconds) const
{
    if (!IsValid())
        return WAIT_FAILED;
    return WaitForSingleObject(GetHandle(), uiMilliseconds);
}
