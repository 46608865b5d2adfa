/*
 * Turns a flow id into a newly allocated flow object of the matching class. Nothing is cached, so
 * two calls with the same id give two separate objects, and the caller has to delete each one.
 * Making a flow is not starting it: the logo flow, for example, only passes its id to the base
 * when constructed and creates its screen in Initialize.
 */
#include "client/app/flow/CreateClientFlow.h"

#include "client/app/flow/CInGameFlow.h"
#include "client/app/flow/CLoadingFlow.h"
#include "client/app/flow/CLobbyFlow.h"
#include "client/app/flow/CLogoFlow.h"
#include "client/app/flow/CSideScreenFlows.h"

#include "client/shell/flow/eFlowID.h"

Flow::CFlow* CreateClientFlow(int nFlowID)
{
    switch (nFlowID) {
    case FLOW_INTRO:
        return new Flow::CIntroFlow;
    case FLOW_LOGO:
        return new Flow::CLogoFlow;
    case FLOW_LOGIN:
        return new Flow::CLoginFlow;
    case FLOW_SERVER_SELECT:
        return new Flow::CServerSelectFlow;
    case FLOW_SECOND_PASSWORD:
        return new Flow::CSecondPasswordFlow;
    case FLOW_CHARACTER_SELECT:
        return new Flow::CCharacterSelectFlow;
    case FLOW_CHARACTER_CREATE:
        return new Flow::CCharacterCreateFlow;
    case FLOW_PELKO_CREATE:
        return new Flow::CPelkoCreateFlow;
    case FLOW_LOADING:
        return new Flow::CLoadingFlow;
    case FLOW_INGAME:
        return new Flow::CInGameFlow;
    case FLOW_KEST_CENTER:
        return new Flow::CKestCenterFlow;
    case FLOW_DATA_TRADE_CENTER:
        return new Flow::CDataTradeCenterFlow;
    case FLOW_BATTLE_REGISTER:
        return new Flow::CBattleRegisterFlow;
    case FLOW_BATTLE:
        return new Flow::CBattleFlow;
    case FLOW_BATTLE_RESULT:
        return new Flow::CBattleResultFlow;
    case FLOW_CHARACTER_SERVER_RELOCATE:
        return new Flow::CCharacterServerRelocateFlow;
    // Takes negative ids and those without a case, so the caller must test for null. A new id
    // needs its own case above or it ends here.
    default:
        return nullptr;
    }
}
