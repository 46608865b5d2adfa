/*
 * Puts the shared world steps together for the organisation centre, the data trade centre and the
 * battle. Each flow makes its fade in Initialize, and the change and pop requests restart that
 * same fade as a fade-out. PreRender picks what the world update drives, while Render3D and
 * RenderOverlay pick the layers to draw. Uninitialize releases things in the reverse order of
 * their set-up.
 */
#include "client/app/flow/CSideScreenFlows.h"

#include "client/app/startup/GameManagers.h"
#include "client/app/flow/FlowSteps.h"
#include "client/app/flow/WorldFlowSteps.h"

#include "client/shell/contents/eContentsID.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/flow/eFlowID.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cGameInterface.h"

#include <cstdint>

namespace Flow {

namespace {

constexpr int kDataTradeEnterEvent = 70;
constexpr int kFirstDataTradePage = 154; // the four data-trade pages: 154 to 157
constexpr int kLastDataTradePage = 157;
constexpr int kHiddenInBattle[] = {13, 63}; // the mini map and the tracked-quest list

} // namespace

// --- the organisation centre ---

CKestCenterFlow::CKestCenterFlow() : CWorldFlow(FLOW_KEST_CENTER)
{
}

bool CKestCenterFlow::Initialize()
{
    ResetCursor();
    // This scene does not come from CreateScreen, so GetScreen stays null in this flow and the
    // in-game controller does the updating and drawing.
    CreateKestCenter();
    CreateFade();
    return true;
}

void CKestCenterFlow::Uninitialize()
{
    DeleteFade();
    ReleaseKestCenter();
}

void CKestCenterFlow::Enter()
{
    CWorldFlow::Enter();
    TellContent(CONTENTS_KEST_CENTER);
}

void CKestCenterFlow::Leave(int nNextFlowID)
{
    CWorldFlow::Leave(nNextFlowID);
    // Leaving makes the same InitContents call as entering, so the content is initialised again
    // rather than shut down.
    TellContent(CONTENTS_KEST_CENTER);
}

void CKestCenterFlow::OnChangeRequested(int /*nFlowID*/)
{
    FadeOut();
}

void CKestCenterFlow::OnPopRequested()
{
    FadeOut();
}

void CKestCenterFlow::PreRender()
{
    UpdateWorld(DRIVE_KEST);
}

void CKestCenterFlow::Render3D()
{
    RenderWorld3D();
}

void CKestCenterFlow::RenderOverlay()
{
    // Here the controller's post pass is drawn after the windows and tooltips, not beneath them as
    // in RenderWorldOverlay.
    RenderSpecialOverlay(/*bPost=*/true, /*bBanner=*/true);
}

// --- the data trade centre ---

CDataTradeCenterFlow::CDataTradeCenterFlow() : CWorldFlow(FLOW_DATA_TRADE_CENTER)
{
}

bool CDataTradeCenterFlow::Initialize()
{
    ResetCursor();
    // Saved before the screen exists, so that RestoreCameraState brings back the camera as it was
    // before the scene was built.
    SaveCameraState();
    // The windows are put aside before the screen is made, so a window opened while it loads is
    // not hidden with the others.
    EnterSpecialScreen();
    CreateScreen();
    LoadScreen();
    CreateFade();
    uint8_t byEntered = 1;
    // The payload is the address of a local byte and is valid only until Initialize returns.
    FireGameEvent(kDataTradeEnterEvent, &byEntered);
    return true;
}

void CDataTradeCenterFlow::Uninitialize()
{
    DeleteFade();
    DeleteScreen();
    if (g_pGameIF != nullptr) {
        // Both bounds are inclusive: nType takes 154, 155, 156 and 157, and the loop ends at 158.
        // The pages are closed before LeaveSpecialScreen brings the hidden windows back.
        for (int nType = kFirstDataTradePage; nType <= kLastDataTradePage; ++nType)
            g_pGameIF->CloseWindow(nType);
    }
    LeaveSpecialScreen();
    RestoreCameraState();
}

void CDataTradeCenterFlow::Enter()
{
    CWorldFlow::Enter();
    TellContent(CONTENTS_DATA_TRADE);
}

void CDataTradeCenterFlow::Leave(int nNextFlowID)
{
    CWorldFlow::Leave(nNextFlowID);
    TellContent(CONTENTS_DATA_TRADE);
}

bool CDataTradeCenterFlow::OnDeviceReset(bool /*bBefore*/, void* /*pUserData*/)
{
    if (GetScreen() != nullptr)
        GetScreen()->ResetDevice();
    return true;
}

void CDataTradeCenterFlow::OnChangeRequested(int /*nFlowID*/)
{
    FadeOut();
}

void CDataTradeCenterFlow::OnPopRequested()
{
    FadeOut();
}

void CDataTradeCenterFlow::PreRender()
{
    // With this drive the screen gets the window manager's mouse answer, and neither the game
    // input nor the in-game controller is updated.
    UpdateWorld(DRIVE_SCREEN);
}

void CDataTradeCenterFlow::Render3D()
{
    // The limit is the one RenderWorld3D uses: modes 0 and 1 draw, while 2 and above skip the
    // scene and the post effect together.
    if (GetPostEffectMode() >= 2)
        return;
    if (GetScreen() != nullptr)
        GetScreen()->Render3D();
    RenderPostEffect();
}

void CDataTradeCenterFlow::RenderOverlay()
{
    // The controller's post pass is left out, in keeping with Render3D, which draws the screen in
    // place of the controller's world.
    RenderSpecialOverlay(/*bPost=*/false, /*bBanner=*/true);
}

// --- the battle ---

CBattleFlow::CBattleFlow() : CWorldFlow(FLOW_BATTLE)
{
}

bool CBattleFlow::Initialize()
{
    RefreshPlayerMapData();
    CreateFade();
    return true;
}

void CBattleFlow::Uninitialize()
{
    DeleteFade();
}

void CBattleFlow::Enter()
{
    CWorldFlow::Enter();
    if (g_pGameIF != nullptr) {
        for (const int nType : kHiddenInBattle) {
            // The windows are hidden, not closed, so they keep existing and SetUpWorldWindows can
            // show them again. One that GetWindow does not find is passed over.
            if (cBaseWindow* const pWindow = g_pGameIF->GetWindow(nType))
                pWindow->SetShowWindow(false);
        }
    }
    StopQuestArrow();
}

void CBattleFlow::OnCovered(int nNewFlowID)
{
    CWorldFlow::OnCovered(nNewFlowID);
    // Stays on while another flow lies on top; OnUncovered has to switch it off again.
    SetFrameSkip(true);
}

void CBattleFlow::OnUncovered(int nTargetFlowID)
{
    CWorldFlow::OnUncovered(nTargetFlowID);
    SetFrameSkip(false);
    // Uncovering reuses the fade from Initialize, restarted as a fade-in, instead of making a new
    // one.
    FadeIn();
}

void CBattleFlow::OnChangeRequested(int /*nFlowID*/)
{
    FadeOut();
}

void CBattleFlow::OnPopRequested()
{
    FadeOut();
}

void CBattleFlow::PreRender()
{
    UpdateWorld(DRIVE_WORLD);
}

void CBattleFlow::Render3D()
{
    RenderWorld3D();
}

void CBattleFlow::RenderOverlay()
{
    RenderSpecialOverlay(/*bPost=*/false, /*bBanner=*/false);
}

} // namespace Flow
