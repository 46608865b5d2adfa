/*
 * Opens a text report or a web address through the Windows shell, after checking the argument.
 * LaunchProgram first tries the argument as a report when the program is Notepad, then as a web
 * address, and refuses everything else. The open itself goes through a replaceable function, so
 * the checks run the same way whether or not a substitute is installed.
 */
#include "client/shell/ShellLaunch.h"

#include "net/NetLog.h"

#include <windows.h>
#include <shellapi.h>

#include <cwctype>
#include <string>

namespace {

constexpr wchar_t kReportProgram[] = L"notepad.exe";
constexpr wchar_t kReportFolder[] = L"Log";
constexpr wchar_t kReportExtension[] = L".txt";

// Null means OpenWithShell does the work.
ShellOpenFn g_pfnShellOpen = nullptr;

bool OpenWithShell(const wchar_t* szFile, const wchar_t* szParameters)
{
    HINSTANCE hResult = nullptr;
    if (szParameters == nullptr) {
        hResult = ShellExecuteW(nullptr, L"open", szFile, nullptr, nullptr, SW_SHOWDEFAULT);
    } else {
        // The verified path holds no quote, so quoting it keeps blanks inside the one argument.
        const std::wstring kQuoted = L"\"" + std::wstring(szParameters) + L"\"";
        hResult = ShellExecuteW(nullptr, L"open", szFile, kQuoted.c_str(), nullptr, SW_SHOWNORMAL);
    }
    // ShellExecuteW returns a status in the shape of a handle: values above 32 mean success, the
    // rest are error codes.
    return reinterpret_cast<INT_PTR>(hResult) > 32;
}

bool StartsWithScheme(const std::wstring& kText, const wchar_t* szScheme, size_t& nLength)
{
    nLength = wcslen(szScheme);
    // Text that is only the scheme fails too, so after a match at least one character follows at
    // index nLength.
    if (kText.size() <= nLength)
        return false;
    for (size_t i = 0; i < nLength; ++i) {
        // Only the text is lowered, so szScheme must be given in lower case.
        if (std::towlower(kText[i]) != szScheme[i])
            return false;
    }
    return true;
}

bool IsUnsafeCharacter(wchar_t wch)
{
    // Covers the control characters, DEL, the range 0x80 to 0x9F and both quote marks. The double
    // quote matters most, since OpenWithShell wraps its parameter in a pair of them.
    return wch < 0x20 || wch == 0x7F || (wch >= 0x80 && wch < 0xA0) || wch == L'"' || wch == L'\'';
}

bool EqualsNoCase(const std::wstring& kA, const std::wstring& kB)
{
    // The ordinal comparison ignores case without depending on the user's locale.
    return kA.size() == kB.size() && CompareStringOrdinal(kA.c_str(), static_cast<int>(kA.size()), kB.c_str(),
                                                          static_cast<int>(kB.size()), TRUE) == CSTR_EQUAL;
}

std::wstring FullPath(const wchar_t* szPath)
{
    wchar_t szFull[MAX_PATH];
    const DWORD nLength = GetFullPathNameW(szPath, MAX_PATH, szFull, nullptr);
    // When the buffer is too small, the call returns the size it needs, so a result of MAX_PATH or
    // more means failure and gives an empty string.
    return nLength > 0 && nLength < MAX_PATH ? std::wstring(szFull, nLength) : std::wstring();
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
        if (IsUnsafeCharacter(wch) || wch == L' ' || std::iswspace(wch))
            return false;
    }
    // A host must follow the scheme.
    const wchar_t wchFirst = kAddress[nScheme];
    // Rejects addresses whose host is empty, such as a scheme followed directly by a path, query
    // or fragment.
    return wchFirst != L'/' && wchFirst != L'?' && wchFirst != L'#';
}

std::wstring GetLaunchableReportPath(const wchar_t* szPath)
{
    if (szPath == nullptr || *szPath == L'\0')
        return std::wstring();
    for (const wchar_t* p = szPath; *p != L'\0'; ++p) {
        if (IsUnsafeCharacter(*p))
            return std::wstring();
    }
    // Both paths are made absolute against the current folder, which also resolves ".." parts, so
    // the comparison below sees where the path really leads.
    const std::wstring kFolder = FullPath(kReportFolder);
    const std::wstring kFull = FullPath(szPath);
    // The backslash test stops a longer folder name from matching: with the folder C:\Game\Log,
    // the path C:\Game\Log2\a.txt shares the prefix but has "2" where the separator belongs.
    if (kFolder.empty() || kFull.size() <= kFolder.size() + 1 || !EqualsNoCase(kFull.substr(0, kFolder.size()), kFolder) ||
        kFull[kFolder.size()] != L'\\')
        return std::wstring();
    // Directly inside the folder: one plain file name with the report extension.
    const std::wstring kName = kFull.substr(kFolder.size() + 1);
    const size_t nExtension = wcslen(kReportExtension);
    // Excluding the colon rules out NTFS stream names such as a.txt:b.txt, and the length test
    // rules out a bare ".txt".
    if (kName.find_first_of(L"\\/:") != std::wstring::npos || kName.size() <= nExtension ||
        !EqualsNoCase(kName.substr(kName.size() - nExtension), kReportExtension))
        return std::wstring();
    return kFull;
}

bool LaunchProgram(const wchar_t* szProgram, const wchar_t* szArgument)
{
    const size_t nLength = szArgument != nullptr ? wcslen(szArgument) : 0u;
    // The program name only selects the report check. If that check fails, the argument may still
    // pass as a web address, which the shell then opens with its registered handler.
    if (szProgram != nullptr && EqualsNoCase(szProgram, kReportProgram)) {
        const std::wstring kReport = GetLaunchableReportPath(szArgument);
        if (!kReport.empty())
            return g_pfnShellOpen != nullptr ? g_pfnShellOpen(kReportProgram, kReport.c_str())
                                             : OpenWithShell(kReportProgram, kReport.c_str());
    }
    if (!IsLaunchableWebAddress(szArgument)) {
        // Only the length is logged, not the refused text.
        LogLine("LaunchProgram: refused an argument that is no plain web address or report (%u characters)",
                static_cast<unsigned>(nLength));
        return false;
    }
    return g_pfnShellOpen != nullptr ? g_pfnShellOpen(szArgument, nullptr) : OpenWithShell(szArgument, nullptr);
}

// Returning the previous function lets a caller put it back afterwards; null restores the real
// shell call.
ShellOpenFn SetShellOpen(ShellOpenFn pfnOpen)
{
    const ShellOpenFn pfnPrevious = g_pfnShellOpen;
    g_pfnShellOpen = pfnOpen;
    return pfnPrevious;
}
