// The patch worker's download request: one patch archive from the server to a local file.
//
// A transfer counts as complete only when it delivered exactly the announced Content-Length (when the
// server announced one); a transfer that breaks off or overruns fails with ERROR_URL and leaves no
// file, so a half archive is never handed to the unzip step.
#include "launcher/CThread_Data.h"

#include "base/SystemMessageBox.h"
#include "launcher/CVelquistDlg.h"
#include "launcher/HttpGet.h"
#include "launcher/HttpRequest.h"
#include "launcher/NetworkSettings.h"

#include <windows.h>
#include <wininet.h>

#include <climits>
#include <string>

namespace {

constexpr DWORD kChunkSize = 4096;
constexpr size_t kAccessBoxMaxChars = 127;

// The part of the address after its last "/" or "\".
std::wstring FileNameOfUrl(const std::wstring& url)
{
    const size_t separator = url.find_last_of(L"/\\");
    return separator == std::wstring::npos ? url : url.substr(separator + 1);
}

void ShowAccessError(void* owner, const std::wstring& url, long status)
{
    std::wstring text = L"Failed to Access Server Files(" + FileNameOfUrl(url) + L")\nUnknown Error (Error : " +
                        std::to_wstring(status) + L" )";
    if (text.size() > kAccessBoxMaxChars)
        text.resize(kAccessBoxMaxChars);
    // Modal on the worker thread: it holds the worker until it is dismissed.
    SystemMessageBoxW(owner, text.c_str(), L"Error", MB_OK);
}

} // namespace

void CThread_Data::DownloadFile(const sTHREAD_INPUT& request)
{
    // A server that cannot be reached, or does not answer within the time limits, fails the same way.
    HttpRequest url;
    if (!url.Open(m_hSession.load(), request.strUrl, GetNetworkSettings())) {
        m_nError = ERROR_URL;
        return;
    }
    const long status = HttpQueryStatusCode(url.Get());
    if (status != 200) {
        m_nError = ERROR_URL;
        url.Close();
        ShowAccessError(m_hOwner.load(), request.strUrl, status);
        return;
    }
    // Progress counts in an int: an archive of 2 GB or more is refused rather than miscounted.
    const long long announced = HttpQueryContentLength(url.Get());
    if (announced > INT_MAX) {
        m_nError = ERROR_URL;
        return;
    }
    const int total = announced < 0 ? 0 : static_cast<int>(announced); // 0: the server did not say
    SetProgress(0, total);

    const HANDLE file = CreateFileW(request.strPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        m_nError = ERROR_LOCAL_FILE;
        return;
    }
    PostToDialog(CVelquistDlg::WORKER_DOWNLOAD_STARTED, total);
    PostToDialog(CVelquistDlg::WORKER_DOWNLOAD_DATA, 0);

    char buffer[kChunkSize];
    long long received = 0;
    for (;;) {
        if (IsStopRequested()) {
            m_bCancelled = true;
            break;
        }
        DWORD read = 0;
        if (!InternetReadFile(static_cast<HINTERNET>(url.Get()), buffer, kChunkSize, &read)) {
            m_nError = ERROR_URL; // the transfer broke off
            break;
        }
        if (read == 0)
            break;
        if (announced >= 0 && received + read > announced) {
            m_nError = ERROR_URL; // more than announced: not the file the server described
            break;
        }
        DWORD written = 0;
        if (!WriteFile(file, buffer, read, &written, nullptr) || written != read) {
            m_nError = ERROR_LOCAL_FILE;
            break;
        }
        received += read;
        AddDone(static_cast<int>(read));
    }
    CloseHandle(file);
    url.Close();
    if (m_nError == 0 && !m_bCancelled && announced >= 0 && received != announced)
        m_nError = ERROR_URL; // shorter than announced
    if (m_nError != 0 || m_bCancelled)
        DeleteFileW(request.strPath.c_str());
}
