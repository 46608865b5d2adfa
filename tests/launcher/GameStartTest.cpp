/*
 * Presses the launcher's start button and checks what follows: the compatibility value in the
 * registry, the start of the game, the messages and the closing of the window. GameStartProbe
 * empties the worker and patch steps, so a test decides itself whether the update is complete, and
 * it counts the launches. The reported Windows version is a global and the compatibility values
 * are in the current user's registry, so both outlive a test unless they are cleared. The last two
 * tests call the version and registry functions directly.
 */
#include "HelperPrograms.h"
#include "LauncherWindowProbe.h"

#include "launcher/CompatLayer.h"
#include "launcher/CVelquistDlg.h"
#include "shared/GameHandOver.h"
#include "support/MessageBoxRecorder.h"
#include "support/ModalScript.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// The Windows version the launcher is told, for one test.
sWINDOWS_VERSION g_reportedVersion;
// Installed as a plain function pointer, which carries no data of its own, so the version to
// report comes from the global.
bool ReportedVersion(sWINDOWS_VERSION& version)
{
    version = g_reportedVersion;
    return true;
}
bool NoVersion(sWINDOWS_VERSION&)
{
    return false;
}

// Fills the global before it installs the source, and goes back to the real source at the end by
// passing null. Two of these must not overlap: the second would overwrite the version of the
// first, and whichever ended first would remove the source for both.
class ScopedWindowsVersion
{
public:
    ScopedWindowsVersion(unsigned long major, unsigned long minor, unsigned short servicePack = 0)
    {
        g_reportedVersion.nMajor = major;
        g_reportedVersion.nMinor = minor;
        g_reportedVersion.nServicePackMajor = servicePack;
        SetWindowsVersionSource(&ReportedVersion);
    }
    ~ScopedWindowsVersion() { SetWindowsVersionSource(nullptr); }
};

// The compatibility value stored for `path`, or "<none>".
std::wstring StoredLayer(const std::wstring& path)
{
    wchar_t value[256] = {};
    DWORD size = sizeof(value);
    if (RegGetValueW(HKEY_CURRENT_USER, kCompatLayersKey, path.c_str(), RRF_RT_REG_SZ, nullptr, value, &size) !=
        ERROR_SUCCESS)
        return L"<none>";
    return value;
}

void StoreLayer(const std::wstring& path, const std::wstring& layer)
{
    // The program's path is the name of the value. The size is in bytes and includes the closing
    // null: "WIN95" takes (5 + 1) * 2 = 12.
    RegSetKeyValueW(HKEY_CURRENT_USER, kCompatLayersKey, path.c_str(), REG_SZ, layer.c_str(),
                    static_cast<DWORD>((layer.size() + 1) * sizeof(wchar_t)));
}

// The result is ignored, so calling this for a path without a value does no harm.
void ForgetLayer(const std::wstring& path)
{
    RegDeleteKeyValueW(HKEY_CURRENT_USER, kCompatLayersKey, path.c_str());
}

// The launcher window at the end of its update, without a worker; the game start is the real one.
class GameStartProbe : public CVelquistDlg
{
public:
    // When false, LaunchGameExe records the call and reports success, so a test of the button
    // needs no game file.
    bool realLaunch = true;
    int launches = 0;
    std::wstring parameters;

    // With the worker and patch steps emptied, the tests use this call to bring the window to its
    // completed state.
    void FinishUpdate() { CompleteUpdate(); }

protected:
    void StartWorker() override {}
    void StartPatchSequence() override {}
    bool LaunchGameExe(const std::wstring& given) override
    {
        ++launches;
        parameters = given;
        return realLaunch ? CVelquistDlg::LaunchGameExe(given) : true;
    }
};

class GameStart : public testing::Test
{
protected:
    void SetUp() override
    {
        test::ParkCursor();
        folder = dir.Path().wstring() + L"\\";
        config.LanuncherInfo.RunExeFileName = L"Orvanta.exe";
        gamePath = folder + L"Orvanta.exe";
        // Cleared here as well as in TearDown, since the registry outlives the process and a run
        // that was broken off can leave a value behind.
        ForgetLayer(gamePath);
    }
    void TearDown() override
    {
        ForgetLayer(gamePath);
        // A quit posted by a test must not end the next test's modal loop.
        MSG message;
        while (PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }

    // A fresh window, the update complete unless said otherwise.
    void Open(GameStartProbe& dialog, bool complete = true)
    {
        // The launch details go in before the window is created, and the update is completed once
        // the window exists. The messages waiting by then are pumped before the test presses a
        // button.
        dialog.SetLaunchInfo(folder, 1, config);
        ASSERT_TRUE(dialog.Create());
        if (complete)
            dialog.FinishUpdate();
        test::PumpThreadMessages(dialog.GetSafeHwnd());
    }

    test::TempDir dir;
    // Has to stand below dir: members are built in the order of declaration and this one reads
    // dir.Path(). It is also destroyed before dir.
    test::ScopedCurrentDirectory current{dir.Path()}; // the packing check looks at the working folder
    std::wstring folder;
    std::wstring gamePath;
    sCONFIG_INFO config = test::MakeLauncherConfig();
};

} // namespace

