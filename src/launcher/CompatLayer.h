#pragma once
// The Windows version test and the compatibility-layer registry value of the game start. On Windows 8
// and later the launcher marks the game executable, for the current user, to run in the Windows 7
// layer: "Software\Microsoft\Windows NT\CurrentVersion\AppCompatFlags\Layers" under the current user,
// value name = the executable's full path, value = a layer name (REG_SZ).

#include <string>

// The layer names, in their fixed order (index 0 to 12).
inline constexpr const wchar_t* kCompatLayerNames[] = {
    L"WIN95",       L"WIN98",    L"NT4SP5",   L"WWIN2000", L"WINXPSP2", L"WINXPSP3", L"WINSRV03SP1",
    L"WINSRV08SP1", L"VISTARTM", L"VISTASP1", L"VISTASP2", L"WIN7RTM",  L"WIN8RTM"};
inline constexpr int kCompatLayerCount = static_cast<int>(sizeof(kCompatLayerNames) / sizeof(kCompatLayerNames[0]));
inline constexpr int kCompatLayerWin7 = 11; // what the game start writes
static_assert(kCompatLayerCount == 13);

// The system version as reported by the system library (not the compatibility-shimmed one).
struct sWINDOWS_VERSION
{
    unsigned long nMajor = 0;
    unsigned long nMinor = 0;
    unsigned short nServicePackMajor = 0;
};
// Where the version comes from: true with the version filled in, false when it cannot be read.
using WindowsVersionSource = bool (*)(sWINDOWS_VERSION& version);
// Installs another source (tests); null restores the real one (RtlGetVersion of "ntdll.dll").
void SetWindowsVersionSource(WindowsVersionSource source);

// True when the major version is higher, or equal with a higher minor version, or equal major and minor
// with a service pack major at least the one given. False when the version cannot be read.
bool IsWindowsVersionAtLeast(unsigned long major, unsigned long minor, unsigned short servicePackMajor);

// Index in kCompatLayerNames of the value stored for `path` (compared whole, without regard to case);
// -1 when the key or the value is missing or the value is not one of the names.
int GetCompatLayerIndex(const std::wstring& path);
// Stores the layer name `index` as the value for `path`, creating the key when missing. False when the
// index is not a layer's or the registry refused.
bool SetCompatLayer(const std::wstring& path, int index);

// The registry key, below the current user.
inline constexpr wchar_t kCompatLayersKey[] =
    L"Software\\Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\Layers";
