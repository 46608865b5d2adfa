// The demo tool of tools/run. Commands:
//   ClientDemo install <folder>                 writes a demo installation (what the launcher leaves: the
//                                               archives, the version file, a windowed Global.grf, and the
//                                               demo world: its tables, maps, models, pictures, sounds) and
//                                               copies Orvanta.exe and Orvanta.ini from the build into it
//   ClientDemo word                             prints the launcher's hand-over word
//   ClientDemo watch <folder> <shot.bmp> [word] starts the client there with the word (none: no argument),
//                                               then, for a display nobody looks at: saves a screenshot of
//                                               its "QVN" window and ends it, or prints the text of the box
//                                               it shows and answers OK. Exits with the client's exit code.
//   ClientDemo road <folder> [word]             the road into the demo world on a display nobody watches:
//                                               starts the demo servers (their ports as the folder's
//                                               __ChangeIP.ini, their log DemoServers.log) and the client
//                                               there, plays logo, login, second password, server,
//                                               character, loading and world through the client's window,
//                                               then on in the world (W, the camera, another tamer, a
//                                               fight: WorldRoad::PlayInTheWorld), prints one line per step and saves
//                                               demo-NN-<step>.png in the folder; then ends both. 0 when every step reached its
//                                               screen, 1 otherwise
//   ClientDemo play <folder> [word]             the demo servers and the client there, for a person to
//                                               play: waits until the client ends, then ends the servers;
//                                               exits with the client's exit code
//   ClientDemo quit                             ends a running client as its main loop expects (a quit
//                                               message), or answers the box it shows; 1 when none runs
//   ClientDemo await                            for a client started by another program: waits for its "QVN"
//                                               window to draw a screen of its own (its start-up is over),
//                                               then ends it with a quit message (0); or prints the text of
//                                               the box it shows and answers OK (2); 1 when neither comes
#include "client/app/ClientProgram.h"
#include "client/app/road/DemoRoad.h"
#include "client/app/road/WorldRoad.h"
#include "client/app/road/RoadProcesses.h"

#include "shared/GameHandOver.h"
#include "support/install/ClientInstall.h"
#include "support/ProcessWindows.h"
#include "support/ScreenCapture.h"

#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int kWaitMs = 60000;
// The client window's class background: what it shows until the client draws.
constexpr COLORREF kClassBackground = RGB(30, 44, 81);

int Install(const fs::path& folder)
{
    test::ClientInstallOptions options;
    options.rememberedUserId.clear();
    options.demoWorld = true;
    if (!test::WriteClientInstall(folder, options) || !test::CopyClientProgram(test::ClientBuildFolder(), folder)) {
        std::fwprintf(stderr, L"could not write the demo install in %ls\n", folder.c_str());
        return 1;
    }
    return 0;
}

// What the display shows of the client area (a window taller than the screen reaches past it).
test::ScreenCapture CaptureClientArea(HWND window)
{
    const RECT client = test::ClientRectOnScreen(window);
    const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    RECT visible{};
    IntersectRect(&visible, &client, &screen);
    return test::ScreenCapture::Take(visible);
}

// The client area once the client draws a screen that holds still: the start-up (archives, tables, the
// device) takes a while after the window appears, and the first screen fades in. Two captures a tenth of
// a second apart that agree in the middle, off the window class's own background, are taken as steady.
test::ScreenCapture WaitForSteadyScreen(HWND window, HANDLE process)
{
    test::ScreenCapture capture = CaptureClientArea(window);
    COLORREF before = CLR_INVALID;
    for (int waited = 0; waited < kWaitMs; waited += 100) {
        const COLORREF middle = capture.Pixel(capture.Width() / 2, capture.Height() / 2);
        if (middle == before && middle != kClassBackground)
            break;
        before = middle;
        if (WaitForSingleObject(process, 100) == WAIT_OBJECT_0)
            break;
        capture = CaptureClientArea(window);
    }
    return capture;
}

