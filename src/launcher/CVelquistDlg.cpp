#include "launcher/CVelquistDlg.h"

#include "launcher/LauncherResources.h"

CVelquistDlg::CVelquistDlg(HWND owner) : CFrameDialog(LauncherRes::kLauncherDialog, owner)
{
}

CVelquistDlg::~CVelquistDlg()
{
    // The window goes first, while this object can still answer its last messages.
    DestroyWindow();
    FreeResources();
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
    // check, then the update) runs after it. Both plug in here.
    InitWindow();
    InitControls();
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
    // The patch worker is stopped here; the window itself starts none.
}

void CVelquistDlg::StartGame()
{
    // The game start (compatibility layer, elevated start of the client) plugs in here.
}

void CVelquistDlg::OpenOptionDialog()
{
    // The option dialog (settings file of the game) plugs in here.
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
