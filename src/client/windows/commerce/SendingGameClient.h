#pragma once
// The game client through which a request of the gift storage or the PC-room bag really leaves: a game
// connection exists and its send hold (cClient::SetCloseFlag) is clear. Those windows clear what they
// asked for at once, so they ask here first and change nothing when no request would go out.

#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"

// Null without a game connection or while its sends are held back.
inline cCliGame* SendingGameClient()
{
    return net::g_pGame != nullptr && !net::g_pGame->GetCloseFlag() ? net::g_pGame : nullptr;
}
