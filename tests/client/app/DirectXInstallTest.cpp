/*
 * Tests the check of the installed DirectX version and the elevated start of a program. The
 * version tests put a scripted query behind the check through a scoped hook, which reinstates the
 * former query when it goes; the scripted one answers from two globals that a test sets before
 * each call. One more test leaves the real query in place and relies on the libraries of the
 * system folder. The start test hands over paths that cannot be started and reads the error from
 * recorded message boxes.
 */
#include "client/app/startup/DirectXInstall.h"

#include "platform/dxsetup/DirectXSetup.h"
#include "support/MessageBoxRecorder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

unsigned long g_version = 0;
unsigned long g_revision = 0;
int ScriptedQuery(unsigned long* version, unsigned long* revision)
{
    *version = g_version;
    *revision = g_revision;
    return 1;
}
// Returns 0 without writing either output, so the check has to judge by the return value alone.
int FailingQuery(unsigned long*, unsigned long*)
{
    return 0;
}

class ScopedVersionHook
{
public:
    explicit ScopedVersionHook(DirectXSetupVersionFn hook) : m_previous(SetDirectXSetupVersionHook(hook)) {}
    ~ScopedVersionHook() { SetDirectXSetupVersionHook(m_previous); }

private:
    DirectXSetupVersionFn m_previous;
};

TEST(CheckDirectXInstall, ComparesTheLowWordsThenLooksForTheLibraries)
{
    {
        // The inner scope ends this hook before the next one is installed, so each of them puts
        // back the query it replaced.
        ScopedVersionHook hook(&FailingQuery);
        EXPECT_EQ(DIRECTX_UNKNOWN, CheckDirectXInstall(9, 904));
    }
    ScopedVersionHook hook(&ScriptedQuery);
    struct Row
    {
        unsigned long version, revision;
        eDIRECTX_CHECK expected;
    };
    // Each row is checked against 9 and 904. 0x00050008 is too old because its low word is 8,
    // though the whole value is larger; 0x10000 + 904 is ready because its low word is still 904.
    const Row rows[] = {
        {0x00040008, 904, DIRECTX_TOO_OLD},         {0x00040009, 903, DIRECTX_TOO_OLD},
        {0x00050008, 904, DIRECTX_TOO_OLD}, // only the low word counts
        {0x00000009, 0x10000 + 904, DIRECTX_READY}, {0x00040009, 904, DIRECTX_READY},
    };
    for (const Row& row : rows) {
        g_version = row.version;
        g_revision = row.revision;
        EXPECT_EQ(row.expected, CheckDirectXInstall(9, 904))
            << std::hex << row.version << " " << std::dec << row.revision;
    }
}

TEST(CheckDirectXInstall, TheRealSystemFolderHasTheLibraries)
{
    unsigned long version = 0, revision = 0;
    if (DirectXSetupGetVersion(&version, &revision) == 0)
        GTEST_SKIP() << "no Direct3D 9 here";
    EXPECT_EQ(DIRECTX_READY, CheckDirectXInstall(9, 904))
        << "D3DCompiler_43.dll and D3DX9_40..43.DLL carry version information in the system folder";
}

TEST(RunElevated, StartsOnlyAnExistingRegularFile)
{
    test::TempDir folder;
    const std::wstring missing = (folder / L"DXSETUP.exe").wstring();
    const std::wstring directory = folder.Path().wstring();
    test::MessageBoxRecorder recorder(IDCANCEL);
    EXPECT_FALSE(RunElevated(missing.c_str()));
    EXPECT_FALSE(RunElevated(directory.c_str()));
    ASSERT_EQ(2u, recorder.Count());
    EXPECT_EQ(L"ERROR_FILE_NOT_FOUND : " + missing, recorder.Boxes()[0].text);
    EXPECT_EQ(static_cast<unsigned>(MB_OKCANCEL), recorder.Boxes()[0].style);
    EXPECT_EQ(L"ERROR_FILE_NOT_FOUND : " + directory, recorder.Boxes()[1].text) << "a folder is not started";
}

} // namespace
