// Operating-system classification over version records given by the test, and the formats of the
// machine descriptions on the machine that runs the tests.
#include "net/SystemInfo.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <regex>
#include <string>

namespace {

// What the probe answers in one case.
struct sProbeAnswers
{
    // Any other value than 0 marks the R2 release: with 1, a version 5.2 server becomes
    // WindowsServer2003R2 instead of WindowsServer2003.
    int iServerR2 = 0;
    const char* szProductType = nullptr; // null: unreadable
    // Turns Service Pack 6 of NT 4 into 6a.
    bool bHotfix = false;
};
// The lambdas of the probe capture nothing and read their answers from here, so a case must be
// stored before ClassifyOsVersion is called.
sProbeAnswers g_kAnswers;

// Replaces the questions to the real machine, so that a case for an old system gives the same
// result everywhere. The functions stand in the order in which sOsProbe declares them: server
// release, product type, hotfix.
sOsProbe TestProbe()
{
    return sOsProbe{
        [] { return g_kAnswers.iServerR2; },
        [](char(&szType)[80]) {
            // Failure leaves the buffer untouched, so the code under test must look at the return
            // value before the text.
            if (g_kAnswers.szProductType == nullptr)
                return false;
            // The parameter is a reference to the whole array, so sizeof gives 80 here and not the
            // size of a pointer.
            snprintf(szType, sizeof(szType), "%s", g_kAnswers.szProductType);
            return true;
        },
        [] { return g_kAnswers.bHotfix; },
    };
}

// One row of the table below: first the version record, then the answers of the probe, then the
// three expected texts. The rows are filled by position, so a member that is moved or inserted
// here shifts the meaning of every row.
struct sOsCase
{
    const char* szName;
    // Platform 0 is Win32s, 1 the Windows 9x line and 2 the NT line; major and minor then pick the
    // product. The build separates editions of one version: 4.10 is Windows98 with build 1998 and
    // Windows98SE with 2222. A pair without a class of its own, such as 4.50 or 10.0, ends as
    // plain "Windows". The build text keeps the low 16 bits, so 0x10000 + 7601 is shown as 7601.
    unsigned long dwPlatform, dwMajor, dwMinor, dwBuild;
    // Goes in front of the build in the result, so "B" and 1111 give "B (Build:1111)". The NT 4
    // SP6a row writes it in small letters and expects capitals, so the comparison ignores case and
    // the text is replaced rather than extended.
    const char* szServicePack;
    // A set of bits. 0x2 makes an enterprise or advanced server and 0x80 a datacenter; 0x82 has
    // both and expects the datacenter, so that bit must be tested first. XP is Home with 0x200 and
    // Professional without it: 0x300 gives Home, 0x100 does not.
    unsigned short usSuite;
    // 1 is a workstation and 3 a server, which separates products of the same version: 6.1 is
    // Windows7 with 1 and WindowsServer2008R2 with 3. On NT 4 a 2, the domain controller, fits
    // neither and leaves the class at "Windows".
    unsigned char ucProductType;
    // Decides the class for version 5.2 with product type 1, where 9 gives the x64 edition of XP.
    unsigned short usArchitecture;
    // When false, the record has no suite and no product type, so the text from the probe decides
    // instead. LANMANNT gives Server on NT 4 and 2000, but on 2003 the edition stays unknown.
    // SERVERNT gives EnterpriseServer on NT 4 and 2003 and AdvancedServer on 2000. An unreadable
    // type leaves both class and edition at their defaults.
    bool bExtended;
    // In the order of sProbeAnswers; empty braces mean no R2, an unreadable type and no hotfix.
    sProbeAnswers kAnswers;
    const char* szClass;
    // Stays "EditionUnknown" in every row of version 6, client or server: the edition is worked
    // out for older systems.
    const char* szEdition;
    const char* szServicePackText;
};

// Builds the record as it looks before classification. It starts zeroed, so the class, the edition
// and the finished service pack text are empty and whatever the test finds there later was put
// there by ClassifyOsVersion.
OsVersionInfo MakeInfo(const sOsCase& c)
{
    OsVersionInfo kInfo = {};
    kInfo.kVersion.dwPlatform = c.dwPlatform;
    kInfo.kVersion.dwMajor = c.dwMajor;
    kInfo.kVersion.dwMinor = c.dwMinor;
    kInfo.kVersion.dwBuild = c.dwBuild;
    // This is the raw text inside the version record. The result has a member of the same name
    // directly in OsVersionInfo, and that one is left empty here.
    snprintf(kInfo.kVersion.szServicePack, sizeof(kInfo.kVersion.szServicePack), "%s", c.szServicePack);
    kInfo.kVersion.usSuiteMask = c.usSuite;
    kInfo.kVersion.ucProductType = c.ucProductType;
    kInfo.usProcessorArchitecture = c.usArchitecture;
    kInfo.bExtendedVersion = c.bExtended ? 1 : 0;
    return kInfo;
}

} // namespace

