#pragma once
// The inner state of a cClient: the socket, the connection flags and the objects that serve it. Only the
// client's own sources (and tests) include this.
//
// The socket handle stays open until no thread can use it: cClient::Disconnect only shuts it down (which
// wakes the receiver and ends pending sends); it is closed when Update reports the end, when the worker
// reports it, when Connect fails, or when the inner state is destroyed. Senders enter it through
// SocketUse, so a close never pulls a handle from under a send (a closed handle value can be reused by
// the next socket the process makes).

#include "net/client/cClient.h"
#include "net/packet/cPacket.h"

#include <winsock2.h>

#include <atomic>
#include <cstdint>
#include <memory>

class cPacker;

// Sets the disconnect text only while it is empty (one step, so a server's error text is never overwritten).
void SetNetworkErrorIfEmpty(const char* szText);

class cClient::Implicit
{
public:
    Implicit(cClient* pOwner, int iClientCode);
    ~Implicit();                         // stops every thread, then frees the objects and closes the socket

    Implicit(const Implicit&) = delete;
    Implicit& operator=(const Implicit&) = delete;

    bool Init();                         // clears the send hold; makes whatever is missing

    // ---- dispatch (on the dispatching thread; the frame is the owner's current frame) ----
    // One frame, under the owner's lock: the library's control frames here, the rest to OnExecute.
    // Handlers may end with the owner stopped (a protocol client's handler may call Stop): after one
    // returns, nothing of this object is touched.
    static void Dispatch(cClient* pOwner, cPacket* pPacket);
    void OnNewSession();
    void OnHandshakeConfirm();
    void OnErrorText();
    void OnSetValueA();
    void OnSetValueB();
    void OnAccessRestrict(bool bKindI);  // i (0xFFF8) or m (0xFFF7)

    // ---- the socket ----
    bool HasSocket() const { return m_Socket.load() != INVALID_SOCKET; }
    SOCKET GetSocket() const { return m_Socket.load(); }
    void SetSocket(SOCKET hSocket) { m_Socket.store(hSocket); }
    void ShutdownSocket();               // both directions; the handle stays
    void CloseSocket();                  // shuts down, waits for senders inside, closes; INVALID_SOCKET after

    // A sender's hold on the socket: the handle it reads stays open until the hold ends.
    class SocketUse
    {
    public:
        explicit SocketUse(Implicit* pImpl);
        ~SocketUse();
        SOCKET Get() const { return m_hSocket; }

    private:
        Implicit* m_pImpl;
        SOCKET m_hSocket;
    };

    cClient* m_pOwner;
    int m_iClientCode;
    std::unique_ptr<cPacker> m_pPacker;
    char m_szLocalAddress[32] = {};
    uint32_t m_uLocalPort = 0;
    char m_szRemoteAddress[32] = {};
    uint32_t m_uRemotePort = 0;

    uint16_t m_usSessionValue = 0;       // dispatching thread only
    std::atomic<bool> m_bSessionReady{false};
    std::atomic<bool> m_bSendHold{false};
    std::atomic<bool> m_bRunning{false};
    std::atomic<bool> m_bDisconnecting{false};
    std::atomic<bool> m_bCipherOn{false};
    std::atomic<bool> m_bDestroying{false}; // the protocol client is gone: no more handler calls

    cLock m_SendLock;                    // one frame's bytes at a time on the socket
    cPacket m_SessionPacket;             // the security-code reply (dispatching thread)

    std::unique_ptr<cWorker> m_pWorker;
    std::unique_ptr<cReceiver> m_pReceiver;
    std::unique_ptr<cKeepAlive> m_pKeepAlive;
    std::unique_ptr<cEncryptor> m_pEncryptor;
    std::unique_ptr<cDecryptor> m_pDecryptor;

private:
    void SendSecurityCode(uint16_t usSessionValue);

    std::atomic<SOCKET> m_Socket{INVALID_SOCKET};
    std::atomic<int> m_iSocketUsers{0};
};
