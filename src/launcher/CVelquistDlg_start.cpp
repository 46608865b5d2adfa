// The game start: once the update is complete, mark the game executable for the Windows 7
// compatibility layer (Windows 8 and later), start the client elevated with the hand-over word, and
// close the launcher whether or not the client started.
#include "launcher/CVelquistDlg.h"

#include "base/SystemMessageBox.h"
#include "launcher/CompatLayer.h"
#include "launcher/InstallPath.h"
#include "shared/GameHandOver.h"

#include <windows.h>
#include <shellapi.h>

#include <cwchar>

namespace {

constexpr DWORD kStartPauseMs = 300;

// The text for a failed start, by the system error code; empty for no message.
std::wstring GameStartErrorText(DWORD code)
{
    switch (code) {
    case 0:
        return std::wstring();
    case ERROR_FILE_NOT_FOUND:
        return L"Game Initiating Error : exe file does not exist. Please try again.";
    case ERROR_PATH_NOT_FOUND:
        return L"Game Initiating Error : Incorrect Directory";
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return L"Game Initiating Error : Insufficient Memory";
    case ERROR_BAD_EXE_FORMAT:
        return L"Game Initiating Error : exe file is damaged.";
    default: {
        wchar_t text[128];
        std::swprintf(text, sizeof(text) / sizeof(text[0]), L"Game Initiating Error : number %ld",
                      static_cast<long>(code));
        return text;
    }
    }
}

} // namespace

void CVelquistDlg::StartGame()
{
    if (m_bStartOnce)
        return; // a second press while the first start is under way
    m_bStartOnce = true;
    Sleep(kStartPauseMs);

    if (m_nStatus != STATUS_COMPLETE) {
        // Only reachable if the start button or Enter got through before the update completed.
        SystemMessageBoxW(GetSafeHwnd(), L"Patch Error. Some Files are defected or incomplete. Please re-download.",
                          L"QVNLauncher", MB_OK | MB_ICONERROR);
        PostMessageW(GetSafeHwnd(), WM_CLOSE, 0, 0); // stops the worker
        Quit();                                      // and the launcher really ends
        return;
    }

    const std::wstring& exeName = m_config.GetRunExeFileName();
    if (IsWindowsVersionAtLeast(6, 2, 0) && IsPlainFileName(exeName)) {
        // Registry failures only cost the layer; the game starts all the same.
        const std::wstring path = m_strLauncherFolder + exeName;
        if (GetCompatLayerIndex(path) != kCompatLayerWin7)
            SetCompatLayer(path, kCompatLayerWin7);
    }
    LaunchGameExe(L" " + GetGameHandOverWordW());
    CFrameDialog::OnOK(); // the launcher ends, whether or not the game started
}

bool CVelquistDlg::LaunchGameExe(const std::wstring& parameters)
{
    // The configuration names the program; only a program of the launcher folder is started elevated.
    const std::wstring& exeName = m_config.GetRunExeFileName();
    DWORD error = ERROR_PATH_NOT_FOUND;
    bool started = false;
    if (IsPlainFileName(exeName)) {
        const std::wstring file = m_strLauncherFolder + exeName;
        SHELLEXECUTEINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = SEE_MASK_FLAG_NO_UI; // our own box reports a failure
        info.hwnd = GetSafeHwnd();
        info.lpVerb = L"runas";
        info.lpFile = file.c_str();
        info.lpParameters = parameters.c_str();
        info.nShow = SW_SHOWNORMAL;
        started = ShellExecuteExW(&info) != FALSE;
        error = started ? ERROR_SUCCESS : GetLastError();
    }
    if (started)
        return true;
    const std::wstring text = GameStartErrorText(error);
    if (!text.empty())
        SystemMessageBoxW(GetSafeHwnd(), text.c_str(), L"QVN", MB_OK | MB_ICONERROR);
    return false;
}
