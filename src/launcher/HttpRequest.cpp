/*
 * Turns a URL into a sent WinINet request, ready for the caller to read the answer from. Open
 * splits the address, connects to the host, creates the request, applies the limits and then
 * sends. It keeps two handles, connection and request, which Close releases together.
 */
#include "launcher/HttpRequest.h"

#include "launcher/NetworkSettings.h"

#include <windows.h>
#include <wininet.h>

#include <vector>

namespace {

bool SetLimit(HINTERNET handle, DWORD option, uint32_t milliseconds)
{
    DWORD value = milliseconds;
    return InternetSetOptionW(handle, option, &value, sizeof value) != FALSE;
}

} // namespace

bool ApplyNetworkTimeLimits(void* handle, const sNETWORK_SETTINGS& limits)
{
    const auto internet = static_cast<HINTERNET>(handle);
    // Each call has its own variable, so a refused limit does not stop the later ones from being
    // set.
    const bool connect = SetLimit(internet, INTERNET_OPTION_CONNECT_TIMEOUT, limits.uiConnectTimeoutMs);
    const bool send = SetLimit(internet, INTERNET_OPTION_SEND_TIMEOUT, limits.uiSendTimeoutMs);
    const bool receive = SetLimit(internet, INTERNET_OPTION_RECEIVE_TIMEOUT, limits.uiReceiveTimeoutMs);
    return connect && send && receive;
}

bool HttpRequest::Open(void* session, const std::wstring& url, const sNETWORK_SETTINGS& limits)
{
    // Reusing the object drops the earlier request first, so Get returns null after a failed Open.
    Close();
    if (session == nullptr || url.empty())
        return false;

    std::vector<wchar_t> host(INTERNET_MAX_HOST_NAME_LENGTH + 1);
    // No part of the URL is longer than the URL itself, so this size plus a terminator is enough
    // for path and extra.
    std::vector<wchar_t> path(url.size() + 1);
    std::vector<wchar_t> extra(url.size() + 1);
    URL_COMPONENTSW parts{};
    parts.dwStructSize = sizeof parts;
    parts.lpszHostName = host.data();
    parts.dwHostNameLength = static_cast<DWORD>(host.size());
    parts.lpszUrlPath = path.data();
    parts.dwUrlPathLength = static_cast<DWORD>(path.size());
    parts.lpszExtraInfo = extra.data();
    parts.dwExtraInfoLength = static_cast<DWORD>(extra.size());
    if (!InternetCrackUrlW(url.c_str(), static_cast<DWORD>(url.size()), 0, &parts))
        return false;
    if (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS)
        return false;

    m_hConnect = InternetConnectW(static_cast<HINTERNET>(session), host.data(), parts.nPort, nullptr, nullptr,
                                  INTERNET_SERVICE_HTTP, 0, 0);
    if (m_hConnect == nullptr)
        return false;
    const std::wstring object = std::wstring(path.data()) + extra.data();
    DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE;
    if (parts.nScheme == INTERNET_SCHEME_HTTPS)
        flags |= INTERNET_FLAG_SECURE;
    m_hRequest = HttpOpenRequestW(static_cast<HINTERNET>(m_hConnect), L"GET", object.empty() ? L"/" : object.c_str(),
                                  nullptr, nullptr, nullptr, flags, 0);
    // The order of the tests matters: limits go on an existing request and before the send that
    // they must bound. Close also frees the connection when only the request failed.
    if (m_hRequest == nullptr || !ApplyNetworkTimeLimits(m_hRequest, limits) ||
        !HttpSendRequestW(static_cast<HINTERNET>(m_hRequest), nullptr, 0, nullptr, 0)) {
        Close();
        return false;
    }
    return true;
}

void HttpRequest::Close()
{
    // The request first: it belongs to the connection.
    if (m_hRequest != nullptr)
        InternetCloseHandle(static_cast<HINTERNET>(m_hRequest));
    if (m_hConnect != nullptr)
        InternetCloseHandle(static_cast<HINTERNET>(m_hConnect));
    m_hRequest = nullptr;
    m_hConnect = nullptr;
}
