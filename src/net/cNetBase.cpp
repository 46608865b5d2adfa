/*
 * Starts and stops Winsock for the process and answers questions about the local machine. Init has
 * to run before the address and name functions, because their lookups need a started Winsock. Text
 * answers live in static buffers, so callers get pointers to shared storage, not copies. Both
 * address getters fall back on GetFirstIP, while the machine id is taken from the adapter list and
 * returned by value.
 */
#include "net/cNetBase.h"

#include "base/SystemMessageBox.h"
#include "net/NetClock.h"
#include "net/NetLog.h"
#include "net/cRegistry.h"
#include "net/packet/cPacketPool.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <iphlpapi.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

bool g_bNetworkStarted = false;
char g_szExternalIP[16];
char g_szInternalIP[16];
char g_szHostName[256];
bool g_bHostNameRead = false;
char g_szResolved[32];

constexpr int kPoolInitialCount = 5;
constexpr int kPoolMaximum = 3000;

// "이미 초기화 완료 되었습니다." and "이미 제거 완료 되었습니다." in code page 949.
constexpr char kAlreadyStarted[] =
    "\xC0\xCC\xB9\xCC \xC3\xCA\xB1\xE2\xC8\xAD \xBF\xCF\xB7\xE1 \xB5\xC7\xBE\xFA\xBD\xC0\xB4\xCF\xB4\xD9.";
constexpr char kAlreadyClosed[] =
    "\xC0\xCC\xB9\xCC \xC1\xA6\xB0\xC5 \xBF\xCF\xB7\xE1 \xB5\xC7\xBE\xFA\xBD\xC0\xB4\xCF\xB4\xD9.";

// Each value is copied at once because GetString reuses one buffer per object. Four three-digit
// numbers and three dots make 15 characters, which with the terminator fill the 16 bytes.
void ReadAddressTexts()
{
    cRegistry kKey("Vexa", HKEY_CURRENT_USER, REG_OPTION_NON_VOLATILE);
    snprintf(g_szInternalIP, sizeof(g_szInternalIP), "%.15s", kKey.GetString("in-ip"));
    snprintf(g_szExternalIP, sizeof(g_szExternalIP), "%.15s", kKey.GetString("ex-ip"));
    kKey.Close();
}

// An empty text passes too, and so does "1.2": the test only decides that no lookup is needed, not
// that the address is valid.
bool IsNumeralsAndDots(const char* szText)
{
    for (const char* p = szText; *p != '\0'; ++p)
        if (!((*p >= '0' && *p <= '9') || *p == '.'))
            return false;
    return true;
}

} // namespace

void cNetBase::Init()
{
    if (g_bNetworkStarted) {
        NET_LOG_ERROR("cNetBase::Init", "%s", kAlreadyStarted);
        return;
    }
    g_bNetworkStarted = true;

    TIME_ZONE_INFORMATION kZone;
    // Bias is in minutes and is added to local time to give UTC, so UTC+9 has -540. The
    // daylight-saving bias is not included.
    if (GetTimeZoneInformation(&kZone) != TIME_ZONE_ID_INVALID)
        SetTimeZoneSeconds(TimeZoneSecondsFromBias(kZone.Bias));

    WSADATA kWsa = {};
    if (WSAStartup(MAKEWORD(2, 2), &kWsa) != 0) {
        NET_LOG_ERROR("cNetBase::Init", "network initialize error...");
        SystemMessageBoxW(nullptr, L"network initialize version error     ", L"InitMyNetwork", MB_OK);
        PostQuitMessage(0);
        return;
    }

    // The registry texts come first, since the getters logged below look up an address only for a
    // text that is still empty.
    ReadAddressTexts();
    LogLine("%s", "");
    LogLine("initialize global network modules...");
    LogLine("    Description :: %s", kWsa.szDescription);
    LogLine("        Version :: %d.%d", LOBYTE(kWsa.wVersion), HIBYTE(kWsa.wVersion));
    LogLine("     Net Status :: %s", kWsa.szSystemStatus);
    LogLine("    External IP :: [%s]", GetExternalIP());
    LogLine("    Internal IP :: [%s]", GetInternalIP());
    LogLine("   _WIN32_WINNT :: 0x%04x, WINVER :: 0x%04x", 0x0502, 0x0501);
    LogLine("%s", "");

    g_pPacketPool = new cPacketPool(kPoolInitialCount, kPoolMaximum);
}

void cNetBase::Close()
{
    if (!g_bNetworkStarted) {
        NET_LOG_ERROR("cNetBase::Close", "%s", kAlreadyClosed);
        return;
    }
    g_bNetworkStarted = false;
    // The pool is destroyed before Winsock stops, the reverse of the order in Init.
    delete g_pPacketPool;
    g_pPacketPool = nullptr;
    WSACleanup();
    LogLine("release global network modules...");
    LogLine("%s", "");
}

