#pragma once
// The listening socket of the tests' loopback servers (HTTP, FTP, the game server, bare peers).
// Winsock must be started by the caller.

#include <winsock2.h>

#include <cstdint>

namespace test {

// A TCP socket listening on 127.0.0.1 with `backlog` pending connections, bound to `port` (0: any
// free port); `port` then holds the port it got. INVALID_SOCKET, with nothing left open and `port`
// unchanged, when a step fails.
SOCKET ListenOnLoopback(uint16_t& port, int backlog);

// The address of `port` on 127.0.0.1, for connecting to a listener.
sockaddr_in LoopbackAddress(uint16_t port);

} // namespace test
