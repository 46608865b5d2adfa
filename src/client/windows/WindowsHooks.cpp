#include "client/windows/WindowsHooks.h"

#include "base/InstalledSeam.h"

namespace {
InstalledSeam<sWINDOWS_HOOKS> s_kWindowsHooks;
}

sWINDOWS_HOOKS& GetWindowsHooks()
{
    return s_kWindowsHooks.Get();
}

sWINDOWS_HOOKS* SetWindowsHooks(sWINDOWS_HOOKS* pHooks)
{
    return s_kWindowsHooks.Set(pHooks);
}
