#pragma once
// The lobby's screens: which content id, window and flow id belong together. The content id and the
// flow id differ for the second password (content 3, flow 4) and the server selection (content 4,
// flow 3). Each window binds to the content of its row; each flow shows the window of its row.

#include "client/shell/contents/eContentsID.h"
#include "client/shell/flow/eFlowID.h"

#include <array>

namespace Lobby {

enum eSCREEN : int {
    SCREEN_LOGO,
    SCREEN_LOGIN,
    SCREEN_SECOND_PASSWORD,
    SCREEN_SERVER_SELECT,
    SCREEN_CHARACTER_SELECT,
    SCREEN_CHARACTER_CREATE,
    SCREEN_PELKO_CREATE,
    SCREEN_LOADING,
    SCREEN_SERVER_RELOCATE,
    SCREEN_COUNT,
};

struct sSCREEN
{
    int nContentsID; // eContentsID
    int nFlowID;     // eFlowID
    const char* szContents;
    const char* szWindow;
    bool bAnimatedBackground; // the content owns the animated lobby background
};

inline constexpr std::array<sSCREEN, SCREEN_COUNT> kScreens = {{
    {CONTENTS_LOGO, FLOW_LOGO, "LogoContents", "CLogo", false},
    {CONTENTS_LOGIN, FLOW_LOGIN, "LoginContents", "CLogin", true},
    {CONTENTS_SECOND_PASSWORD, FLOW_SECOND_PASSWORD, "SecondPasswordContents", "cSecondPassword", true},
    {CONTENTS_SERVER_SELECT, FLOW_SERVER_SELECT, "ServerSelectContents", "CSelectServer", true},
    {CONTENTS_CHARACTER_SELECT, FLOW_CHARACTER_SELECT, "CharacterSelectContents", "CCharacterSelect", false},
    {CONTENTS_CHARACTER_CREATE, FLOW_CHARACTER_CREATE, "CharacterCreateContents", "CCharacterCreate", false},
    {CONTENTS_CHARACTER_CREATE, FLOW_PELKO_CREATE, "CharacterCreateContents", "CPelkoCreate", false},
    {CONTENTS_LOADING, FLOW_LOADING, "LoadingContents", "CLoading", false},
    {CONTENTS_SERVER_RELOCATE, FLOW_CHARACTER_SERVER_RELOCATE, "CServerRelocateContents", "CServerRelocatePage",
     false},
}};
static_assert(kScreens.size() == SCREEN_COUNT, "one row per lobby screen");

// The row of a flow id; null for a flow that is no lobby screen.
constexpr const sSCREEN* FindScreenOfFlow(int nFlowID)
{
    for (const sSCREEN& kScreen : kScreens) {
        if (kScreen.nFlowID == nFlowID)
            return &kScreen;
    }
    return nullptr;
}

} // namespace Lobby
