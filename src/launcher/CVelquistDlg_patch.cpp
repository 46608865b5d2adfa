// The patch sequence of the launcher window: installed version check, maintenance, patch count, the
// download and unpack of each missing patch in order, packing, and completion.
//
// The slow steps run on the worker (CThread_Data); this side queues one request at a time and moves
// on when the worker's messages and progress polls (CVelquistDlg_progress.cpp) report the result.
#include "launcher/CVelquistDlg.h"

#include "base/SystemMessageBox.h"
#include "launcher/CIniFile.h"
#include "launcher/CThreadMng.h"
#include "launcher/CVelquistApp.h"
#include "launcher/HttpRequest.h"
#include "launcher/InstallPath.h"
#include "launcher/NetworkSettings.h"
#include "launcher/PackStaging.h"

#include <windows.h>
#include <shellapi.h>
#include <wininet.h>

#include <climits>
#include <cwchar>
#include <cwctype>

CVelquistDlg* g_pVelquistDlg = nullptr;

namespace {

constexpr wchar_t kArchivePrefix[] = L"WQVN";
constexpr wchar_t kSessionAgent[] = L"QVN";
constexpr int kPatchArchiveRequestId = 9001;

constexpr wchar_t kTooOldText[] =
    L"This version is too old to receive patches. \nDo you want to visit the website to get the new version?";

// The integer value of a version text; text that is not a number reads as 0.
int ParseVersion(const std::wstring& text)
{
    const long value = std::wcstol(text.c_str(), nullptr, 10);
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

bool StartsWithNoCase(const std::wstring& text, const wchar_t* prefix)
{
    const size_t length = std::wcslen(prefix);
    return text.size() >= length && _wcsnicmp(text.c_str(), prefix, length) == 0;
}

} // namespace

void CVelquistDlg::StartWorker()
{
    g_pVelquistDlg = this;
    if (CreateThreadMng(m_kTiming)) {
        m_pWorker = g_pThreadMng->GetData();
        m_pWorker->SetOwnerWindow(GetSafeHwnd()); // its boxes open in front of this window
    }
}

void CVelquistDlg::StartPatchSequence()
{
    ResetCounters();
    if (CheckLocalVersion())
        BeginUpdate();
    else
        Quit();
}

void CVelquistDlg::ResetCounters()
{
    m_nCurrentPatch = 0;
    m_nPatchCount = 0;
    m_nPatchesDone = 0;
    m_bStartOnce = false;
    m_bDragging = false;
}

bool CVelquistDlg::CheckLocalVersion()
{
    CIniFile ini;
    // Under the launcher folder, where the worker writes it, whatever the working folder is.
    ini.SetFileName(m_strLauncherFolder + kVersionFileName);
    m_strLocalVersion = ini.GetString(L"VERSION", L"version"); // "NULL" when missing: reads as 0
    m_nLocalVersion = ParseVersion(m_strLocalVersion);
    if (!m_strLocalVersion.empty() && m_strLocalVersion != L"0" && m_nLocalVersion >= m_config.GetMinPatchVersion())
        return true;

    if (SystemMessageBoxW(GetSafeHwnd(), kTooOldText, L"Version Error", MB_OKCANCEL) == IDOK) {
        // The address comes from the downloaded configuration: only a web address reaches the shell.
        const std::wstring page = m_config.GetGameDownloadUrl(kPageSet);
        if (IsWebAddress(page))
            OpenInExplorer(page);
    }
    return false;
}

void CVelquistDlg::BeginUpdate()
{
    if (!m_config.IsOpen() && !IsGmMarkerPresent(m_strLauncherFolder)) {
        const std::wstring text = m_config.GetMaintenanceTitle() + m_config.GetMaintenanceMessage();
        SystemMessageBoxW(GetSafeHwnd(), text.c_str(), kWindowTitle, MB_OK);
        Quit();
        return;
    }
    if (m_pWorker == nullptr) { // the worker thread could not be created: nothing can be patched
        Quit();
        return;
    }
    m_hSession = InternetOpenW(kSessionAgent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    if (m_hSession == nullptr) {
        SystemMessageBoxW(GetSafeHwnd(), L"Failed to connect to the internet.", L"Error", MB_OK);
        Quit();
        return;
    }
    ApplyNetworkTimeLimits(m_hSession, GetNetworkSettings()); // the worker's requests set them again
    m_pWorker->SetSession(m_hSession);
    if (ComputePatchCount())
        RequestNextPatch();
}

bool CVelquistDlg::ComputePatchCount()
{
    const int newest = m_config.GetPatchVersion();
    if (newest < m_nLocalVersion) {
        SystemMessageBoxW(GetSafeHwnd(), L"Incorrect Client Version Information", L"Error", MB_OK);
        Quit();
        return false;
    }
    m_nNewestPatch = newest;
    m_nPatchCount = newest - m_nLocalVersion;
    if (m_nPatchCount != m_nPatchesDone) {
        SetPatchRange(m_nPatchCount);
        return true;
    }
    CompleteUpdate();
    return false;
}

void CVelquistDlg::RequestNextPatch()
{
    if (m_bQuitPosted || m_pWorker == nullptr)
        return;
    if (m_nPatchesDone == m_nPatchCount) {
        CompleteUpdate();
        return;
    }
    m_nStatus = STATUS_PATCHING;
    SetStatusText(L"Updating [" + std::to_wstring(m_nPatchesDone) + L"/" + std::to_wstring(m_nPatchCount) + L"]");
    SetPatchPos(m_nPatchesDone);
    m_nCurrentPatch = m_nLocalVersion + m_nPatchesDone + 1;

    const std::wstring localPath = m_strLauncherFolder + PatchArchiveName(m_nCurrentPatch);
    if (GetFileAttributesW(localPath.c_str()) != INVALID_FILE_ATTRIBUTES) {
        if (!DeleteFileW(localPath.c_str())) {
            SystemMessageBoxW(GetSafeHwnd(), L"Failed to remove previous files. Launcher is closing. Please restart.",
                              L"Error", MB_OK);
            Quit();
            return;
        }
        Sleep(m_kTiming.uiStepPauseMs);
    }

    sTHREAD_INPUT request;
    request.nType = sTHREAD_INPUT::TYPE_DOWNLOAD;
    request.nId = kPatchArchiveRequestId;
    request.strUrl = m_config.GetPatchDownloadUrl() + PatchArchiveName(m_nCurrentPatch);
    request.strPath = localPath;
    request.nPatchNumber = m_nCurrentPatch;
    m_pWorker->SetState(CThread_Data::STATE_HELD);
    m_pWorker->PushRequest(request);
}

void CVelquistDlg::RequestUnzip()
{
    if (m_bQuitPosted || m_pWorker == nullptr)
        return;
    SetDownloadPos(0);
    SetItemPos(0);
    m_pWorker->SetState(CThread_Data::STATE_HELD);
    m_pWorker->ResetProgress(); // the item bar must not show the download's byte counts
    sTHREAD_INPUT request;
    request.nType = sTHREAD_INPUT::TYPE_UNZIP;
    request.nId = m_nCurrentPatch;
    request.strPath = m_strLauncherFolder;
    m_pWorker->PushRequest(request);
    SetTimer(TIMER_UNZIP, kPollPeriodMs);
}

void CVelquistDlg::CompleteUpdate()
{
    SetPatchPos(m_barPatches.GetUpper());
    if (RequestPacking())
        return; // the pack result comes back here
    m_barDownload.SetPos(0); // no repaint: the item bar covers the same place
    SetItemPos(m_barItems.GetUpper());
    m_nStatus = STATUS_COMPLETE;
    SetStatusText(L"Update Completed");
    m_btnStart.EnableButton(true);
    m_btnStart.UpdateImage();
}

bool CVelquistDlg::RequestPacking()
{
    if (m_bPacked || m_pWorker == nullptr)
        return false;
    const DWORD staging = GetFileAttributesA(kPackStagingFolder);
    if (staging == INVALID_FILE_ATTRIBUTES || !(staging & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    m_nStatus = STATUS_PACKING;
    SetStatusText(L"Copying Files");
    m_pWorker->ResetProgress();
    m_pWorker->SetState(CThread_Data::STATE_HELD);
    UpdateProgressText();
    sTHREAD_INPUT request;
    request.nType = sTHREAD_INPUT::TYPE_PACK;
    request.strPath = L"Pack01";
    m_pWorker->PushRequest(request);
    SetTimer(TIMER_PACK_TEXT, kPollPeriodMs);
    return true;
}

void CVelquistDlg::Quit()
{
    m_bQuitPosted = true;
    PostQuitMessage(0);
}

void CVelquistDlg::OpenInExplorer(const std::wstring& address)
{
    ShellExecuteW(GetSafeHwnd(), L"open", L"explorer.exe", address.c_str(), nullptr, SW_SHOWNORMAL);
}

bool CVelquistDlg::IsWebAddress(const std::wstring& address)
{
    size_t scheme = 0;
    if (StartsWithNoCase(address, L"http://"))
        scheme = 7;
    else if (StartsWithNoCase(address, L"https://"))
        scheme = 8;
    if (scheme == 0 || address.size() == scheme)
        return false;
    for (const wchar_t c : address) {
        if (c <= L' ' || c == 0x7F || c == L'"' || std::iswspace(c))
            return false;
    }
    return true;
}

std::wstring CVelquistDlg::PatchArchiveName(int patch) const
{
    return kArchivePrefix + std::to_wstring(patch) + L".zip";
}
