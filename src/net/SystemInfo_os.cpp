// Operating-system detection and classification, and the operating-system description.
#include "net/SystemInfo.h"

#include "net/NetText.h"
#include "net/cRegistry.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

// The position of a name is the number stored in uiProductClass, and the CLASS_ constants below
// are positions in this table. Reordering or inserting an entry means changing those constants as
// well; index 19, CLASS_WIN7, is "Windows7".
constexpr const char* kClassNames[] = {
    "Windows",
    "Windows32s",
    "Windows95",
    "Windows95OSR2",
    "Windows98",
    "Windows98SE",
    "WindowsMillennium",
    "WindowsNT351",
    "WindowsNT40",
    "WindowsNT40Server",
    "Windows2000",
    "WindowsXP",
    "WindowsXPProfessionalx64",
    "WindowsHomeServer",
    "WindowsServer2003",
    "WindowsServer2003R2",
    "WindowsVista",
    "WindowsServer2008",
    "WindowsServer2008R2",
    "Windows7",
};
// Catches a missing or extra name at compile time, but not two names that have changed places.
static_assert(std::size(kClassNames) == kOsClassCount);

// Indexed by uiEdition in the same way: EDITION_PROFESSIONAL is 52 and finds "Professional".
constexpr const char* kEditionNames[] = {
    "EditionUnknown",
    "Workstation",
    "Server",
    "AdvancedServer",
    "Home",
    "Ultimate",
    "HomeBasic",
    "HomePremium",
    "Enterprise",
    "HomeBasic_N",
    "Business",
    "StandardServer",
    "DatacenterServer",
    "SmallBusinessServer",
    "EnterpriseServer",
    "Starter",
    "DatacenterServerCore",
    "StandardServerCore",
    "EnterpriseServerCore",
    "EnterpriseServerIA64",
    "Business_N",
    "WebServer",
    "ClusterServer",
    "HomeServer",
    "StorageExpressServer",
    "StorageStandardServer",
    "StorageWorkgroupServer",
    "StorageEnterpriseServer",
    "ServerForSmallBusiness",
    "SmallBusinessServerPremium",
    "HomePremium_N",
    "Enterprise_N",
    "Ultimate_N",
    "WebServerCore",
    "MediumBusinessServerManagement",
    "MediumBusinessServerSecurity",
    "MediumBusinessServerMessaging",
    "ServerFoundation",
    "HomePremiumServer",
    "ServerForSmallBusiness_V",
    "StandardServer_V",
    "DatacenterServer_V",
    "EnterpriseServer_V",
    "DatacenterServerCore_V",
    "StandardServerCore_V",
    "EnterpriseServerCore_V",
    "HyperV",
    "StorageExpressServerCore",
    "StorageStandardServerCore",
    "StorageWorkgroupServerCore",
    "StorageEnterpriseServerCore",
    "Starter_N",
    "Professional",
    "Professional_N",
    "SBSolutionServer",
    "ServerForSBSolution",
    "StandardServerSolutions",
    "StandardServerSolutionsCore",
    "SBSolutionServer_EM",
    "ServerForSBSolution_EM",
    "SolutionEmbeddedServer",
    "SolutionEmbeddedServerCore",
    "SmallBusinessServerPremiumCore",
    "EssentialBusinessServerMGMT",
    "EssentialBusinessServerADDL",
    "EssentialBusinessServerMGMTSVC",
    "EssentialBusinessServerADDLSVC",
    "ClusterServer_V",
    "Embedded",
    "Starter_E",
    "HomeBasic_E",
    "HomePremium_E",
    "Professional_E",
    "Enterprise_E",
    "Ultimate_E",
};
static_assert(std::size(kEditionNames) == kOsEditionCount);

// Product classes and editions that the rules below name.
enum : unsigned int {
    CLASS_WIN32S = 1,
    CLASS_WIN95 = 2,
    CLASS_WIN95_OSR2 = 3,
    CLASS_WIN98 = 4,
    CLASS_WIN98_SE = 5,
    CLASS_WINME = 6,
    CLASS_NT351 = 7,
    CLASS_NT40 = 8,
    CLASS_NT40_SERVER = 9,
    CLASS_WIN2000 = 10,
    CLASS_XP = 11,
    CLASS_XP_PRO_X64 = 12,
    CLASS_HOME_SERVER = 13,
    CLASS_SERVER2003 = 14,
    CLASS_SERVER2003_R2 = 15,
    CLASS_VISTA = 16,
    CLASS_SERVER2008 = 17,
    CLASS_SERVER2008_R2 = 18,
    CLASS_WIN7 = 19,
};
// Only the editions that a rule assigns have a constant; the table holds more names than these.
enum : unsigned int {
    EDITION_WORKSTATION = 1,
    EDITION_SERVER = 2,
    EDITION_ADVANCED_SERVER = 3,
    EDITION_HOME = 4,
    EDITION_STANDARD_SERVER = 11,
    EDITION_DATACENTER_SERVER = 12,
    EDITION_ENTERPRISE_SERVER = 14,
    EDITION_WEB_SERVER = 21,
    EDITION_PROFESSIONAL = 52,
};

