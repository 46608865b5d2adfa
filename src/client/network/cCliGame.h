#pragma once
// The protocol client of a game server: sends the game access code (1706) when the handshake is
// confirmed, then receives the player's state and the world. Every game sender ends with SendGuarded,
// which sends nothing while the close flag holds sends back (a portal request in flight).
//
// Dispatch: OnExecute routes by message type behind the dispatch gate (net::g_bDispatchGate): while the
// gate is closed only 1703 passes. 1703 is routed here; the rest of the game protocol joins the switch.

#include "client/network/cProtocolClient.h"

#include <cstdint>

class cPacket;

class cCliGame : public cProtocolClient
{
public:
    static constexpr int ServerNameSize = 32; // the name and its zero, code page 949

    cCliGame();
    ~cCliGame() override;

    // Takes the game server's name from net::, then connects like the gate client (five tries, quit codes
    // 199 to 201) and records the connect time.
    bool start() override;

    // Sends the client's own packet unless the close flag is set.
    void SendGuarded();

    // ---- senders ----
    // 1706: the gate's three access fields (for this server's port) and the fixed client word.
    void SendAccessCode();

    // ---- handlers ----
    // The shared handler of messages whose one word the client reads past (game types 1071, 2207, 3228,
    // 9715 and the gate's 1315): reads one uint32 of the frame and changes nothing.
    static void RecvSkipWord(cPacket& kPacket);

    // ---- state ----
    const char* GetServerName() const { return m_szServerName; }
    uint32_t GetConnectTime() const { return m_nConnectTime; } // client clock, milliseconds
    bool IsMoving() const { return m_bMoving != 0; }
    void SetMoving(bool bMoving) { m_bMoving = bMoving ? 1 : 0; }
    bool IsPortalPending() const { return m_bPortalPending != 0; }
    void SetPortalPending(bool bPending) { m_bPortalPending = bPending ? 1 : 0; }
    bool IsClientReady() const { return m_bClientReady != 0; }
    void SetClientReady() { m_bClientReady = 1; }

protected:
    void OnConnected() override;
    void OnExecute() override;
    // "999": message 10013. "888": the stored login is forgotten and the flows return to the login.
    // Otherwise, unless closed on purpose: message 10003 and, while the game screens are up, a notice
    // line with the reason (game event 36).
    void OnDisconnected(const char* szReason) override;

private:
    char m_szServerName[ServerNameSize];
    uint32_t m_nConnectTime = 0;
    uint8_t m_bMoving = 0;
    uint8_t m_bPortalPending = 0;
    uint8_t m_bClientReady = 0;
};
