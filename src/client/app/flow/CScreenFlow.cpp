/*
 * Gives derived flows a screen object and a fade as separate steps, which they call in the order
 * they need. CreateScreen has to come before LoadScreen, and CreateFade before FadeIn or FadeOut,
 * because these do nothing while their pointer is null. Logic steps and messages reach the screen
 * only while no message box is open; its frame update and drawing go on regardless.
 */
#include "client/app/flow/CScreenFlow.h"

#include "client/app/flow/FlowSteps.h"

namespace Flow {

CScreenFlow::CScreenFlow(int nFlowID) : CFlow(nFlowID)
{
}

CScreenFlow::~CScreenFlow() = default;

void CScreenFlow::CreateScreen()
{
    // The new screen is made before reset deletes an old one, so on a repeated call both exist for
    // a moment.
    m_pScreen.reset(CreateFlowScreen(GetFlowID()));
}

void CScreenFlow::LoadScreen()
{
    if (m_pScreen != nullptr && m_pScreen->Setup())
        m_pScreen->Load();
}

void CScreenFlow::FadeOut()
{
    RestartFade(m_pFade.get(), CFade::MODE_OUT);
}

void CScreenFlow::FadeIn()
{
    RestartFade(m_pFade.get(), CFade::MODE_IN);
}

void CScreenFlow::CreateFade()
{
    m_pFade = StartFadeIn();
}

void CScreenFlow::UpdateScreenOrBoxes()
{
    if (IsAnyMessageBoxOpen()) {
        UpdateMessageBoxes();
        return;
    }
    if (m_pScreen != nullptr)
        m_pScreen->Update();
}

void CScreenFlow::PassMessageToScreen(const App::sAPP_MESSAGE& kMessage)
{
    if (!IsAnyMessageBoxOpen() && m_pScreen != nullptr)
        m_pScreen->MsgProc(kMessage);
}

void CScreenFlow::UpdateScreenFrame()
{
    UpdateContents();
    UpdateNoticePanel(0);
    UpdateFade(m_pFade.get());
    if (m_pScreen != nullptr)
        m_pScreen->UpdateFrame(FrameTime(), CurrentTime());
    UpdateTooltips();
}

void CScreenFlow::RenderScreen3D()
{
    SetCameraOnRenderer();
    if (m_pScreen != nullptr)
        m_pScreen->Render3D();
    RenderPostEffect();
}

void CScreenFlow::RenderScreenOverlay()
{
    SetScreenSpaceCamera();
    if (m_pScreen != nullptr)
        m_pScreen->RenderScreenUI();
    RenderTooltips();
    RenderNoticePanel(0);
    RenderMessageBoxes();
    // Drawn last so that the fade also covers tooltips, notices and message boxes.
    RenderFade(m_pFade.get());
}

} // namespace Flow
