/*
 * Tests the launcher's start-up from the first instance check to the choice between its dialog and
 * an update of itself. The static checks (restart argument, other windows, program path, build
 * number, staff marker) are called directly with real processes, windows and files. The whole
 * sequence runs through StartupProbe, which answers the configuration fetch, the update and the
 * helper start from its fields and counts the calls. Window titles, the working folder, the
 * network settings and the marker file are shared by the whole process or machine, so each test
 * has to undo what it changes there.
 */
#include "LauncherWindowProbe.h"

#include "launcher/ConfigDownload.h"
#include "launcher/CVelquistApp.h"
#include "launcher/NetworkSettings.h"
#include "support/MessageBoxRecorder.h"
#include "support/ModalScript.h"
#include "support/TempDir.h"
#include "support/TestWindow.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

namespace {

std::wstring ExecutablePath()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

// Start-up with its outside steps answered by the test.
class StartupProbe : public CVelquistApp
{
public:
    // The answers are set before Run; the counters and copies further down are read after it. With
    // the defaults each replaced step succeeds.
    bool configAnswer = true;
    sCONFIG_INFO config = test::MakeLauncherConfig();
    bool updateAnswer = true;
    // Off by default, so that Run returns at once instead of waiting in a modal dialog.
    bool runRealDialog = false;

    int configFetches = 0;
    int updates = 0;
    uint16_t updateBuild = 0;
    int helperRuns = 0;
    std::wstring helperExe, helperConfigUrl, helperTail;
    int dialogs = 0;
    uint16_t dialogBuild = 0;

protected:
    bool DownloadConfig(sCONFIG_INFO& out) override
    {
        ++configFetches;
        // A failed fetch leaves the caller's configuration untouched.
        if (configAnswer)
            out = config;
        return configAnswer;
    }
    bool UpdateHelperProgram(const sCONFIG_INFO&, uint16_t ownBuild) override
    {
        ++updates;
        updateBuild = ownBuild;
        return updateAnswer;
    }
    // Keeps the arguments for comparison and reports success without starting a program.
    bool RunHelperProgram(const std::wstring& exe, const std::wstring& url, const std::wstring& tail) override
    {
        ++helperRuns;
        helperExe = exe;
        helperConfigUrl = url;
        helperTail = tail;
        return true;
    }
    void RunLauncherDialog(uint16_t ownBuild, const sCONFIG_INFO& shown) override
    {
        ++dialogs;
        dialogBuild = ownBuild;
        if (runRealDialog)
            CVelquistApp::RunLauncherDialog(ownBuild, shown);
    }
};

uint16_t OwnBuild()
{
    return CVelquistApp::GetFileBuildNumber(ExecutablePath());
}

// The escapes give the same name whatever character set the compiler assumes for the source.
constexpr wchar_t kGmMarkerName[] = L"GM\uB9C8\uC2A4\uD130.101"; // "GM마스터.101"

// Creates an empty file. Wine stores a non-ASCII name only when its Unix locale has a character set
// for it (a generated ko_KR.UTF-8 locale); without one the creation fails and the caller skips.
bool CreateEmptyFile(const std::wstring& path)
{
    // An existing file of that name is emptied, not refused. The handle is closed at once, so
    // nothing keeps the file from being deleted later.
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    return true;
}

constexpr const char* kNoKoreanFileNames =
    "this Wine cannot store Korean file names: its Unix locale (ko_KR.UTF-8) is not generated";

// The staff marker in the running program's folder, for one test.
class ScopedGmMarker
{
public:
    // The folder already ends in a backslash, so the name is simply appended. A failed creation is
    // only remembered, and the test asks Created() to decide whether to skip.
    ScopedGmMarker()
    {
        std::wstring fileName;
        CVelquistApp::GetModulePathParts(m_folder, fileName);
        m_path = m_folder + kGmMarkerName;
        m_created = CreateEmptyFile(m_path);
    }
    ~ScopedGmMarker()
    {
        // A marker left behind would make later tests in this process run as staff, and the
        // maintenance case without a marker would then start an update. A file that could not be
        // created is not deleted.
        if (m_created)
            DeleteFileW(m_path.c_str());
    }
    bool Created() const { return m_created; }

private:
    std::wstring m_folder;
    std::wstring m_path;
    bool m_created = false;
};

// A process that exists until the test ends it: this test program, created suspended.
class SuspendedProcess
{
public:
    SuspendedProcess()
    {
        std::wstring command = L"\"" + ExecutablePath() + L"\" --gtest_list_tests";
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        // CreateProcessW may write into the command line, hence the modifiable string; the quotes
        // keep a path with blanks in one piece. Suspended, the main thread never runs, so the
        // process neither lists tests nor ends by itself.
        if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr,
                           &startup, &m_info)) {
            m_started = true;
        }
    }
    ~SuspendedProcess() { End(); }
    bool Started() const { return m_started; }
    DWORD Id() const { return m_info.dwProcessId; }
    // Can be called more than once: the test ends the process early and the destructor calls it
    // again, where the cleared flag prevents closing the handles twice. The wait comes before the
    // handles are closed because it needs one of them. The process number stays readable
    // afterwards.
    void End()
    {
        if (!m_started)
            return;
        TerminateProcess(m_info.hProcess, 0);
        WaitForSingleObject(m_info.hProcess, 5000);
        CloseHandle(m_info.hThread);
        CloseHandle(m_info.hProcess);
        m_started = false;
    }

