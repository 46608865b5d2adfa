#include "client/app/flow/CInGameFlow.h"

#include "client/app/CInGameMng.h"
#include "client/app/GameServices.h"
#include "client/app/flow/FlowSteps.h"

#include "client/network/cNetwork.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/cResist.h"
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/flow/eFlowID.h"
#include "client/shell/option/COptionMng.h"
#include "client/ui/cGameInterface.h"

namespace Flow {

namespace {

constexpr wchar_t kOptionFile[] = L"OPTION.info";

} // namespace

CInGameFlow::CInGameFlow() : CWorldFlow(FLOW_INGAME)
{
}

bool CInGameFlow::Initialize()
{
    ResetCursor();
    GetGameServices().RefreshPlayerMapData();
    CreateFade();
    return true;
}

void CInGameFlow::Uninitialize()
{
    CGameServices& kServices = GetGameServices();
    g_bWorldLeft = true;
    ResetCursor();
    DeleteFade();

    kServices.DropPlayerWorldState();

    CInGameMng::SetSceneMode(0);
    if (kServices.IsPresent(CGameServices::KEST_CENTER))
        kServices.Release(CGameServices::KEST_CENTER);
    if (g_pInGameMng != nullptr)
        g_pInGameMng->ClearMap();

    cGameInterface::DestroyGameIF();

    kServices.StopQuestArrow();
    kServices.ClearLoaderQueues();
    kServices.ReleaseTerrain();
    kServices.ClearNpcTarget();

    net::release();
    net::g_bFirstEntry = 1;
    kServices.ClearPlayerCharacter();

    if (g_pResist != nullptr)
        g_pResist->SaveCharacter();
    if (g_pOptionMng != nullptr)
        g_pOptionMng->Save(kOptionFile);

    g_bSettingsSaved = true;
}

void CInGameFlow::Enter()
{
    CWorldFlow::Enter();
    SetUpWorldWindows();
    if (g_pContentsSystem != nullptr) {
        g_pContentsSystem->OnGameEnter();
        g_pContentsSystem->OnGameShow();
    }
}

void CInGameFlow::Leave(int nNextFlowID)
{
    CWorldFlow::Leave(nNextFlowID);
    if (g_pContentsSystem != nullptr) {
        g_pContentsSystem->OnGameLeave();
        g_pContentsSystem->OnGameHide();
    }
    GetGameServices().ClearCameraOcclusion();
}

void CInGameFlow::OnCovered(int nNewFlowID)
{
    CWorldFlow::OnCovered(nNewFlowID);
    SetFrameSkip(true);
    if (g_pContentsSystem != nullptr) {
        g_pContentsSystem->OnGameHide();
        g_pContentsSystem->OnGameCovered(nNewFlowID);
    }
}

void CInGameFlow::OnUncovered(int nTargetFlowID)
{
    CWorldFlow::OnUncovered(nTargetFlowID); // the cursor's default shape
    if (nTargetFlowID == FLOW_LOADING)
        GetGameServices().RefreshPlayerMapData();
    SetFrameSkip(false);
    // Back from the battle result the world's windows stay as the battle left them.
    if (nTargetFlowID != FLOW_BATTLE_RESULT)
        SetUpWorldWindows();
    FadeIn();
    if (g_pContentsSystem != nullptr) {
        g_pContentsSystem->OnGameShow();
        g_pContentsSystem->OnGameUncovered(nTargetFlowID);
    }
}

void CInGameFlow::OnPushRequested(int /*nFlowID*/)
{
    FadeOut();
}

void CInGameFlow::OnChangeRequested(int /*nFlowID*/)
{
    FadeOut();
}

void CInGameFlow::PreRender()
{
    UpdateWorld(DRIVE_WORLD);
}

void CInGameFlow::Render3D()
{
    RenderWorld3D();
}

void CInGameFlow::RenderOverlay()
{
    RenderWorldOverlay();
}

} // namespace Flow
