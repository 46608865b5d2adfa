#pragma once
// The logo screen's content (content 1): no data of its own and no game event; its one operation sends
// the client on to the login screen.

#include "client/lobby/LobbyContents.h"
#include "client/shell/contents/eContentsID.h"

class LogoContents : public LobbyContents<LogoContents, CONTENTS_LOGO>
{
public:
    LogoContents() = default;
    ~LogoContents() override;

    // Asks the flow manager to replace the current flow with the login flow (2).
    void GotoLogin();
};
