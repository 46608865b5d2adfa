#pragma once
// The protocol client of a game server: sends the game access code (1706) when the handshake is
// confirmed, then receives the player's state and the world. Every game sender ends with SendGuarded,
// which sends nothing while the close flag holds sends back (a portal request in flight).
//
// Dispatch (cCliGame_dispatch.cpp): OnExecute routes every received type through one table of the
// game protocol's received types, behind two gates. While the dispatch gate (net::g_bDispatchGate) is
// closed, after a portal success, only 1703 is taken. Until the client is ready (the entry position
// was sent, SendMove_1001) only the early types pass (the player's data, the world around the player
// and a few item and partner messages); the rest is dropped. A type the table does not hold is
// reported in the network log and dropped; the connection stays.
//
// Handlers read the frame's fixed fields before acting and drop a short frame (IsShortFrame); they
// reach the world, the player's data and the windows only through the ports in port/.
//
// Files: cCliGame.cpp (connection, access code, lost connection), cCliGame_dispatch.cpp (the routing
// table), cCliGame_initdata.cpp (the initial game data, 1003), cCliGame_enter.cpp (loading, portals,
// channels, PC room, title, HP, mail and error text).

#include "client/network/cProtocolClient.h"

#include <cstdint>
#include <span>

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

    // One row of the routing table: a received type and its handler. A row without a handler belongs to
    // a message family this build does not handle yet: its frames are dropped with a log line.
    struct sROUTE
    {
        enum eFlag : uint8_t {
            EARLY = 1,       // handled before the client is ready
            NO_HANDLER = 2,  // returns at once, reading nothing (1087, 16004)
        };
        uint16_t nType;
        uint8_t nFlags;
        void (cCliGame::*pfnHandler)();
    };
    static constexpr int RouteCount = 372;
    // The routing table, ordered by type.
    static std::span<const sROUTE> GetRoutes();
    // The row of a type, or null.
    static const sROUTE* FindRoute(uint16_t nType);
    // Frames OnExecute has taken since the program started, on any game client (tests wait on it).
    static uint32_t GetDispatchCount();

    // ---- senders ----
    // 1706: the gate's three access fields (for this server's port) and the fixed client word.
    void SendAccessCode();
    // 1703: ready to enter after a portal success. Goes out even while the close flag holds sends back:
    // the flag is cleared for this send and restored afterwards.
    void SendLoading_1703();
    // 1709: the portal to take. Sends nothing for portal 0, while the settings' portal gate is closed or
    // while a portal request is pending. Opens the settings' portal state, closes its portal gate (not in
    // play mode 3), then after sending marks the request pending, holds further sends back and clears
    // the focus character's portal byte.
    void SendPortal_1709(uint32_t nPortalID);
    void SendChannel_1713(); // asks for the channel states
    // 3942: a PC-room item slot (0 to 7) with two values; nothing is sent for a higher slot or a 0 value.
    void SendPcbang_3942(uint32_t nSlot, uint32_t nFirst, uint32_t nSecond);
    void SendAchieve_15(uint16_t nTitleID); // the displayed title; sent even while sends are held back
    void SendMail_76();                     // asks for the mail

    // ---- handlers (the current frame) ----
    // The shared handler of messages whose one word the client reads past (game types 1071, 2207, 3228,
    // 9715 and the gate's 1315): reads one uint32 of the frame and changes nothing.
    static void RecvSkipWord(cPacket& kPacket);
    void RecvSkipWordFrame(); // RecvSkipWord on the current frame
    void RecvIgnored();       // the ignored types: reads nothing
    void RecvEnterGame();     // 1703: cCliGate::RecvEnterGame, the switch to the next game server

    // 1003: the player's whole state (cCliGame_initdata.cpp), ending with GE_INIT_GAME_DATA. A frame that
    // ends early stops the reading there, with a log line, and fires no GE_INIT_GAME_DATA.
    void RecvInitGameData();
    // 1709: the next game server (address, port, map, position, name). Closes the dispatch gate, moves
    // the map ids, stores the endpoint and fires events 248 and 23. An endpoint that is not a dotted IPv4
    // address with a port switches nowhere: nothing is stored and the connection is dropped.
    void RecvSelectPortalSuccess();
    void RecvPortal_1710(); // the portal was refused (or a channel change ended): the portal state ends
    void RecvPortal_1711(); // a move on this server: the portal state ends, both characters are placed
    void RecvChannel_1713(); // the channel states, GE 114; indexes 32 to 254 are ignored
    void RecvPcbang_1716(); // the PC-room status begins
    void RecvPcbang_1718(); // the PC-room status ends: its items are taken away
    void RecvAchieve_15();  // a tamer's title
    void RecvHp_1007();     // an object's HP value
    void RecvMail_75();     // a mail arrived
    void RecvErrorMessage_1904(); // the server's error text in an in-game box (at most 127 characters)

    // ---- state ----
    const char* GetServerName() const { return m_szServerName; }
    uint32_t GetConnectTime() const { return m_nConnectTime; } // client clock, milliseconds
    bool IsMoving() const { return m_bMoving != 0; }
    void SetMoving(bool bMoving) { m_bMoving = bMoving ? 1 : 0; }
    bool IsPortalPending() const { return m_bPortalPending != 0; }
    void SetPortalPending(bool bPending) { m_bPortalPending = bPending ? 1 : 0; }
    bool IsClientReady() const { return m_bClientReady != 0; }
    void SetClientReady() { m_bClientReady = 1; }
    // Clears the portal-pending and moving flags and lets sends go again: a portal answer ended the move.
    void EndPortalWait();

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
