/*
 * Runs a full screen with its own fade and camera handling: Initialize saves the camera state and
 * builds the screen, Uninitialize takes both down, and the frame hooks hand over to the shared
 * step functions. The three flows at the end use this same code and differ only in their id and
 * two constructor flags. One flag decides whether messages reach the screen, the other whether the
 * stay is framed by the special-screen steps.
 */
#include "client/app/flow/CSideScreenFlows.h"

#include "client/app/flow/FlowSteps.h"
#include "client/app/flow/WorldFlowSteps.h"

#include "client/shell/flow/eFlowID.h"

namespace Flow {

CBattleScreenFlow::CBattleScreenFlow(int nFlowID, bool bScreenMessages, bool bWindowChange)
    : CWorldFlow(nFlowID), m_bScreenMessages(bScreenMessages), m_bWindowChange(bWindowChange)
{
}

bool CBattleScreenFlow::Initialize()
{
    ResetCursor();
    // Saved before the screen is created and loaded, so that RestoreCameraState brings back the
    // camera as it was before either could change it.
    SaveCameraState();
    PlayOpeningMusic();
    if (m_bWindowChange)
        EnterSpecialScreen();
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
    // Tests the same flag as Initialize, which keeps EnterSpecialScreen and LeaveSpecialScreen
    // paired.
    if (m_bWindowChange)
        LeaveSpecialScreen();
    RestoreCameraState();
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

bool CBattleScreenFlow::OnDeviceReset(bool bBefore, void* /*pUserData*/)
{
    // Acts only on the call made after the reset; the screen may be missing at that time.
    if (!bBefore && GetScreen() != nullptr)
        GetScreen()->ResetDevice();
    return true;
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
    UpdateCamera(FrameTime());
}

void CBattleScreenFlow::Render3D()
{
    RenderScreen3D();
}

void CBattleScreenFlow::RenderOverlay()
{
    RenderScreenOverlay();
}

CBattleRegisterFlow::CBattleRegisterFlow()
    : CBattleScreenFlow(FLOW_BATTLE_REGISTER, /*bScreenMessages=*/true, /*bWindowChange=*/false)
{
}

CBattleResultFlow::CBattleResultFlow()
    : CBattleScreenFlow(FLOW_BATTLE_RESULT, /*bScreenMessages=*/false, /*bWindowChange=*/false)
{
}

// The only one of the three with bWindowChange set, so only here do the special-screen steps run.
CCharacterServerRelocateFlow::CCharacterServerRelocateFlow()
    : CBattleScreenFlow(FLOW_CHARACTER_SERVER_RELOCATE, /*bScreenMessages=*/false, /*bWindowChange=*/true)
{
}

} // namespace Flow
