// The stage model's life: its event subscriptions, the party adapter, the handlers of the talk menu and
// of the server's answers, the post-stage delay and the reset.
#include "client/windows/event/infinitewar/CInfiniteWarContents.h"

#include "client/shell/ClientTick.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/contents/AdaptPartySystem.h"
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/event/ContentsStream.h"
#include "client/shell/event/GameEventMng.h"
#include "client/ui/cGameInterface.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CNpc.h"

// The model registers itself as owner of its handlers, which lets the destructor remove them in
// one call. The event manager must exist by now: without it nothing is subscribed, and no later
// step here makes up for it.
CInfiniteWarContents::CInfiniteWarContents()
{
    if (g_pGameEventMng == nullptr)
        return;
    g_pGameEventMng->AddEvent(EVENT_TALK_START, this, &CInfiniteWarContents::OnTalkStart);
    g_pGameEventMng->AddEvent(EVENT_TALK_GIVEUP, this, &CInfiniteWarContents::OnTalkGiveup);
    g_pGameEventMng->AddEvent(EVENT_STAGE_RESULT, this, &CInfiniteWarContents::OnStageResult);
    g_pGameEventMng->AddEvent(EVENT_START_RESULT, this, &CInfiniteWarContents::OnStartResult);
    g_pGameEventMng->AddEvent(EVENT_GIVEUP_RESULT, this, &CInfiniteWarContents::OnGiveupResult);
    g_pGameEventMng->AddEvent(EVENT_WAR_MESSAGE, this, &CInfiniteWarContents::OnWarMessage);
}

CInfiniteWarContents::~CInfiniteWarContents()
{
    // The manager holds pointers to this object, so they must go before it does. The test covers a
    // shutdown in which the manager went first.
    if (g_pGameEventMng != nullptr)
        g_pGameEventMng->RemoveOwnerEvents(this);
}

bool CInfiniteWarContents::ConnectContents(ContentsSystem* pRegistry)
{
    m_pParty = std::make_unique<AdaptPartySystem>();
    if (pRegistry != nullptr)
        m_pParty->SetContents(pRegistry->GetContents(CONTENTS_PARTY));
    return true;
}

bool CInfiniteWarContents::IsPartyLeaderOrSolo() const
{
    // Before ConnectContents there is no adapter and the answer is false, even for a solo player.
    // Afterwards only a party member who is not the leader gets false.
    if (m_pParty == nullptr)
        return false;
    return !m_pParty->IsInParty() || m_pParty->IsLeader();
}

// --- the talked NPC ---

void CInfiniteWarContents::SetTalkedNpc(CNpc* pNpc)
{
    // The NPC is dereferenced for its id, so callers must pass one that is not null.
    m_pTalkedNpc = pNpc;
    m_nTalkedNpcID = pNpc->GetNpcID();
}

void CInfiniteWarContents::ForgetTalkedNpc()
{
    m_pTalkedNpc = nullptr;
    m_nTalkedNpcID = 0;
}

// --- notifications ---

void CInfiniteWarContents::NotifyPoints()
{
    // The payload is a single int, and observers must read it as such.
    ContentsStream kStream;
    kStream.WriteInt(m_nPoints);
    Notify(IWN_POINTS, kStream, &IUIContentObserver<CInfiniteWarContents>::Notify);
}

void CInfiniteWarContents::NotifyCountdown(float fSeconds)
{
    ContentsStream kStream;
    kStream.WriteFloat(fSeconds);
    Notify(IWN_START_COUNTDOWN, kStream, &IUIContentObserver<CInfiniteWarContents>::Notify);
}

// --- the talk menu ---

CNpc* CInfiniteWarContents::TalkEntryNpc(void* pPayload) const
{
    auto* pNpc = static_cast<CNpc*>(pPayload);
    // Null comes back both for a missing NPC and during a battle, but only the battle prints a
    // message. Callers simply stop on null.
    if (pNpc == nullptr || !m_bInBattle)
        return pNpc;
    PrintMessageByCode(MSG_IN_BATTLE);
    return nullptr;
}

void CInfiniteWarContents::OnTalkStart(void* pPayload)
{
    CNpc* pNpc = TalkEntryNpc(pPayload);
    if (pNpc == nullptr)
        return;
    // An id of 0 means that no war is bound to an NPC. With a war at NPC 7, talking to NPC 9 is
    // refused, while NPC 7 may go on.
    if (m_nWarNpcID != 0 && m_nWarNpcID != pNpc->GetNpcID()) {
        PrintMessageByCode(MSG_OTHER_WAR);
        ForgetTalkedNpc();
        return;
    }
    // The NPC is set first because the stage list is loaded by its id; if loading fails it is
    // forgotten again, so no NPC stays selected without a window.
    SetTalkedNpc(pNpc);
    if (LoadStageList(m_nTalkedNpcID))
        ShowStartWindow(true);
    else
        ForgetTalkedNpc();
}

