// The one launch routine: which arguments it hands to the shell and which it refuses (one log line each).

#include "client/shell/ShellLaunch.h"

#include "support/net/NetLogTail.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<std::wstring> g_kOpened;

bool RecordOpen(const wchar_t* szAddress)
{
    g_kOpened.emplace_back(szAddress);
    return true;
}

struct LaunchCase
{
    const char* name;
    const wchar_t* argument;
    bool handedOn;
};

class ShellLaunchTest : public testing::TestWithParam<LaunchCase>
{
protected:
    void SetUp() override
    {
        g_kOpened.clear();
        m_pfnSaved = SetShellOpen(&RecordOpen);
    }
    void TearDown() override { SetShellOpen(m_pfnSaved); }

    ShellOpenFn m_pfnSaved = nullptr;
};

TEST_P(ShellLaunchTest, OnlyAPlainWebAddressReachesTheShell)
{
    const LaunchCase& kCase = GetParam();
    const nettest::LogTail kLog;
    EXPECT_EQ(kCase.handedOn, LaunchProgram(L"iexplore", kCase.argument));
    const std::string kLines = kLog.Tail();
    if (kCase.handedOn) {
        EXPECT_EQ(std::vector<std::wstring>{kCase.argument}, g_kOpened);
        EXPECT_EQ(std::string::npos, kLines.find("LaunchProgram"));
    } else {
        EXPECT_TRUE(g_kOpened.empty());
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

} // namespace
