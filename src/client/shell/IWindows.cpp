
/*
 * Holds the current window service and answers the manager question through it, fetching the
 * service on each call.
 */
#include "base/InstalledSeam.h"

#include "client/shell/IWindows.h"

namespace {
InstalledSeam<IWindows> s_kWindows;
}

IWindows& GetWindows()
{
    return s_kWindows.Get();
}

IWindows* SetWindows(IWindows* pWindows)
{
    return s_kWindows.Set(pWindows);
}

bool IsWindowManagerCreated()
{
    return GetWindows().IsWindowManagerCreated();
}
