#pragma once
// The protocol client of the gate server: proves the hand-over with the access code (1706) when the
// handshake is confirmed, then serves the character screens, and hands over to the game server (1703).
//
// Dispatch: OnExecute routes by message type; 1703 is routed here, the rest of the gate protocol joins
// the same switch.

#include "client/network/cProtocolClient.h"

class cCliGate : public cProtocolClient
{
public:
    cCliGate();
    ~cCliGate() override;

    // Bind, cipher and connect, retried five times 999 ms apart, then run; failures post quit codes
    // 199 to 201 (cProtocolClient::ConnectWithRetries).
    bool start() override;

    // ---- senders ----
    // 1706: the access word for this gate's port and the two access values of the hand-over.
    void SendAccessCode();

    // ---- handlers ----
    // 1703, shared by the gate and the game client: requests the switch to the game server (once per
    // pump: a second 1703 before the switch changes nothing).
    static void RecvEnterGame();

protected:
    void OnConnected() override;
    void OnExecute() override;
    void OnDisconnected(const char* szReason) override;
};
