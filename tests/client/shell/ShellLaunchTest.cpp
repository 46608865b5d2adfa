// The one launch routine: which arguments it hands to the shell and which it refuses (one log line each).

#include "client/shell/ShellLaunch.h"

#include <windows.h>

#include "support/net/NetLogTail.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// What the replaced shell call received, one entry per call and at the same index in both lists.
// They are globals because the hook is a plain function pointer with no room for a context.
std::vector<std::wstring> g_kOpened;
std::vector<std::wstring> g_kParameters;

// Stands in for the shell, so no program starts. A null parameter string is recorded as "(none)",
// since a wstring cannot be built from null; returning true lets LaunchProgram report success.
bool RecordOpen(const wchar_t* szFile, const wchar_t* szParameters)
{
    g_kOpened.emplace_back(szFile);
    g_kParameters.emplace_back(szParameters != nullptr ? szParameters : L"(none)");
    return true;
}

// Resolves against the current directory as Windows does, without needing the file to exist, so
// the expected value holds wherever the tests run.
std::wstring FullPathOf(const wchar_t* szPath)
{
    wchar_t szFull[MAX_PATH];
    const DWORD nLength = GetFullPathNameW(szPath, MAX_PATH, szFull, nullptr);
    return std::wstring(szFull, nLength);
}

struct LaunchCase
{
    const char* name;
    const wchar_t* argument;
    bool handedOn;
};

// Swaps the shell call for the recorder during each test. SetShellOpen returns the function it
// replaces, which TearDown puts back so that later tests do not inherit the recorder.
class ShellOpenRecorder : public testing::Test
{
protected:
    void SetUp() override
    {
        g_kOpened.clear();
        g_kParameters.clear();
        m_pfnSaved = SetShellOpen(&RecordOpen);
    }
    void TearDown() override { SetShellOpen(m_pfnSaved); }

    ShellOpenFn m_pfnSaved = nullptr;
};

// Adds the parameter interface to a fixture that is already a testing::Test; TestWithParam would
// bring in a second Test base.
class ShellLaunchTest : public ShellOpenRecorder, public testing::WithParamInterface<LaunchCase>
{
};

TEST_P(ShellLaunchTest, OnlyAPlainWebAddressReachesTheShell)
{
    const LaunchCase& kCase = GetParam();
    // Taken before the launch so that the tail covers the lines the call writes.
    const nettest::LogTail kLog;
    EXPECT_EQ(kCase.handedOn, LaunchProgram(L"iexplore", kCase.argument));
    const std::string kLines = kLog.Tail();
    if (kCase.handedOn) {
        // The address itself is opened, without parameters; the program name "iexplore" does not
        // reach the shell.
        EXPECT_EQ(std::vector<std::wstring>{kCase.argument}, g_kOpened);
        EXPECT_EQ(std::vector<std::wstring>{L"(none)"}, g_kParameters);
        EXPECT_EQ(std::string::npos, kLines.find("LaunchProgram"));
    } else {
        EXPECT_TRUE(g_kOpened.empty());
        // Each log line ends in one newline, so the count proves a single line per refusal.
        EXPECT_EQ(1, std::count(kLines.begin(), kLines.end(), '\n')) << kLines;
        EXPECT_NE(std::string::npos, kLines.find("LaunchProgram: refused"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, ShellLaunchTest,
    testing::Values(LaunchCase{"HttpsWithQuery", L"https://a.b/c?d=1", true},
                    LaunchCase{"PlainHttp", L"http://a.b", true},
                    LaunchCase{"SchemeInCapitals", L"HTTP://a.b/", true},
                    LaunchCase{"Script", L"javascript:x", false},
                    LaunchCase{"LocalFile", L"file:///c:/x", false},
                    LaunchCase{"NoScheme", L"a.b", false},
                    LaunchCase{"NoHost", L"http:///x", false},
                    LaunchCase{"Blank", L"http://a.b/c d", false},
                    LaunchCase{"Quote", L"http://a.b/\"x", false},
                    LaunchCase{"ControlCharacter", L"http://a.b/\nx", false},
                    LaunchCase{"Empty", L"", false}),
    [](const testing::TestParamInfo<LaunchCase>& kInfo) { return kInfo.param.name; });

TEST(ShellLaunch, ANullArgumentIsRefused)
{
    EXPECT_FALSE(LaunchProgram(L"iexplore", nullptr));
}

// Program, folder and extension match in any case. The program is handed on in one fixed spelling,
// while the report keeps its own spelling and becomes a full path.
TEST_F(ShellOpenRecorder, NotepadOpensAReportOfTheLogFolderByItsFullPath)
{
    EXPECT_TRUE(LaunchProgram(L"notepad.exe", L"Log\\_KillMon_1216_001502_123.txt"));
    EXPECT_TRUE(LaunchProgram(L"NOTEPAD.EXE", L"log\\x.TXT"));
    EXPECT_EQ((std::vector<std::wstring>{L"notepad.exe", L"notepad.exe"}), g_kOpened);
    EXPECT_EQ((std::vector<std::wstring>{FullPathOf(L"Log\\_KillMon_1216_001502_123.txt"), FullPathOf(L"log\\x.TXT")}),
              g_kParameters);
}

struct ReportCase
{
    const char* name;
    const wchar_t* program;
    const wchar_t* argument;
};

class ShellReportRefusalTest : public ShellOpenRecorder, public testing::WithParamInterface<ReportCase>
{
};

TEST_P(ShellReportRefusalTest, AnythingButAReportOfTheLogFolderIsRefused)
{
    const ReportCase& kCase = GetParam();
    const nettest::LogTail kLog;
    EXPECT_FALSE(LaunchProgram(kCase.program, kCase.argument));
    EXPECT_TRUE(g_kOpened.empty());
    EXPECT_NE(std::string::npos, kLog.Tail().find("LaunchProgram: refused"));
}

// Apart from the null, each case breaks one condition. "Log\..\a.txt" starts with the folder but
// resolves outside it, and "Log\a.txt:x.txt" ends in .txt but names an alternate stream of a.txt.
INSTANTIATE_TEST_SUITE_P(
    Reports, ShellReportRefusalTest,
    testing::Values(ReportCase{"OtherProgram", L"cmd.exe", L"Log\\a.txt"},
                    ReportCase{"OutsideTheFolder", L"notepad.exe", L"a.txt"},
                    ReportCase{"ClimbsOut", L"notepad.exe", L"Log\\..\\a.txt"},
                    ReportCase{"SubFolder", L"notepad.exe", L"Log\\b\\a.txt"},
                    ReportCase{"OtherDrive", L"notepad.exe", L"Z:\\Log\\a.txt"},
                    ReportCase{"NotText", L"notepad.exe", L"Log\\a.exe"},
                    ReportCase{"Stream", L"notepad.exe", L"Log\\a.txt:x.txt"},
                    ReportCase{"Quote", L"notepad.exe", L"Log\\a\".txt"},
                    ReportCase{"FolderItself", L"notepad.exe", L"Log\\"},
                    ReportCase{"Null", L"notepad.exe", nullptr}),
    [](const testing::TestParamInfo<ReportCase>& kInfo) { return kInfo.param.name; });

} // namespace
