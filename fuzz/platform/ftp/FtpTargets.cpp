// The FTP client's fuzz executable: the replies of the control connection. A loopback peer accepts the
// client's connection, sends the input as everything the server says and reads what the client sends
// until it closes. The client logs in, changes and makes a folder and logs out as the resource check does;
// each reply the client takes is also read for a passive port as a PASV answer would be. No transfer
// runs: a data connection would go to whatever port the input names.
#include "fuzz/support/FuzzDriver.h"
#include "platform/ftp/CFTPClient.h"
#include "platform/ftp/CLogonInfo.h"
#include "platform/ftp/FtpText.h"

#include <winsock2.h>

#include <memory>
#include <string>
#include <thread>

namespace {

using Bytes = fuzz::Bytes;

// The listening socket of the peer, open for the whole run.
class ReplayPeer {
public:
    ReplayPeer()
    {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
        m_listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int size = sizeof address;
        if (m_listener == INVALID_SOCKET || bind(m_listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            listen(m_listener, 1) != 0 || getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
            fuzz::Fail("the loopback peer cannot listen");
        }
        m_port = ntohs(address.sin_port);
    }
    ~ReplayPeer()
    {
        closesocket(m_listener);
        WSACleanup();
    }
    ReplayPeer(const ReplayPeer&) = delete;
    ReplayPeer& operator=(const ReplayPeer&) = delete;

    uint16_t Port() const { return m_port; }

    // Serves one connection: sends the bytes, ends its sending side and drains until the client closes.
    void ServeOne(const Bytes& replies) const
    {
        // A client that never connects must not hold the peer for ever.
        fd_set waiting;
        FD_ZERO(&waiting);
        FD_SET(m_listener, &waiting);
        timeval wait{5, 0};
        if (select(0, &waiting, nullptr, nullptr, &wait) != 1) {
            return;
        }
        const SOCKET connection = accept(m_listener, nullptr, nullptr);
        if (connection == INVALID_SOCKET) {
            return;
        }
        size_t sent = 0;
        while (sent < replies.size()) {
            const int chunk = send(connection, reinterpret_cast<const char*>(replies.data()) + sent,
                                   static_cast<int>(replies.size() - sent), 0);
            if (chunk <= 0) {
                break;
            }
            sent += static_cast<size_t>(chunk);
        }
        shutdown(connection, SD_SEND);
        char buffer[512];
        while (recv(connection, buffer, sizeof buffer, 0) > 0) {
        }
        closesocket(connection);
    }

private:
    SOCKET m_listener = INVALID_SOCKET;
    uint16_t m_port = 0;
};

class PassiveReader : public nsFTP::CFTPClient::CNotification {
public:
    void OnResponse(const std::wstring& strReply) override
    {
        const uint16_t port = nsFTP::PassivePort(strReply);
        if (port != 0 && strReply.find(L',') == std::wstring::npos) {
            fuzz::Fail("a port from a reply without its six numbers");
        }
    }
};

Bytes ToBytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

std::vector<Bytes> Seeds()
{
    return {
        ToBytes("220 ready\r\n331 password please\r\n230 logged in\r\n250 folder changed\r\n"
                "257 \"/logs\" created\r\n221 bye\r\n"),
        ToBytes("220-welcome\r\n220-second line\r\n220 ready\r\n331 password please\r\n230 logged in\r\n"
                "250-changed\r\n250 to /lists\r\n550 exists\r\n221 bye\r\n"),
        ToBytes("220 ready\r\n331 password please\r\n332 account please\r\n230 logged in\r\n"
                "227 Entering Passive Mode (127,0,0,1,19,137)\r\n257 made\r\n221 bye\r\n"),
    };
}

std::shared_ptr<std::unique_ptr<ReplayPeer>> g_peer = std::make_shared<std::unique_ptr<ReplayPeer>>();

bool Run(const Bytes& input)
{
    const ReplayPeer& peer = **g_peer;
    std::thread server([&peer, &input] { peer.ServeOne(input); });
    bool loggedIn = false;
    {
        nsFTP::CFTPClient client(nullptr, 5);
        PassiveReader reader;
        client.AttachObserver(&reader);
        loggedIn = client.Login(nsFTP::CLogonInfo(L"127.0.0.1", peer.Port(), L"fuzz", L"secret", L"account"));
        if (loggedIn) {
            client.ChangeWorkingDirectory(L"lists");
            client.MakeDirectory(L"logs");
            client.Logout();
        } else if (client.IsConnected()) {
            fuzz::Fail("a refused log-on left the control connection open");
        }
        client.DetachObserver(&reader);
    }
    server.join();
    return loggedIn;
}

} // namespace

int main(int argc, char** argv)
{
    fuzz::Target target;
    target.name = "ftp-replies";
    target.what = "FTP control replies: a log-in, a folder changed and made, a log-out";
    target.makeSeeds = Seeds;
    target.run = Run;
    target.setUp = [] { *g_peer = std::make_unique<ReplayPeer>(); };
    target.tearDown = [] { g_peer->reset(); };
    return fuzz::RunFuzzTargets(argc, argv, {target});
}