constexpr unsigned char kProductWorkstation = 1;
constexpr unsigned char kProductServer = 3;
// The suite values are single bits, and a system can have several of them set at once.
constexpr unsigned short kSuiteEnterprise = 0x0002;
constexpr unsigned short kSuiteDatacenter = 0x0080;
constexpr unsigned short kSuitePersonal = 0x0200;
constexpr unsigned short kSuiteBlade = 0x0400;
constexpr unsigned short kSuiteHomeServer = 0x8000;
constexpr unsigned short kArchitectureX64 = 9;

// Works in two separate passes over the same record: the first picks the class from platform and
// version, the second picks the edition from major version, product type and suite bits. A
// combination that no rule covers keeps the 0 set by ClassifyOsVersion, which reads as "Windows"
// and "EditionUnknown".
void ClassifyExtended(OsVersionInfo& kInfo, const sOsProbe& kProbe)
{
    const sOsVersionRecord& v = kInfo.kVersion;
    unsigned int& uiClass = kInfo.uiProductClass;
    switch (v.dwPlatform) {
    case 0:
        uiClass = CLASS_WIN32S;
        break;
    case 1:
        if (v.dwMajor != 4)
            break;
        // The minor number separates the 4.x releases of this platform: 0, 10 and 90. Another
        // minor number leaves the class at 0.
        if (v.dwMinor == 0)
            uiClass = (v.szServicePack[0] == 'B' || v.szServicePack[0] == 'C') ? CLASS_WIN95_OSR2 : CLASS_WIN95;
        else if (v.dwMinor == 10)
            uiClass = (v.szServicePack[0] == 'A') ? CLASS_WIN98_SE : CLASS_WIN98;
        else if (v.dwMinor == 90)
            uiClass = CLASS_WINME;
        break;
    case 2:
        // The minor number is not checked, so each 3.x version of the NT platform gets this class.
        if (v.dwMajor == 3) {
            uiClass = CLASS_NT351;
        } else if (v.dwMajor == 4) {
            if (v.ucProductType == kProductWorkstation)
                uiClass = CLASS_NT40;
            else if (v.ucProductType == kProductServer)
                uiClass = CLASS_NT40_SERVER;
        } else if (v.dwMajor == 5) {
            if (v.dwMinor == 0)
                uiClass = CLASS_WIN2000;
            else if (v.dwMinor == 1)
                uiClass = CLASS_XP;
            else if (v.dwMinor == 2) {
                // Version 5.2 is shared by several products, so the order of the tests matters. A
                // workstation with architecture 9 is XP Professional x64 and must be caught before
                // the server cases; the plain Server 2003 class is what remains. The metric is
                // asked last, so the probe is called for no other version.
                if (v.usSuiteMask == kSuiteHomeServer)
                    uiClass = CLASS_HOME_SERVER;
                else if (v.ucProductType == kProductWorkstation && kInfo.usProcessorArchitecture == kArchitectureX64)
                    uiClass = CLASS_XP_PRO_X64;
                else if (kProbe.pfnServerR2Metric != nullptr && kProbe.pfnServerR2Metric() != 0)
                    uiClass = CLASS_SERVER2003_R2;
                else
                    uiClass = CLASS_SERVER2003;
            }
        } else if (v.dwMajor == 6) {
            // Workstation and server releases share a version number here, and product types other
            // than workstation count as servers: 6.1 gives Windows7 for type 1 and
            // WindowsServer2008R2 for types 2 and 3.
            if (v.dwMinor == 0)
                uiClass = (v.ucProductType == kProductWorkstation) ? CLASS_VISTA : CLASS_SERVER2008;
            else if (v.dwMinor == 1)
                uiClass = (v.ucProductType == kProductWorkstation) ? CLASS_WIN7 : CLASS_SERVER2008_R2;
        }
        break;
    default:
        break;
    }

    // The second pass starts here and does not depend on the class chosen above.
    unsigned int& uiEdition = kInfo.uiEdition;
    const unsigned short usSuite = v.usSuiteMask;
    if (v.dwMajor == 4) {
        if (v.ucProductType == kProductWorkstation)
            uiEdition = EDITION_WORKSTATION;
        else if (v.ucProductType == kProductServer)
            uiEdition = (usSuite & kSuiteEnterprise) ? EDITION_ENTERPRISE_SERVER : EDITION_STANDARD_SERVER;
    } else if (v.dwMajor == 5) {
        if (v.ucProductType == kProductWorkstation) {
            // The personal bit alone separates Home from Professional; other suite bits do not
            // matter for a workstation.
            uiEdition = (usSuite & kSuitePersonal) ? EDITION_HOME : EDITION_PROFESSIONAL;
        } else if (v.ucProductType == kProductServer) {
            // Tested first so that it wins over the enterprise bit: a mask of 0x0082 has both and
            // gives DatacenterServer. Below, minor 0 has its own pair of names, Server and
            // AdvancedServer, while later 5.x versions use the enterprise, web and standard names,
            // with the enterprise bit ahead of the blade bit.
            if (usSuite & kSuiteDatacenter)
                uiEdition = EDITION_DATACENTER_SERVER;
            else if (v.dwMinor != 0)
                uiEdition = (usSuite & kSuiteEnterprise) ? EDITION_ENTERPRISE_SERVER
                            : (usSuite & kSuiteBlade)    ? EDITION_WEB_SERVER
                                                         : EDITION_STANDARD_SERVER;
            else
                uiEdition = (usSuite & kSuiteEnterprise) ? EDITION_ADVANCED_SERVER : EDITION_SERVER;
        }
    }
}

