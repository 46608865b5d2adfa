#include "client/shell/MessageHooks.h"

#include "net/NetLog.h"

namespace {

PrintMessageHandler g_pfnPrintMessage = nullptr;
CloseMessageBoxHandler g_pfnCloseMessageBox = nullptr;
WindowManagerQuery g_pfnWindowManagerQuery = nullptr;

} // namespace

int PrintMessageByCode(int nCode, void* P1, void* P2, void* P3, void* P4, void* P5)
{
    if (g_pfnPrintMessage != nullptr)
        return g_pfnPrintMessage(nCode, P1, P2, P3, P4, P5);
    NET_LOG_ERROR("PrintMessageByCode", "message %d (no message printer installed)", nCode);
    return 0;
}

bool CloseMessageBoxByCode(int nCode, bool bRunCancel)
{
    if (g_pfnCloseMessageBox != nullptr)
        return g_pfnCloseMessageBox(nCode, bRunCancel);
    NET_LOG_ERROR("CloseMessageBoxByCode", "message box %d (no message boxes installed)", nCode);
    return false;
}

bool IsWindowManagerCreated()
{
    return g_pfnWindowManagerQuery != nullptr && g_pfnWindowManagerQuery();
}

PrintMessageHandler SetPrintMessageHandler(PrintMessageHandler pfnHandler)
{
    const PrintMessageHandler pfnPrevious = g_pfnPrintMessage;
    g_pfnPrintMessage = pfnHandler;
    return pfnPrevious;
}

CloseMessageBoxHandler SetCloseMessageBoxHandler(CloseMessageBoxHandler pfnHandler)
{
    const CloseMessageBoxHandler pfnPrevious = g_pfnCloseMessageBox;
    g_pfnCloseMessageBox = pfnHandler;
    return pfnPrevious;
}

WindowManagerQuery SetWindowManagerQuery(WindowManagerQuery pfnQuery)
{
    const WindowManagerQuery pfnPrevious = g_pfnWindowManagerQuery;
    g_pfnWindowManagerQuery = pfnQuery;
    return pfnPrevious;
}