private:
    PROCESS_INFORMATION m_info{};
    bool m_started = false;
};

} // namespace

// ------------------------------------------------------------------------------ restart wait

TEST(CVelquistAppStartup, RestartArgumentIsExactlyTheWordTrue)
{
    // The result depends on the first word alone, compared with regard to case; leading blanks and
    // quotes around it do not matter. What follows may be absent, no number, or too large for a
    // 32-bit process number, like 99999999999, and the answer is still true.
    struct Case
    {
        const wchar_t* tail;
        bool restart;
    } cases[] = {{L"", false},          {L"false 12", false},
                 {L"TRUE 12", false},   {L"True", false},
                 {L"true", true},       {L"true abc", true},
                 {L"true 0", true},     {L"\"true\" 0", true},
                 {L"true 12abc", true}, {L"  true   99999999999", true}};
    for (const Case& c : cases) {
        // None of these names a running process: nothing blocks.
        EXPECT_EQ(CVelquistApp::WaitForRestartedLauncher(c.tail), c.restart)
            << std::string(c.tail, c.tail + wcslen(c.tail));
    }
}

TEST(CVelquistAppStartup, RestartArgumentWaitsUntilTheNamedProcessHasEnded)
{
    SuspendedProcess predecessor;
    ASSERT_TRUE(predecessor.Started());
    std::atomic<bool> done{false};
    bool restart = false;
    // The call blocks, so it runs on its own thread while this one ends the process.
    std::thread starter([&] {
        restart = CVelquistApp::WaitForRestartedLauncher(L"true " + std::to_wstring(predecessor.Id()));
        // Set last, so that whoever sees it true also finds the result written.
        done = true;
    });
    // Gives the thread time to reach the wait; without the pause, an unset flag would prove
    // nothing.
    Sleep(300);
    EXPECT_FALSE(done) << "still waiting while the old launcher runs";
    predecessor.End();
    // Allows up to 500 rounds of 10 ms, about 5 seconds, and leaves early once the call has
    // returned.
    for (int i = 0; i < 500 && !done; ++i)
        Sleep(10);
    EXPECT_TRUE(done) << "the wait ends with the process";
    if (!done)
        starter.detach(); // a broken wait must not hang the whole run
    else
        starter.join();
    EXPECT_TRUE(restart);
}

// ------------------------------------------------------------------------------ instance checks

TEST(CVelquistAppStartup, SecondLauncherIsToldOneIsRunningUnlessItIsTheRestartedOne)
{
    test::LauncherWindowProbe running;
    running.SetLaunchInfo(L"C:\\Game\\", 1, test::MakeLauncherConfig());
    ASSERT_TRUE(running.Create()); // gives itself the launcher title

    {
        // Each block has its own recorder, so the second starts again from zero boxes.
        test::MessageBoxRecorder boxes;
        EXPECT_FALSE(CVelquistApp::PassesInstanceChecks(L"", CVelquistApp::DefaultWindowNames()));
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, L"Game Launcher Is Already Running.");
        EXPECT_EQ(boxes.Boxes()[0].caption, L"Error");
        EXPECT_EQ(boxes.Boxes()[0].style, static_cast<unsigned>(MB_OK | MB_ICONERROR));
    }
    {
        test::MessageBoxRecorder boxes;
        // Process number 0 names nothing to wait for, so this tests only that the word itself
        // lifts the check for a launcher window.
        EXPECT_TRUE(CVelquistApp::PassesInstanceChecks(L"true 0", CVelquistApp::DefaultWindowNames()))
            << "the restarted launcher may still see the old window";
        EXPECT_EQ(boxes.Count(), 0u);
    }
}