int Watch(const fs::path& folder, const fs::path& shot, const std::wstring& word)
{
    std::wstring commandLine = L"\"" + (folder / "Orvanta.exe").wstring() + L"\"";
    if (!word.empty())
        commandLine += L" " + word;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.wstring().c_str(),
                        &startup, &process)) {
        std::fwprintf(stderr, L"could not start %ls\n", (folder / "Orvanta.exe").c_str());
        return 1;
    }
    CloseHandle(process.hThread);

    // Whichever comes first: the game window or a message box.
    HWND window = nullptr;
    HWND box = nullptr;
    for (int waited = 0; waited < kWaitMs && window == nullptr && box == nullptr; waited += 50) {
        window = test::FindProcessWindow(process.dwProcessId, L"QVN", L"QVN");
        box = test::FindProcessWindow(process.dwProcessId, L"#32770", L"CsMessage");
        if (window == nullptr && box == nullptr) {
            if (WaitForSingleObject(process.hProcess, 50) == WAIT_OBJECT_0)
                break;
        }
    }
    if (box != nullptr) {
        std::wprintf(L"The client shows a box: %ls\nAnswered OK.\n", test::MessageBoxText(box).c_str());
        test::PressMessageBoxButton(box, IDOK);
    } else if (window != nullptr) {
        // The main loop runs once the window has its stored size and has painted.
        WaitForInputIdle(process.hProcess, kWaitMs);
        const test::ScreenCapture capture = WaitForSteadyScreen(window, process.hProcess);
        if (capture.SaveBmp(shot))
            std::wprintf(L"Screenshot of the \"QVN\" window (%dx%d): %ls\n", capture.Width(), capture.Height(),
                         shot.c_str());
        else
            std::fwprintf(stderr, L"could not save the screenshot\n");
        PostThreadMessageW(GetWindowThreadProcessId(window, nullptr), WM_QUIT, 0, 0);
    } else {
        std::fwprintf(stderr, L"the client showed neither its window nor a box\n");
    }

    DWORD code = 1;
    if (WaitForSingleObject(process.hProcess, kWaitMs) == WAIT_OBJECT_0)
        GetExitCodeProcess(process.hProcess, &code);
    else
        TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hProcess);
    std::wprintf(L"The client ended with exit code %lu.\n", code);
    return static_cast<int>(code);
}

int Quit()
{
    if (const HWND window = FindWindowW(L"QVN", L"QVN")) {
        PostThreadMessageW(GetWindowThreadProcessId(window, nullptr), WM_QUIT, 0, 0);
        return 0;
    }
    if (const HWND box = FindWindowW(L"#32770", L"CsMessage")) {
        test::PressMessageBoxButton(box, IDOK);
        return 0;
    }
    return 1;
}

// The window of a client that another program started, or the box it shows, whichever comes first.
int Await()
{
    constexpr int kWindowWaitMs = 120000;
    HWND window = nullptr;
    for (int waited = 0; waited < kWindowWaitMs && window == nullptr; waited += 100) {
        if (const HWND box = FindWindowW(L"#32770", L"CsMessage")) {
            std::wprintf(L"The client shows a box: %ls\nAnswered OK.\n", test::MessageBoxText(box).c_str());
            test::PressMessageBoxButton(box, IDOK);
            return 2;
        }
        window = FindWindowW(L"QVN", L"QVN");
        if (window == nullptr)
            Sleep(100);
    }
    if (window == nullptr) {
        std::fwprintf(stderr, L"no client window within %d s\n", kWindowWaitMs / 1000);
        return 1;
    }
    DWORD processId = 0;
    const DWORD threadId = GetWindowThreadProcessId(window, &processId);
    const HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (process == nullptr) {
        std::fwprintf(stderr, L"the client's process could not be opened\n");
        return 1;
    }
    // A box shown during the rest of the start-up (the device, the tables) holds the window at its class's
    // background, so the screen never turns steady: the box is looked for after the wait.
    WaitForInputIdle(process, kWaitMs);
    const test::ScreenCapture capture = WaitForSteadyScreen(window, process);
    const bool ended = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    CloseHandle(process);
    if (const HWND box = test::FindProcessWindow(processId, L"#32770", L"CsMessage")) {
        std::wprintf(L"The client shows a box: %ls\nAnswered OK.\n", test::MessageBoxText(box).c_str());
        test::PressMessageBoxButton(box, IDOK);
        return 2;
    }
    if (ended || capture.Width() == 0) {
        std::fwprintf(stderr, L"the client ended before its window drew a screen\n");
        return 1;
    }
    const COLORREF middle = capture.Pixel(capture.Width() / 2, capture.Height() / 2);
    if (middle == kClassBackground) {
        std::fwprintf(stderr, L"the client's window still shows its class background after %d s\n", kWaitMs / 1000);
        return 1;
    }
    std::wprintf(L"The \"QVN\" window drew its screen; quit message sent.\n");
    PostThreadMessageW(threadId, WM_QUIT, 0, 0);
    return 0;
}

