#pragma once
// The flow ids: one per screen state of the client. CreateFlowObject makes the flow of an id.

enum eFlowID : int {
    // No flow: the top of an empty stack, and the next id a popped or cleared flow is left with.
    FLOW_NONE = -1,
    FLOW_INTRO = 0,                      // Flow::CIntroFlow
    FLOW_LOGO = 1,                       // Flow::CLogoFlow, the first flow after start-up
    FLOW_LOGIN = 2,                      // Flow::CLoginFlow
    FLOW_SERVER_SELECT = 3,              // Flow::CServerSelectFlow
    FLOW_SECOND_PASSWORD = 4,            // Flow::CSecondPasswordFlow
    FLOW_CHARACTER_SELECT = 5,           // Flow::CCharacterSelectFlow
    FLOW_CHARACTER_CREATE = 6,           // Flow::CCharacterCreateFlow
    FLOW_PELKO_CREATE = 7,               // Flow::CPelkoCreateFlow
    FLOW_LOADING = 8,                    // Flow::CLoadingFlow
    FLOW_INGAME = 9,                     // Flow::CInGameFlow
    FLOW_KEST_CENTER = 10,               // Flow::CKestCenterFlow
    FLOW_DATA_TRADE_CENTER = 11,         // Flow::CDataTradeCenterFlow
    FLOW_BATTLE_REGISTER = 12,           // Flow::CBattleRegisterFlow
    FLOW_BATTLE = 13,                    // Flow::CBattleFlow
    FLOW_BATTLE_RESULT = 14,             // Flow::CBattleResultFlow
    FLOW_CHARACTER_SERVER_RELOCATE = 15, // Flow::CCharacterServerRelocateFlow
    FLOW_COUNT = 16,
};
