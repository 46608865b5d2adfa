#pragma once
// A server on 127.0.0.1 that accepts every connection, reads the request, sends `prefix` (nothing by
// default) and then stays silent with the connection open until it is destroyed: the server that used
// to hold the launcher for ever.

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test {

class SilentHttpServer {
public:
    explicit SilentHttpServer(std::string prefix = std::string());
    ~SilentHttpServer();
    SilentHttpServer(const SilentHttpServer&) = delete;
    SilentHttpServer& operator=(const SilentHttpServer&) = delete;

    bool IsListening() const { return m_port != 0; }
    std::wstring Base() const;                     // "http://127.0.0.1:<port>"
    std::wstring Url(const std::wstring& path) const { return Base() + path; }
    int Connections() const { return m_connections.load(); }

private:
    void Serve();

    std::string m_prefix;
    uintptr_t m_listener; // SOCKET
    unsigned short m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_connections{0};
    std::mutex m_lock;
    std::vector<uintptr_t> m_clients; // kept open until the end
    std::thread m_thread;
};

} // namespace test
