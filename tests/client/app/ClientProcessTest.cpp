// The real Orvanta.exe, started in a temporary installation the way the launcher leaves one.
#include "ClientProgram.h"

#include "client/app/startup/CWin32App.h"
#include "shared/GameHandOver.h"
#include "support/install/ClientInstall.h"
#include "support/install/WorldMarkModels.h"
#include "support/ProcessWindows.h"
#include "support/ScreenCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <shellapi.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// How long a step of the real program may take: generous, for a machine busy with other builds and tests.
constexpr int kWaitMs = 90000;
// Each char is widened on its own, which gives the right text as long as the word is plain ASCII.
const std::wstring kWord(kGameHandOverWord, kGameHandOverWord + std::strlen(kGameHandOverWord));

// One started client; ended by force if a test leaves it running.
class ClientProcess
{
public:
    // Started as a program starts another: the program's path quoted, then the arguments.
    static ClientProcess Start(const fs::path& install, const std::wstring& arguments)
    {
        ClientProcess client;
        // The quotes keep an install path with blanks in one piece: with no application name
        // given, CreateProcessW takes the program from the front of this line.
        std::wstring commandLine = L"\"" + (install / "Orvanta.exe").wstring() + L"\"";
        if (!arguments.empty())
            commandLine += L" " + arguments;
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION info{};
        // CreateProcessW may write into the command line, so it gets the string's own buffer
        // through data(), not a constant. The install is the working folder, and no handles are
        // inherited.
        if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, install.wstring().c_str(),
                           &startup, &info)) {
            // Both handles belong to the caller. The thread's is of no use here; the process's is
            // kept, and the destructor closes it.
            CloseHandle(info.hThread);
            client.m_process = info.hProcess;
            client.m_processId = info.dwProcessId;
        }
        // After a failed start the handle is still null, so the caller sees it through Started().
        return client;
    }

    // Started the way the launcher starts it: ShellExecuteExW with " " + the word as parameters.
    static ClientProcess StartAsTheLauncherDoes(const fs::path& install)
    {
        ClientProcess client;
        const std::wstring file = (install / "Orvanta.exe").wstring();
        const std::wstring parameters = L" " + kWord;
        SHELLEXECUTEINFOW info{};
        info.cbSize = sizeof(info);
        // Without SEE_MASK_NOCLOSEPROCESS no process handle comes back, and there would be nothing
        // to wait on or to end. SEE_MASK_FLAG_NO_UI keeps an error box of the shell from holding
        // up the test run.
        info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
        // This verb asks for elevation, so Windows may put up its consent prompt before the
        // program starts.
        info.lpVerb = L"runas";
        info.lpFile = file.c_str();
        info.lpParameters = parameters.c_str();
        info.nShow = SW_SHOWNORMAL;
        // The call can succeed without handing back a process, so the handle is checked as well.
        if (ShellExecuteExW(&info) && info.hProcess != nullptr) {
            client.m_process = info.hProcess;
            // Only a handle is returned here, while the window searches go by process id.
            client.m_processId = GetProcessId(info.hProcess);
        }
        return client;
    }

    ClientProcess() = default;
    // The source is left with a null handle, so just one destructor ends and closes the process.
    // Declaring the move also rules out copies, which would close the same handle twice.
    ClientProcess(ClientProcess&& other) noexcept
        : m_process(std::exchange(other.m_process, nullptr)), m_processId(other.m_processId)
    {
    }
    ~ClientProcess()
    {
        if (m_process == nullptr)
            return;
        // A wait of zero only asks for the state: WAIT_TIMEOUT means the process still runs.
        // TerminateProcess returns before the end is complete, so a second wait follows; until
        // then the process can still hold files of its temporary install open.
        if (WaitForSingleObject(m_process, 0) == WAIT_TIMEOUT) {
            TerminateProcess(m_process, 99);
            WaitForSingleObject(m_process, kWaitMs);
        }
        CloseHandle(m_process);
    }

    bool Started() const { return m_process != nullptr; }
    // False for a client that never started as well as for one that has ended.
    bool Running() const { return m_process != nullptr && WaitForSingleObject(m_process, 0) == WAIT_TIMEOUT; }
    DWORD Id() const { return m_processId; }

    // Message boxes are told apart by their title. The box and window searches use this process's
    // id, so another client on the desktop is not mistaken for this one.
    HWND WaitForBox() const { return test::WaitForProcessMessageBox(m_processId, L"CsMessage", kWaitMs, m_process); }
    HWND WaitForWindow() const { return test::WaitForProcessWindow(m_processId, L"QVN", L"QVN", kWaitMs, m_process); }

    // The exit code, or -1 when the process did not end in time.
    int WaitForExit() const
    {
        // A failed wait gives -1 too, as on a client that never started. The process is not ended
        // here; that is left to the destructor.
        if (WaitForSingleObject(m_process, kWaitMs) != WAIT_OBJECT_0)
            return -1;
        DWORD code = 0;
        GetExitCodeProcess(m_process, &code);
        return static_cast<int>(code);
    }

    // Ends the main loop as a quit message with this code would.
    bool PostQuit(HWND window, int code) const
    {
        // WM_QUIT belongs to a thread's queue and not to a window, so it is posted to the thread
        // that made the window; its wParam carries the exit code. The window must therefore exist
        // first, which also means that the thread has a queue.
        return PostThreadMessageW(GetWindowThreadProcessId(window, nullptr), WM_QUIT, static_cast<WPARAM>(code), 0) !=
               FALSE;
    }