TEST(DetectOsVersion, ClassifiesVersionRecords)
{
    const sOsCase kCases[] = {
        {"Win32s", 0, 3, 10, 0, "", 0, 0, 0, true, {}, "Windows32s", "EditionUnknown", " (Build:0)"},
        {"95", 1, 4, 0, 950, "", 0, 0, 0, true, {}, "Windows95", "EditionUnknown", " (Build:950)"},
        {"95 OSR2", 1, 4, 0, 1111, "B", 0, 0, 0, true, {}, "Windows95OSR2", "EditionUnknown", "B (Build:1111)"},
        {"95 OSR2.5", 1, 4, 0, 1212, "C", 0, 0, 0, true, {}, "Windows95OSR2", "EditionUnknown", "C (Build:1212)"},
        {"98", 1, 4, 10, 1998, "", 0, 0, 0, true, {}, "Windows98", "EditionUnknown", " (Build:1998)"},
        {"98 SE", 1, 4, 10, 2222, "A", 0, 0, 0, true, {}, "Windows98SE", "EditionUnknown", "A (Build:2222)"},
        {"Me", 1, 4, 90, 3000, "", 0, 0, 0, true, {}, "WindowsMillennium", "EditionUnknown", " (Build:3000)"},
        {"9x other", 1, 4, 50, 1, "", 0, 0, 0, true, {}, "Windows", "EditionUnknown", " (Build:1)"},
        {"NT 3.51", 2, 3, 51, 1057, "", 0, 1, 0, true, {}, "WindowsNT351", "EditionUnknown", " (Build:1057)"},
        {"NT 4 workstation",
         2,
         4,
         0,
         1381,
         "Service Pack 6",
         0,
         1,
         0,
         true,
         {},
         "WindowsNT40",
         "Workstation",
         "Service Pack 6 (Build:1381)"},
        {"NT 4 SP6a",
         2,
         4,
         0,
         1381,
         "service pack 6",
         0,
         1,
         0,
         true,
         {0, nullptr, true},
         "WindowsNT40",
         "Workstation",
         "Service Pack 6a (Build:1381)"},
        {"NT 4 server", 2, 4, 0, 1381, "", 0, 3, 0, true, {}, "WindowsNT40Server", "StandardServer", " (Build:1381)"},
        {"NT 4 enterprise",
         2,
         4,
         0,
         1381,
         "",
         0x2,
         3,
         0,
         true,
         {},
         "WindowsNT40Server",
         "EnterpriseServer",
         " (Build:1381)"},
        {"NT 4 domain controller", 2, 4, 0, 1381, "", 0, 2, 0, true, {}, "Windows", "EditionUnknown", " (Build:1381)"},
        {"2000 professional",
         2,
         5,
         0,
         2195,
         "Service Pack 4",
         0,
         1,
         0,
         true,
         {},
         "Windows2000",
         "Professional",
         "Service Pack 4 (Build:2195)"},
        {"2000 server", 2, 5, 0, 2195, "", 0, 3, 0, true, {}, "Windows2000", "Server", " (Build:2195)"},
        {"2000 advanced server",
         2,
         5,
         0,
         2195,
         "",
         0x2,
         3,
         0,
         true,
         {},
         "Windows2000",
         "AdvancedServer",
         " (Build:2195)"},
        {"2000 datacenter",
         2,
         5,
         0,
         2195,
         "",
         0x82,
         3,
         0,
         true,
         {},
         "Windows2000",
         "DatacenterServer",
         " (Build:2195)"},
        {"XP professional",
         2,
         5,
         1,
         2600,
         "Service Pack 3",
         0x100,
         1,
         0,
         true,
         {},
         "WindowsXP",
         "Professional",
         "Service Pack 3 (Build:2600)"},
        {"XP home",
         2,
         5,
         1,
         2600,
         "Service Pack 2",
         0x300,
         1,
         0,
         true,
         {},
         "WindowsXP",
         "Home",
         "Service Pack 2 (Build:2600)"},
        {"XP x64", 2, 5, 2, 3790, "", 0, 1, 9, true, {}, "WindowsXPProfessionalx64", "Professional", " (Build:3790)"},
        {"Home Server",
         2,
         5,
         2,
         3790,
         "",
         0x8000,
         3,
         0,
         true,
         {},
         "WindowsHomeServer",
         "StandardServer",
         " (Build:3790)"},
        {"Server 2003", 2, 5, 2, 3790, "", 0, 3, 0, true, {}, "WindowsServer2003", "StandardServer", " (Build:3790)"},
        {"Server 2003 R2",
         2,
         5,
         2,
         3790,
         "",
         0x2,
         3,
         0,
         true,
         {1, nullptr, false},
         "WindowsServer2003R2",
         "EnterpriseServer",
         " (Build:3790)"},
        {"Server 2003 web",
         2,
         5,
         2,
         3790,
         "",
         0x400,
         3,
         0,
         true,
         {},
         "WindowsServer2003",
         "WebServer",
         " (Build:3790)"},
        {"Server 2003 datacenter",
         2,
         5,
         2,
         3790,
         "",
         0x82,
         3,
         0,
         true,
         {},
         "WindowsServer2003",
         "DatacenterServer",
         " (Build:3790)"},
        {"Vista",
         2,
         6,
         0,
         6002,
         "Service Pack 2",
         0,
         1,
         0,
         true,
         {},
         "WindowsVista",
         "EditionUnknown",
         "Service Pack 2 (Build:6002)"},
        {"Server 2008", 2, 6, 0, 6001, "", 0, 3, 0, true, {}, "WindowsServer2008", "EditionUnknown", " (Build:6001)"},
        {"7",
         2,
         6,
         1,
         7601,
         "Service Pack 1",
         0x100,
         1,
         9,
         true,
         {},
         "Windows7",
         "EditionUnknown",
         "Service Pack 1 (Build:7601)"},
        {"Server 2008 R2",
         2,
         6,
         1,
         7600,
         "",
         0,
         3,
         9,
         true,
         {},
         "WindowsServer2008R2",
         "EditionUnknown",
         " (Build:7600)"},
        {"10", 2, 10, 0, 19045, "", 0x100, 1, 9, true, {}, "Windows", "EditionUnknown", " (Build:19045)"},
        {"build over 16 bits",
         2,
         6,
         1,
         0x10000 + 7601,
         "",
         0,
         1,
         0,
         true,
         {},
         "Windows7",
         "EditionUnknown",
         " (Build:7601)"},
        // Without the extended record the stored product type decides.
        {"old NT workstation",
         2,
         4,
         0,
         1381,
         "",
         0,
         0,
         0,
         false,
         {0, "WinNT", false},
         "WindowsNT40",
         "Workstation",
         " (Build:1381)"},
        {"old NT server",
         2,
         4,
         0,
         1381,
         "",
         0,
         0,
         0,
         false,
         {0, "LANMANNT", false},
         "WindowsNT40",
         "Server",
         " (Build:1381)"},
        {"old NT enterprise",
         2,
         4,
         0,
         1381,
         "",
         0,
         0,
         0,
         false,
         {0, "ServerNT", false},
         "WindowsNT40",
         "EnterpriseServer",
         " (Build:1381)"},
        {"old 2000 server",
         2,
         5,
         0,
         2195,
         "",
         0,
         0,
         0,
         false,
         {0, "LANMANNT", false},
         "Windows2000",
         "Server",
         " (Build:2195)"},
        {"old 2000 advanced",
         2,
         5,
         0,
         2195,
         "",
         0,
         0,
         0,
         false,
         {0, "SERVERNT", false},
         "Windows2000",
         "AdvancedServer",
         " (Build:2195)"},
        {"old 2003",
         2,
         5,
         2,
         3790,
         "",
         0,
         0,
         0,
         false,
         {0, "LANMANNT", false},
         "WindowsServer2003",
         "EditionUnknown",
         " (Build:3790)"},
        {"old 2003 enterprise",
         2,
         5,
         2,
         3790,
         "",
         0,
         0,
         0,
         false,
         {0, "SERVERNT", false},
         "WindowsServer2003",
         "EnterpriseServer",
         " (Build:3790)"},
        {"old 2000 workstation",
         2,
         5,
         0,
         2195,
         "",
         0,
         0,
         0,
         false,
         {0, "WINNT", false},
         "Windows",
         "EditionUnknown",
         " (Build:2195)"},
        {"old, type unreadable", 2, 4, 0, 1381, "", 0, 0, 0, false, {}, "Windows", "EditionUnknown", " (Build:1381)"},
    };
    for (const sOsCase& kCase : kCases) {
        // Replaces all three answers at once, so nothing from the previous row can leak into this
        // one.
        g_kAnswers = kCase.kAnswers;
        OsVersionInfo kInfo = MakeInfo(kCase);
        // Reads the version record and writes the class, the edition and the service pack text
        // back into the same structure.
        ClassifyOsVersion(kInfo, TestProbe());
        // Compares names and not numbers, so a wrong entry in the name tables would fail here as
        // well.
        EXPECT_STREQ(GetOsClassName(kInfo.uiProductClass), kCase.szClass) << kCase.szName;
        EXPECT_STREQ(GetOsEditionName(kInfo.uiEdition), kCase.szEdition) << kCase.szName;
        // The row name is added to each message because a failure would otherwise not tell which
        // of the many rows it came from.
        EXPECT_STREQ(kInfo.szServicePack, kCase.szServicePackText) << kCase.szName;
    }
}