TEST(CVelquistAppStartup, RunningGameClientWindowBlocksStartUp)
{
    WNDCLASSEXW clientClass{};
    clientClass.cbSize = sizeof(clientClass);
    clientClass.lpfnWndProc = DefWindowProcW;
    clientClass.hInstance = GetModuleHandleW(nullptr);
    clientClass.lpszClassName = L"QVN";
    RegisterClassExW(&clientClass);
    // The window is never shown; existing with this class and title is enough for the check to
    // find it.
    const HWND client = CreateWindowExW(0, L"QVN", L"Orvanta", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                                        GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(client, nullptr);

    // Unlike the launcher window, a running game client refuses the restarted launcher too, with
    // the same box.
    for (const wchar_t* tail : {L"", L"true 0"}) {
        test::MessageBoxRecorder boxes;
        EXPECT_FALSE(CVelquistApp::PassesInstanceChecks(tail, CVelquistApp::DefaultWindowNames()));
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, L"Please close Orvanta.exe first.");
        EXPECT_EQ(boxes.Boxes()[0].caption, L"Error");
        EXPECT_EQ(boxes.Boxes()[0].style, static_cast<unsigned>(MB_OK | MB_ICONERROR));
    }
    // The window goes first, because a class cannot be unregistered while one of its windows
    // exists. The check that follows shows that the window alone caused the refusal.
    DestroyWindow(client);
    UnregisterClassW(L"QVN", GetModuleHandleW(nullptr));

    test::MessageBoxRecorder none;
    EXPECT_TRUE(CVelquistApp::PassesInstanceChecks(L"", CVelquistApp::DefaultWindowNames()));
}

TEST(CVelquistAppStartup, DownloaderWindowIsAskedToCloseAndStartUpGoesOn)
{
    test::TestWindow downloader;
    SetWindowTextW(downloader.Handle(), L":Downloader-Orvanta");
    test::MessageBoxRecorder none;
    // This test runs no message loop of its own, so the window can only be gone afterwards if the
    // call itself saw the closing through.
    EXPECT_TRUE(CVelquistApp::PassesInstanceChecks(L"", CVelquistApp::DefaultWindowNames()));
    EXPECT_FALSE(IsWindow(downloader.Handle())) << "the close request was handled before start-up went on";
}

TEST(CVelquistAppStartup, CheckedNamesCanBeChosen)
{
    test::TestWindow other;
    SetWindowTextW(other.Handle(), L"Another Launcher Title");
    // Starting from the defaults changes the launcher title alone and leaves the other names as
    // they are.
    CVelquistApp::sWINDOW_NAMES names = CVelquistApp::DefaultWindowNames();
    names.launcherTitle = L"Another Launcher Title";
    test::MessageBoxRecorder boxes;
    EXPECT_FALSE(CVelquistApp::PassesInstanceChecks(L"", names));
    EXPECT_EQ(boxes.Count(), 1u);
}

// ------------------------------------------------------------------------------ program facts

TEST(CVelquistAppStartup, ModulePathSplitsIntoFolderAndFileName)
{
    std::wstring folder, fileName;
    ASSERT_TRUE(CVelquistApp::GetModulePathParts(folder, fileName));
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), L'\\');
    EXPECT_EQ(fileName.find_first_of(L"\\/"), std::wstring::npos);
    // Joining both parts must give the exact path again, so the split loses nothing and the
    // backslash belongs to the folder.
    EXPECT_EQ(folder + fileName, ExecutablePath());
}

TEST(CVelquistAppStartup, BuildNumberIsTheFourthVersionPartOrZero)
{
    // The launcher's version resource (1.0.0.1) is linked into this test program as well.
    EXPECT_EQ(CVelquistApp::GetFileBuildNumber(ExecutablePath()), 1);

    test::TempDir folder;
    const std::filesystem::path plain = folder.WriteFile("plain.exe", "MZ not really a program");
    // A file without version data and a missing file give the same 0, so the number alone does not
    // tell them apart.
    EXPECT_EQ(CVelquistApp::GetFileBuildNumber(plain.wstring()), 0);
    EXPECT_EQ(CVelquistApp::GetFileBuildNumber((folder / "missing.exe").wstring()), 0);
}

