/*
 * Asks Windows whether this process runs under WOW64, finding the function at run time so that the
 * program still loads where kernel32 lacks it.
 */
#include "client/shell/IsWow64.h"

#include <windows.h>

bool IsWow64()
{
    using IsWow64ProcessFn = BOOL(WINAPI*)(HANDLE, PBOOL);
    const HMODULE hKernel = GetModuleHandleW(L"kernel32");
    if (hKernel == nullptr)
        return false;
    const auto pfnIsWow64Process =
        reinterpret_cast<IsWow64ProcessFn>(reinterpret_cast<void*>(GetProcAddress(hKernel, "IsWow64Process")));
    if (pfnIsWow64Process == nullptr)
        return false;
    BOOL bWow64 = FALSE;
    // The first test is the call's success, the second its answer; a failed call counts as false.
    return pfnIsWow64Process(GetCurrentProcess(), &bWow64) != FALSE && bWow64 != FALSE;
}
