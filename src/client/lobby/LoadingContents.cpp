/*
 * Runs the world build as a state machine driven by the progress number: Update calls Step once
 * per frame while m_bRunning is set, and Step picks its work from the range the number lies in.
 * OnGameServerEnter brings up the loading flow and waits for the fade-in, OnFadeInDone starts the
 * run at 0, and at 100 the enter-world message goes out. OnInitGameData then leaves for the next
 * flow and resets progress, running flag and battle data. Map loading feeds its own progress in
 * through OnMapLoad.
 */
#include "client/lobby/LoadingContents.h"

#include "client/lobby/InGameCamera.h"
#include "client/lobby/ILobbyHost.h"
#include "client/network/cCliGame.h"
#include "client/network/cCliGate.h"
#include "client/network/cNetwork.h"
#include "client/shell/cResist.h"
#include "client/shell/contents/AdaptBattleSystem.h"
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/event/ContentsStream.h"
#include "client/shell/event/eGameEvent.h"
#include "client/shell/flow/CFlowMgr.h"
#include "client/shell/flow/eFlowID.h"
#include "client/ui/cGameInterface.h"

namespace {

// The progress each step of the world build starts from and leaves.
constexpr int kWindowsReady = 54;
constexpr int kMapObjectsCleared = 56;
constexpr int kMapReleased = 58;
constexpr int kMapEntered = 60; // the enter-map step posts 62 to 70 itself
constexpr int kMapObjectsFilled = 72;
constexpr int kCameraReady = 80;
constexpr int kDone = 100;

// The flows the loading flow replaces; from any other it is pushed on top.
bool IsReplacedByLoading(int nFlowID)
{
    // A flow in this list is not kept; after a push the flow below survives, and OnInitGameData
    // can pop back to it.
    return nFlowID == FLOW_CHARACTER_SELECT || nFlowID == FLOW_BATTLE || nFlowID == FLOW_BATTLE_RESULT ||
           nFlowID == FLOW_CHARACTER_SERVER_RELOCATE;
}

} // namespace

LoadingContents::LoadingContents()
{
    if (g_pGameEventMng != nullptr) {
        g_pGameEventMng->AddEvent(GE_PORTAL_MOVE, this, &LoadingContents::OnPortalMove);
        g_pGameEventMng->AddEvent(GE_GAME_SERVER_ENTER, this, &LoadingContents::OnGameServerEnter);
        g_pGameEventMng->AddEvent(GE_MAP_LOAD, this, &LoadingContents::OnMapLoad);
        g_pGameEventMng->AddEvent(GE_INIT_GAME_DATA, this, &LoadingContents::OnInitGameData);
    }
    if (g_pContentsRouter != nullptr)
        g_pContentsRouter->AddObserver(kRouterBattle, this);
}

LoadingContents::~LoadingContents()
{
    m_pBattle.reset();
    if (g_pContentsRouter != nullptr)
        g_pContentsRouter->RemoveObserver(this);
    // The event manager holds handlers bound to this object, so they must go before it does.
    UnsubscribeAll(this);
}

bool LoadingContents::ConnectContents(ContentsSystem* pRegistry)
{
    m_pBattle = std::make_unique<AdaptBattleSystem>();
    return pRegistry != nullptr && m_pBattle->SetContents(pRegistry->GetContents(CONTENTS_BATTLE_SYSTEM));
}

void LoadingContents::Update(float /*fFrameTime*/)
{
    if (m_bRunning)
        Step();
}

void LoadingContents::SetProgress(int nProgress)
{
    if (nProgress == m_nProgress)
        return;
    m_nProgress = nProgress;
    ContentsStream kStream;
    kStream.WriteInt(nProgress);
    Notify(NOTIFY_PROGRESS, kStream, &IUIContentObserver<LoadingContents>::Notify);
}

int LoadingContents::GetTeamSize(int nBattleType)
{
    static constexpr int kTeamSizes[] = {1, 2, 3, 4, 8, 16};
    static_assert(sizeof(kTeamSizes) / sizeof(kTeamSizes[0]) == 6, "battle types 1 to 6");
    if (nBattleType < 1 || nBattleType > 6)
        return 0;
    // Type 5 reads index 4, a team of 8.
    return kTeamSizes[nBattleType - 1];
}

