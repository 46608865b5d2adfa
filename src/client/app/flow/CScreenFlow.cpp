#include "client/app/flow/CScreenFlow.h"

#include "client/app/flow/FlowSteps.h"

namespace Flow {

CScreenFlow::CScreenFlow(int nFlowID) : CFlow(nFlowID)
{
}

CScreenFlow::~CScreenFlow() = default;

void CScreenFlow::CreateScreen()
{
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

} // namespace Flow
