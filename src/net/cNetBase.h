#pragma once
// Winsock start and stop, the local address texts, the host name and the machine id.
// The address texts, the host name and the resolver's buffer are not locked: they are filled during
// start-up or used from one thread at a time.

#include <cstddef>
#include <cstdint>

struct _IP_ADAPTER_INFO;

class cNetBase
{
public:
    // Starts Winsock 2.2, reads the address texts from the registry, logs the network block and makes
    // the packet pool. A second call only logs that the library is already started. When Winsock does
    // not start: an error line, a message box, and the quit message.
    static void Init();
    // Destroys the packet pool and stops Winsock; a call without Init only logs that.
    static void Close();
    static bool IsStarted();

    // The first IPv4 address of the local host name as "a.b.c.d" (cut to fit uSize). When the host
    // name or its lookup fails the buffer is left unchanged and the system error is logged.
    static void GetFirstIP(char* szBuffer, size_t uSize);
};

// The external and internal address texts ("ex-ip" and "in-ip" under HKEY_CURRENT_USER\Vexa, at most
// 15 characters); an empty one is filled from cNetBase::GetFirstIP first.
const char* GetExternalIP();
const char* GetInternalIP();

const char* GetHostName(); // the local host name, read once and kept

// A text of only numerals and dots comes back unchanged; any other name is looked up and the text
// form of its first address is returned (in a buffer shared by all calls), or null when the lookup fails.
const char* ResolveHost(const char* szName);

// The hardware address of the first network adapter whose first IP address is not "0.0.0.0": the
// adapter's 8-byte address field read as a little-endian number. 0 when there is none.
uint64_t GetMachineId();
// The same over a given adapter list (null gives 0).
uint64_t MachineIdFromAdapters(const _IP_ADAPTER_INFO* pAdapters);
