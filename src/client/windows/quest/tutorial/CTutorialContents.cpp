/*
 * Runs the tutorial's life: it starts when the player enters the game, forwards updates to the
 * quest tracker and the indicator set, and ends by a skip or by the last completed quest. Updates
 * pass only while the stopped and paused flags are both clear. Quest events arrive with a raw
 * payload, which is checked for null and turned into a notification for the owned objects. The
 * skip and query events are subscribed at construction, the quest events by a start.
 */
#include "client/windows/quest/tutorial/CTutorialContents.h"

#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/cResist.h"
#include "client/shell/event/ContentsStream.h"
#include "client/shell/event/GameEventMng.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/quest/tutorial/cIndicatorInfos.h"
#include "client/windows/quest/tutorial/cTutorialQuest.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CMoveControl.h"
#include "client/world/characters/CTamerUser.h"
#include "client/table/CsQuestMng.h"
#include "client/world/quest/cData_Quest.h"

namespace {

// Must list the same events as SubscribeQuestEvents: the stop walks this table, and an event
// missing here would stay subscribed after a skip.
constexpr int kQuestEvents[] = { CTutorialContents::EVENT_ACCEPTED, CTutorialContents::EVENT_GIVEN_UP,
                                 CTutorialContents::EVENT_COMPLETED, CTutorialContents::EVENT_COUNTER,
                                 CTutorialContents::EVENT_READY, CTutorialContents::EVENT_OFFERABLE,
                                 CTutorialContents::EVENT_GIVE_UP };

CTamerUser* PlayerTamer() { return g_pCharMng != nullptr ? AsTamerUser(g_pCharMng->GetMyTamer()) : nullptr; }

// The quest id a quest event points at; false for a null payload.
bool ReadQuestID(const void* pPayload, int32_t& nQuestID)
{
    if (pPayload == nullptr)
        return false;
    nQuestID = *static_cast<const int32_t*>(pPayload);
    return true;
}

} // namespace

CTutorialContents::CTutorialContents()
{
    if (g_pGameEventMng == nullptr)
        return;
    // These two do not depend on a start, so a query made while no tutorial runs is still
    // answered, with false.
    g_pGameEventMng->AddEvent(EVENT_SKIP, this, &CTutorialContents::OnSkip);
    g_pGameEventMng->AddEvent(EVENT_QUERY, this, &CTutorialContents::OnQuery);
}

CTutorialContents::~CTutorialContents()
{
    DeleteOwned();
    if (g_pGameEventMng != nullptr)
        g_pGameEventMng->RemoveOwnerEvents(this);
}

void CTutorialContents::DeleteOwned()
{
    m_pTracker.reset();
    m_pIndicator.reset();
}

// --- flow hooks ---

void CTutorialContents::Update(float fFrameTime)
{
    if (m_bStopped != 0 || m_bPaused != 0)
        return;
    if (m_pTracker != nullptr)
        m_pTracker->Update(fFrameTime);
    if (m_pIndicator != nullptr)
        m_pIndicator->Update(fFrameTime);
}

void CTutorialContents::OnGameShow()
{
    // Cleared before the tracker check, so a tutorial that starts later is not left paused.
    m_bPaused = 0;
    if (m_pTracker == nullptr)
        return;
    // A reset camera or position condition loses its started flag, so its next update captures the
    // angles or the map object afresh; the counts reached so far stay.
    m_pTracker->ResetConditions();
    m_pTracker->RefreshGuide();
}

void CTutorialContents::OnGameHide() { m_bPaused = 1; }

void CTutorialContents::OnGameLeave() { DeleteOwned(); }

void CTutorialContents::OnGameCovered(const int& nFlowID)
{
    // The organisation and data trade centres run over the game: the tutorial guides there too.
    if (nFlowID != kLoadingFlow)
        m_bPaused = 0;
}

bool CTutorialContents::IsTutorialRunning() const
{
    // The flag alone is not enough: leaving the game deletes both objects without setting it.
    return m_bStopped == 0 && m_pIndicator != nullptr && m_pTracker != nullptr;
}

// --- start and stop ---

bool CTutorialContents::AreAllTutorialQuestsCompleted()
{
    // Missing data counts as completed, which makes StartTutorial stop instead of running without
    // quests to follow.
    if (g_pDataMng == nullptr || g_pQuestMng == nullptr)
        return true;
    const cData_Quest& kQuests = g_pDataMng->GetQuest();
    for (const int32_t nQuestID : GetTutorialQuestIDs())
        if (!kQuests.IsCompleted(nQuestID))
            return false;
    return true;
}

void CTutorialContents::StartTutorial()
{
    const CTamerUser* pTamer = PlayerTamer();
    // The flag is one bit of the word: 5 passes, 4 does not. This return leaves m_bStopped at its
    // earlier value.
    if (pTamer == nullptr || (pTamer->GetStartWord() & kTutorialFlag) == 0)
        return;
    m_bStopped = AreAllTutorialQuestsCompleted() ? 1 : 0;
    if (m_bStopped != 0)
        return;
    // Click-to-move goes back to the tamer: the tutorial's steps are the tamer's.
    if (g_pResist != nullptr && g_pResist->m_Global.nMoveTarget != 0) {
        g_pResist->m_Global.nMoveTarget = 0;
        if (g_pMoveControl != nullptr)
            SetMoveControlTarget(false);
    }
    SubscribeQuestEvents();

    // The old object is destroyed before its successor is built; assignment alone would build the
    // new one first and have both alive for a moment.
    m_pIndicator.reset();
    m_pIndicator = std::make_unique<cIndicatorInfos>();
    m_pIndicator->BindContents();
    m_pIndicator->LoadIndicatorFile();

    // Built second, because the tracker's quest notices go to the indicator set, which by now is
    // bound and has been told to load its file.
    m_pTracker.reset();
    m_pTracker = std::make_unique<cTutorialQuest>();
    m_pTracker->BindContents();
    m_pTracker->CollectQuests();
}

