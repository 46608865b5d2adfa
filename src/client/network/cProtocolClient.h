#pragma once
// What the account, gate and game clients share beyond cClient: the server they connect to, the
// closing-on-purpose flag, the start that net::start calls, and the connect with retries of the gate and
// game clients. net:: creates, starts, pumps and frees them (cNetwork.h); their handlers run on the main
// thread inside net::update.

#include "client/network/cNetwork.h"

#include "net/client/cClient.h"

#include <cstdint>

class cProtocolClient : public cClient
{
public:
    static constexpr int ConnectAttempts = 5; // gate and game: connects tried before quit 200
    static constexpr uint32_t RetryPauseMs = 999;

    cProtocolClient();
    ~cProtocolClient() override; // stops the connection and its threads

    // The server this client connects to (the host is cut to a dotted address's 15 characters).
    void SetServer(const char* szHost, int32_t nPort);
    const char* GetHost() const { return m_szHost; }
    int32_t GetPort() const { return m_nPort; }

    // Set by net::start before it closes this client for a switch: the lost connection that follows is
    // then no news to the user (no message 10003).
    void SetClosingOnPurpose(bool bOnPurpose) { m_bClosingOnPurpose = bOnPurpose ? 1 : 0; }
    bool IsClosingOnPurpose() const { return m_bClosingOnPurpose != 0; }

    // Connects to the server and starts the connection's threads; false when that failed (what a failure
    // shows or posts depends on the kind).
    virtual bool start() = 0;

protected:
    // Sends the client's own packet even while the close flag holds sends back: the flag is cleared for
    // this one send and restored afterwards.
    void SendPastCloseFlag();
    // The gate and game start: bind, cipher and connect, retried up to ConnectAttempts times RetryPauseMs
    // apart, then run. Failures post quit code 199 (bind), 200 (every connect) or 201 (run) and log under
    // szFunction.
    bool ConnectWithRetries(const char* szFunction);
    // A new socket (no local address) and the frame cipher; false, with the log line "bind failure"
    // under szFunction, when no socket could be made.
    bool BindAndCipher(const char* szFunction);

private:
    char m_szHost[net::kHostSize] = {};
    int32_t m_nPort = 0;
    int32_t m_bClosingOnPurpose = 0;
};