private:
    // Owned by this object; null when the start failed or the handle was moved away.
    HANDLE m_process = nullptr;
    DWORD m_processId = 0;
};

// A window-part probe in this process: where the client must put its window on this display.
class WindowSizeProbe : public App::CWin32App
{
public:
    bool Init() override { return true; }
    void OnIdle() override {}
    void Shutdown() override {}
    LRESULT MsgProc(const App::sAPP_MESSAGE&) override { return 0; }
};

class ClientProcessTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Skipping in SetUp keeps the test body from running, so a build without the client shows
        // skipped tests and not a row of failed starts.
        if (!fs::exists(test::ClientBuildFolder() / "Orvanta.exe"))
            GTEST_SKIP() << "Orvanta.exe was not built beside this test";
    }

    fs::path Install(const test::ClientInstallOptions& options = {})
    {
        // Each call makes a folder of its own, so a test that calls this twice gets two separate
        // installations.
        m_installs.emplace_back(std::make_unique<test::TempDir>());
        const fs::path folder = m_installs.back()->Path();
        // EXPECT and not ASSERT, because an ASSERT can only return from a void function. A failed
        // write is reported, and the test goes on with the incomplete folder.
        EXPECT_TRUE(test::WriteClientInstall(folder, options));
        EXPECT_TRUE(test::CopyClientProgram(test::ClientBuildFolder(), folder));
        return folder;
    }

    // The box's text, after which OK is pressed.
    static std::wstring AnswerBox(const ClientProcess& client)
    {
        const HWND box = client.WaitForBox();
        if (box == nullptr)
            return L"<no box>";
        // The text is read before the button is pressed, since the box is gone afterwards.
        const std::wstring text = test::MessageBoxText(box);
        EXPECT_TRUE(test::PressMessageBoxButton(box, IDOK));
        return text;
    }

    // The critical logs of the install ("Log\CriticalLog_*.txt"; the network library logs into the same
    // folder under other names).
    static std::vector<fs::path> CriticalLogs(const fs::path& install)
    {
        std::vector<fs::path> logs;
        // With an error code the iterator does not throw when there is no Log folder; the loop
        // then has nothing to visit and the list stays empty. The test without the hand-over can
        // therefore ask before any log exists.
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(install / "Log", error)) {
            // rfind from position 0 can match only at the very start, so this is a prefix test.
            if (entry.path().filename().wstring().rfind(L"CriticalLog_", 0) == 0)
                logs.push_back(entry.path());
        }
        return logs;
    }

    // Members outlive the local variables of the test body, so a ClientProcess there has ended its
    // program before the folder it runs from is let go.
    std::vector<std::unique_ptr<test::TempDir>> m_installs;
};

TEST_F(ClientProcessTest, WithoutTheHandOverItAsksToStartFromTheLauncher)
{
    const fs::path install = Install();
    ClientProcess client = ClientProcess::Start(install, L"");
    ASSERT_TRUE(client.Started());
    const HWND box = client.WaitForBox();
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(L"Please start the game from the launcher!!", test::MessageBoxText(box));
    // Checked while the box is still open, when the process is sure to be alive; after OK a
    // missing window would prove nothing.
    EXPECT_EQ(nullptr, test::FindProcessWindow(client.Id(), L"QVN")) << "no window";
    ASSERT_TRUE(test::PressMessageBoxButton(box, IDOK));
    EXPECT_EQ(0, client.WaitForExit());
    EXPECT_TRUE(CriticalLogs(install).empty()) << "no critical log before the hand-over is accepted";
}

