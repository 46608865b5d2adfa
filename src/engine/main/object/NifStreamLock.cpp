/*
 * Hands out one lock, built on the first call, whatever the static initialisation order.
 */
#include "engine/main/object/NifStreamLock.h"

NiCriticalSection& NifStreamLock()
{
    static NiCriticalSection lock;
    return lock;
}
