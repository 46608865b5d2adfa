/*
 * Decides whether the installed DirectX is good enough, and starts a program with administrator
 * rights. The check goes from version numbers to the library files themselves, since the D3DX
 * libraries are installed separately from the core runtime and a sufficient version does not prove
 * they are there.
 */
#include "client/app/startup/DirectXInstall.h"

#include "client/shell/IsWow64.h"
#include "client/shell/TranslateKorToEng.h"
#include "platform/dxsetup/DirectXSetup.h"

#include "base/CsMessage.h"

#include <windows.h>

#include <shellapi.h>

#include <array>
#include <string>

namespace {

constexpr std::array<const wchar_t*, 5> kDirectXLibraries = {
    L"D3DCompiler_43.dll", L"D3DX9_40.DLL", L"D3DX9_41.DLL", L"D3DX9_42.DLL", L"D3DX9_43.DLL",
};

struct sRUN_ERROR
{
    DWORD dwError;
    const wchar_t* szFormat;
};
constexpr std::array<sRUN_ERROR, 5> kRunErrors = {{
    {ERROR_FILE_NOT_FOUND, L"ERROR_FILE_NOT_FOUND : %s"},
    {ERROR_PATH_NOT_FOUND, L"ERROR_PATH_NOT_FOUND : %s"},
    {ERROR_NOT_ENOUGH_MEMORY, L"ERROR_NOT_ENOUGH_MEMORY : %s"},
    {ERROR_OUTOFMEMORY, L"ERROR_OUTOFMEMORY : %s"},
    {ERROR_BAD_EXE_FORMAT, L"ERROR_BAD_EXE_FORMAT : %s"},
}};

bool IsRegularFile(const wchar_t* szPath)
{
    const DWORD dwAttributes = GetFileAttributesW(szPath);
    return dwAttributes != INVALID_FILE_ATTRIBUTES &&
           (dwAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

} // namespace

eDIRECTX_CHECK CheckDirectXInstall(uint32_t nMinVersion, uint32_t nMinRevision)
{
    unsigned long dwVersion = 0;
    unsigned long dwRevision = 0;
    if (DirectXSetupGetVersion(&dwVersion, &dwRevision) == 0)
        return DIRECTX_UNKNOWN;
    // Each low word must reach its own minimum: with minimums 4 and 9, the words 4 and 8 give
    // DIRECTX_TOO_OLD.
    if (LOWORD(dwVersion) < nMinVersion || LOWORD(dwRevision) < nMinRevision)
        return DIRECTX_TOO_OLD;

    wchar_t szFolder[MAX_PATH] = {};
    const UINT uLength =
        IsWow64() ? GetSystemWow64DirectoryW(szFolder, MAX_PATH) : GetSystemDirectoryW(szFolder, MAX_PATH);
    // Zero means the call failed; MAX_PATH or more is the size it would have needed, with no
    // usable path in the buffer.
    if (uLength == 0 || uLength >= MAX_PATH)
        return DIRECTX_UNKNOWN;
    for (const wchar_t* szLibrary : kDirectXLibraries) {
        const std::wstring strPath = std::wstring(szFolder) + L"\\" + szLibrary;
        DWORD dwIgnored = 0;
        // Only the size is asked for: zero covers both a missing file and one without version
        // information.
        if (GetFileVersionInfoSizeW(strPath.c_str(), &dwIgnored) == 0)
            return DIRECTX_TOO_OLD;
    }
    return DIRECTX_READY;
}

bool RunElevated(const wchar_t* szPath)
{
    // Stays the reported error when the path is null or not a regular file, as nothing is launched
    // then.
    DWORD dwError = ERROR_FILE_NOT_FOUND;
    if (szPath != nullptr && IsRegularFile(szPath)) {
        SHELLEXECUTEINFOW kInfo{};
        kInfo.cbSize = sizeof(kInfo);
        kInfo.fMask = SEE_MASK_NOCLOSEPROCESS;
        kInfo.lpVerb = L"runas";
        kInfo.lpFile = szPath;
        kInfo.nShow = SW_SHOWNORMAL;
        if (ShellExecuteExW(&kInfo)) {
            // The process is not waited for, so its handle is closed at once; a successful start
            // may also give no handle.
            if (kInfo.hProcess != nullptr)
                CloseHandle(kInfo.hProcess);
            return true;
        }
        dwError = GetLastError();
    }
    // An error outside the table, such as the user declining the elevation prompt, returns false
    // without a box.
    for (const sRUN_ERROR& kError : kRunErrors) {
        if (kError.dwError == dwError) {
            CsMessageW(MB_OKCANCEL, TranslateKorToEng(kError.szFormat), szPath != nullptr ? szPath : L"");
            break;
        }
    }
    return false;
}
