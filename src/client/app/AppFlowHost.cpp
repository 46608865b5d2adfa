#include "client/app/AppFlowHost.h"

#include "client/shell/AppMessage.h"
#include "client/ui/CCursor.h"
#include "client/ui/cEditBox.h"

namespace App {

void AppFlowHost::CursorMessage(const sAPP_MESSAGE& kMessage)
{
    if (g_pCursor != nullptr)
        g_pCursor->OnMessage(kMessage.uMessage, kMessage.wParam, kMessage.lParam);
}

void AppFlowHost::CursorEndFrame()
{
    if (g_pCursor != nullptr)
        g_pCursor->EndFrame();
}

void AppFlowHost::CursorRenderIcon()
{
    if (g_pCursor != nullptr)
        g_pCursor->RenderIcon();
}

void AppFlowHost::CursorReset()
{
    if (g_pCursor != nullptr)
        g_pCursor->ReleaseIconAndResetShape();
}

void AppFlowHost::UpdateEditComposition()
{
    cEditBox::UpdateFocusEditBox();
}

AppFlowHost& GetAppFlowHost()
{
    static AppFlowHost s_kHost;
    return s_kHost;
}

} // namespace App
