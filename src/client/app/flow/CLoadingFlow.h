#pragma once
// The loading screen (flow 8): the windows of the last screen are let go, the music fades out, and the
// loading content (told on Enter and Leave) moves on to the world when the map is ready.

#include "client/app/flow/CScreenFlow.h"

namespace Flow {

class CLoadingFlow final : public CScreenFlow
{
public:
    CLoadingFlow();

    void Enter() override;
    void Leave(int nNextFlowID) override;
    intptr_t MsgProc(const App::sAPP_MESSAGE& kMessage) override; // the open message boxes updated
    void OnChangeRequested(int nFlowID) override;                  // fade out

protected:
    bool Initialize() override;
    void Uninitialize() override;
    void PreRender() override;     // contents, fade
    void Render3D() override;      // the sorted list and post effect only
    void RenderOverlay() override; // screen-space camera, the screen, message boxes, fade
};

} // namespace Flow