// Checks both ends of the tables. The last class is 19 and the last edition 74; one past the end
// gives an empty string instead of a read beyond the table. Class 0 is the "Windows" that
// unclassified versions get.
TEST(DetectOsVersion, NameTablesHaveTheirFullLength)
{
    EXPECT_STREQ(GetOsClassName(0), "Windows");
    EXPECT_STREQ(GetOsClassName(19), "Windows7");
    EXPECT_STREQ(GetOsClassName(20), "");
    EXPECT_STREQ(GetOsEditionName(52), "Professional");
    EXPECT_STREQ(GetOsEditionName(74), "Ultimate_E");
    EXPECT_STREQ(GetOsEditionName(75), "");
}

TEST(GetOsDescription, FormatsProductEditionServicePackAndBits)
{
    struct sCase
    {
        // Used in place of the class name when it is not empty. A leading "Microsoft " is dropped
        // in any case, but "Microsoft" alone has no space after it and stays. Leading spaces are
        // dropped too.
        const char* szProductName;
        unsigned int uiClass, uiEdition;
        const char* szServicePack;
        // 6, 7 and 9 are reported as 64Bit and 0 as 32Bit.
        unsigned short usArchitecture;
        const char* szDescription;
    };
    // The parts are joined with one space each, even around an empty part. In the third row the
    // service pack text brings its own leading space, so two stand before "(Build:7601)"; in the
    // fourth it is empty, so two stand before "64Bit". That row with no product name also shows
    // class 19 stepping in as "Windows7".
    const sCase kCases[] = {
        {"Microsoft Windows XP", 11, 52, "Service Pack 3 (Build:2600)", 0,
         "Windows XP Professional Service Pack 3 (Build:2600) 32Bit"},
        {"MICROSOFT Windows 7 Ultimate", 19, 0, "Service Pack 1 (Build:7601)", 9,
         "Windows 7 Ultimate EditionUnknown Service Pack 1 (Build:7601) 64Bit"},
        {"", 19, 0, " (Build:7601)", 6, "Windows7 EditionUnknown  (Build:7601) 64Bit"},
        {"Microsoft", 0, 0, "", 7, "Microsoft EditionUnknown  64Bit"},
        {"  Padded", 0, 0, "", 0, "Padded EditionUnknown  32Bit"},
    };
    for (const sCase& kCase : kCases) {
        // The version record inside stays zero: the text is made from the fields set here and the
        // product name.
        OsVersionInfo kInfo = {};
        kInfo.uiProductClass = kCase.uiClass;
        kInfo.uiEdition = kCase.uiEdition;
        snprintf(kInfo.szServicePack, sizeof(kInfo.szServicePack), "%s", kCase.szServicePack);
        kInfo.usProcessorArchitecture = kCase.usArchitecture;
        char szOut[256];
        FormatOsDescription(kInfo, kCase.szProductName, szOut);
        EXPECT_STREQ(szOut, kCase.szDescription) << kCase.szProductName;
    }
}