TEST(CVelquistAppStartup, GmMarkerIsAFileInTheGivenFolder)
{
    test::TempDir folder;
    const std::wstring path = folder.Path().wstring() + L"\\";
    // Checked before the marker is created, so this half is tested even where the name cannot be
    // stored and the rest is skipped.
    EXPECT_FALSE(IsGmMarkerPresent(path));
    if (!CreateEmptyFile(path + kGmMarkerName))
        GTEST_SKIP() << kNoKoreanFileNames;
    EXPECT_TRUE(IsGmMarkerPresent(path));
    // The marker in the parent folder does not count for a folder below it.
    EXPECT_FALSE(IsGmMarkerPresent(path + L"elsewhere\\"));
}

// ------------------------------------------------------------------------------ the sequence

TEST(CVelquistAppStartup, StartUpChoosesBetweenDialogAndSelfUpdate)
{
    const uint16_t own = OwnBuild();
    // The newer-build case subtracts 1 from this number. With 0 the unsigned result would wrap to
    // 4294967295 and the launcher would look outdated instead. With build 1 the cases use 2, 1 and
    // 0.
    ASSERT_GT(own, 0);
    // An update is tried only when the service is open and the configured build is above the own
    // one. The helper starts only if that update succeeded, and a failed one ends the launcher
    // without a dialog. In maintenance an old launcher without the marker still gets its dialog.
    struct Case
    {
        const char* name;
        bool open;
        uint32_t current;
        bool updateAnswer;
        bool expectUpdate;
        bool expectHelperRun;
        bool expectDialog;
    } cases[] = {
        {"open, older build, update manager ready", true, own + 1u, true, true, true, false},
        {"open, older build, update manager fetch fails", true, own + 1u, false, true, false, false},
        {"open, same build", true, own, true, false, false, true},
        {"open, newer build", true, own - 1u, true, false, false, true},
        {"maintenance, older build, no marker", false, own + 1u, true, false, false, true},
        {"maintenance, same build", false, own, true, false, false, true},
    };
    for (const Case& c : cases) {
        StartupProbe app;
        app.config.ServerInfo.Maintenance = !c.open;
        app.config.LanuncherInfo.CurrentVersion = c.current;
        app.updateAnswer = c.updateAnswer;
        // Run returns 0 on every path, so the outcome shows only in the counters.
        EXPECT_EQ(app.Run(nullptr, L"-tail x"), 0) << c.name;
        EXPECT_EQ(app.configFetches, 1) << c.name;
        EXPECT_EQ(app.updates, c.expectUpdate ? 1 : 0) << c.name;
        EXPECT_EQ(app.helperRuns, c.expectHelperRun ? 1 : 0) << c.name;
        EXPECT_EQ(app.dialogs, c.expectDialog ? 1 : 0) << c.name;
        if (c.expectUpdate) {
            EXPECT_EQ(app.updateBuild, own) << c.name;
        }
        if (c.expectHelperRun) {
            // The helper gets the configured program name, the address of the configuration and
            // the launcher's own command tail unchanged.
            EXPECT_EQ(app.helperExe, L"UpdateManager.exe");
            EXPECT_EQ(app.helperConfigUrl, GetConfigurationUrl());
            EXPECT_EQ(app.helperTail, L"-tail x");
        }
        if (c.expectDialog) {
            EXPECT_EQ(app.dialogBuild, own) << c.name;
        }
    }
}

TEST(CVelquistAppStartup, StaffMarkerLetsAnOldLauncherUpdateDuringMaintenance)
{
    // Has to exist before Run looks for it, and its destructor removes it even when the test skips
    // or fails.
    ScopedGmMarker marker;
    if (!marker.Created())
        GTEST_SKIP() << kNoKoreanFileNames;
    StartupProbe app;
    app.config.ServerInfo.Maintenance = true;
    // Same situation as the maintenance case with an older build above, where the dialog was
    // shown; only the marker turns it into an update.
    app.config.LanuncherInfo.CurrentVersion = OwnBuild() + 1u;
    app.Run(nullptr, L"");
    EXPECT_EQ(app.updates, 1);
    EXPECT_EQ(app.helperRuns, 1);
    EXPECT_EQ(app.dialogs, 0);
}

TEST(CVelquistAppStartup, FailedConfigurationFetchEndsTheLauncher)
{
    StartupProbe app;
    app.configAnswer = false;
    EXPECT_EQ(app.Run(nullptr, L""), 0);
    EXPECT_EQ(app.configFetches, 1);
    // Counters never go below zero, so a sum of 0 means that none of the three steps ran.
    EXPECT_EQ(app.updates + app.helperRuns + app.dialogs, 0);
}

