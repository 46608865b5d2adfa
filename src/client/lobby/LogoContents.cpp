/*
 * Moves the client from the logo screen to the login flow when asked.
 */
#include "client/lobby/LogoContents.h"

#include "client/shell/flow/CFlowMgr.h"
#include "client/shell/flow/eFlowID.h"

LogoContents::~LogoContents()
{
    UnsubscribeAll(this);
}

void LogoContents::GotoLogin()
{
    if (g_pFlowMgr != nullptr)
        g_pFlowMgr->ChangeFlow(FLOW_LOGIN);
}
