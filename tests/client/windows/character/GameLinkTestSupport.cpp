/*
 * Starts a loopback game server, connects the client's network to it and waits for its access
 * frame; tests then read what the client sent or push frames back, each wait bounded by kWaitMs.
 */
#include "GameLinkTestSupport.h"

#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"

#include "net/WireProtocol.h"
#include "support/net/game/GameConnection.h"

namespace test {

GameLink::GameLink() : m_pPeer(std::make_unique<LoopbackGameServer>(wire::CipherSeed))
{
    // Set before net::start, so the client's network step is already in place when the wait for
    // frame 1706 begins.
    m_pPeer->SetPump([] { net::update(); });
    m_pPeer->Serve();
    PeerFrame kAccess;
    m_bConnected = net::start(net::KIND_GAME, m_pPeer->Address(), m_pPeer->Port()) &&
                   m_pPeer->WaitForFrameOfType(1706, kAccess, kWaitMs);
}

GameLink::~GameLink()
{
    // The client lets go of the connection before the server at its other end is destroyed.
    net::release();
    m_pPeer.reset();
    net::g_nKind = net::KIND_NONE;
}

PeerFrame GameLink::Next()
{
    PeerFrame kFrame;
    if (!m_pPeer->WaitForFrame(kFrame, kWaitMs))
        return PeerFrame{};
    return kFrame;
}

bool GameLink::Deliver(uint16_t nType, const std::vector<uint8_t>& kPayload, const std::function<bool()>& fnDone)
{
    // The client takes it as in play: frames before the entry would be dropped.
    if (net::g_pGame != nullptr)
        net::g_pGame->SetClientReady();
    return m_pPeer->SendFrame(nType, kPayload) && PumpNetworkUntil(fnDone, kWaitMs);
}

} // namespace test