// The demo servers in the folder, told on the standard output; false when they do not start.
bool StartServers(road::DemoServersProcess& servers, const fs::path& folder)
{
    std::string error;
    if (!servers.Start(road::DemoServersProgram(), folder, {}, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    std::wprintf(L"demo servers: log %ls, ports %ls\n", servers.LogFile().c_str(), (folder / "__ChangeIP.ini").c_str());
    std::fflush(stdout);
    return true;
}

int Road(const fs::path& folder, const std::wstring& word)
{
    road::DemoServersProcess servers;
    if (!StartServers(servers, folder))
        return 1;
    road::ClientProcess client;
    if (!client.Start(folder, word)) {
        std::fwprintf(stderr, L"could not start %ls\n", (folder / "Orvanta.exe").c_str());
        return 1;
    }
    const road::RoadAccount account = road::DemoAccount();
    road::DemoRoad demoRoad(client, servers, folder, [](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    });
    road::WorldRoad worldRoad(demoRoad, servers);
    const bool reached = demoRoad.PlayIntoTheWorld(account) && worldRoad.PlayInTheWorld();
    if (const HWND box = client.FindBox()) {
        std::wprintf(L"The client shows a box: %ls\nAnswered OK.\n", test::MessageBoxText(box).c_str());
        test::PressMessageBoxButton(box, IDOK);
    }
    if (client.Running() && demoRoad.Window() != nullptr)
        PostThreadMessageW(GetWindowThreadProcessId(demoRoad.Window(), nullptr), WM_QUIT, 0, 0);
    const int code = client.WaitForExit(kWaitMs);
    std::printf("The client ended with exit code %d.\n", code);
    servers.Quit();
    std::printf(reached ? "Every step reached its screen.\n" : "The road stopped before its last step.\n");
    return reached ? 0 : 1;
}

int Play(const fs::path& folder, const std::wstring& word)
{
    road::DemoServersProcess servers;
    if (!StartServers(servers, folder))
        return 1;
    road::ClientProcess client;
    if (!client.Start(folder, word)) {
        std::fwprintf(stderr, L"could not start %ls\n", (folder / "Orvanta.exe").c_str());
        return 1;
    }
    WaitForSingleObject(client.Handle(), INFINITE); // until the person ends it
    const int code = client.WaitForExit(0);
    servers.Quit();
    return code;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    const std::wstring command = argc > 1 ? argv[1] : L"";
    if (command == L"install" && argc == 3)
        return Install(argv[2]);
    if (command == L"word" && argc == 2) {
        std::printf("%s\n", kGameHandOverWord);
        return 0;
    }
    if (command == L"quit" && argc == 2)
        return Quit();
    if (command == L"await" && argc == 2)
        return Await();
    if ((command == L"road" || command == L"play") && (argc == 3 || argc == 4)) {
        const std::wstring word = argc == 4 ? argv[3] : L"";
        return command == L"road" ? Road(argv[2], word) : Play(argv[2], word);
    }
    if (command == L"watch" && (argc == 4 || argc == 5))
        return Watch(argv[2], argv[3], argc == 5 ? argv[4] : L"");
    std::fwprintf(stderr, L"usage: ClientDemo install <folder> | word | watch <folder> <shot.bmp> [word] | road <folder> [word] | "
                  L"play <folder> [word] | quit | await\n");
    return 2;
}
