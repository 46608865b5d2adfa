/*
 * Shows the loading screen while the contents system goes on working: PreRender advances the
 * contents and the fade, and the screen itself is drawn only in the overlay pass. Messages are
 * never handed to the screen; each one merely updates the open message boxes.
 */
#include "client/app/flow/CLoadingFlow.h"

#include "client/app/flow/FlowSteps.h"

#include "client/shell/contents/eContentsID.h"
#include "client/shell/flow/eFlowID.h"
#include "client/ui/cGameInterface.h"

namespace Flow {

CLoadingFlow::CLoadingFlow() : CScreenFlow(FLOW_LOADING)
{
}

bool CLoadingFlow::Initialize()
{
    ResetCursor();
    if (g_pGameIF != nullptr) {
        // Told first, so that any window closed in response is deleted by the next call.
        g_pGameIF->OnFlowChangeAll();
        g_pGameIF->DeleteClosedWindows();
    }
    CreateFade();
    FadeOutMusic();
    // A screen that already exists is kept and not loaded again.
    if (GetScreen() == nullptr) {
        CreateScreen();
        LoadScreen();
    }
    SetBackgroundColor(0.0f, 0.0f, 0.0f, 1.0f);
    return true;
}

void CLoadingFlow::Uninitialize()
{
    DeleteScreen();
    DeleteFade();
}

void CLoadingFlow::Enter()
{
    CScreenFlow::Enter();
    TellContent(CONTENTS_LOADING);
}

void CLoadingFlow::Leave(int nNextFlowID)
{
    CScreenFlow::Leave(nNextFlowID);
    TellContent(CONTENTS_LOADING);
}

intptr_t CLoadingFlow::MsgProc(const App::sAPP_MESSAGE& /*kMessage*/)
{
    UpdateOpenMessageBoxes();
    return 0;
}

void CLoadingFlow::OnChangeRequested(int /*nFlowID*/)
{
    FadeOut();
}

void CLoadingFlow::PreRender()
{
    UpdateContents();
    UpdateFade(GetFade());
}

void CLoadingFlow::Render3D()
{
    RenderPostEffect();
}

void CLoadingFlow::RenderOverlay()
{
    SetScreenSpaceCamera();
    if (GetScreen() != nullptr)
        GetScreen()->RenderScreenUI();
    RenderMessageBoxes();
    // Drawn last, so the fade covers the message boxes as well.
    RenderFade(GetFade());
}

} // namespace Flow
