/*
 * Supplies the default life of a flow: guarded entry and exit around a frame cut into virtual
 * steps. Enter and Leave pair up through m_bEntered, so a repeated call to either does nothing.
 * RunFrame fixes the order of the update steps and Render that of the drawing steps, so a derived
 * flow can replace one step and keep the sequence. The defaults either do nothing or forward to
 * the installed host.
 */
#include "client/shell/flow/CFlow.h"

#include "client/shell/flow/IFlowHost.h"

namespace Flow {

CFlow::CFlow(int nFlowID) : m_nFlowID(nFlowID)
{
}

CFlow::~CFlow()
{
    if (m_bEntered != 0) {
        // Virtual calls in a destructor reach no derived override, so a derived flow with clean-up
        // of its own must be left before it is deleted.
        CFlow::OnLeave();
        CFlow::Uninitialize();
        m_bEntered = 0;
    }
    m_bAlive = 0;
}

void CFlow::Enter()
{
    // A failed Initialize leaves the flow not entered, so Leave will later skip Uninitialize: an
    // override that returns false must undo its own partial work.
    if (m_bEntered != 0 || !Initialize())
        return;
    m_bActive = IsActive() ? 1 : 0;
    m_bEntered = 1;
    GetFlowHost().CursorReset();
}

void CFlow::Leave(int /*nNextFlowID*/)
{
    if (m_bEntered == 0)
        return;
    // Runs before Uninitialize, so an override can still use what Initialize set up.
    OnLeave();
    m_bActive = 0;
    Uninitialize();
    m_bEntered = 0;
    GetFlowHost().CursorReset();
}

void CFlow::Frame()
{
    RunFrame();
}

void CFlow::OnCovered(int /*nNewFlowID*/)
{
    GetFlowHost().CursorReset();
}

void CFlow::OnUncovered(int /*nTargetFlowID*/)
{
    GetFlowHost().CursorReset();
}

intptr_t CFlow::MsgProc(const App::sAPP_MESSAGE& /*kMessage*/)
{
    return 0;
}

bool CFlow::IsAvailable()
{
    return true;
}

bool CFlow::OnDeviceReset(bool /*bBefore*/, void* /*pUserData*/)
{
    return true;
}

void CFlow::OnChangeRequested(int /*nFlowID*/)
{
}

void CFlow::OnPushRequested(int /*nFlowID*/)
{
}

void CFlow::OnPopRequested()
{
}

bool CFlow::Initialize()
{
    GetFlowHost().SetStencilClear(0);
    return true;
}

void CFlow::Uninitialize()
{
}

void CFlow::RunFrame()
{
    if (!UpdateTime())
        return;
    BeginFrame();
    // Pausing drops only this step; PostUpdate and drawing go on, so a suspended screen stays
    // visible.
    if (m_bPaused == 0)
        Update();
    PostUpdate();
    Render();
}

bool CFlow::IsActive()
{
    return true;
}

void CFlow::OnLeave()
{
}

void CFlow::BeginFrame()
{
    IFlowHost& kHost = GetFlowHost();
    kHost.UpdateEngine();
    kHost.UpdateCamera();
    kHost.UpdateSound();
    kHost.UpdateEditComposition();
}

bool CFlow::UpdateTime()
{
    return GetFlowHost().UpdateFrameRate();
}

void CFlow::Update()
{
}

void CFlow::PreRender()
{
}

void CFlow::PostUpdate()
{
}

void CFlow::Render()
{
    PreRender();
    // The update ends here: what the controls did not see of this frame's buttons is gone.
    IFlowHost& kHost = GetFlowHost();
    kHost.CursorEndFrame();
    if (!BeginScene() || !BeginTarget())
        return;
    RenderBackground();
    Render3D();
    Render3DExtra();
    RenderOverlay();
    kHost.CursorRenderIcon();
    EndTarget();
    EndScene();
    Present();
}

bool CFlow::BeginScene()
{
    return GetFlowHost().BeginScene();
}

bool CFlow::BeginTarget()
{
    return GetFlowHost().BeginTarget(/*bDefaultGroup=*/false);
}

void CFlow::Render3D()
{
}

void CFlow::Render3DExtra()
{
}

void CFlow::RenderBackground()
{
}

void CFlow::RenderOverlay()
{
}

void CFlow::EndTarget()
{
    GetFlowHost().EndTarget();
}

void CFlow::EndScene()
{
    GetFlowHost().EndScene();
}

void CFlow::Present()
{
    GetFlowHost().Present();
}

} // namespace Flow