// Without the extended record the product type text stored by the system decides.
void ClassifyFromProductType(OsVersionInfo& kInfo, const sOsProbe& kProbe)
{
    char szType[80] = "";
    // A missing probe or an unreadable value leaves class and edition at 0.
    if (kProbe.pfnReadProductType == nullptr || !kProbe.pfnReadProductType(szType))
        return;
    // The probe is supplied by the caller, so the terminator is set here and not assumed.
    szType[sizeof(szType) - 1] = '\0';
    const sOsVersionRecord& v = kInfo.kVersion;
    const bool bVersion52 = v.dwMajor == 5 && v.dwMinor == 2;
    const bool bVersion50 = v.dwMajor == 5 && v.dwMinor == 0;
    // The texts are compared without regard to case. Within a text the version decides: "SERVERNT"
    // gives Windows2000 with AdvancedServer for 5.0, but WindowsNT40 with EnterpriseServer for
    // 4.0.
    if (_stricmp(szType, "WINNT") == 0) {
        if (v.dwMajor <= 4) {
            kInfo.uiProductClass = CLASS_NT40;
            kInfo.uiEdition = EDITION_WORKSTATION;
        }
    } else if (_stricmp(szType, "LANMANNT") == 0) {
        if (bVersion52) {
            kInfo.uiProductClass = CLASS_SERVER2003;
        } else if (bVersion50) {
            kInfo.uiProductClass = CLASS_WIN2000;
            kInfo.uiEdition = EDITION_SERVER;
        } else if (v.dwMajor <= 4) {
            kInfo.uiProductClass = CLASS_NT40;
            kInfo.uiEdition = EDITION_SERVER;
        }
    } else if (_stricmp(szType, "SERVERNT") == 0) {
        if (bVersion52) {
            kInfo.uiProductClass = CLASS_SERVER2003;
            kInfo.uiEdition = EDITION_ENTERPRISE_SERVER;
        } else if (bVersion50) {
            kInfo.uiProductClass = CLASS_WIN2000;
            kInfo.uiEdition = EDITION_ADVANCED_SERVER;
        } else if (v.dwMajor <= 4) {
            kInfo.uiProductClass = CLASS_NT40;
            kInfo.uiEdition = EDITION_ENTERPRISE_SERVER;
        }
    }
}