TEST(CVelquistAppStartup, RefusedStartUpFetchesNothing)
{
    test::TestWindow running;
    // The title alone makes this plain window pass for a running launcher.
    SetWindowTextW(running.Handle(), L"Orvanta Launcher");
    test::MessageBoxRecorder boxes;
    StartupProbe app;
    app.Run(nullptr, L"");
    EXPECT_EQ(boxes.Count(), 1u);
    // The instance checks come before the fetch, so a refused start makes no request.
    EXPECT_EQ(app.configFetches, 0);
    EXPECT_EQ(app.dialogs, 0);
}

TEST(CVelquistAppStartup, DialogRunsAsMainWindowUntilTheCloseButtonEndsTheLauncher)
{
    test::ParkCursor();
    StartupProbe app;
    app.runRealDialog = true;
    app.config.PatchInfo.PatchVersion = 0; // nothing to patch: the dialog completes without the network
    HWND shown = nullptr;
    std::wstring folderSeen;
    uint16_t buildSeen = 0;
    bool isMainWindow = false;
    // Run blocks inside the modal dialog, so these steps have to be prepared beforehand and act
    // while it is open. The first finds the window and copies what can only be read while the
    // dialog lives; the second uses the handle the first one stored, so their order matters.
    test::ModalScript script({[&] {
                                  shown = FindWindowW(nullptr, L"Orvanta Launcher");
                                  auto* dialog = dynamic_cast<CVelquistDlg*>(app.GetMainWindow());
                                  // Ties the window found by its title to the application's main
                                  // window, so another window with the same title would not pass.
                                  isMainWindow = dialog != nullptr && dialog->GetSafeHwnd() == shown;
                                  if (dialog != nullptr) {
                                      folderSeen = dialog->GetLauncherFolder();
                                      buildSeen = dialog->GetBuildNumber();
                                  }
                              },
                              [&] {
                                  if (shown != nullptr)
                                      test::PostClick(GetDlgItem(shown, 1005), 8, 8); // the close button
                              }});
    EXPECT_EQ(app.Run(nullptr, L""), 0);
    EXPECT_FALSE(script.RanOut()) << "the close button ended the launcher";
    EXPECT_NE(shown, nullptr);
    EXPECT_TRUE(isMainWindow);
    // The copies taken during the dialog are compared only now, as the dialog object no longer
    // exists.
    EXPECT_EQ(folderSeen, app.GetLauncherFolder());
    EXPECT_EQ(buildSeen, OwnBuild());
    EXPECT_EQ(app.GetMainWindow(), nullptr) << "the dialog is gone";
    EXPECT_FALSE(IsWindow(shown));
}

namespace {

// Started from another working folder (a shortcut, a command prompt): everything the launcher addresses
// relative to its working folder must still be its own folder's.
TEST(CVelquistAppStartup, WorkingFolderBecomesTheLauncherFolderAndItsSettingsAreRead)
{
    test::TempDir elsewhere;
    // Declared after the temporary folder and therefore destroyed before it: Windows does not
    // delete a folder that is still a process's working folder.
    test::ScopedCurrentDirectory startedFromElsewhere(elsewhere.Path());
    const sNETWORK_SETTINGS previous = GetNetworkSettings();
    sNETWORK_SETTINGS odd;
    // Any value other than the default would do; it only has to be recognisable if start-up failed
    // to read the settings.
    odd.uiReceiveTimeoutMs = 7;
    SetNetworkSettings(odd);

    StartupProbe app;
    std::wstring workingFolderAtDialog;
    app.config.PatchInfo.PatchVersion = 0;
    app.Run(nullptr, L"");
    wchar_t current[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, current);
    // GetCurrentDirectoryW gives no closing backslash for an ordinary folder, while the launcher
    // folder has one.
    workingFolderAtDialog = std::wstring(current) + L"\\";
    EXPECT_EQ(app.dialogs, 1);
    // Compared without regard to case, as Windows may report the same folder in different
    // spellings.
    EXPECT_EQ(_wcsicmp(workingFolderAtDialog.c_str(), app.GetLauncherFolder().c_str()), 0)
        << "working folder after start-up is the launcher folder";
    // The settings file beside the program (the shipped one in the tests' folder) replaced the odd values.
    EXPECT_EQ(GetNetworkSettings().uiReceiveTimeoutMs, sNETWORK_SETTINGS().uiReceiveTimeoutMs);
    // The settings belong to the whole process, so later tests would inherit the change. The
    // checks above are EXPECTs, which do not leave the test early and skip this line.
    SetNetworkSettings(previous);
}

} // namespace