bool cNetBase::IsStarted()
{
    return g_bNetworkStarted;
}

void cNetBase::GetFirstIP(char* szBuffer, size_t uSize)
{
    char szHost[256];
    if (gethostname(szHost, sizeof(szHost)) != 0) {
        SetLastError(static_cast<DWORD>(WSAGetLastError()));
        LogSystemError(__FILE__, __LINE__, "cNetBase::GetFirstIP");
        return;
    }
    const hostent* pHost = gethostbyname(szHost);
    if (pHost == nullptr || pHost->h_addrtype != AF_INET || pHost->h_addr_list[0] == nullptr) {
        SetLastError(static_cast<DWORD>(WSAGetLastError()));
        LogSystemError(__FILE__, __LINE__, "cNetBase::GetFirstIP");
        return;
    }
    if (szBuffer == nullptr || uSize == 0)
        return;
    // The address is in network order, so its first byte is the first number. Reading the bytes as
    // unsigned makes 0xC0 print as 192 and not as -64.
    const auto* pAddress = reinterpret_cast<const unsigned char*>(pHost->h_addr_list[0]);
    snprintf(szBuffer, uSize, "%d.%d.%d.%d", pAddress[0], pAddress[1], pAddress[2], pAddress[3]);
}

// A failed lookup leaves the text empty, so the next call tries again; a successful one is kept.
const char* GetExternalIP()
{
    if (g_szExternalIP[0] == '\0')
        cNetBase::GetFirstIP(g_szExternalIP, sizeof(g_szExternalIP));
    return g_szExternalIP;
}

const char* GetInternalIP()
{
    if (g_szInternalIP[0] == '\0')
        cNetBase::GetFirstIP(g_szInternalIP, sizeof(g_szInternalIP));
    return g_szInternalIP;
}

const char* GetHostName()
{
    if (!g_bHostNameRead) {
        if (gethostname(g_szHostName, sizeof(g_szHostName)) != 0)
            g_szHostName[0] = '\0';
        g_szHostName[sizeof(g_szHostName) - 1] = '\0';
        // Set after a failure as well, so an empty name is kept and not asked for again.
        g_bHostNameRead = true;
    }
    return g_szHostName;
}

// The result is either the caller's own pointer or the shared buffer, so it must be used or copied
// before the next lookup.
const char* ResolveHost(const char* szName)
{
    if (szName == nullptr)
        return nullptr;
    if (IsNumeralsAndDots(szName))
        return szName;
    const hostent* pHost = gethostbyname(szName);
    if (pHost == nullptr || pHost->h_addrtype != AF_INET || pHost->h_addr_list[0] == nullptr)
        return nullptr;
    in_addr kAddress;
    memcpy(&kAddress, pHost->h_addr_list[0], sizeof(kAddress));
    snprintf(g_szResolved, sizeof(g_szResolved), "%s", inet_ntoa(kAddress));
    return g_szResolved;
}

uint64_t MachineIdFromAdapters(const _IP_ADAPTER_INFO* pAdapters)
{
    for (const IP_ADAPTER_INFO* pAdapter = pAdapters; pAdapter != nullptr; pAdapter = pAdapter->Next) {
        if (strcmp(pAdapter->IpAddressList.IpAddress.String, "0.0.0.0") == 0)
            continue;
        uint64_t ulId = 0;
        // Running from byte 7 down leaves Address[0] lowest: the bytes 00 1A 2B 3C 4D 5E 00 00
        // give 0x00005E4D3C2B1A00.
        for (int i = 7; i >= 0; --i)
            ulId = (ulId << 8) | pAdapter->Address[i];
        return ulId;
    }
    return 0;
}

uint64_t GetMachineId()
{
    ULONG ulSize = 0;
    // Without a buffer the call is expected to overflow and report the size it needs; another
    // result ends in 0.
    if (GetAdaptersInfo(nullptr, &ulSize) != ERROR_BUFFER_OVERFLOW || ulSize == 0)
        return 0;
    std::vector<unsigned char> kBuffer;
    DWORD dwResult = ERROR_BUFFER_OVERFLOW;
    // The list may grow between the two calls.
    for (int iTry = 0; iTry < 3 && dwResult == ERROR_BUFFER_OVERFLOW; ++iTry) {
        // An overflow stores the newly needed size in ulSize, so the next try gets a fitting
        // buffer.
        kBuffer.assign(ulSize, 0);
        dwResult = GetAdaptersInfo(reinterpret_cast<IP_ADAPTER_INFO*>(kBuffer.data()), &ulSize);
    }
    if (dwResult != ERROR_SUCCESS)
        return 0;
    return MachineIdFromAdapters(reinterpret_cast<const IP_ADAPTER_INFO*>(kBuffer.data()));
}
