#pragma once
// The net:: layer: owns the three protocol clients and keeps one connection live at a time, switching it
// from the account server to a gate server and on to game servers.
//
// Each kind (account, gate, game) has a current client and a parked one, the previous current client of
// that kind. A switch parks the current client of the new kind and frees the client parked before, so a
// client pushed out of the active slot stays alive until the second next start of its kind: a handler
// that is still running on it never runs on freed memory. Only the active client is pumped.
//
// The road: the login screen calls start(KIND_ACCOUNT, ...); the account server's hand-over (901) stores
// the gate endpoint and the access values and requests SWITCH_GATE; the gate's 1703 requests
// SWITCH_GAME (so does a game server's 1703 after a portal); update() carries the request out once every
// frame of that pump has been dispatched.
//
// Main thread only: start, update and the clients' handlers run there; start blocks while the old
// connection closes (999 ms after a game server, 100 ms after the others) and while a gate or game
// connect is retried (999 ms apart).

#include <cstdint>

class cCliAccount;
class cCliGate;
class cCliGame;
class cProtocolClient;

namespace net {

enum eKind : int32_t {
    KIND_GAME = 10,
    KIND_GATE = 11,
    KIND_ACCOUNT = 12,
    KIND_NONE = 13, // no connection was started yet
};

enum eSwitchRequest : int32_t {
    SWITCH_NONE = 0,
    SWITCH_GAME = 1, // to the game server at the switch endpoint
    SWITCH_GATE = 2, // to the gate server at the switch endpoint
};

// Quit codes the gate and game starts post; the main loop passes them on to exit().
enum eQuitCode : int32_t {
    QUIT_BIND_FAILED = 199,
    QUIT_CONNECT_FAILED = 200,
    QUIT_RUN_FAILED = 201,
};

// Message-table codes of the connection layer.
enum eNetMessage : int32_t {
    MSG_CONNECTION_LOST = 10003,
    MSG_SERVER_CLOSED = 10013,   // the server's reason "999"
    MSG_ACCOUNT_REFUSED = 10014, // the account server's reason "111"
    MSG_WAITING = 10019,         // the wait box
    MSG_START_FAILED = 10051,
};

constexpr int kHostSize = 16;        // a dotted IPv4 address and its zero
constexpr int kServerNameSize = 100; // the game server's name as the gate sends it, and its zero

// ---- the clients ----
extern cCliAccount* g_pAccount;
extern cCliGate* g_pGate;
extern cCliGame* g_pGame;
extern cCliAccount* g_pAccountTmp; // parked
extern cCliGate* g_pGateTmp;
extern cCliGame* g_pGameTmp;
extern cProtocolClient* g_pActive; // the client the pump updates, or null
extern int32_t g_nKind;            // eKind of the active connection
extern int32_t g_nSwitchRequest;   // eSwitchRequest

// ---- what the servers hand over ----
extern char g_szSwitchHost[kHostSize]; // the next server, written only through SetSwitchEndpoint
extern int32_t g_nSwitchPort;
extern uint32_t g_nAccessValue1; // from the account server's hand-over; the access code sends them
extern uint32_t g_nAccessValue2;
extern char g_szGameServerName[kServerNameSize]; // code page 949; copied into the game client at its start
extern uint32_t g_nMapID;                        // the current map
extern uint8_t g_bDispatchGate; // 1 at start and after every start; 0 lets the game client take only 1703
// Where the loading screen sends its 1703: 1 (at start, and again when the in-game flow is left) on the
// gate, 0 (after the initial game data set the world up) on the game server.
extern uint8_t g_bFirstEntry;

// ---- the layer ----
// Closes the active client on purpose, records the kind, then creates a client of the kind at the host
// and port, makes it current and active and starts it. A kind other than 10, 11 and 12 returns false
// after the close. A failed start shows message 10051 and returns false; the new client stays current
// and active (it never reports a lost connection).
bool start(int32_t nKind, const char* szHost, int32_t nPort);
// The per-frame pump: updates the active client (every frame received since the last call is
// dispatched, a lost connection reported), then carries out a switch request. Without an active
// client nothing happens, even when a request is pending. Re-entrant: a handler may pump again (a modal
// wait); the nested pump dispatches, but the switch waits for the outermost one.
void update();
// Gives up the account connection being made (the player cancelled its wait box): the active client is
// closed on purpose and disconnected (then 100 ms pass), the account client parked before is freed, the
// current account client is parked in its place, and no account or active client remains.
void DropConnectionBeingMade();
// Frees every client: the current ones, then the parked ones.
void release();
// The end of the program, with the quit code of the main loop: a box for quit codes 199 to 201 naming
// the endpoint whose start failed, then every client is freed.
void exit(int32_t nCode);

// Sets the switch endpoint from a server's message. Accepted only as a dotted IPv4 address of four
// decimal parts 0 to 255 (no leading zeros, no name: nothing is ever resolved) and a port of 1 to 65535;
// otherwise the endpoint keeps its value, a network-log line names the caller, and false comes back.
bool SetSwitchEndpoint(const char* szHost, uint32_t nPort, const char* szCaller);
// The first field of the access code (type 1706): (the server's port XOR access value 2) OR access value 1.
uint32_t MakeAccessWord(int32_t nServerPort);
// The game server's name from the gate (at most 99 bytes of whole code-page-949 characters are kept).
void SetGameServerName(const char* szName);
// Asks the flow manager to clear its flows and show the login, and asks again at every pump until it
// accepts (a request it already holds makes it refuse).
void ReturnToLogin();
// True while a return to the login waits for the flow manager.
bool IsReturnToLoginPending();

} // namespace net