TEST_F(ClientProcessTest, WithoutTheBaseArchiveItReportsTheLoadFailure)
{
    test::ClientInstallOptions options;
    options.baseArchive = false;
    const fs::path install = Install(options);
    ClientProcess client = ClientProcess::Start(install, kWord);
    ASSERT_TRUE(client.Started());
    EXPECT_EQ(L"Load failed", AnswerBox(client));
    EXPECT_EQ(0, client.WaitForExit());

    const std::vector<fs::path> logs = CriticalLogs(install);
    // An ASSERT, because the next line takes the first entry.
    ASSERT_EQ(1u, logs.size());
    const std::string log = test::ReadFileBytes(logs[0]);
    // Found at 0 means that the log begins with this line; anywhere else, rfind gives npos.
    EXPECT_EQ(0u, log.rfind("g_Dumper Create\r\n", 0));
    EXPECT_NE(std::string::npos, log.find("Start-up failed: the archives ")) << log;
    EXPECT_NE(std::string::npos, log.find("Pack01")) << "the archives are named: " << log;
    EXPECT_NE(std::string::npos, log.find("CsMessage: Load failed\r\n")) << "the box's text: " << log;
    EXPECT_NE(std::string::npos, log.find("Exit code 0\r\n")) << log;
}

TEST_F(ClientProcessTest, WithTheHandOverItShowsItsWindowAndEndsWithTheQuitCode)
{
    const fs::path install = Install();
    ClientProcess client = ClientProcess::Start(install, kWord);
    ASSERT_TRUE(client.Started());
    const HWND window = client.WaitForWindow();
    // On failure the message tells whether a dialog of the client was up instead, which separates
    // a refused start from a slow one.
    ASSERT_NE(nullptr, window) << "no \"QVN\" window; box: "
                               << (test::FindProcessWindow(client.Id(), L"#32770") != nullptr ? "yes" : "no");

    // The expected size and work area are asked from the window class itself, run in this process,
    // so the test also holds on a display too small for 1024 by 768.
    WindowSizeProbe probe;
    probe.SetWindowSize(1024, 768, false);
    const int width = static_cast<int>(probe.GetClientWidth());
    const int height = static_cast<int>(probe.GetClientHeight());
    const RECT work = probe.GetWorkArea();
    // With a work area from 0 to 1920 and a width of 1024 the position is (1920 - 1024 - 0) / 2 =
    // 448. When the window is larger than the area, such as 768 in 728, the result is -20 and the
    // start of the area, 0, is used.
    const auto centred = [](LONG from, LONG to, int length) {
        const int position = static_cast<int>(to - length - from) / 2;
        return position > from ? position : static_cast<int>(from);
    };
    // The window gets its stored size in the main loop's initialisation, just after it appears.
    RECT clientArea{};
    RECT outer{};
    // Polled until the size and left edge fit. When the time runs out the loop just ends, and the
    // checks below report which value is off.
    for (int waited = 0; waited < kWaitMs; waited += 50) {
        GetClientRect(window, &clientArea);
        GetWindowRect(window, &outer);
        if (clientArea.right == width && clientArea.bottom == height &&
            outer.left == centred(work.left, work.right, width))
            break;
        Sleep(50);
    }
    EXPECT_EQ(width, clientArea.right);
    EXPECT_EQ(height, clientArea.bottom);
    EXPECT_EQ(centred(work.left, work.right, width), outer.left);
    EXPECT_EQ(centred(work.top, work.bottom, height), outer.top);

    // The first screen: the logo picture fades in, centred, over a white background.
    const COLORREF logo = RGB(test::kLogoPictureColour >> 16, (test::kLogoPictureColour >> 8) & 0xFF,
                              test::kLogoPictureColour & 0xFF);
    const RECT onScreen = test::ClientRectOnScreen(window);
    const RECT whole{onScreen.left, onScreen.top, onScreen.left + width, onScreen.top + height};
    // No real pixel has the value CLR_INVALID, so the loop below takes at least one picture.
    COLORREF middle = CLR_INVALID;
    COLORREF corner = CLR_INVALID;
    // During the fade-in the middle shows mixed colours, so only the exact logo colour ends the
    // wait. Both pixels come from the same picture, so the corner is judged at the moment the logo
    // is fully there.
    for (int waited = 0; waited < kWaitMs && middle != logo; waited += 100) {
        const test::ScreenCapture shot = test::ScreenCapture::Take(whole);
        middle = shot.Pixel(width / 2, height / 2);
        corner = shot.Pixel(20, 20);
        if (middle != logo)
            Sleep(100);
    }
    EXPECT_EQ(logo, middle) << "the logo picture in the middle of the window";
    EXPECT_EQ(RGB(255, 255, 255), corner) << "the logo screen's white background around it";

    // A code other than 0, so that the check shows the quit message's own value coming out as the
    // exit code; the refused starts end with 0.
    ASSERT_TRUE(client.PostQuit(window, 7));
    EXPECT_EQ(7, client.WaitForExit());

    // The install holds everything start-up reads: no box and no missing file on the way (every box is
    // written to the critical log too).
    const std::vector<fs::path> logs = CriticalLogs(install);
    ASSERT_EQ(1u, logs.size());
    const std::string log = test::ReadFileBytes(logs[0]);
    EXPECT_EQ(std::string::npos, log.find("CsMessage: ")) << log;
    EXPECT_EQ(std::string::npos, log.find("could not be read")) << log;

    const std::string global = test::ReadFileBytes(install / "UserData" / "Global.grf");
    // The size must be right before going on, since the reads below use fixed offsets up to byte
    // 224.
    ASSERT_EQ(316u, global.size());
    uint32_t version = 0, country = 0;
    // The numbers are copied out of the byte string, which needs no alignment: four bytes at 0,
    // then four at 220.
    std::memcpy(&version, global.data(), 4);
    std::memcpy(&country, global.data() + 220, 4);
    EXPECT_EQ(269u, version);
    EXPECT_EQ(100u, country) << "the client always saves 100";
    EXPECT_EQ(std::string(128, '\0'), global.substr(42, 128)) << "and no remembered user id";
}

