#include "launcher/HttpGet.h"

#include "launcher/HttpRequest.h"
#include "launcher/NetworkSettings.h"

#include <windows.h>
#include <wininet.h>

#include <algorithm>
#include <cwchar>

namespace {

constexpr wchar_t kAgentName[] = L"Morwick";

// Closes a WinINet handle when the transfer ends, whichever way it ends.
class InternetHandle {
public:
    InternetHandle() = default;
    ~InternetHandle() { Reset(nullptr); }
    InternetHandle(const InternetHandle&) = delete;
    InternetHandle& operator=(const InternetHandle&) = delete;

    void Reset(HINTERNET handle)
    {
        if (m_handle)
            InternetCloseHandle(m_handle);
        m_handle = handle;
    }
    HINTERNET Get() const { return m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }

private:
    HINTERNET m_handle = nullptr;
};

// What both forms do first: session, URL, status, first data query. On HTTP_RESULT_OK the
// request is open and has data waiting.
struct OpenTransfer {
    InternetHandle session;  // declared first: the request handle closes before its session
    HttpRequest request;
    long long announcedLength = -1;
};

int Open(const wchar_t* url, OpenTransfer& transfer)
{
    transfer.session.Reset(InternetOpenW(kAgentName, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    if (!transfer.session)
        return HTTP_RESULT_NO_SESSION;
    const sNETWORK_SETTINGS& limits = GetNetworkSettings();
    ApplyNetworkTimeLimits(transfer.session.Get(), limits);
    // A server that does not answer within the limits counts as one that cannot be reached.
    if (!transfer.request.Open(transfer.session.Get(), url, limits))
        return HTTP_RESULT_NO_URL;
    if (HttpQueryStatusCode(transfer.request.Get()) != 200)
        return HTTP_RESULT_BAD_STATUS;
    transfer.announcedLength = HttpQueryContentLength(transfer.request.Get());
    DWORD available = 0;
    if (!InternetQueryDataAvailable(static_cast<HINTERNET>(transfer.request.Get()), &available, 0, 0) || available == 0)
        return HTTP_RESULT_NO_DATA;
    return HTTP_RESULT_OK;
}

// Reads chunks of `chunkSize` into `sink` until a read delivers nothing. A read that fails,
// or a body shorter than announced, is a broken transfer.
template <typename Sink>
int ReadBody(OpenTransfer& transfer, DWORD chunkSize, Sink&& sink)
{
    char buffer[4096];
    chunkSize = std::min<DWORD>(chunkSize, sizeof buffer);
    long long received = 0;
    for (;;) {
        DWORD read = 0;
        if (!InternetReadFile(static_cast<HINTERNET>(transfer.request.Get()), buffer, chunkSize, &read))
            return HTTP_RESULT_TRUNCATED;
        if (read == 0)
            break;
        if (!sink(buffer, read))
            return HTTP_RESULT_NO_FILE;
        received += read;
    }
    if (transfer.announcedLength >= 0 && received != transfer.announcedLength)
        return HTTP_RESULT_TRUNCATED;
    return HTTP_RESULT_OK;
}

} // namespace

int HttpGetToString(const wchar_t* url, std::string& text)
{
    OpenTransfer transfer;
    const int opened = Open(url, transfer);
    if (opened != HTTP_RESULT_OK)
        return opened;
    return ReadBody(transfer, 4095, [&](const char* data, DWORD size) {
        text.append(data, size);
        return true;
    });
}

int HttpGetToFile(const wchar_t* url, const wchar_t* path)
{
    OpenTransfer transfer;
    const int opened = Open(url, transfer);
    if (opened != HTTP_RESULT_OK)
        return opened;

    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return HTTP_RESULT_NO_FILE;
    const int result = ReadBody(transfer, 4096, [&](const char* data, DWORD size) {
        DWORD written = 0;
        return WriteFile(file, data, size, &written, nullptr) && written == size;
    });
    CloseHandle(file);
    if (result != HTTP_RESULT_OK)
        DeleteFileW(path);
    return result;
}

long HttpQueryStatusCode(void* request)
{
    wchar_t text[32] = {};
    DWORD size = sizeof text;
    if (!HttpQueryInfoW(request, HTTP_QUERY_STATUS_CODE, text, &size, nullptr))
        return 0;
    return std::wcstol(text, nullptr, 10);
}

long long HttpQueryContentLength(void* request)
{
    wchar_t text[32] = {};
    DWORD size = sizeof text;
    if (!HttpQueryInfoW(request, HTTP_QUERY_CONTENT_LENGTH, text, &size, nullptr))
        return -1;
    wchar_t* end = nullptr;
    const long long length = std::wcstoll(text, &end, 10);
    return (end == text || length < 0) ? -1 : length;
}
