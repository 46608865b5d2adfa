/*
 * Turns a lobby flow id into a heap-allocated adapter that holds the matching window by value, so
 * deleting the screen destroys its window too.
 */
#include "client/app/flow/LobbyScreen.h"

#include "client/shell/flow/eFlowID.h"

namespace Flow {

IFlowScreen* CreateLobbyScreen(int nFlowID)
{
    switch (nFlowID) {
    case FLOW_LOGO:
        return new LobbyScreen<CLogo>;
    case FLOW_LOGIN:
        return new LobbyScreen<CLogin>;
    case FLOW_SERVER_SELECT:
        return new LobbyScreen<CSelectServer>;
    case FLOW_SECOND_PASSWORD:
        return new LobbyScreen<cSecondPassword>;
    case FLOW_CHARACTER_SELECT:
        return new LobbyScreen<CCharacterSelect>;
    case FLOW_CHARACTER_CREATE:
        return new LobbyScreen<CCharacterCreate>;
    case FLOW_PELKO_CREATE:
        return new LobbyScreen<CPelkoCreate>;
    case FLOW_LOADING:
        return new LobbyScreen<CLoading>;
    case FLOW_CHARACTER_SERVER_RELOCATE:
        return new LobbyScreen<CServerRelocatePage>;
    // CreateClientScreen asks this function last, so a null from here means that the flow gets no
    // screen.
    default:
        return nullptr;
    }
}

} // namespace Flow