TEST_F(ClientProcessTest, TheLoginScreenFollowsTheLogo)
{
    // The plain installation, and the demo's with its world: the start-up reads the demo's tables and
    // character models as well.
    for (const bool demoWorld : {false, true}) {
        SCOPED_TRACE(demoWorld ? "the demo installation" : "the plain installation");
        test::ClientInstallOptions options;
        options.demoWorld = demoWorld;
        const fs::path install = Install(options);
        // Made anew in each pass and gone at its end, so the demo's client never meets the plain
        // one still running and is not refused as a second copy.
        ClientProcess client = ClientProcess::Start(install, kWord);
        ASSERT_TRUE(client.Started());
        const HWND window = client.WaitForWindow();
        ASSERT_NE(nullptr, window);

        // The pixel in the middle of the window, once it shows `rgb` (or the last one seen when it never does).
        const auto waitForMiddle = [window](uint32_t rgb) {
            // The picture colours are written 0xRRGGBB, while a COLORREF keeps red in the lowest
            // byte: 0x336699 becomes RGB(0x33, 0x66, 0x99), which is 0x00996633.
            const COLORREF wanted = RGB(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF);
            COLORREF middle = CLR_INVALID;
            for (int waited = 0; waited < kWaitMs && middle != wanted; waited += 100) {
                // Size and place are read again on every turn, because the window can still be
                // resized and moved just after it appears.
                RECT clientArea{};
                GetClientRect(window, &clientArea);
                const RECT onScreen = test::ClientRectOnScreen(window);
                const RECT whole{onScreen.left, onScreen.top, onScreen.left + clientArea.right,
                                 onScreen.top + clientArea.bottom};
                middle = test::ScreenCapture::Take(whole).Pixel(clientArea.right / 2, clientArea.bottom / 2);
                if (middle != wanted)
                    Sleep(100);
            }
            // True once the colour was seen, false when kWaitMs ran out first.
            return middle == wanted;
        };
        // First the logo picture; then, after the logo's fade-in, hold and fade-out (about four seconds),
        // the login panel, which the login screen draws centred too.
        EXPECT_TRUE(waitForMiddle(test::kLogoPictureColour)) << "the logo comes first";
        // Asked only after the logo's wait is over, which fixes the order of the two screens; each
        // wait has the full time to itself.
        EXPECT_TRUE(waitForMiddle(test::kLoginPanelPictureColour)) << "then the login panel";
        EXPECT_TRUE(client.Running());

        ASSERT_TRUE(client.PostQuit(window, 0));
        EXPECT_EQ(0, client.WaitForExit());
        const std::vector<fs::path> logs = CriticalLogs(install);
        ASSERT_EQ(1u, logs.size());
        const std::string log = test::ReadFileBytes(logs[0]);
        EXPECT_EQ(std::string::npos, log.find("CsMessage: ")) << "no box on the way to the login screen: " << log;
    }
}

