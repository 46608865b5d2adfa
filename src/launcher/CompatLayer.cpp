/*
 * Answers whether the running Windows is at least a given version, and reads or writes the layer
 * name stored for an executable under the current user. The version test goes through a
 * replaceable function pointer, which starts at the real system query. Layers are handled as
 * indexes into kCompatLayerNames, so the order of that table decides what is written and reported.
 */
#include "launcher/CompatLayer.h"

#include <windows.h>

#include <vector>

namespace {

using RtlGetVersionProc = LONG(WINAPI*)(OSVERSIONINFOEXW*);

bool ReadRealVersion(sWINDOWS_VERSION& version)
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    if (ntdll == nullptr)
        return false;
    const auto rtlGetVersion =
        reinterpret_cast<RtlGetVersionProc>(reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")));
    if (rtlGetVersion == nullptr)
        return false;
    OSVERSIONINFOEXW info{};
    info.dwOSVersionInfoSize = sizeof(info);
    if (rtlGetVersion(&info) != 0)
        return false;
    version.nMajor = info.dwMajorVersion;
    version.nMinor = info.dwMinorVersion;
    version.nServicePackMajor = info.wServicePackMajor;
    return true;
}

WindowsVersionSource g_pfnVersionSource = &ReadRealVersion;

} // namespace

void SetWindowsVersionSource(WindowsVersionSource source)
{
    g_pfnVersionSource = source != nullptr ? source : &ReadRealVersion;
}

bool IsWindowsVersionAtLeast(unsigned long major, unsigned long minor, unsigned short servicePackMajor)
{
    sWINDOWS_VERSION version;
    if (!g_pfnVersionSource(version))
        return false;
    // The first part that differs decides. For 6.2, version 10.0 passes on the major number alone,
    // while 6.1 fails on the minor one.
    if (version.nMajor != major)
        return version.nMajor > major;
    if (version.nMinor != minor)
        return version.nMinor > minor;
    return version.nServicePackMajor >= servicePackMajor;
}

int GetCompatLayerIndex(const std::wstring& path)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kCompatLayersKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return -1;
    DWORD type = 0;
    DWORD size = 0;
    std::wstring value;
    bool found = RegQueryValueExW(key, path.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ;
    if (found) {
        // size came from the first query and counts bytes: WIN7RTM stored with its terminator is
        // 16 bytes, giving 8 + 1 = 9 zeroed units.
        std::vector<wchar_t> data(size / sizeof(wchar_t) + 1, L'\0'); // the stored text need not end in zero
        found = RegQueryValueExW(key, path.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) ==
                ERROR_SUCCESS;
        value = data.data();
    }
    RegCloseKey(key);
    if (!found)
        return -1;
    for (int i = 0; i < kCompatLayerCount; ++i) {
        // A value that holds a layer name along with other flags matches nothing and yields -1, so
        // StartGame then replaces it whole.
        if (CompareStringOrdinal(value.c_str(), -1, kCompatLayerNames[i], -1, TRUE) == CSTR_EQUAL)
            return i;
    }
    return -1;
}

bool SetCompatLayer(const std::wstring& path, int index)
{
    if (index < 0 || index >= kCompatLayerCount)
        return false;
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kCompatLayersKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    const std::wstring layer = kCompatLayerNames[index];
    // REG_SZ data is sized in bytes including the terminator: for WIN7RTM (7 + 1) * 2 = 16.
    const bool stored = RegSetValueExW(key, path.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(layer.c_str()),
                                       static_cast<DWORD>((layer.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
    RegCloseKey(key);
    return stored;
}
