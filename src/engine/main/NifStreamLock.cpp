/*
 * Gives all callers one lock, built on the first call; C++ makes racing first callers wait.
 */
#include "engine/main/NifStreamLock.h"

NiCriticalSection& NifStreamLock()
{
    static NiCriticalSection lock;
    return lock;
}
