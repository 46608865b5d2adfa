#include "client/app/flow/CSpecialFlows.h"

#include "client/app/GameServices.h"
#include "client/app/flow/FlowSteps.h"

#include "client/shell/flow/eFlowID.h"

namespace Flow {

CBattleScreenFlow::CBattleScreenFlow(int nFlowID, bool bScreenMessages)
    : CWorldFlow(nFlowID), m_bScreenMessages(bScreenMessages)
{
}

bool CBattleScreenFlow::Initialize()
{
    ResetCursor();
    GetGameServices().SaveCameraState();
    PlayOpeningMusic();
    CreateScreen();
    LoadScreen();
    CreateFade();
    SetBackgroundColor(0.0f, 0.0f, 0.0f, 1.0f);
    return true;
}

void CBattleScreenFlow::Uninitialize()
{
    DeleteScreen();
    DeleteFade();
    GetGameServices().RestoreCameraState();
}

intptr_t CBattleScreenFlow::MsgProc(const App::sAPP_MESSAGE& kMessage)
{
    if (!m_bScreenMessages) {
        // Only the cursor (fed by the flow manager) and the open message boxes see the messages.
        UpdateOpenMessageBoxes();
        return 0;
    }
    PassMessageToScreen(kMessage);
    return 0;
}

void CBattleScreenFlow::OnChangeRequested(int /*nFlowID*/)
{
    FadeOut();
}

void CBattleScreenFlow::OnPopRequested()
{
    FadeOut();
}

void CBattleScreenFlow::Update()
{
    UpdateScreenOrBoxes();
}

void CBattleScreenFlow::PreRender()
{
    UpdateScreenFrame();
    StoreFrameServerTime();
    GetGameServices().UpdateCamera(FrameTime());
}

void CBattleScreenFlow::Render3D()
{
    RenderScreen3D();
}

void CBattleScreenFlow::RenderOverlay()
{
    RenderScreenOverlay();
}

CBattleRegisterFlow::CBattleRegisterFlow() : CBattleScreenFlow(FLOW_BATTLE_REGISTER, /*bScreenMessages=*/true)
{
}

CBattleResultFlow::CBattleResultFlow() : CBattleScreenFlow(FLOW_BATTLE_RESULT, /*bScreenMessages=*/false)
{
}

CCharacterServerRelocateFlow::CCharacterServerRelocateFlow()
    : CBattleScreenFlow(FLOW_CHARACTER_SERVER_RELOCATE, /*bScreenMessages=*/false)
{
}

bool CCharacterServerRelocateFlow::Initialize()
{
    ResetCursor();
    GetGameServices().SaveCameraState();
    PlayOpeningMusic();
    EnterSpecialScreen();
    CreateScreen();
    LoadScreen();
    CreateFade();
    SetBackgroundColor(0.0f, 0.0f, 0.0f, 1.0f);
    return true;
}

void CCharacterServerRelocateFlow::Uninitialize()
{
    DeleteScreen();
    DeleteFade();
    LeaveSpecialScreen();
    GetGameServices().RestoreCameraState();
}

} // namespace Flow
