#pragma once
// The flows' services above the shell (Flow::IFlowHost), as the application provides them: the engine
// facade (g_pEngine: per-frame input and timer, the renderer's frame steps and render targets, the
// stencil clear value), the game camera's target node (g_pCamera), the sound manager's frame
// (g_pSoundMgr), the focused edit box's feed from the input method, and the mouse cursor (g_pCursor),
// which gets every message of the top flow first, ends each frame's button state after the update, draws
// the held icon last, and lets go of a held icon whenever a flow begins, is covered, is uncovered or ends.
// The other services keep the host's defaults until their owners exist. Each service does nothing while
// its object does not exist.

#include "client/shell/flow/IFlowHost.h"

namespace App {

class FlowHostApp : public Flow::IFlowHost
{
public:
    void SetStencilClear(uint32_t uValue) override;
    void UpdateEngine() override;
    bool UpdateFrameRate() override;
    bool BeginScene() override;
    bool BeginTarget(bool bDefaultGroup) override;
    void EndTarget() override;
    void EndScene() override;
    void Present() override;

    void UpdateCamera() override;           // the game camera's target node at time 0
    void UpdateSound() override;            // the sound manager's frame at the game time
    void UpdateEditComposition() override;  // the focused edit box takes the input method's text
    void CursorMessage(const sAPP_MESSAGE& kMessage) override;
    void CursorEndFrame() override;
    void CursorRenderIcon() override;
    void CursorReset() override;
};

// The one host, installed by the application's install file (AppInstall.cpp).
FlowHostApp& GetFlowHostApp();

} // namespace App
