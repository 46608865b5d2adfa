#pragma once
// Short texts that describe the player's machine. The account protocol sends them with every login,
// and the security-code reply hashes some of them when the machine has no usable adapter address.
// Each text function returns its own static buffer (256 characters), overwritten by its next call:
// call them from the main thread.

#include <cstddef>

// The operating system's version record, as far as classification needs it.
struct sOsVersionRecord
{
    unsigned long dwSize;
    unsigned long dwMajor;
    unsigned long dwMinor;
    unsigned long dwBuild;
    unsigned long dwPlatform; // 0 Win32s, 1 Windows 9x, 2 NT
    char szServicePack[128];
    unsigned short usServicePackMajor;
    unsigned short usServicePackMinor;
    unsigned short usSuiteMask;
    unsigned char ucProductType; // 1 workstation, 2 domain controller, 3 server
};

// The result of operating-system detection.
struct OsVersionInfo
{
    unsigned int uiProductClass; // index into the class-name table
    unsigned int uiEdition;      // index into the edition-name table
    char szServicePack[128];     // "<service pack> (Build:<n>)"
    sOsVersionRecord kVersion;
    unsigned short usProcessorArchitecture; // of the native system: 0 x86, 6 IA64, 9 x64
    unsigned int bExtendedVersion;          // whether the extended version record could be read
};

constexpr size_t kOsClassCount = 20;
constexpr size_t kOsEditionCount = 75;
const char* GetOsClassName(unsigned int uiClass);     // "" for an index out of range
const char* GetOsEditionName(unsigned int uiEdition); // "" for an index out of range

// What classification asks of the system beyond the version records; only consulted where a rule
// needs it. Detection uses the real system; tests pass their own.
struct sOsProbe
{
    int (*pfnServerR2Metric)();                     // the system metric of the R2 server release
    bool (*pfnReadProductType)(char (&szType)[80]); // "ProductType" under ProductOptions; false if unreadable
    bool (*pfnHasQ246009)();                        // whether hot-fix Q246009 (NT 4 SP6a) is installed
};

// Sets the product class, the edition and the service-pack text from the version records already in
// kInfo (kVersion, usProcessorArchitecture, bExtendedVersion). Pure apart from the probe.
void ClassifyOsVersion(OsVersionInfo& kInfo, const sOsProbe& kProbe);

// Reads the version records of this system and classifies them; false when no version could be read.
bool DetectOsVersion(OsVersionInfo& kInfo);

// "<product> <edition> <service pack> <NN>Bit" for a detected version and the registry's product name
// (a leading "Microsoft " is dropped; empty gives the class name), leading spaces removed.
void FormatOsDescription(const OsVersionInfo& kInfo, const char* szProductName, char (&szOut)[256]);

const char* GetOsDescription();             // the description of this system, or "unknown"
const char* GetCpuName();                   // the processor name, or "unknown"
const char* GetDisplayAdapterName();        // the first display device, or "unknown"
const char* GetDirectXVersion();            // the installed DirectX version (may be empty)
unsigned long long GetPhysicalMemorySize(); // total physical memory in bytes