// Reads the raw text in kVersion and writes the finished one to kInfo.szServicePack. As the input
// is left alone, the same record can be classified again with the same result.
void BuildServicePackText(OsVersionInfo& kInfo, const sOsProbe& kProbe)
{
    const sOsVersionRecord& v = kInfo.kVersion;
    char szServicePack[sizeof(v.szServicePack)];
    memcpy(szServicePack, v.szServicePack, sizeof(szServicePack));
    // The record may come from a caller with its 128 characters all in use, and the comparison and
    // formatting below need a terminator.
    szServicePack[sizeof(szServicePack) - 1] = '\0';
    // Windows 9x keeps its version numbers in the upper 16 bits of the build number: 0x040A08AE
    // masks to 0x08AE, build 2222.
    const int iBuild = static_cast<int>(v.dwBuild & 0xFFFF);
    // The version record says "Service Pack 6" for 6a too, so the hot-fix decides. The tests run
    // left to right, so the probe is called just for NT 4 with that exact text. In the other
    // branch the limit of 100 characters keeps the build number from being cut: 100, plus 8 for "
    // (Build:", 5 digits and the bracket, is 114 of 128.
    if (v.dwMajor == 4 && _stricmp(szServicePack, "Service Pack 6") == 0 && kProbe.pfnHasQ246009 != nullptr &&
        kProbe.pfnHasQ246009())
        snprintf(kInfo.szServicePack, sizeof(kInfo.szServicePack), "Service Pack 6a (Build:%d)", iBuild);
    else
        snprintf(kInfo.szServicePack, sizeof(kInfo.szServicePack), "%.100s (Build:%d)", szServicePack, iBuild);
}

int SystemServerR2Metric()
{
    return GetSystemMetrics(SM_SERVERR2);
}

bool SystemReadProductType(char (&szType)[80])
{
    HKEY hKey = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Control\\ProductOptions", 0, KEY_QUERY_VALUE,
                      &hKey) != ERROR_SUCCESS)
        return false;
    DWORD dwType = 0;
    // Goes in as the buffer size in bytes and comes back as the size of the stored value.
    DWORD dwSize = sizeof(szType);
    const LONG lResult =
        RegQueryValueExA(hKey, "ProductType", nullptr, &dwType, reinterpret_cast<BYTE*>(szType), &dwSize);
    // Closed before the result is examined, so both ways out release the key.
    RegCloseKey(hKey);
    // A value longer than the buffer is reported as an error, so it ends here and is not cut.
    if (lResult != ERROR_SUCCESS || dwType != REG_SZ)
        return false;
    // Registry strings need not be stored with a terminator. "WINNT" stored with its zero has size
    // 6, so index 6 is set; a value that fills all 80 bytes loses its last one.
    szType[dwSize < sizeof(szType) ? dwSize : sizeof(szType) - 1] = '\0';
    return true;
}

// The existence of the key is the whole answer; no value in it is read.
bool SystemHasQ246009()
{
    HKEY hKey = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Hotfix\\Q246009", 0,
                      KEY_QUERY_VALUE, &hKey) != ERROR_SUCCESS)
        return false;
    RegCloseKey(hKey);
    return true;
}

void ReadProcessorArchitecture(OsVersionInfo& kInfo)
{
    SYSTEM_INFO kSystem = {};
    using GetNativeSystemInfoFn = void(WINAPI*)(LPSYSTEM_INFO);
    // Looked up at run time because old versions of kernel32 do not export it. The fallback,
    // GetSystemInfo, describes the emulated processor to a 32-bit process on 64-bit Windows: 0
    // where the native call says 9.
    const FARPROC pProc = GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetNativeSystemInfo");
    if (pProc != nullptr)
        reinterpret_cast<GetNativeSystemInfoFn>(reinterpret_cast<void (*)()>(pProc))(&kSystem);
    else
        GetSystemInfo(&kSystem);
    kInfo.usProcessorArchitecture = kSystem.wProcessorArchitecture;
}

} // namespace

const char* GetOsClassName(unsigned int uiClass)
{
    return uiClass < kOsClassCount ? kClassNames[uiClass] : "";
}

const char* GetOsEditionName(unsigned int uiEdition)
{
    return uiEdition < kOsEditionCount ? kEditionNames[uiEdition] : "";
}

void ClassifyOsVersion(OsVersionInfo& kInfo, const sOsProbe& kProbe)
{
    // Reset first, because the rules assign only on a match and would otherwise leave values from
    // an earlier run.
    kInfo.uiProductClass = 0;
    kInfo.uiEdition = 0;
    if (kInfo.bExtendedVersion)
        ClassifyExtended(kInfo, kProbe);
    else
        ClassifyFromProductType(kInfo, kProbe);
    // Runs after either path, so the service-pack text is built even when no class was found.
    BuildServicePackText(kInfo, kProbe);
}