TEST(SystemInfo, DescribesThisMachine)
{
    // Real values differ from machine to machine, so this test checks forms and limits. The text
    // is copied into a string before it is examined.
    const std::string kOs = GetOsDescription();
    EXPECT_TRUE(std::regex_match(kOs, std::regex("\\S.* \\S+ .*\\(Build:\\d+\\) (32|64)Bit"))) << kOs;
#ifdef _WIN64
    // A 64-bit program runs on 64-bit Windows alone, so the answer is known here. A 32-bit build
    // may meet either, which is why the pattern above accepts both.
    EXPECT_TRUE(kOs.ends_with(" 64Bit")) << kOs;
#endif
    EXPECT_EQ(kOs.find("Microsoft "), std::string::npos) << kOs;

    const std::string kCpu = GetCpuName();
    EXPECT_FALSE(kCpu.empty());
    // A processor can report its name padded with spaces at the front, and these must be gone.
    EXPECT_NE(kCpu[0], ' ') << "leading spaces removed";

    const std::string kAdapter = GetDisplayAdapterName();
    EXPECT_FALSE(kAdapter.empty());
    EXPECT_NE(kAdapter[0], ' ');

    MEMORYSTATUSEX kStatus = {};
    // The system call fails unless the size is filled in first.
    kStatus.dwLength = sizeof(kStatus);
    ASSERT_TRUE(GlobalMemoryStatusEx(&kStatus));
    EXPECT_EQ(GetPhysicalMemorySize(), kStatus.ullTotalPhys);
    // The size is in bytes; 64 << 20 is 64 MiB, a floor that a value in kilobytes or megabytes
    // would hardly reach.
    EXPECT_GT(GetPhysicalMemorySize(), 64ull << 20);

    const std::string kDirectX = GetDirectXVersion();
    // An empty text is accepted for a machine that gives no version; otherwise just digits and
    // dots may appear.
    EXPECT_TRUE(kDirectX.empty() || std::regex_match(kDirectX, std::regex("[0-9.]+"))) << kDirectX;

    // Two calls must return the same address, so a caller that wants to keep the name copies it.
    // The casts make a failure print addresses instead of the text.
    EXPECT_EQ(static_cast<const void*>(GetCpuName()), static_cast<const void*>(GetCpuName())) << "a static buffer";
}