TEST_F(GameStart, StartsTheClientWithTheHandOverWordAndCloses)
{
    ASSERT_TRUE(test::CopyHelperProgram("FakeGameClient.exe", dir / "Orvanta.exe"));
    ScopedWindowsVersion windows10(10, 0);
    GameStartProbe dialog;
    Open(dialog);
    ASSERT_EQ(dialog.GetStatus(), CVelquistDlg::STATUS_COMPLETE);

    test::MessageBoxRecorder boxes;
    dialog.OnButtonClicked(CVelquistDlg::BUTTON_START);
    EXPECT_EQ(dialog.parameters, L" " + GetGameHandOverWordW());
    // The client is a process of its own and writes its record in its own time, so the test waits
    // for the file.
    const std::wstring commandLine = test::WaitForRecord(dir / "Orvanta.exe", ".cmdline");
    ASSERT_FALSE(commandLine.empty()) << "the client was started";
    EXPECT_EQ(test::CommandTail(commandLine), L"QvnGateKTX0412") << "the first word is the hand-over word";
    EXPECT_EQ(StoredLayer(gamePath), L"WIN7RTM");
    EXPECT_TRUE(dialog.IsEndRequested());
    EXPECT_EQ(dialog.GetModalResult(), IDOK);
    EXPECT_EQ(boxes.Count(), 0u);
    // Windows does not let the file of a running program be deleted, so the copy can go only after
    // the client has ended.
    EXPECT_TRUE(test::RemoveWhenReleased(dir / "Orvanta.exe"));
}

// Whether a value is written depends on the version, with the step between 6.1 and 6.2, and on the
// text already stored. That text is compared whole and without regard to case, so "win7rtm" keeps
// its spelling, while "WIN7RTM HIGHDPIAWARE" is replaced and loses its second word.
TEST_F(GameStart, CompatibilityValueFollowsTheWindowsVersionAndTheStoredValue)
{
    struct Case
    {
        const char* what;
        unsigned long major, minor;
        const wchar_t* before; // null: no value
        const wchar_t* after;
    } cases[] = {
        {"Windows 7: nothing written", 6, 1, nullptr, L"<none>"},
        {"Windows 8: written", 6, 2, nullptr, L"WIN7RTM"},
        {"Windows 10: written", 10, 0, nullptr, L"WIN7RTM"},
        {"already there in another case: left alone", 10, 0, L"win7rtm", L"win7rtm"},
        {"several layer words: replaced", 10, 0, L"WIN7RTM HIGHDPIAWARE", L"WIN7RTM"},
        {"another layer: replaced", 10, 0, L"VISTASP2", L"WIN7RTM"},
    };
    for (const Case& c : cases) {
        // All rows use the same path, so the value written by the row before has to go first.
        ForgetLayer(gamePath);
        if (c.before != nullptr)
            StoreLayer(gamePath, c.before);
        ScopedWindowsVersion version(c.major, c.minor);
        GameStartProbe dialog;
        dialog.realLaunch = false;
        Open(dialog);
        dialog.OnButtonClicked(CVelquistDlg::BUTTON_START);
        EXPECT_EQ(StoredLayer(gamePath), c.after) << c.what;
        EXPECT_EQ(dialog.launches, 1) << c.what;
    }
}

// After the first press the window object is still there and can receive another click. The count
// of 1 shows that this click starts no second game.
TEST_F(GameStart, OnlyTheFirstPressActs)
{
    ScopedWindowsVersion windows7(6, 1);
    GameStartProbe dialog;
    dialog.realLaunch = false;
    Open(dialog);
    dialog.OnButtonClicked(CVelquistDlg::BUTTON_START);
    dialog.OnButtonClicked(CVelquistDlg::BUTTON_START);
    EXPECT_EQ(dialog.launches, 1);
}

// The refusal comes before any other step: nothing is launched and no compatibility value is
// written, although version 10.0 would call for one. This path ends with a posted quit, which
// TearDown takes out of the queue.
TEST_F(GameStart, UnfinishedUpdateRefusesAndEndsTheLauncher)
{
    ScopedWindowsVersion windows10(10, 0);
    GameStartProbe dialog;
    dialog.realLaunch = false;
    Open(dialog, false);
    test::MessageBoxRecorder boxes;
    dialog.OnButtonClicked(CVelquistDlg::BUTTON_START);
    EXPECT_EQ(dialog.launches, 0);
    EXPECT_EQ(StoredLayer(gamePath), L"<none>");
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, L"Patch Error. Some Files are defected or incomplete. Please re-download.");
    EXPECT_EQ(boxes.Boxes()[0].caption, L"QVNLauncher");
    EXPECT_EQ(boxes.Boxes()[0].style, static_cast<unsigned>(MB_OK | MB_ICONERROR));
    EXPECT_TRUE(dialog.IsQuitPosted());
}

