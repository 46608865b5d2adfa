// The first start-up steps: wait for a launcher that is being replaced, then refuse to run beside
// another launcher or the game, and close a downloader window.
#include "launcher/CVelquistApp.h"

#include "base/SystemMessageBox.h"

#include <windows.h>
#include <shellapi.h>

#include <vector>

namespace {

// The command-line tail split as the system splits a command line (quotes included).
std::vector<std::wstring> SplitArguments(const std::wstring& commandTail)
{
    // The splitter treats its first word as a program name: give it one, so the tail splits normally.
    const std::wstring line = L"Velquist.exe " + commandTail;
    int count = 0;
    LPWSTR* words = CommandLineToArgvW(line.c_str(), &count);
    std::vector<std::wstring> arguments;
    if (words == nullptr)
        return arguments;
    for (int i = 1; i < count; ++i)
        arguments.emplace_back(words[i]);
    LocalFree(words);
    return arguments;
}

// A decimal process id, or 0 when the text is not one (0 is never a process to wait for).
DWORD ParseProcessId(const std::wstring& text)
{
    if (text.empty() || text.size() > 10)
        return 0;
    unsigned long long value = 0;
    for (const wchar_t c : text) {
        if (c < L'0' || c > L'9')
            return 0;
        value = value * 10 + static_cast<unsigned>(c - L'0');
    }
    return value <= 0xFFFFFFFFull ? static_cast<DWORD>(value) : 0;
}

} // namespace

bool CVelquistApp::WaitForRestartedLauncher(const std::wstring& commandTail)
{
    const std::vector<std::wstring> arguments = SplitArguments(commandTail);
    if (arguments.empty() || arguments[0] != L"true")
        return false;

    const DWORD processId = arguments.size() > 1 ? ParseProcessId(arguments[1]) : 0;
    if (processId == 0 || processId == GetCurrentProcessId())
        return true; // nothing to wait for
    // Waiting needs no more than the right to wait.
    const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, processId);
    if (process == nullptr)
        return true; // already gone (or never was)
    WaitForSingleObject(process, INFINITE);
    CloseHandle(process);
    return true;
}

bool CVelquistApp::PassesInstanceChecks(const std::wstring& commandTail, const sWINDOW_NAMES& names)
{
    // A restarted launcher may still see its predecessor's window: the single-launcher check is skipped.
    if (!WaitForRestartedLauncher(commandTail) && FindWindowW(nullptr, names.launcherTitle.c_str()) != nullptr) {
        SystemMessageBoxW(nullptr, L"Game Launcher Is Already Running.", L"Error", MB_OK | MB_ICONERROR);
        return false;
    }
    if (FindWindowW(names.clientClass.c_str(), nullptr) != nullptr) {
        SystemMessageBoxW(nullptr, L"Please close Orvanta.exe first.", L"Error", MB_OK | MB_ICONERROR);
        return false;
    }
    if (const HWND downloader = FindWindowW(nullptr, names.downloaderTitle.c_str()))
        SendMessageW(downloader, WM_CLOSE, 0, 0);
    return true;
}
