// The hand-over to the update manager, for a launcher older than the configured build: make sure the
// update manager in the launcher folder is recent enough (downloading it when not), then start it
// elevated with the enciphered configuration address and command-line tail. The update manager replaces
// the launcher and starts it again with "true" and the old process id.
#include "launcher/CVelquistApp.h"

#include "base/SystemMessageBox.h"
#include "launcher/CZipExtractor.h"
#include "launcher/HandOverCipher.h"
#include "launcher/HttpGet.h"
#include "launcher/InstallPath.h"
#include "launcher/sCONFIG_INFO.h"

#include <windows.h>
#include <shellapi.h>

#include <cwchar>
#include <vector>

namespace {

constexpr wchar_t kBoxCaption[] = L"Velquist";

bool IsZipFile(const std::wstring& path)
{
    constexpr wchar_t kExtension[] = L".zip";
    constexpr size_t kLength = 4;
    return path.size() >= kLength && _wcsicmp(path.c_str() + path.size() - kLength, kExtension) == 0;
}

// Start failures the user is told about (the last one: elevation refused); other failures are silent.
bool IsReportedStartError(DWORD code)
{
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_ACCESS_DENIED:
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_SHARING_VIOLATION:
    case ERROR_NO_ASSOCIATION:
    case ERROR_DDE_FAIL:
    case ERROR_DLL_NOT_FOUND:
    case ERROR_CANCELLED:
        return true;
    default:
        return false;
    }
}

} // namespace

bool CVelquistApp::UpdateHelperProgram(const sCONFIG_INFO& config, uint16_t ownBuild)
{
    const uint16_t installed = GetFileBuildNumber(m_strLauncherFolder + config.GetUmExeFileName());
    const auto required = static_cast<uint16_t>(config.GetRequiredUmVersion(ownBuild));
    if (installed >= required)
        return true;
    return DownloadProgramFile(config.GetUmDownloadPath(), config.GetUmDownloadFile(required));
}

bool CVelquistApp::DownloadProgramFile(const std::wstring& downloadPath, const std::wstring& fileName)
{
    // The name comes from the downloaded configuration: it may only name a file of the launcher folder.
    // (A build without a file in the version list gives an empty name, which fails here too.)
    if (!IsPlainFileName(fileName))
        return false;
    const std::wstring localPath = m_strLauncherFolder + fileName;
    const std::wstring url = downloadPath + fileName;
    DeleteFileW(localPath.c_str());

    const int result = HttpGetToFile(url.c_str(), localPath.c_str());
    if (result == HTTP_RESULT_NO_SESSION) {
        SystemMessageBoxW(nullptr, L"Failed to connect to the internet.", kBoxCaption, MB_OK);
        return false;
    }
    if (result != HTTP_RESULT_OK) {
        // Not found, refused, empty, cut short or not written: never a usable file.
        DeleteFileW(localPath.c_str());
        return false;
    }
    if (!IsZipFile(localPath))
        return true; // a plain program file stays as downloaded

    CZipExtractor extractor;
    const bool extracted = extractor.ExtractAll(localPath.c_str());
    DeleteFileW(localPath.c_str());
    if (!extracted) {
        SystemMessageBoxW(nullptr, (L"Decompressing Error : " + localPath).c_str(), kBoxCaption, MB_OK);
        return false;
    }
    return true;
}

bool CVelquistApp::RunHelperProgram(const std::wstring& exeFileName, const std::wstring& configUrl,
                                    const std::wstring& commandTail)
{
    // Only a program of the launcher folder is ever started elevated, whatever the configuration names.
    DWORD error = ERROR_PATH_NOT_FOUND;
    bool started = false;
    if (IsPlainFileName(exeFileName)) {
        const std::wstring file = m_strLauncherFolder + exeFileName;
        // The text as a string ends at the first zero unit; no result at all gives empty parameters.
        const std::vector<wchar_t> enciphered =
            EncryptHandOverText(configUrl + L"||" + commandTail, ReadHandOverPassPhrase(m_strLauncherFolder));
        const std::wstring parameters = enciphered.empty() ? std::wstring() : std::wstring(enciphered.data());

        SHELLEXECUTEINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI; // our own box reports a failure
        info.lpVerb = L"runas";
        info.lpFile = file.c_str();
        info.lpParameters = parameters.c_str();
        info.nShow = SW_SHOWNORMAL;
        started = ShellExecuteExW(&info) != FALSE;
        error = started ? ERROR_SUCCESS : GetLastError();
        if (info.hProcess != nullptr)
            CloseHandle(info.hProcess); // the launcher ends now; nothing waits for the update manager
    }
    if (!started && IsReportedStartError(error)) {
        wchar_t text[128];
        std::swprintf(text, sizeof(text) / sizeof(text[0]), L"The update manager could not be started. (error %lu)",
                      static_cast<unsigned long>(error));
        SystemMessageBoxW(nullptr, text, kBoxCaption, MB_OK | MB_ICONERROR);
    }
    return started;
}
