/*
 * Supplies the frame steps for flows that run while the player is in the world. UpdateWorld
 * advances the shared parts, RenderWorld3D draws the scene, and one of the two overlay methods
 * draws the layers above it, later ones covering earlier ones. EnterSpecialScreen and
 * LeaveSpecialScreen belong in pairs, since the second brings back the windows the first hid. The
 * window manager, game input and in-game controller are tested for null before use, so a frame can
 * run without them.
 */
#include "client/app/flow/CWorldFlow.h"

#include "client/app/game/CInGameMng.h"
#include "client/app/flow/FlowSteps.h"
#include "client/app/flow/WorldFlowSteps.h"
#include "client/map/MapGlobals.h"
#include "client/network/port/WindowTypes.h"

#include "client/shell/AppMessage.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cGameInput.h"
#include "client/ui/cGameInterface.h"

#include <windows.h>

namespace Flow {

namespace {


void ShowWindow(cBaseWindow* pWindow)
{
    if (pWindow != nullptr)
        pWindow->SetShowWindow(true);
}

} // namespace

CWorldFlow::CWorldFlow(int nFlowID) : CScreenFlow(nFlowID)
{
}

intptr_t CWorldFlow::MsgProc(const App::sAPP_MESSAGE& kMessage)
{
    if (g_pGameInput != nullptr) {
        // Value-initialised, so the MSG fields that are not copied, such as time and pt, are zero.
        MSG kMsg{};
        kMsg.hwnd = kMessage.hWnd;
        kMsg.message = kMessage.uMessage;
        kMsg.wParam = kMessage.wParam;
        kMsg.lParam = kMessage.lParam;
        g_pGameInput->OnMessage(kMsg);
    }
    return 0;
}

void CWorldFlow::UpdateWorld(eDRIVE eDrive)
{
    const float fFrameTime = FrameTime();
    UpdateContents();
    UpdateNoticePanel(0);
    UpdateNoticePanel(1);
    // This test and the opposite one further down give one tooltip update per frame in every mode;
    // only its place relative to the window manager changes.
    if (eDrive != DRIVE_KEST)
        UpdateTooltips();
    UpdateFade(GetFade());
    // Stored ahead of the windows, the screen and the controller, so that they all run with this
    // frame's server time.
    StoreFrameServerTime();
    // Without the window manager there is no mouse answer, so the screen, the game input and the
    // controller are not updated either; the camera and sky still are.
    if (g_pGameIF != nullptr) {
        // Update takes a pointer, so it gets a copy; the later steps use fFrameTime unchanged.
        float fElapsed = fFrameTime;
        const int nMouse = g_pGameIF->Update(&fElapsed);
        if (eDrive == DRIVE_SCREEN) {
            if (GetScreen() != nullptr)
                GetScreen()->UpdateOverWorld(fFrameTime, nMouse);
        } else {
            if (g_pGameInput != nullptr)
                g_pGameInput->Update(nMouse);
            if (g_pInGameMng != nullptr)
                g_pInGameMng->Update(fFrameTime, nMouse);
        }
    }
    if (eDrive == DRIVE_KEST)
        UpdateTooltips();
    if (eDrive == DRIVE_WORLD)
        UpdateSharedElements();
    UpdateCamera(fFrameTime);
    UpdateSkyAndWeather(fFrameTime);
}

void CWorldFlow::RenderWorld3D()
{
    // The early return also skips RenderPostEffect, so at mode 2 or above nothing at all is drawn
    // here.
    if (GetPostEffectMode() >= 2)
        return;
    if (g_pInGameMng != nullptr) {
        if (g_bShadow)
            g_pInGameMng->RenderWithShadow(0);
        else
            g_pInGameMng->Render(0);
    }
    RenderPostEffect();
}

void CWorldFlow::RenderWorldOverlay()
{
    SetScreenSpaceCamera();
    // Comes before the windows, so that they cover the controller's post pass.
    if (g_pInGameMng != nullptr)
        g_pInGameMng->RenderPost();
    if (g_pGameIF != nullptr)
        g_pGameIF->Render();
    RenderNoticePanel(0);
    RenderNoticePanel(1);
    RenderNoticeBanner();
    RenderTooltips();
    RenderMessageBoxes();
    RenderFade(GetFade());
}

void CWorldFlow::RenderSpecialOverlay(bool bPost, bool bBanner)
{
    SetScreenSpaceCamera();
    if (g_pGameIF != nullptr)
        g_pGameIF->Render();
    RenderTooltips();
    if (bPost && g_pInGameMng != nullptr)
        g_pInGameMng->RenderPost();
    RenderNoticePanel(0);
    if (bBanner)
        RenderNoticeBanner();
    RenderMessageBoxes();
    RenderFade(GetFade());
}

void CWorldFlow::SetUpWorldWindows()
{
    if (g_pGameIF == nullptr)
        return;
    // GetWindow only looks a window up, and ShowWindow ignores null, so a missing mini map or
    // quest list is not created; the simplified view is opened by OpenWindow.
    ShowWindow(g_pGameIF->GetWindow(WT_MINIMAP));
    ShowWindow(g_pGameIF->GetWindow(WT_QUEST_HELPER));
    ShowWindow(g_pGameIF->OpenWindow(WT_SIMPLIFICATION));
}

void CWorldFlow::EnterSpecialScreen()
{
    if (g_pGameIF == nullptr)
        return;
    // The order matters: a window that closes on hearing of the flow change is deleted next, and
    // so is not among those hidden for later restoring.
    g_pGameIF->OnFlowChangeAll();
    g_pGameIF->DeleteClosedWindows();
    g_pGameIF->HideAllWindows();
}

void CWorldFlow::LeaveSpecialScreen()
{
    if (g_pGameIF != nullptr)
        g_pGameIF->RestoreHiddenWindows();
}

void CWorldFlow::RenderNoticeBanner()
{
    if (g_pGameIF == nullptr || !g_pGameIF->IsShowWindow(WT_PUBLICITY))
        return;
    if (cBaseWindow* const pBanner = g_pGameIF->GetWindow(WT_PUBLICITY))
        pBanner->Render();
}

} // namespace Flow
