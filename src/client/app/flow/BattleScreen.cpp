/*
 * Picks the window class for a battle flow id and returns a newly allocated LobbyScreen around it,
 * which the caller then owns.
 */
#include "client/app/flow/BattleScreen.h"

#include "client/shell/flow/eFlowID.h"

namespace Flow {

IFlowScreen* CreateBattleScreen(int nFlowID)
{
    switch (nFlowID) {
    case FLOW_BATTLE_REGISTER:
        return new LobbyScreen<CBattleRegister>;
    case FLOW_BATTLE_RESULT:
        return new LobbyScreen<CBattleResult>;
    default:
        return nullptr;
    }
}

} // namespace Flow
