#pragma once
// A kernel object whose handle can be waited on (events, threads).

#include "base/CsKernelObject.h"

class CsWaitableObject : public CsKernelObject
{
public:
    // Waits for the handle with WaitForSingleObject; returns the wait result
    // (0 signalled, 258 time-out, 0xFFFFFFFF failed, also for an invalid handle).
    uint32_t Wait(uint32_t uiMilliseconds) const;
};
