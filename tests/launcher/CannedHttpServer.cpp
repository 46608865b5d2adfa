/*
 * Plays back one fixed byte string to its clients on a loopback port. The constructor opens the
 * listener and starts a thread in Serve, which handles one connection after another until the
 * destructor stops it and joins the thread.
 */
#include "CannedHttpServer.h"

#include "support/LoopbackListener.h"

#include <winsock2.h>
#include <ws2tcpip.h>

namespace test {

CannedHttpServer::CannedHttpServer(std::string response)
    : m_response(std::move(response))
{
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    uint16_t port = 0;
    m_listener = ListenOnLoopback(port, 4);
    if (m_listener != INVALID_SOCKET) {
        m_port = port;
        m_thread = std::thread(&CannedHttpServer::Serve, this);
    }
}

CannedHttpServer::~CannedHttpServer()
{
    // Set before the close, so that a thread busy with a client leaves its loop and does not call
    // accept again.
    m_stopping = true;
    closesocket(m_listener);  // wakes the accept
    if (m_thread.joinable())
        m_thread.join();
    WSACleanup();
}

std::wstring CannedHttpServer::Url(const std::wstring& path) const
{
    return L"http://127.0.0.1:" + std::to_wstring(m_port) + path;
}

void CannedHttpServer::Serve()
{
    while (!m_stopping) {
        SOCKET client = accept(m_listener, nullptr, nullptr);
        if (client == INVALID_SOCKET)
            return;
        std::string head;
        char buffer[1024];
        // The head can arrive in several pieces, so they are joined until the blank line shows up.
        // A client that stops early still gets the response.
        while (head.find("\r\n\r\n") == std::string::npos) {
            const int got = recv(client, buffer, sizeof buffer, 0);
            if (got <= 0)
                break;
            head.append(buffer, static_cast<size_t>(got));
        }
        send(client, m_response.data(), static_cast<int>(m_response.size()), 0);
        shutdown(client, SD_BOTH);
        closesocket(client);
    }
}

} // namespace test