void CTutorialContents::StopTutorial()
{
    m_bStopped = 1;
    UnsubscribeQuestEvents();
    DeleteOwned();
    if (g_pGameIF != nullptr)
        for (const int nType : { WT_TALK, WT_QUEST_REV, WT_QUEST_COMP })
            g_pGameIF->CloseWindow(nType, 0, false);
    CTamerUser* pTamer = PlayerTamer();
    // Checked after the teardown, so the tutorial ends locally even without a tamer, and a flag
    // already cleared sends no second message.
    if (pTamer == nullptr || (pTamer->GetStartWord() & kTutorialFlag) == 0)
        return;
    // Only bit 0 goes: 7 becomes 6, and the other bits reach the server unchanged.
    const uint32_t nWord = pTamer->GetStartWord() & ~kTutorialFlag;
    pTamer->SetStartWord(nWord);
    if (net::g_pGame != nullptr)
        net::g_pGame->SendTutorial_1076(nWord);
}

void CTutorialContents::SubscribeQuestEvents()
{
    if (g_pGameEventMng == nullptr)
        return;
    g_pGameEventMng->AddEvent(EVENT_ACCEPTED, this, &CTutorialContents::OnAccepted);
    g_pGameEventMng->AddEvent(EVENT_GIVEN_UP, this, &CTutorialContents::OnGivenUp);
    g_pGameEventMng->AddEvent(EVENT_COMPLETED, this, &CTutorialContents::OnCompleted);
    g_pGameEventMng->AddEvent(EVENT_COUNTER, this, &CTutorialContents::OnCounter);
    g_pGameEventMng->AddEvent(EVENT_READY, this, &CTutorialContents::OnReady);
    g_pGameEventMng->AddEvent(EVENT_OFFERABLE, this, &CTutorialContents::OnOfferable);
    g_pGameEventMng->AddEvent(EVENT_GIVE_UP, this, &CTutorialContents::OnGiveUp);
}

void CTutorialContents::UnsubscribeQuestEvents()
{
    if (g_pGameEventMng == nullptr)
        return;
    // Deletes by event id, because RemoveOwnerEvents would take the skip and query handlers along.
    for (const int nEventID : kQuestEvents)
        g_pGameEventMng->DeleteEventHandler(nEventID, this);
}

// --- game events ---

void CTutorialContents::OnGiveUp(void* pPayload)
{
    // The id is not read, and neither owned object is notified.
    if (pPayload != nullptr)
        PrintMessageByCode(kGiveUpRefused);
}

void CTutorialContents::OnAccepted(void* pPayload)
{
    int32_t nQuestID = 0;
    if (ReadQuestID(pPayload, nQuestID))
        NotifyOwnedFirst(NOTIFY_QUEST_ACCEPTED, nQuestID);
}

void CTutorialContents::OnGivenUp(void* pPayload)
{
    int32_t nQuestID = 0;
    if (ReadQuestID(pPayload, nQuestID))
        NotifyOwnedFirst(NOTIFY_QUEST_GIVEN_UP, nQuestID);
}

void CTutorialContents::OnCompleted(void* pPayload)
{
    int32_t nQuestID = 0;
    if (!ReadQuestID(pPayload, nQuestID))
        return;
    // Sent before the stopped flag is worked out again, so both objects hear of the last
    // completion although their updates end with it.
    NotifyOwnedFirst(NOTIFY_QUEST_COMPLETED, nQuestID);
    // The last tutorial quest ends the tutorial; what it owns stays until the game is left.
    m_bStopped = AreAllTutorialQuestsCompleted() ? 1 : 0;
}

void CTutorialContents::OnReady(void* pPayload)
{
    int32_t nQuestID = 0;
    if (ReadQuestID(pPayload, nQuestID))
        NotifyQuest(NOTIFY_QUEST_READY, nQuestID);
}

void CTutorialContents::OnCounter(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    // Rewinding the copy leaves the sender's read position alone and lets the observers read from
    // the quest id on.
    ContentsStream kCopy = *static_cast<const ContentsStream*>(pPayload);
    kCopy.SetReadPos(0);
    Notify(NOTIFY_QUEST_COUNTER, kCopy, &IUIContentObserver<CTutorialContents>::Notify);
}

void CTutorialContents::OnOfferable(void* pPayload)
{
    int32_t nQuestID = 0;
    if (ReadQuestID(pPayload, nQuestID))
        NotifyQuest(NOTIFY_QUEST_OFFERABLE, nQuestID);
}

void CTutorialContents::OnSkip(void* /*pPayload*/) { StopTutorial(); }

void CTutorialContents::OnQuery(void* pPayload)
{
    if (pPayload != nullptr)
        *static_cast<bool*>(pPayload) = IsTutorialRunning();
}
