/*
 * Opens a listening TCP socket on the loopback address and reports the port it ended up with; the
 * caller owns the returned socket and closes it.
 */
#include "support/LoopbackListener.h"

namespace test {

SOCKET ListenOnLoopback(uint16_t& port, int backlog)
{
    const SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (listener == INVALID_SOCKET)
        return INVALID_SOCKET;
    sockaddr_in address = LoopbackAddress(port);
    int size = sizeof(address);
    // On success getsockname overwrites address with the bound one, which is how a requested port
    // 0 turns into the real number.
    if (bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(listener, backlog) != 0 || getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        closesocket(listener);
        return INVALID_SOCKET;
    }
    port = ntohs(address.sin_port);
    return listener;
}

sockaddr_in LoopbackAddress(uint16_t port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
}

} // namespace test
