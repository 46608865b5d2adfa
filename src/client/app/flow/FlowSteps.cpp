/*
 * Wraps the global engine, sound, contents, tooltip, camera and message box objects in small
 * functions, so that flows need not test for them. Steps that go through a global pointer do
 * nothing, or answer a default, while it is null; the message box list and the flow host are used
 * directly. Timed steps all take the same frame length, g_fDeltaTime. Fades are owned by the flow
 * and passed in, with null allowed.
 */
#include "client/app/flow/FlowSteps.h"

#include "client/app/engine/CEngine.h"

#include "client/map/CsGBCamera.h"
#include "client/map/nsCSGBFUNC.h"

#include "client/network/GameRules.h"
#include "client/network/cNetwork.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/flow/IFlowHost.h"
#include "client/shell/sound/CSoundMgr.h"
#include "client/ui/CFade.h"
#include "client/ui/cIcon.h"
#include "client/windows/common/cMessageBox.h"
#include "client/windows/common/cNoticeLines.h"
#include "client/windows/common/cTooltipMng.h"

#include "engine/main/render/NiRenderer.h"
#include "engine/main/scene/NiCamera.h"

namespace Flow {

float FrameTime()
{
    return g_fDeltaTime;
}

double CurrentTime()
{
    return g_dGameTime;
}

void SetScreenSpaceCamera()
{
    if (g_pEngine != nullptr)
        g_pEngine->SetScreenSpaceCamera();
}

void RenderPostEffect()
{
    if (g_pEngine != nullptr)
        g_pEngine->RenderPostEffect();
}

int GetPostEffectMode()
{
    // POST_NONE lets callers that test for mode 2 or above go on without an engine; their drawing
    // steps do their own null tests.
    return g_pEngine != nullptr ? g_pEngine->GetPostEffectMode() : CEngine::POST_NONE;
}

void SetLobbyBlur()
{
    if (g_pEngine != nullptr)
        g_pEngine->SetGaussianValue(0.9f, 0.25f, 0.3f);
}

void SetBackgroundColor(float fRed, float fGreen, float fBlue, float fAlpha)
{
    if (g_pEngine != nullptr)
        g_pEngine->SetBackgroundColor(fRed, fGreen, fBlue, fAlpha);
}

void StoreFrameServerTime()
{
    // Without a game client the variable keeps its last value; it is not cleared.
    if (net::g_pGame != nullptr)
        g_nFrameServerTime = net::GetGameServerTime();
}

void ResetCursor()
{
    GetFlowHost().CursorReset();
}

void PlayOpeningMusic()
{
    if (g_pSoundMgr != nullptr)
        g_pSoundMgr->PlayMusic(kOpeningMusic, 0.0f);
}

void FadeOutMusic()
{
    if (g_pSoundMgr != nullptr)
        g_pSoundMgr->StopMusic(/*bImmediately=*/false);
}

bool IsAnyMessageBoxOpen()
{
    return g_MessageBoxList.GetCount() > 0;
}

void UpdateMessageBoxes()
{
    // Only the last box in the list is stepped, whereas RenderMessageBoxes draws them all.
    g_MessageBoxList.CloseLastBox(g_fDeltaTime);
}

void RenderMessageBoxes()
{
    g_MessageBoxList.RenderAll();
}

void UpdateOpenMessageBoxes()
{
    if (IsAnyMessageBoxOpen())
        UpdateMessageBoxes();
}

namespace {

cNoticeLines* NoticePanel(int nPanel)
{
    // The range test comes before the indexing, so panel 2 or -1 gives null instead of a read
    // outside the array. Callers need one null test for both a wrong number and a panel that does
    // not exist.
    return nPanel == 0 || nPanel == 1 ? g_pNoticeLines[nPanel] : nullptr;
}

} // namespace

void UpdateNoticePanel(int nPanel)
{
    if (cNoticeLines* const pPanel = NoticePanel(nPanel))
        pPanel->Update(g_fDeltaTime);
}

void RenderNoticePanel(int nPanel)
{
    if (cNoticeLines* const pPanel = NoticePanel(nPanel))
        pPanel->Render();
}

void UpdateTooltips()
{
    if (g_pTooltipMng != nullptr)
        g_pTooltipMng->Update(g_fDeltaTime);
}

void RenderTooltips()
{
    if (g_pTooltipMng != nullptr)
        g_pTooltipMng->Render();
}

void UpdateSharedElements()
{
    UpdateIcon();
}

void SetCameraOnRenderer()
{
    // Both links can be missing: the world camera itself or its active camera. Either way pCamera
    // is null and the renderer keeps the camera it has.
    NiCamera* pCamera = g_pCamera != nullptr ? g_pCamera->GetActiveNiCamera() : nullptr;
    NiRenderer* pRenderer = NiRenderer::GetCurrent();
    if (pCamera != nullptr && pRenderer != nullptr)
        nsCSGBFUNC::HandCameraToRenderer(*pRenderer, *pCamera);
}

void TellContent(int nContentsID)
{
    // This initialises the content on each call, so a flow that calls it on entering and on
    // leaving initialises it twice.
    if (g_pContentsSystem != nullptr)
        g_pContentsSystem->InitContents(nContentsID);
}

void UpdateContents()
{
    if (g_pContentsSystem != nullptr)
        g_pContentsSystem->UpdateAll(FrameTime());
}

std::unique_ptr<CFade> StartFadeIn()
{
    // A new overlay begins with Start, while later fades on it go through RestartFade. The caller
    // owns the result and must keep it for as long as the fade is to be updated and drawn.
    auto pFade = std::make_unique<CFade>();
    pFade->Start(CFade::MODE_IN, kFadeSeconds);
    return pFade;
}

void RestartFade(CFade* pFade, int nMode)
{
    // Both directions last kFadeSeconds, so a fade-out followed by a fade-in takes 0.5 + 0.5 = 1
    // second, not counting the time between them.
    if (pFade != nullptr)
        pFade->Restart(nMode, kFadeSeconds);
}

void UpdateFade(CFade* pFade)
{
    if (pFade != nullptr)
        pFade->Update();
}

void RenderFade(CFade* pFade)
{
    if (pFade != nullptr)
        pFade->Render();
}

} // namespace Flow
