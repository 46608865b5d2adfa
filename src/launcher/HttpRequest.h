#pragma once
// One HTTP GET on a WinINet session with the launcher's time limits (NetworkSettings.h).
//
// The limits are set on the request itself before it is sent: WinINet (Wine's too) does not reliably
// pass a session's limits on to the request that InternetOpenUrl makes, and a server that accepts the
// connection and never answers would then hold the caller for ever.

#include <string>

struct sNETWORK_SETTINGS;

class HttpRequest {
public:
    HttpRequest() = default;
    ~HttpRequest() { Close(); }
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    // Sends a GET for `url` (http or https, never from the cache) on `session` (an HINTERNET). False
    // when the address is not one, or the server cannot be reached or does not answer within the limits.
    bool Open(void* session, const std::wstring& url, const sNETWORK_SETTINGS& limits);
    // The request handle (an HINTERNET) for reading the answer; null before a successful Open.
    void* Get() const { return m_hRequest; }
    void Close();

private:
    void* m_hConnect = nullptr;
    void* m_hRequest = nullptr;
};

// Applies the three time limits to a WinINet handle (a session or a request). False when one was refused.
bool ApplyNetworkTimeLimits(void* handle, const sNETWORK_SETTINGS& limits);
