/*
 * Controls a stay in the world and passes its stages on to the contents system. Enter and Leave
 * mark the two ends of the stay, OnCovered and OnUncovered the breaks in it; show and hide are
 * sent in both cases, so a content cannot tell from them alone whether the stay is over. Each of
 * these overrides calls its base first. The shared managers may be absent and are tested before
 * use, and nearly all clean-up sits in Uninitialize.
 */
#include "client/app/flow/CInGameFlow.h"

#include "client/app/game/CInGameMng.h"
#include "client/app/startup/GameManagers.h"
#include "client/app/game/GameTerrain.h"
#include "client/app/flow/FlowSteps.h"
#include "client/app/flow/WorldFlowSteps.h"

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
    RefreshPlayerMapData();
    CreateFade();
    return true;
}

void CInGameFlow::Uninitialize()
{
    g_bWorldLeft = true;
    ResetCursor();
    DeleteFade();

    DropPlayerWorldState();

    // SetSceneMode is static and works without a controller object, while ClearMap needs one.
    CInGameMng::SetSceneMode(0);
    ReleaseKestCenter();
    if (g_pInGameMng != nullptr)
        g_pInGameMng->ClearMap();

    cGameInterface::DestroyGameIF();

    StopQuestArrow();
    ClearLoaderQueues();
    ReleaseTerrainMap();
    ClearNpcTarget();

    net::release();
    net::g_bFirstEntry = 1;
    ClearPlayerCharacter();

    if (g_pResist != nullptr)
        g_pResist->SaveCharacter();
    if (g_pOptionMng != nullptr)
        g_pOptionMng->Save(kOptionFile);

    // Raised last, after both saves have had their turn, and also when there was no object to
    // save.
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
        // Leaving sends OnGameLeave before OnGameHide, whereas covering hides first and then
        // reports the new flow. Contents must cope with both orders.
        g_pContentsSystem->OnGameLeave();
        g_pContentsSystem->OnGameHide();
    }
    ClearCameraOcclusion();
}

void CInGameFlow::OnCovered(int nNewFlowID)
{
    CWorldFlow::OnCovered(nNewFlowID);
    // Stays on until OnUncovered switches it off, so the two calls have to remain paired.
    SetFrameSkip(true);
    if (g_pContentsSystem != nullptr) {
        g_pContentsSystem->OnGameHide();
        g_pContentsSystem->OnGameCovered(nNewFlowID);
    }
}

void CInGameFlow::OnUncovered(int nTargetFlowID)
{
    CWorldFlow::OnUncovered(nTargetFlowID); // the cursor's default shape
    // The argument is the flow being returned from. Coming from FLOW_LOADING, the map data is
    // refreshed and the windows are set up; from FLOW_BATTLE_RESULT neither happens; from any
    // other flow only the windows are set up.
    if (nTargetFlowID == FLOW_LOADING)
        RefreshPlayerMapData();
    SetFrameSkip(false);
    // Back from the battle result the world's windows stay as the battle left them.
    if (nTargetFlowID != FLOW_BATTLE_RESULT)
        SetUpWorldWindows();
    // Brings the picture back after the fade-out started in OnPushRequested.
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
