#pragma once
// A one-answer HTTP server on 127.0.0.1 for the transfer faults a real server does not make: it reads
// each request's head, sends the canned bytes as they are and closes the connection.

#include <atomic>
#include <string>
#include <thread>

namespace test {

class CannedHttpServer {
public:
    explicit CannedHttpServer(std::string response);
    ~CannedHttpServer();
    CannedHttpServer(const CannedHttpServer&) = delete;
    CannedHttpServer& operator=(const CannedHttpServer&) = delete;

    bool IsListening() const { return m_port != 0; }
    std::wstring Url(const std::wstring& path) const;  // "http://127.0.0.1:<port><path>"

private:
    void Serve();

    std::string m_response;
    uintptr_t m_listener;  // SOCKET
    unsigned short m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
};

} // namespace test
