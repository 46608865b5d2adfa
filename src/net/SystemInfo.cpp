// Processor, display adapter, DirectX and memory descriptions.
#include "net/SystemInfo.h"

#include "net/NetText.h"
#include "net/cRegistry.h"

#include <windows.h>

#include <cstdio>

namespace {

constexpr char kProcessorKey[] = "HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0";
constexpr char kDisplayClassKey[] =
    "System\\ControlSet001\\Control\\Class\\{4D36E968-E325-11CE-BFC1-08002BE10318}\\0000";

// Copies a registry string value into a 256-character buffer.
void ReadRegistryString(const char* szKey, const char* szValue, unsigned long dwOptions, char (&szOut)[256])
{
    cRegistry kKey(szKey, HKEY_LOCAL_MACHINE, dwOptions);
    // Copied out while the key is still open; a longer value is cut to 255 characters.
    snprintf(szOut, sizeof(szOut), "%s", kKey.GetString(szValue));
    kKey.Close();
}

} // namespace

const char* GetCpuName()
{
    static char s_szCpu[256];
    ReadRegistryString(kProcessorKey, "ProcessorNameString", REG_OPTION_VOLATILE, s_szCpu);
    // Trimmed before the test, so a value of only spaces also becomes "unknown".
    TrimLeftSpaces(s_szCpu);
    if (s_szCpu[0] == '\0')
        snprintf(s_szCpu, sizeof(s_szCpu), "unknown");
    return s_szCpu;
}

const char* GetDisplayAdapterName()
{
    static char s_szAdapter[256];
    // The buffer is static, so without this the name from an earlier call would survive a failed
    // enumeration.
    s_szAdapter[0] = '\0';
    DISPLAY_DEVICEA kDevice = {};
    // The structure's size must be set before the call, which uses it to recognise the layout.
    kDevice.cb = sizeof(kDevice);
    if (EnumDisplayDevicesA(nullptr, 0, &kDevice, 0))
        snprintf(s_szAdapter, sizeof(s_szAdapter), "%s", kDevice.DeviceString);
    TrimLeftSpaces(s_szAdapter);
    // The registry's driver description is the second source, used when the device list gives no
    // name.
    if (s_szAdapter[0] == '\0') {
        ReadRegistryString(kDisplayClassKey, "DriverDesc", REG_OPTION_VOLATILE, s_szAdapter);
        TrimLeftSpaces(s_szAdapter);
    }
    if (s_szAdapter[0] == '\0')
        snprintf(s_szAdapter, sizeof(s_szAdapter), "unknown");
    return s_szAdapter;
}

const char* GetDirectXVersion()
{
    static char s_szVersion[256];
    ReadRegistryString("SOFTWARE\\microsoft\\DirectX", "Version", REG_OPTION_VOLATILE, s_szVersion);
    // No "unknown" is substituted here, so callers must accept an empty text.
    return s_szVersion;
}

unsigned long long GetPhysicalMemorySize()
{
    MEMORYSTATUSEX kStatus = {};
    // GlobalMemoryStatusEx fails unless the size is filled in first.
    kStatus.dwLength = sizeof(kStatus);
    // A result of 0 therefore means the size could not be read.
    if (!GlobalMemoryStatusEx(&kStatus))
        return 0;
    return kStatus.ullTotalPhys;
}
