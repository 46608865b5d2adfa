#include "launcher/CVelquistDlg.h"

#include "launcher/CThreadMng.h"
#include "launcher/LauncherResources.h"

#include <wininet.h>

CVelquistDlg::CVelquistDlg(HWND owner) : CFrameDialog(LauncherRes::kLauncherDialog, owner)
{
    InitializeCriticalSection(&m_kLock);
}

CVelquistDlg::~CVelquistDlg()
{
    // The window goes first, while this object can still answer its last messages.
    DestroyWindow();
    FreeResources();
    FreeWorkerMessages();
    DeleteCriticalSection(&m_kLock);
}

void CVelquistDlg::SetLaunchInfo(const std::wstring& folder, uint16_t build, const sCONFIG_INFO& config)
{
    m_strLauncherFolder = folder;
    m_nBuildNumber = build;
    m_config = config;
    m_bDragging = false;
}

void CVelquistDlg::DoDataExchange()
{
    BindControl(LauncherRes::kStartButton, m_btnStart);
    BindControl(LauncherRes::kCloseButton, m_btnClose);
    BindControl(LauncherRes::kOptionsButton, m_btnOptions);
    BindControl(LauncherRes::kPatchBar, m_barPatches);
    BindControl(LauncherRes::kDownloadBar, m_barDownload);
    BindControl(LauncherRes::kItemBar, m_barItems);
}

BOOL CVelquistDlg::OnInitDialog()
{
    CFrameDialog::OnInitDialog();
    // The patch worker starts before the window is set up; the patch sequence (installed version
    // check, then the update) runs after it.
    StartWorker();
    InitWindow();
    InitControls();
    StartPatchSequence();
    return TRUE;
}

void CVelquistDlg::OnClose()
{
    StopWorker();
    CFrameDialog::OnClose();
}

void CVelquistDlg::OnDestroy()
{
    StopWorker();
    CFrameDialog::OnDestroy();
}

void CVelquistDlg::StopWorker()
{
    // Runs on close and again on destruction: only the first call finds something to stop.
    if (m_pWorker != nullptr) {
        const auto killTimers = [this] {
            for (UINT_PTR timer : {TIMER_WORKER_MESSAGES, TIMER_PACK_TEXT, TIMER_DOWNLOAD_TEXT, TIMER_UNZIP, TIMER_RETRY})
                KillTimer(timer);
        };
        killTimers();
        m_pWorker->SetOwnerWindow(nullptr); // this window is going away
        Sleep(m_kTiming.uiStopPauseMs);
        DestroyThreadMng(); // waits for the request in progress (a download is abandoned)
        m_pWorker = nullptr;
        killTimers(); // a post made during the pause armed the message timer again
    }
    if (g_pVelquistDlg == this)
        g_pVelquistDlg = nullptr;
    if (m_hSession != nullptr)
        InternetCloseHandle(static_cast<HINTERNET>(m_hSession));
    m_hSession = nullptr;
}

void CVelquistDlg::FreeResources()
{
    for (HGDIOBJ object : {static_cast<HGDIOBJ>(m_hBackground), static_cast<HGDIOBJ>(m_hTextFont),
                           static_cast<HGDIOBJ>(m_hVersionFont), static_cast<HGDIOBJ>(m_hCopyrightFont)}) {
        if (object != nullptr)
            DeleteObject(object);
    }
    m_hBackground = nullptr;
    m_hTextFont = m_hVersionFont = m_hCopyrightFont = nullptr;
    for (HICON icon : {m_hIcon, m_hSmallIcon}) {
        if (icon != nullptr)
            DestroyIcon(icon);
    }
    m_hIcon = m_hSmallIcon = nullptr;
}
