/*
 * Runs a loopback listener whose one worker thread takes clients in turn, reads each request head,
 * sends the prefix and leaves the socket open. The constructor starts the thread only if listening
 * succeeded; the destructor closes the listener, joins the thread and then closes the clients.
 */
#include "SilentHttpServer.h"

#include "support/LoopbackListener.h"

#include <winsock2.h>
#include <ws2tcpip.h>

namespace test {

SilentHttpServer::SilentHttpServer(std::string prefix) : m_prefix(std::move(prefix))
{
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    uint16_t port = 0;
    m_listener = ListenOnLoopback(port, 8);
    if (m_listener != INVALID_SOCKET) {
        m_port = port;
        m_thread = std::thread(&SilentHttpServer::Serve, this);
    }
}

SilentHttpServer::~SilentHttpServer()
{
    m_stopping = true;
    closesocket(m_listener); // wakes the accept
    if (m_thread.joinable())
        m_thread.join();
    // The worker has been joined by now, so m_clients is read without m_lock.
    for (const uintptr_t client : m_clients)
        closesocket(client);
    WSACleanup();
}

std::wstring SilentHttpServer::Base() const
{
    return L"http://127.0.0.1:" + std::to_wstring(m_port);
}

void SilentHttpServer::Serve()
{
    while (!m_stopping) {
        const SOCKET client = accept(m_listener, nullptr, nullptr);
        if (client == INVALID_SOCKET)
            return;
        ++m_connections;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_clients.push_back(client);
        }
        std::string head;
        char buffer[1024];
        // The blank line ending the head may be split between two reads, so the search covers
        // everything received so far.
        while (head.find("\r\n\r\n") == std::string::npos) {
            const int got = recv(client, buffer, sizeof buffer, 0);
            if (got <= 0)
                break;
            head.append(buffer, static_cast<size_t>(got));
        }
        if (!m_prefix.empty())
            send(client, m_prefix.data(), static_cast<int>(m_prefix.size()), 0);
    }
}

} // namespace test