void CInfiniteWarContents::OnTalkGiveup(void* pPayload)
{
    CNpc* pNpc = TalkEntryNpc(pPayload);
    if (pNpc == nullptr)
        return;
    SetTalkedNpc(pNpc);
    ShowGiveupWindow(true);
}

// --- the server's answers ---

void CInfiniteWarContents::OnStartResult(void* pPayload)
{
    const auto* pTime = static_cast<const sINFINITE_WAR_TIME*>(pPayload);
    if (pTime == nullptr)
        return;
    // From here on TalkEntryNpc refuses both talk entries, until a stage result or a reset clears
    // the flag.
    m_bInBattle = true;
    m_nWarNpcID = pTime->nWarID;
    if (g_pGameIF != nullptr) {
        ShowStartWindow(false);
        ShowNextStageWindow(false);
        ShowGiveupWindow(false);
        cGameInterface::OpenWindowSafe(WT_INFINITE_WAR_START_TIMER);
    }
    // Sent last, after the timer window has been asked to open, and converted from milliseconds to
    // seconds: 5000 becomes 5.0.
    NotifyCountdown(static_cast<float>(static_cast<double>(pTime->nTimeMs) * 0.001));
}

void CInfiniteWarContents::OnStageResult(void* pPayload)
{
    const auto* pState = static_cast<const sINFINITE_WAR_STATE*>(pPayload);
    if (pState == nullptr)
        return;
    // The battle is over but the war is not: the NPC id is kept, so OnTalkStart still turns the
    // player away from other NPCs.
    m_bInBattle = false;
    m_nWarNpcID = pState->nWarID;
    RecordStageResult(static_cast<int32_t>(pState->nValue1), static_cast<int32_t>(pState->nValue2));
    m_nPoints = pState->nValue3;
    NotifyPoints();
    // The window is only noted here; Update opens it once the monsters are gone and the delay has
    // passed. A flag other than 0 selects the all-clear window.
    m_nPendingWindow = pState->nFlag != 0 ? WT_INFINITE_WAR_ALL_CLEAR : WT_INFINITE_WAR_NEXT_STAGE;
}

void CInfiniteWarContents::OnWarMessage(void*)
{
    PrintMessageByCode(MSG_WAR_MESSAGE);
}

// --- the post-stage delay ---

void CInfiniteWarContents::Update(float)
{
    // A pending window passes through two waits: first until no monsters are left, then for the
    // delay. The call that arms the delay never opens the window itself.
    if (m_nPendingWindow == 0)
        return;
    if (!m_bDelayArmed) {
        // A missing character manager counts as not yet clear. Once the delay is armed, the
        // monsters are not counted again.
        if (g_pCharMng == nullptr || g_pCharMng->Monsters().GetCount() != 0)
            return;
        m_bDelayArmed = true;
        m_nDelayLength = kPostStageDelay;
        m_nDelayStart = GetClientTick();
        return;
    }
    // Armed at tick 10000 with a length of 3000, the window opens at the first call from tick
    // 13000 on.
    if (GetClientTick() - m_nDelayStart < m_nDelayLength)
        return;
    if (m_nPendingWindow == WT_INFINITE_WAR_NEXT_STAGE || m_nPendingWindow == WT_INFINITE_WAR_ALL_CLEAR)
        cGameInterface::OpenWindowSafe(m_nPendingWindow);
    // Clearing the pending window makes it open once, and disarming lets the next stage result
    // wait for its own monsters.
    m_nPendingWindow = 0;
    m_bDelayArmed = false;
    m_nDelayStart = 0;
}

// --- reset ---

void CInfiniteWarContents::ResetWar()
{
    ForgetTalkedNpc();
    m_nPoints = 0;
    m_nWarNpcID = 0;
    m_kStageCache.clear();
    m_nNextStage = 1;
    m_nCurrentStage = 0;
    m_bInBattle = false;
    m_nPendingWindow = 0;
    m_bDelayArmed = false;
    m_nDelayStart = 0;
    // The state above is reset even without the game interface; only closing the windows depends
    // on it.
    if (g_pGameIF == nullptr)
        return;
    ShowStartWindow(false);
    ShowNextStageWindow(false);
    ShowGiveupWindow(false);
    ShowAllClearWindow(false);
}

void CInfiniteWarContents::LeaveGame()
{
    // The reset runs while the observers are still registered, and they are dropped after the
    // windows have been told to close.
    ResetWar();
    RemoveAllObservers();
}
