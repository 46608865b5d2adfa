// Drawing the interface in its fixed order, and the brightness overlay.

#include "client/ui/cGameInterface.h"

#include "client/shell/cResist.h"
#include "client/ui/IInterfaceHost.h"
#include "client/ui/IUiHost.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cHpBarMng.h"
#include "client/ui/cSprite.h"
#include "client/ui/cTalkBalloon.h"

#include <cmath>

namespace {

bool RenderPart(int nPart, int nLayer = UI::LAYER_MAIN)
{
    return UI::GetInterfaceHost().RenderPart(nPart, nLayer);
}

} // namespace

void cGameInterface::Render()
{
    UI::IInterfaceHost& kHooks = UI::GetInterfaceHost();
    // Drawn before the interface test below, so the brightness setting also applies while the
    // interface is hidden.
    if (g_pResist != nullptr && g_pResist->m_Global.nCustomBrightness != 0 && m_pBrightness != nullptr) {
        m_pBrightness->Render();
        UI::GetUiHost().SetNullRenderTarget();
    }
    if (!m_bShowInterface) {
        const int nMode = kHooks.GetGameMode();
        if (nMode == 1) {
            // With the interface hidden, mode 1 draws only the talk scene, modes 2 and 3 draw
            // nothing more, and any other mode keeps the talk balloons and notice lines.
            kHooks.RenderTalkScene();
        } else if (nMode != 2 && nMode != 3) {
            if (g_pTalkBalloon != nullptr)
                g_pTalkBalloon->Render();
            kHooks.RenderNoticeLines();
        }
        return;
    }
    if (g_pHpBarMng != nullptr)
        g_pHpBarMng->Render();
    if (g_pTalkBalloon != nullptr)
        g_pTalkBalloon->Render();
    // These two are drawn ahead of the NPC close-up and the other fixed windows, so they lie
    // beneath them. The loop below leaves them out to avoid drawing them twice.
    for (int nType : {WT_QUEST_HELPER, WT_MINIMAP}) {
        cBaseWindow* pWindow = GetWindow(nType);
        if (pWindow != nullptr && pWindow->IsShowWindow())
            pWindow->Render();
    }
    kHooks.RenderNpcCloseUp();
    for (int i = 0; i < m_kFixedWindows.GetSize(); ++i) {
        cBaseWindow* pWindow = Fixed(i);
        const int nType = pWindow->GetWindowType();
        if (pWindow->IsShowWindow() && nType != WT_MINIMAP && nType != WT_QUEST_HELPER)
            pWindow->Render();
    }
    RenderPart(UI::PART_BOSS_SCENE, UI::LAYER_BACK);
    // Runs backward because index 0 is the top window and must be drawn last.
    for (int i = m_kShownWindows.GetSize() - 1; i >= 0; --i) {
        cBaseWindow* pWindow = Shown(i);
        const int nType = pWindow->GetWindowType();
        if (pWindow->IsShowWindow() && nType != WT_PUBLICITY && nType != WT_WEBWIN)
            pWindow->Render();
    }
    // Left out of the loop above and drawn here, so it covers the opened windows whatever its
    // place in the list.
    cBaseWindow* pWeb = GetWindow(WT_WEBWIN);
    if (pWeb != nullptr && pWeb->IsShowWindow())
        pWeb->Render();
    RenderPart(UI::PART_POPUP_MENU);
    // The banner player is drawn only when the banner queue's call returns false.
    if (!RenderPart(UI::PART_BANNER_QUEUE))
        RenderPart(UI::PART_BANNER_PLAYER);
    RenderPart(UI::PART_BOSS_SCENE, UI::LAYER_FRONT);
    RenderPart(UI::PART_GLOBAL_MESSAGE);
    RenderPart(UI::PART_ALARM);
}

void cGameInterface::UpdateBrightness()
{
    if (m_pBrightness == nullptr)
        return;
    const float fBrightness = g_pResist != nullptr ? g_pResist->m_Global.fBrightness : 1.0f;
    // Brightness 1.0 gives alpha 0, an invisible overlay. Brightness 0.5 gives black at alpha 0.1;
    // brightness 1.5 gives a = -0.1 and so white at alpha 0.02.
    const float a = (1.0f - fBrightness) / 5.0f;
    if (a >= 0.0f)
        m_pBrightness->SetColorA(0.0f, 0.0f, 0.0f, a);
    else
        m_pBrightness->SetColorA(1.0f, 1.0f, 1.0f, std::fabs(a / 5.0f));
}