void LoadingContents::Step()
{
    ILobbyHost& kHooks = GetLobbyHost();
    // Apart from the enter-map step, each branch leaves the number at its own upper bound, so the
    // next frame falls into the next branch: 54 after the windows, then 56, then 58.
    if (m_nProgress < kWindowsReady) {
        // The world's windows come with the world: the first loading screen of a run makes the window
        // manager, later ones (portals, battles) find it.
        if (g_pGameIF == nullptr)
            cGameInterface::Create();
        SetProgress(kWindowsReady);
    } else if (m_nProgress < kMapObjectsCleared) {
        kHooks.ClearMapObjects();
        SetProgress(kMapObjectsCleared);
    } else if (m_nProgress < kMapReleased) {
        kHooks.ClearMap();
        SetProgress(kMapReleased);
    } else if (m_nProgress < kMapEntered) {
        // No progress is set here: unless at least 60 arrives through OnMapLoad, the next frame
        // enters the map again. A last value of 70 leads on to the refill step.
        kHooks.EnterMap(net::g_nMapID);
    } else if (m_nProgress < kMapObjectsFilled) {
        kHooks.RefillMapObjects();
        SetProgress(kMapObjectsFilled);
    } else if (m_nProgress < kCameraReady) {
        SetInGameCamera(kHooks.GetViewRangeOption(), net::g_nMapID);
        SetProgress(kCameraReady);
    } else if (m_nProgress < kDone) {
        kHooks.LoadMapNpcs();
        // At 100 no branch matches any more, so the enter-world message leaves once per run while
        // the initial game data is awaited.
        SetProgress(kDone);
        SendEnterWorld();
    }
}

void LoadingContents::SendEnterWorld()
{
    // With a game connection and no first entry the game server is told; otherwise the gate is, if
    // it exists.
    if (net::g_pGame != nullptr && net::g_bFirstEntry == 0) {
        net::g_pGame->SendLoading_1703();
        return;
    }
    if (net::g_pGate != nullptr)
        net::g_pGate->SendEnterGame();
}

void LoadingContents::OnGameServerEnter(void* /*pPayload*/)
{
    if (g_pFlowMgr != nullptr) {
        if (IsReplacedByLoading(g_pFlowMgr->GetTopFlowID()))
            g_pFlowMgr->ChangeFlow(FLOW_LOADING);
        else
            g_pFlowMgr->PushFlow(FLOW_LOADING);
    }
    if (g_pGameEventMng != nullptr) {
        // Removed first, so that a second server entry before the initial data does not leave two
        // handlers.
        g_pGameEventMng->DeleteEventHandler(GE_FADE_IN_DONE, this);
        g_pGameEventMng->AddEvent(GE_FADE_IN_DONE, this, &LoadingContents::OnFadeInDone);
    }
}

void LoadingContents::OnFadeInDone(void* /*pPayload*/)
{
    SetProgress(0);
    m_bRunning = true;
}

void LoadingContents::OnMapLoad(void* pPayload)
{
    if (pPayload != nullptr)
        SetProgress(*static_cast<const int*>(pPayload));
}

void LoadingContents::OnInitGameData(void* /*pPayload*/)
{
    GetLobbyHost().OnMapLoaded(net::g_nMapID);
    if (g_pResist != nullptr) {
        g_pResist->m_bWorldReady = 1;
        g_pResist->SetPortalState(false);
    }
    if (g_pFlowMgr != nullptr) {
        // With a single flow there is none below to return to, so the in-game flow replaces it.
        if (g_pFlowMgr->GetFlowCount() <= 1)
            g_pFlowMgr->ChangeFlow(FLOW_INGAME);
        else if (m_kBattle.bBattle != 0)
            g_pFlowMgr->ChangeFlow(FLOW_BATTLE);
        else
            g_pFlowMgr->PopFlow(FLOW_LOADING);
    }
    if (g_pGameEventMng != nullptr)
        g_pGameEventMng->DeleteEventHandler(GE_FADE_IN_DONE, this);
    SetProgress(0);
    m_bRunning = false;
    // Cleared only after the flow choice above has read bBattle; left set, it would send a later
    // portal move into the battle flow.
    m_kBattle = sBATTLE_INFO{};
}
