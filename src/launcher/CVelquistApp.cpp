/*
 * Carries the launcher from process start to its end as one straight sequence in which each step
 * relies on the ones before it. The instance checks come first, then the module path gives the
 * launcher folder, which the settings, the version lookup and the marker test all build their
 * paths on. The fetched configuration then decides between handing over to the update manager and
 * running the modal dialog.
 */
#include "launcher/CVelquistApp.h"

#include "launcher/ConfigDownload.h"
#include "launcher/CVelquistDlg.h"
#include "launcher/NetworkSettings.h"
#include "launcher/sCONFIG_INFO.h"

#include <windows.h>

#include <vector>

namespace {

constexpr wchar_t kGmMarkerName[] = L"GM\uB9C8\uC2A4\uD130.101"; // "GM마스터.101"

} // namespace

CVelquistApp::sWINDOW_NAMES CVelquistApp::DefaultWindowNames()
{
    return {CVelquistDlg::kWindowTitle, L"QVN", L":Downloader-Orvanta"};
}

CVelquistApp::CVelquistApp() : m_names(DefaultWindowNames())
{
}

bool CVelquistApp::InitInstance()
{
    const std::wstring commandTail = GetCommandTail();
    if (!PassesInstanceChecks(commandTail, m_names))
        return false;

    InitCommonControls();
    EnableControlHosting(); // the web view embeds the browser control

    std::wstring fileName;
    GetModulePathParts(m_strLauncherFolder, fileName);
    // Everything the launcher addresses relative to the working folder (the staging folder "Pack01",
    // "Data\Pack01", the game program) belongs to the launcher folder, wherever it was started from.
    if (!m_strLauncherFolder.empty())
        SetCurrentDirectoryW(m_strLauncherFolder.c_str());
    LoadConfigServerSetting(m_strLauncherFolder);
    SetNetworkSettings(ReadNetworkSettings(m_strLauncherFolder));

    sCONFIG_INFO config;
    if (!DownloadConfig(config))
        return false; // the fetch has told the user why

    const uint16_t ownBuild = GetFileBuildNumber(m_strLauncherFolder + fileName);

    // During maintenance only staff (marker file) update the launcher; everyone else sees the dialog,
    // which reports the maintenance.
    if (IsGmMarkerPresent(m_strLauncherFolder) || config.IsOpen()) {
        // An equal build goes on to the dialog: with 57 configured, 56 hands over and 57 does not.
        // An unreadable own version counts as 0 and so as older than any non-zero one.
        if (static_cast<uint32_t>(ownBuild) < config.GetLauncherVersion()) {
            if (UpdateHelperProgram(config, ownBuild))
                RunHelperProgram(config.GetUmExeFileName(), GetConfigurationUrl(), commandTail);
            // Ends even when the helper could not be fetched or started, so an outdated launcher
            // never reaches the dialog here.
            return false;
        }
    }

    RunLauncherDialog(ownBuild, config);
    return false;
}

bool CVelquistApp::DownloadConfig(sCONFIG_INFO& config)
{
    // The leading :: selects the free function; without it this member would call itself without
    // end.
    return ::DownloadConfig(config);
}

void CVelquistApp::RunLauncherDialog(uint16_t ownBuild, const sCONFIG_INFO& config)
{
    CVelquistDlg dialog;
    sPATCH_TIMING timing;
    timing.uiRetryPauseMs = GetNetworkSettings().uiRetryPauseMs;
    // Timing and launch data must be set before DoModal, because the dialog's OnInitDialog already
    // starts the worker and the patch sequence.
    dialog.SetPatchTiming(timing);
    dialog.SetLaunchInfo(m_strLauncherFolder, ownBuild, config);
    SetMainWindow(&dialog);
    dialog.DoModal();
    // The dialog is a local object, so the pointer to it must not outlast this function.
    SetMainWindow(nullptr);
}

bool CVelquistApp::GetModulePathParts(std::wstring& folder, std::wstring& fileName)
{
    wchar_t path[MAX_PATH + 1] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    // A path that does not fit is cut and reported with the full buffer size, so that length
    // counts as failure.
    if (length == 0 || length >= MAX_PATH)
        return false;
    const std::wstring full(path, length);
    const size_t separator = full.find_last_of(L"\\/");
    folder = separator == std::wstring::npos ? std::wstring() : full.substr(0, separator + 1);
    fileName = separator == std::wstring::npos ? full : full.substr(separator + 1);
    return true;
}

uint16_t CVelquistApp::GetFileBuildNumber(const std::wstring& path)
{
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    if (size == 0)
        return 0;
    std::vector<unsigned char> block(size);
    if (!GetFileVersionInfoW(path.c_str(), 0, size, block.data()))
        return 0;
    VS_FIXEDFILEINFO* info = nullptr;
    UINT infoSize = 0;
    if (!VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&info), &infoSize) || info == nullptr ||
        infoSize < sizeof(VS_FIXEDFILEINFO))
        return 0;
    return static_cast<uint16_t>(LOWORD(info->dwFileVersionLS));
}

bool IsGmMarkerPresent(const std::wstring& folder)
{
    return GetFileAttributesW((folder + kGmMarkerName).c_str()) != INVALID_FILE_ATTRIBUTES;
}
