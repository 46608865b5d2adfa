#pragma once
// One TCP connection to a server, with the threads that serve it. A protocol client derives from it,
// supplies the three handlers and drives it in a fixed order:
//
//     Bind("", 0); SetupCipher(seed); Connect(address, port); Run(0);
//     then Update() once per main-loop iteration, on the main thread; Stop() before destruction.
//
// Bytes arrive on the receiver thread, pass the decryptor thread when the cipher is on, are cut into
// frames and queued. Update dispatches them on the calling thread: the library's own control frames
// (new session, handshake confirm, error text, server values, access restriction) here, every other
// frame to OnExecute. Frames are sent straight to the socket on the sending thread, or through the
// encryptor thread when the cipher is on.
//
// Threading: OnConnected, OnExecute and OnDisconnected run on the dispatching thread (the caller of
// Update), one at a time. Send may be called from any thread. Everything else belongs to the owner's
// thread.

#include "net/client/iReceiver.h"
#include "net/client/iSender.h"
#include "net/cLock.h"

#include <cstddef>
#include <cstdint>

class cClient : public iReceiver, public iSender, public cLock
{
public:
    class cWorker;
    class cReceiver;
    class cKeepAlive;
    class cEncryptor;
    class cDecryptor;
    class Implicit;

    static constexpr int SocketCreateAttempts = 9;        // WSASocket tries, 333 ms apart, before Bind fails
    static constexpr uint32_t DefaultConnectTimeoutMs = 5000;
    static constexpr int ReadyPolls = 34;                 // Run waits for the handshake 34 x 9 ms at most
    static constexpr uint32_t DisconnectPauseMs = 333;

    explicit cClient(int iClientCode);                    // wire::ClientCode for every protocol client
    ~cClient() override;                                  // logs and stops when Stop was not called

    // ---- the connection, in this order ----
    bool Bind(const char* szLocalAddress, int iLocalPort); // makes the socket; "" binds nothing
    void SetupCipher(int iSeed);                          // after Bind, before Connect
    bool Connect(const char* szAddress, int iPort);       // dotted IPv4; bounded by the connect timeout
    bool Run(int iWorkerCount);                           // false only when the threads cannot start
    void Update();                                        // dispatches what arrived; reports the end once
    void Send(cPacket* pPacket);                          // a finished frame; nothing while not running
    void SendPacket() override;                           // Send(&m_Packet)
    void Disconnect();                                    // ends the connection (once); any thread
    void Stop();                                          // disconnects and destroys the threads

    // ---- state ----
    bool IsRunning() const;
    bool IsSessionReady() const;                          // the handshake has been confirmed
    void SetCloseFlag(bool bHold);                        // the protocol client's own send hold
    bool GetCloseFlag() const;
    cPacket* GetPacket() const { return m_pCurrentPacket; } // the frame being dispatched, else null
    int16_t GetPacketType() const;
    void SetConnectTimeout(uint32_t uMilliseconds) { m_uConnectTimeoutMs = uMilliseconds; }

    // Hands one assembled, read-ready frame (not a library control frame) to OnExecute as the current
    // frame, as the dispatcher does: the way to drive a protocol client's handlers without a socket.
    void ExecuteFrame(cPacket* pPacket);

protected:
    virtual void OnConnected() = 0;                       // the handshake was confirmed
    virtual void OnExecute() = 0;                         // a frame that is not a library control frame
    virtual void OnDisconnected(const char* szReason) = 0; // once, after the connection ended

private:
    void DispatchQueued();                                // every queued frame (Update and the workers)
    // Writes bytes to the socket until all are out (moves the keep-alive deadline first): the plain
    // send path and the encryptor thread.
    void DoSend_Real(const uint8_t* pData, int iSize);

    cPacket* m_pCurrentPacket = nullptr;
    Implicit* m_pImpl = nullptr;                          // null after Stop
    uint32_t m_uConnectTimeoutMs = DefaultConnectTimeoutMs;
};

// The process-wide disconnect text that OnDisconnected receives: "network error" at start, emptied by
// Connect, filled by a failed receive (when empty) and replaced by the server's error-text frame.
constexpr size_t kNetworkErrorSize = 256;
void CopyNetworkError(char* szBuffer, size_t uSize);
void SetNetworkError(const char* szText);
