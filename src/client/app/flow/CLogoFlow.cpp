/*
 * Runs a flow around one logo screen object, which is created and loaded in Initialize, given the
 * frame time and clock in PreRender, drawn in RenderOverlay and deleted in Uninitialize.
 */
#include "client/app/flow/CLogoFlow.h"

#include "client/app/flow/FlowSteps.h"

#include "client/shell/flow/IFlowHost.h"
#include "client/shell/flow/eFlowID.h"

namespace Flow {

CIntroFlow::CIntroFlow() : CFlow(FLOW_INTRO)
{
}

CLogoFlow::CLogoFlow() : CFlow(FLOW_LOGO)
{
}

CLogoFlow::~CLogoFlow() = default;

bool CLogoFlow::Initialize()
{
    m_pLogo.reset(CreateFlowScreen(FLOW_LOGO));
    // A Setup that answers false skips only Load. The screen object stays and Initialize still
    // answers true, so the flow runs on over the white background.
    if (m_pLogo != nullptr && m_pLogo->Setup())
        m_pLogo->Load();
    SetBackgroundColor(1.0f, 1.0f, 1.0f, 1.0f);
    return true;
}

void CLogoFlow::Uninitialize()
{
    // The background colour is the engine's, not this flow's, so the white would otherwise outlast
    // it.
    SetBackgroundColor(0.0f, 0.0f, 0.0f, 1.0f);
    m_pLogo.reset();
}

bool CLogoFlow::OnDeviceReset(bool /*bBefore*/, void* /*pUserData*/)
{
    if (m_pLogo != nullptr)
        m_pLogo->ResetDevice();
    return true;
}

void CLogoFlow::PreRender()
{
    if (m_pLogo != nullptr)
        m_pLogo->UpdateFrame(FrameTime(), CurrentTime());
}

bool CLogoFlow::BeginTarget()
{
    return GetFlowHost().BeginTarget(/*bDefaultGroup=*/true);
}

void CLogoFlow::RenderOverlay()
{
    SetScreenSpaceCamera();
    if (m_pLogo != nullptr)
        m_pLogo->RenderScreenUI();
}

} // namespace Flow
