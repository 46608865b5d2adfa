#include "client/shell/ShellLaunch.h"

#include "net/NetLog.h"

#include <windows.h>
#include <shellapi.h>

#include <cwctype>
#include <string>

namespace {

ShellOpenFn g_pfnShellOpen = nullptr;

bool OpenWithShell(const wchar_t* szAddress)
{
    const HINSTANCE hResult = ShellExecuteW(nullptr, L"open", szAddress, nullptr, nullptr, SW_SHOWDEFAULT);
    return reinterpret_cast<INT_PTR>(hResult) > 32;
}

bool StartsWithScheme(const std::wstring& kText, const wchar_t* szScheme, size_t& nLength)
{
    nLength = wcslen(szScheme);
    if (kText.size() <= nLength)
        return false;
    for (size_t i = 0; i < nLength; ++i) {
        if (std::towlower(kText[i]) != szScheme[i])
            return false;
    }
    return true;
}

} // namespace

bool IsLaunchableWebAddress(const wchar_t* szAddress)
{
    if (szAddress == nullptr)
        return false;
    const std::wstring kAddress(szAddress);
    size_t nScheme = 0;
    if (!StartsWithScheme(kAddress, L"https://", nScheme) && !StartsWithScheme(kAddress, L"http://", nScheme))
        return false;
    for (const wchar_t wch : kAddress) {
        if (wch < 0x20 || wch == 0x7F || (wch >= 0x80 && wch < 0xA0) || wch == L' ' || wch == L'"' || wch == L'\'' ||
            std::iswspace(wch))
            return false;
    }
    // A host must follow the scheme.
    const wchar_t wchFirst = kAddress[nScheme];
    return wchFirst != L'/' && wchFirst != L'?' && wchFirst != L'#';
}

bool LaunchProgram(const wchar_t* /*szProgram*/, const wchar_t* szArgument)
{
    if (!IsLaunchableWebAddress(szArgument)) {
        LogLine("LaunchProgram: refused an argument that is no plain web address (%u characters)",
                szArgument != nullptr ? static_cast<unsigned>(wcslen(szArgument)) : 0u);
        return false;
    }
    return g_pfnShellOpen != nullptr ? g_pfnShellOpen(szArgument) : OpenWithShell(szArgument);
}

ShellOpenFn SetShellOpen(ShellOpenFn pfnOpen)
{
    const ShellOpenFn pfnPrevious = g_pfnShellOpen;
    g_pfnShellOpen = pfnOpen;
    return pfnPrevious;
}
