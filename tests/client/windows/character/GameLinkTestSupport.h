#pragma once
// The loopback game server the windows' requests reach, connected as the game server (its access frame
// seen) for the object's lifetime, and the network pumped until what a test waits for holds.

#include "support/net/LoopbackGameServer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace test {

class GameLink
{
public:
    static constexpr uint32_t kWaitMs = 5000;

    GameLink();
    ~GameLink();
    GameLink(const GameLink&) = delete;
    GameLink& operator=(const GameLink&) = delete;

    bool IsConnected() const { return m_bConnected; }
    LoopbackGameServer& Peer() { return *m_pPeer; }
    // The next frame the client sent (a default frame when none came in time).
    PeerFrame Next();
    // Sends a frame to the client in play (its ready flag set) and runs the network's frame step until the condition holds (bounded);
    // its last answer.
    bool Deliver(uint16_t nType, const std::vector<uint8_t>& kPayload, const std::function<bool()>& fnDone);

private:
    std::unique_ptr<LoopbackGameServer> m_pPeer;
    bool m_bConnected = false;
};

} // namespace test
