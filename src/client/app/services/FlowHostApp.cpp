/*
 * Passes the flows' per-frame calls on to the engine, camera, sound, edit box and cursor, and
 * keeps no state of its own. Global pointers are tested again on each call, so their objects may
 * come and go between two frames. A begin step reports whether it succeeded, while the end steps
 * and Present report nothing back.
 */
#include "client/app/services/FlowHostApp.h"

#include "client/app/engine/CEngine.h"
#include "client/map/CsGBCamera.h"

#include "client/shell/AppMessage.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/sound/CSoundMgr.h"
#include "client/ui/CCursor.h"
#include "client/ui/cEditBox.h"

namespace App {

void FlowHostApp::SetStencilClear(uint32_t uValue)
{
    // The renderer is tested apart from the engine, so an engine without one leaves the value
    // unset.
    if (g_pEngine != nullptr && g_pEngine->GetRenderer() != nullptr)
        g_pEngine->GetRenderer()->SetStencilClear(uValue);
}

void FlowHostApp::UpdateEngine()
{
    if (g_pEngine != nullptr)
        g_pEngine->Update();
}

bool FlowHostApp::UpdateFrameRate()
{
    // With no engine the answer is true, the opposite of BeginScene and BeginTarget, which answer
    // false.
    return g_pEngine == nullptr || g_pEngine->GetFrameTimer().UpdateFrameRate();
}

bool FlowHostApp::BeginScene()
{
    return g_pEngine != nullptr && g_pEngine->BeginFrame();
}

bool FlowHostApp::BeginTarget(bool bDefaultGroup)
{
    if (g_pEngine == nullptr)
        return false;
    // The flag picks only the target; both branches clear with kClearAll.
    return bDefaultGroup ? g_pEngine->BeginDefaultRenderTarget(CEngine::kClearAll)
                         : g_pEngine->BeginRenderTarget(CEngine::kClearAll);
}

void FlowHostApp::EndTarget()
{
    if (g_pEngine != nullptr)
        g_pEngine->EndRenderTarget();
}

void FlowHostApp::EndScene()
{
    if (g_pEngine != nullptr)
        g_pEngine->EndFrame();
}

void FlowHostApp::Present()
{
    if (g_pEngine != nullptr)
        g_pEngine->DisplayFrame();
}

void FlowHostApp::CursorMessage(const sAPP_MESSAGE& kMessage)
{
    if (g_pCursor != nullptr)
        g_pCursor->OnMessage(kMessage.uMessage, kMessage.wParam, kMessage.lParam);
}

void FlowHostApp::CursorEndFrame()
{
    if (g_pCursor != nullptr)
        g_pCursor->EndFrame();
}

void FlowHostApp::CursorRenderIcon()
{
    if (g_pCursor != nullptr)
        g_pCursor->RenderIcon();
}

void FlowHostApp::CursorReset()
{
    if (g_pCursor != nullptr)
        g_pCursor->ReleaseIconAndResetShape();
}

void FlowHostApp::UpdateCamera()
{
    if (g_pCamera != nullptr && g_pCamera->GetTargetNode() != nullptr)
        g_pCamera->GetTargetNode()->Update(0.0f, false);
}

void FlowHostApp::UpdateSound()
{
    // The game clock is a double and is narrowed to the float the sound manager takes.
    if (g_pSoundMgr != nullptr)
        g_pSoundMgr->Update(static_cast<float>(g_dGameTime));
}

void FlowHostApp::UpdateEditComposition()
{
    cEditBox::UpdateFocusEditBox();
}

FlowHostApp& GetFlowHostApp()
{
    // Built on the first call and then kept until the program ends, so the reference stays valid
    // for whoever holds it.
    static FlowHostApp s_kHost;
    return s_kHost;
}

} // namespace App