bool DetectOsVersion(OsVersionInfo& kInfo)
{
    // Clears everything, so a caller that ignores a false result still reads zeros and empty
    // texts.
    kInfo = OsVersionInfo{};
    OSVERSIONINFOEXA kVersion = {};
    // The size field tells GetVersionExA which structure it was given: the extended one here, the
    // basic one in the retry.
    kVersion.dwOSVersionInfoSize = sizeof(kVersion);
    bool bRead = GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&kVersion)) != FALSE;
    kInfo.bExtendedVersion = bRead ? 1 : 0;
    if (!bRead) {
        // Cleared before the retry, so the fields that the basic call does not fill (service-pack
        // numbers, suite and product type) stay 0.
        kVersion = {};
        kVersion.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
        bRead = GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&kVersion)) != FALSE;
    }
    sOsVersionRecord& v = kInfo.kVersion;
    v.dwSize = kVersion.dwOSVersionInfoSize;
    v.dwMajor = kVersion.dwMajorVersion;
    v.dwMinor = kVersion.dwMinorVersion;
    v.dwBuild = kVersion.dwBuildNumber;
    v.dwPlatform = kVersion.dwPlatformId;
    // Both arrays have 128 characters, so the whole field is copied and then terminated.
    memcpy(v.szServicePack, kVersion.szCSDVersion, sizeof(v.szServicePack));
    v.szServicePack[sizeof(v.szServicePack) - 1] = '\0';
    v.usServicePackMajor = kVersion.wServicePackMajor;
    v.usServicePackMinor = kVersion.wServicePackMinor;
    v.usSuiteMask = kVersion.wSuiteMask;
    v.ucProductType = kVersion.wProductType;

    // Has to come before classification, because the 5.2 rule reads the architecture. It also runs
    // when no version was read, so the bit width in the description is still known.
    ReadProcessorArchitecture(kInfo);
    if (bRead) {
        const sOsProbe kProbe = {&SystemServerR2Metric, &SystemReadProductType, &SystemHasQ246009};
        ClassifyOsVersion(kInfo, kProbe);
    }
    return bRead;
}

void FormatOsDescription(const OsVersionInfo& kInfo, const char* szProductName, char (&szOut)[256])
{
    const char* szProduct = szProductName != nullptr ? szProductName : "";
    // Skips the 10 characters of the prefix, including its space: "Microsoft Windows XP" becomes
    // "Windows XP".
    if (_strnicmp(szProduct, "Microsoft ", 10) == 0)
        szProduct += 10;
    // Tested after the prefix is dropped, so a product name of just "Microsoft " falls back to the
    // class name too.
    if (*szProduct == '\0')
        szProduct = GetOsClassName(kInfo.uiProductClass);
    const unsigned short usArch = kInfo.usProcessorArchitecture;
    const int iBits = (usArch == 6 || usArch == 7 || usArch == 9) ? 64 : 32;
    // Product "Windows XP", edition 52, "Service Pack 3 (Build:2600)" and architecture 0 give
    // "Windows XP Professional Service Pack 3 (Build:2600) 32Bit". Without a service pack the
    // third part starts with a space, so two spaces precede the bracket.
    snprintf(szOut, sizeof(szOut), "%s %s %s %02dBit", szProduct, GetOsEditionName(kInfo.uiEdition),
             kInfo.szServicePack, iBits);
    TrimLeftSpaces(szOut);
    if (szOut[0] == '\0')
        snprintf(szOut, sizeof(szOut), "unknown");
}

const char* GetOsDescription()
{
    static char s_szDescription[256];
    OsVersionInfo kInfo;
    // The result can be ignored because a failure leaves kInfo zeroed: the description then uses
    // the edition name at index 0, and the class name at index 0 if the registry has no product
    // name.
    DetectOsVersion(kInfo);
    cRegistry kKey("SoftWare\\MicroSoft\\Windows NT\\CurrentVersion", HKEY_LOCAL_MACHINE, REG_OPTION_NON_VOLATILE);
    char szProductName[256];
    // Copied into a local buffer so that the text outlives the Close below and can still be
    // formatted.
    snprintf(szProductName, sizeof(szProductName), "%s", kKey.GetString("ProductName"));
    kKey.Close();
    FormatOsDescription(kInfo, szProductName, s_szDescription);
    return s_szDescription;
}
