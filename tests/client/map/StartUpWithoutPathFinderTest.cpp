// The world engine in a program folder without the path-finding library: the start-up reports the
// missing library through the message boxes and goes on, a map still loads and every path query
// answers no. The check runs in a copy of this test program placed alone in a temporary folder (the
// library is looked for beside the program only), which runs the one case written for that folder.
#include "TerrainMapTest.h"

#include "client/map/CsGBShadowMap.h"
#include "client/map/CsGBWorld.h"
#include "client/map/CsPathEngine.h"
#include "client/object/CsC_PathFinder.h"

#include "support/MessageBoxRecorder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>

namespace {

std::filesystem::path ProgramPath()
{
    wchar_t program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    return program;
}

// The recorder is a base so that it answers the boxes of the fixture's own start-up.
struct BoxesFromTheStart
{
    test::MessageBoxRecorder m_kBoxes;
};

class WithoutPathFinder : public BoxesFromTheStart, public map_test::TerrainMapTest
{
};

constexpr const char* kCaseInTheBareFolder = "WithoutPathFinder.DISABLED_StartsLoadsAndAnswersNoToPathQueries";

// Runs a copy of this program alone in a fresh folder with one case selected; its exit code, its
// output in strOutput.
DWORD RunCopyInABareFolder(const char* szCase, std::string& strOutput)
{
    test::TempDir kFolder;
    const std::filesystem::path kCopy = kFolder / ProgramPath().filename();
    std::error_code kError;
    std::filesystem::create_hard_link(ProgramPath(), kCopy, kError);
    if (kError)
        std::filesystem::copy_file(ProgramPath(), kCopy);
    const std::filesystem::path kLog = kFolder / "output.txt";

    SECURITY_ATTRIBUTES kInherit{sizeof(kInherit), nullptr, TRUE};
    HANDLE hLog = CreateFileW(kLog.wstring().c_str(), GENERIC_WRITE, FILE_SHARE_READ, &kInherit, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hLog == INVALID_HANDLE_VALUE)
        return ~0u;
    STARTUPINFOW kStartup{};
    kStartup.cb = sizeof(kStartup);
    kStartup.dwFlags = STARTF_USESTDHANDLES;
    kStartup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    kStartup.hStdOutput = hLog;
    kStartup.hStdError = hLog;
    const std::string strCase(szCase);
    std::wstring strCommand = L"\"" + kCopy.wstring() + L"\" --gtest_also_run_disabled_tests --gtest_filter=" +
                              std::wstring(strCase.begin(), strCase.end());
    PROCESS_INFORMATION kInfo{};
    const BOOL bStarted = CreateProcessW(nullptr, strCommand.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                         kFolder.Path().wstring().c_str(), &kStartup, &kInfo);
    CloseHandle(hLog);
    if (!bStarted)
        return ~0u;
    CloseHandle(kInfo.hThread);
    DWORD dwExit = ~0u;
    if (WaitForSingleObject(kInfo.hProcess, 120000) != WAIT_OBJECT_0)
        TerminateProcess(kInfo.hProcess, ~0u);
    GetExitCodeProcess(kInfo.hProcess, &dwExit);
    CloseHandle(kInfo.hProcess);
    strOutput = test::ReadFileBytes(kLog);
    return dwExit;
}

} // namespace

TEST(StartUpWithoutPathFinderTest, ACopyOfTheProgramWithoutTheLibraryStartsTheWorldEngine)
{
    std::string strOutput;
    EXPECT_EQ(RunCopyInABareFolder(kCaseInTheBareFolder, strOutput), 0u) << strOutput;
}

// Runs only in the bare folder (selected by name there).
TEST_F(WithoutPathFinder, DISABLED_StartsLoadsAndAnswersNoToPathQueries)
{
    const std::filesystem::path kLibrary = ProgramPath().parent_path() / kPathFinderDllName;
    ASSERT_FALSE(std::filesystem::exists(kLibrary)) << "this case needs a folder without the library";

    // The fixture's start-up reported the library, then the error code, and went on.
    const auto kSeen = m_kBoxes.Boxes();
    ASSERT_EQ(kSeen.size(), 2u);
    EXPECT_EQ(kSeen[0].text, kLibrary.wstring());
    EXPECT_EQ(kSeen[0].caption, L"Error: failed calling LoadLibrary() for");
    EXPECT_EQ(kSeen[1].text, L"126");
    EXPECT_EQ(g_pTerrainMng, &m_kMng);
    ASSERT_NE(g_pPathEngine, nullptr);
    EXPECT_NE(g_pShadowMap, nullptr);

    ASSERT_TRUE(LoadableMap().Save(MAP_A));
    ASSERT_TRUE(m_kMng.ChangeMap(1)) << "a map loads without paths";
    EXPECT_FALSE(g_pPathEngine->HasGround());

    CsGBWorld kWorld;
    CsC_PathFinder& kPaths = kWorld.GetPathFinder();
    CsPath kRecord;
    int32_t nX = 0;
    int32_t nY = 0;
    EXPECT_EQ(kPaths.PlaceAgent(kRecord, 500.0f, 500.0f), nullptr);
    EXPECT_FALSE(kPaths.IsMovablePosition(kRecord, 500.0f, 500.0f));
    EXPECT_FALSE(kPaths.CanMoveTo(kRecord, 600.0f, 500.0f));
    EXPECT_FALSE(kPaths.FirstCollision(kRecord, 600.0f, 500.0f, nX, nY));
    EXPECT_FALSE(kPaths.FindPath(kRecord, 600.0f, 500.0f));
    EXPECT_FALSE(g_pPathEngine->FindPath(kRecord, 600.0f, 500.0f));
    EXPECT_EQ(g_pPathEngine->AddBoxObstacle(1000.0f, 1000.0f, 100, 100), nullptr);
    EXPECT_EQ(m_kBoxes.Count(), 2u) << "the load and the queries show nothing more";
}
