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
constexpr uint16_t TypeLogin = 3301;         // client: the login; server: its result
constexpr uint16_t TypeGateServerInfo = 901; // server: the hand-over to a gate server
// gate and game servers
constexpr uint16_t TypeAccessCode = 1706; // client: proves the hand-over after connecting
constexpr uint16_t TypeEnterGame = 1703;  // client: ready to enter; server: switch to the game server

// The largest port number of an endpoint a server hands over.
constexpr uint32_t MaxPort = 65535;

} // namespace protocol