TEST_F(ClientProcessTest, ASecondCopyFromAnotherFolderRefusesToRun)
{
    const fs::path firstInstall = Install();
    const fs::path secondInstall = Install();
    ClientProcess first = ClientProcess::Start(firstInstall, kWord);
    ASSERT_TRUE(first.Started());
    // The first copy's window must be up before the second starts. That settles which of the two
    // is refused.
    const HWND window = first.WaitForWindow();
    ASSERT_NE(nullptr, window);

    ClientProcess second = ClientProcess::Start(secondInstall, kWord);
    ASSERT_TRUE(second.Started());
    EXPECT_EQ(L"Orvanta is already running.\nUsing unauthorized programs may lead to penalties.", AnswerBox(second));
    EXPECT_EQ(0, second.WaitForExit());
    EXPECT_TRUE(first.Running()) << "the first copy runs on";
    EXPECT_TRUE(IsWindow(window));

    ASSERT_TRUE(first.PostQuit(window, 0));
    EXPECT_EQ(0, first.WaitForExit());
}

TEST_F(ClientProcessTest, OfTwoCopiesStartedAtTheSameMomentExactlyOneRuns)
{
    const fs::path firstInstall = Install();
    const fs::path secondInstall = Install();
    // Started one right after the other with no wait between, so either may win; the checks below
    // work out which one did.
    ClientProcess copies[2] = {ClientProcess::Start(firstInstall, kWord), ClientProcess::Start(secondInstall, kWord)};
    ASSERT_TRUE(copies[0].Started());
    ASSERT_TRUE(copies[1].Started());

    // Each copy ends in one of two ways: its window, or the already-running box.
    HWND windows[2] = {};
    HWND boxes[2] = {};
    for (int waited = 0; waited < kWaitMs; waited += 50) {
        for (int i = 0; i < 2; ++i) {
            // A copy is searched for only until it has shown something. The handle found first is
            // kept, and the loop ends when both copies have one.
            if (windows[i] == nullptr && boxes[i] == nullptr) {
                windows[i] = test::FindProcessWindow(copies[i].Id(), L"QVN", L"QVN");
                boxes[i] = test::FindProcessWindow(copies[i].Id(), L"#32770", L"CsMessage");
            }
        }
        if ((windows[0] != nullptr || boxes[0] != nullptr) && (windows[1] != nullptr || boxes[1] != nullptr))
            break;
        Sleep(50);
    }
    // Comparing the two truth values with != is an exclusive or: two windows fail, and so does no
    // window at all.
    ASSERT_TRUE((windows[0] != nullptr) != (windows[1] != nullptr)) << "exactly one window";
    const int running = windows[0] != nullptr ? 0 : 1;
    // The other index of the pair: 1 - 0 = 1 and 1 - 1 = 0.
    const int refused = 1 - running;
    ASSERT_NE(nullptr, boxes[refused]) << "the other copy says why";
    EXPECT_EQ(L"Orvanta is already running.\nUsing unauthorized programs may lead to penalties.",
              test::MessageBoxText(boxes[refused]));
    ASSERT_TRUE(test::PressMessageBoxButton(boxes[refused], IDOK));
    EXPECT_EQ(0, copies[refused].WaitForExit());

    ASSERT_TRUE(copies[running].PostQuit(windows[running], 0));
    EXPECT_EQ(0, copies[running].WaitForExit());
}

TEST_F(ClientProcessTest, TheLaunchersWayOfStartingIsAccepted)
{
    const fs::path install = Install();
    // Here the parameters begin with a blank of their own, so the client has to find the word
    // behind more than one blank. A window proves that it did, as a refused start shows only a
    // box.
    ClientProcess client = ClientProcess::StartAsTheLauncherDoes(install);
    ASSERT_TRUE(client.Started());
    const HWND window = client.WaitForWindow();
    ASSERT_NE(nullptr, window) << "the blanks after the program name are not part of the command line";
    ASSERT_TRUE(client.PostQuit(window, 5));
    EXPECT_EQ(5, client.WaitForExit());
}

} // namespace
