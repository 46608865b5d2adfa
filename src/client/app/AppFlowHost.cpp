/*
 * Passes the flows' requests on to the engine, cursor, camera, sound manager and focused edit box.
 * The host keeps no state: each request reads the global pointer again, so an object may appear or
 * go between two calls. Requests that return nothing are dropped while their object is missing;
 * those that return a bool have a fixed answer for that case.
 */
#include "client/app/AppFlowHost.h"

#include "client/app/CEngine.h"
#include "client/map/CsGBCamera.h"

#include "client/shell/AppMessage.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/sound/CSoundMgr.h"
#include "client/ui/CCursor.h"
#include "client/ui/cEditBox.h"

namespace App {

void AppFlowHost::SetStencilClear(uint32_t uValue)
{
    if (g_pEngine != nullptr && g_pEngine->GetRenderer() != nullptr)
        g_pEngine->GetRenderer()->SetStencilClear(uValue);
}

void AppFlowHost::UpdateEngine()
{
    if (g_pEngine != nullptr)
        g_pEngine->Update();
}

bool AppFlowHost::UpdateFrameRate()
{
    // True without an engine, while BeginScene and BeginTarget answer false then, so true is no
    // proof that an engine exists.
    return g_pEngine == nullptr || g_pEngine->GetFrameTimer().UpdateFrameRate();
}

bool AppFlowHost::BeginScene()
{
    return g_pEngine != nullptr && g_pEngine->BeginFrame();
}

bool AppFlowHost::BeginTarget(bool bDefaultGroup)
{
    if (g_pEngine == nullptr)
        return false;
    // The flag only picks which target is begun; both calls pass kClearAll.
    return bDefaultGroup ? g_pEngine->BeginDefaultRenderTarget(CEngine::kClearAll)
                         : g_pEngine->BeginRenderTarget(CEngine::kClearAll);
}

void AppFlowHost::EndTarget()
{
    if (g_pEngine != nullptr)
        g_pEngine->EndRenderTarget();
}

void AppFlowHost::EndScene()
{
    if (g_pEngine != nullptr)
        g_pEngine->EndFrame();
}

void AppFlowHost::Present()
{
    if (g_pEngine != nullptr)
        g_pEngine->DisplayFrame();
}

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

void AppFlowHost::UpdateCamera()
{
    // The camera and its target node are tested apart, as either can be missing.
    if (g_pCamera != nullptr && g_pCamera->GetTargetNode() != nullptr)
        g_pCamera->GetTargetNode()->Update(0.0f, false);
}

void AppFlowHost::UpdateSound()
{
    if (g_pSoundMgr != nullptr)
        g_pSoundMgr->Update(static_cast<float>(g_dGameTime));
}

void AppFlowHost::UpdateEditComposition()
{
    cEditBox::UpdateFocusEditBox();
}

AppFlowHost& GetAppFlowHost()
{
    // Built on the first call and kept until the program ends, so the reference stays valid for
    // whoever installs it.
    static AppFlowHost s_kHost;
    return s_kHost;
}

} // namespace App
