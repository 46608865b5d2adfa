#pragma once
// Values that the game client and its account, gate and game servers share on the wire, beyond the
// network library's own (net/WireProtocol.h). A server, or a test peer playing one, includes this header
// too, which is why it depends on nothing but the standard library.

#include <cstdint>

namespace protocol {

// The build identifier every login carries: the first field of account type 3301 and the last of game
// types 1706 and 1001. It names the client build to the servers; it is no secret.
constexpr uint32_t FixedClientWord = 0x0B5E2019;

// ---- message types (a request and its answer share one number) ----
// account server
constexpr uint16_t TypeLogin = 3301;                  // client: the login; server: its result
constexpr uint16_t TypeLoginValue = 3305;             // server: a value for the login screen
constexpr uint16_t TypeAccessLimit = 3308;            // server: access is limited for a time; the client quits
constexpr uint16_t TypeAccountText = 3309;            // server: a text for the account screens
constexpr uint16_t TypeVersionError = 1904;           // server: the client must be patched again
constexpr uint16_t TypeRegister2ndPass = 9801;        // client: a new second password; server: the result
constexpr uint16_t TypeCheck2ndPass = 9804;           // client: the second password (or none); server: the result
constexpr uint16_t TypeChange2ndPass = 9806;          // client: the old and the new second password; server: the result
constexpr uint16_t TypeAccountData = 9851;            // server: 32 bytes for the account screens
constexpr uint16_t TypeAccountIgnored = 9852;         // server: nothing the client uses
constexpr uint16_t TypeServerList = 1701;             // client: asks for the list; server: the list
constexpr uint16_t TypeSelectServer = 1702;           // client: the chosen server; server: the result
constexpr uint16_t TypeGateServerInfo = 901;          // server: the hand-over to a gate server
constexpr uint16_t TypeResourceCheckSettings = 10003; // server: the resource check's settings
// gate and game servers
constexpr uint16_t TypeAccessCode = 1706; // client: proves the hand-over after connecting
constexpr uint16_t TypeEnterGame = 1703;  // client: ready to enter; server: switch to the game server
// gate server
constexpr uint16_t TypeCharacterList = 1301;      // server: the account's characters on this server
constexpr uint16_t TypeNameCheck = 1302;          // client: a name to check; server: the result
constexpr uint16_t TypeCreate = 1303;             // client: the character to create
constexpr uint16_t TypeDeleteCharacter = 1304;    // client: a slot to delete with the password; server: the result
constexpr uint16_t TypeTamerSelect = 1305;        // client: the slot to play
constexpr uint16_t TypeCreateSuccess = 1306;      // server: the created character
constexpr uint16_t TypeCreateFailure = 1307;      // server: why it was not created
constexpr uint16_t TypeTamerSelectSuccess = 1308; // server: the game server to go to
constexpr uint16_t TypeTamerSelectFailure = 1309; // server: why the slot cannot be played
constexpr uint16_t TypeGateSkipWord = 1315;       // server: one word the client reads past
constexpr uint16_t TypeCloseNotice = 9923;        // server: the connection is closed for a time; the client quits
constexpr uint16_t TypeGateAccessLimit = 9939;    // server: access is limited for a time; the client quits

// game server: entering the game
constexpr uint16_t TypeTitle = 15;             // client: the displayed title; server: a tamer's title
constexpr uint16_t TypeMailNotice = 75;        // server: a mail arrived
constexpr uint16_t TypeMailRequest = 76;       // client: asks for the mail
constexpr uint16_t TypeInitGameData = 1003;    // server: the player's whole state
constexpr uint16_t TypeHp = 1007;              // server: an object's HP value
constexpr uint16_t TypePortal = 1709;          // client: the portal to take; server: the next game server
constexpr uint16_t TypePortalFailure = 1710;   // server: the portal request was refused
constexpr uint16_t TypePortalMove = 1711;      // server: a move on the same server
constexpr uint16_t TypeChannel = 1713;         // client: asks for the channel states; server: the states
constexpr uint16_t TypePcbangStart = 1716;     // server: the PC-room status begins
constexpr uint16_t TypePcbangEnd = 1718;       // server: the PC-room status ends
constexpr uint16_t TypePcbangItem = 3942;      // client: a PC-room item slot with two values
constexpr uint16_t TypeErrorMessage = 1904;    // server (game): an error text (the account's 1904 is TypeVersionError)

// Values inside the messages.
constexpr uint8_t CharacterListEnd = 99;      // the slot byte that ends a character list (1301)
constexpr uint32_t DeleteRefusedWithText = 3; // the deletion result (1304) that carries the server's text
constexpr int16_t SecondPassModeCheck = 2;    // 9804 with the digest of the second password
constexpr int16_t SecondPassModeEmpty = 3;    // 9804 without one (33 zero bytes)

// The largest port number of an endpoint a server hands over.
constexpr uint32_t MaxPort = 65535;

} // namespace protocol