TEST_F(GameStart, FailedStartIsReportedAndStillCloses)
{
    struct Case
    {
        const wchar_t* exeName;
        const wchar_t* message;
    } cases[] = {
        {L"Orvanta.exe", L"Game Initiating Error : exe file does not exist. Please try again."}, // not installed
        {L"..\\Orvanta.exe", L"Game Initiating Error : Incorrect Directory"}, // outside the launcher folder
        {L"C:\\Windows\\notepad.exe", L"Game Initiating Error : Incorrect Directory"},
    };
    ScopedWindowsVersion windows10(10, 0);
    for (const Case& c : cases) {
        config.LanuncherInfo.RunExeFileName = c.exeName;
        GameStartProbe dialog;
        Open(dialog);
        test::MessageBoxRecorder boxes;
        dialog.OnButtonClicked(CVelquistDlg::BUTTON_START);
        ASSERT_EQ(boxes.Count(), 1u) << fs::path(c.exeName).string();
        EXPECT_EQ(boxes.Boxes()[0].text, c.message);
        EXPECT_EQ(boxes.Boxes()[0].caption, L"QVN");
        EXPECT_EQ(boxes.Boxes()[0].style, static_cast<unsigned>(MB_OK | MB_ICONERROR));
        EXPECT_TRUE(dialog.IsEndRequested()) << "the launcher closes all the same";
        // For Orvanta.exe the value is present although the start failed, so it is written even
        // when the file is missing. A name refused for its directory leaves no value under the
        // path checked here.
        EXPECT_EQ(StoredLayer(folder + c.exeName), c.exeName == std::wstring(L"Orvanta.exe") ? L"WIN7RTM" : L"<none>");
        ForgetLayer(folder + c.exeName);
    }
}

// ------------------------------------------------------------------------------ version and registry

TEST(CompatLayer, WindowsVersionTestComparesMajorMinorAndServicePack)
{
    struct Case
    {
        unsigned long major, minor;
        unsigned short servicePack;
        bool atLeast62, atLeast611;
    } cases[] = {
        {5, 1, 3, false, false}, {6, 0, 2, false, false}, {6, 1, 0, false, false}, {6, 1, 1, false, true},
        {6, 1, 2, false, true},  {6, 2, 0, true, true},   {6, 3, 0, true, true},   {10, 0, 0, true, true},
    };
    // The service pack counts only when major and minor are equal to those asked for: 6.1 with
    // pack 1 meets 6.1.1, 6.0 with pack 2 does not, and 6.2 with pack 0 does.
    for (const Case& c : cases) {
        ScopedWindowsVersion version(c.major, c.minor, c.servicePack);
        EXPECT_EQ(IsWindowsVersionAtLeast(6, 2, 0), c.atLeast62) << c.major << "." << c.minor << " sp" << c.servicePack;
        EXPECT_EQ(IsWindowsVersionAtLeast(6, 1, 1), c.atLeast611)
            << c.major << "." << c.minor << " sp" << c.servicePack;
    }
    // No version is below 0.0.0, so the false result can come only from the failed read. This
    // source is set without a scope object and has to be reset by hand before the last check.
    SetWindowsVersionSource(&NoVersion);
    EXPECT_FALSE(IsWindowsVersionAtLeast(0, 0, 0)) << "an unreadable version is no version";
    SetWindowsVersionSource(nullptr);
    EXPECT_TRUE(IsWindowsVersionAtLeast(5, 0, 0)) << "the real source answers";
}

// The index is a position in a fixed list of layer names, from 0 to 12. The result -1 covers a
// missing value, empty text, several words and a value of another type.
TEST(CompatLayer, StoredValueIsMatchedWholeWithoutRegardToCase)
{
    test::TempDir dir;
    const std::wstring path = (dir / "Game.exe").wstring();
    ForgetLayer(path);
    EXPECT_EQ(GetCompatLayerIndex(path), -1) << "no value";

    struct Case
    {
        const wchar_t* stored;
        int index;
    } cases[] = {{L"WIN95", 0}, {L"vistasp2", 10}, {L"WIN8RTM", 12}, {L"WIN7RTM HIGHDPIAWARE", -1}, {L"", -1}};
    for (const Case& c : cases) {
        StoreLayer(path, c.stored);
        EXPECT_EQ(GetCompatLayerIndex(path), c.index) << fs::path(c.stored).string();
    }
    // 11 would be a valid index, so a lookup that took the stored number for one would return 11
    // and not -1.
    const DWORD number = 11;
    RegSetKeyValueW(HKEY_CURRENT_USER, kCompatLayersKey, path.c_str(), REG_DWORD, &number, sizeof(number));
    EXPECT_EQ(GetCompatLayerIndex(path), -1) << "a value that is no text";

    // -1 and 13 lie one step outside the list at either end and are refused. The accepted index 3
    // then replaces the number stored above with text.
    EXPECT_FALSE(SetCompatLayer(path, -1));
    EXPECT_FALSE(SetCompatLayer(path, 13));
    EXPECT_TRUE(SetCompatLayer(path, 3));
    EXPECT_EQ(StoredLayer(path), L"WWIN2000");
    EXPECT_EQ(GetCompatLayerIndex(path), 3);
    ForgetLayer(path);
}
