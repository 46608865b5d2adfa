// The ranking and reward model's life: its event subscriptions, the notice board's opening from the talk
// menu and its closing, the notifications and the reset.
#include "client/windows/event/infinitewar/CInfiniteWarRankRewardContents.h"

#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/shell/event/ContentsStream.h"
#include "client/shell/event/GameEventMng.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cGameInterface.h"
#include "client/world/characters/CNpc.h"

CInfiniteWarRankRewardContents::CInfiniteWarRankRewardContents()
{
    // Without the event manager the model subscribes to nothing and no later step makes up for it.
    if (g_pGameEventMng == nullptr)
        return;
    using Self = CInfiniteWarRankRewardContents;
    g_pGameEventMng->AddEvent(EVENT_TALK_NOTICEBOARD, this, &Self::OnTalkNoticeBoard);
    g_pGameEventMng->AddEvent(EVENT_DAILY_POINT_INFO, this, &Self::OnDailyPointInfo);
    g_pGameEventMng->AddEvent(EVENT_INSERT_RESULT, this, &Self::OnInsertResult);
    g_pGameEventMng->AddEvent(EVENT_DAILY_POINT_UPDATE, this, &Self::OnDailyPointUpdate);
    g_pGameEventMng->AddEvent(EVENT_RANKING, this, &Self::OnRanking);
    g_pGameEventMng->AddEvent(EVENT_PREV_RANKING, this, &Self::OnPrevRanking);
    g_pGameEventMng->AddEvent(EVENT_FAME_SEASON, this, &Self::OnFameSeason);
    g_pGameEventMng->AddEvent(EVENT_FAME_SEASON_LIST, this, &Self::OnFameSeasonList);
}

CInfiniteWarRankRewardContents::~CInfiniteWarRankRewardContents()
{
    // All eight subscriptions are dropped by owner; one left behind would call into a destroyed
    // object.
    if (g_pGameEventMng != nullptr)
        g_pGameEventMng->RemoveOwnerEvents(this);
}

void CInfiniteWarRankRewardContents::NotifyEmpty(int nNotifyID)
{
    ContentsStream kStream;
    Notify(nNotifyID, kStream, &IUIContentObserver<CInfiniteWarRankRewardContents>::Notify);
}

void CInfiniteWarRankRewardContents::NotifyValue(int nNotifyID, int32_t nValue)
{
    ContentsStream kStream;
    kStream.WriteInt(nValue);
    Notify(nNotifyID, kStream, &IUIContentObserver<CInfiniteWarRankRewardContents>::Notify);
}

// --- the board ---

void CInfiniteWarRankRewardContents::ForgetTalkedNpc()
{
    m_pTalkedNpc = nullptr;
    m_nTalkedNpcID = 0;
}

void CInfiniteWarRankRewardContents::ShowNoticeBoard(bool bShow)
{
    if (bShow) {
        // A board already on screen is left alone instead of being opened a second time.
        if (!cGameInterface::IsShowWindowSafe(kNoticeBoardWindow))
            cGameInterface::OpenWindowSafe(kNoticeBoardWindow);
        return;
    }
    // The previous-ranking and rank-reward pop-ups go down with the board. Forgetting the NPC
    // afterwards lets the same NPC open the board again, since OnTalkNoticeBoard ignores the id it
    // still remembers.
    for (const int nType : {kNoticeBoardWindow, kPrevRankWindow, kRankRewardWindow})
        cGameInterface::CloseWindowSafe(nType, 0, true);
    ForgetTalkedNpc();
}

void CInfiniteWarRankRewardContents::EnableBoardClosing(bool bEnable)
{
    if (!cGameInterface::IsShowWindowSafe(kNoticeBoardWindow))
        return;
    // GetWindow is called on g_pGameIF directly, unlike the Safe calls, so it is reached only
    // after the board is known to be shown.
    if (cBaseWindow* pBoard = g_pGameIF->GetWindow(kNoticeBoardWindow))
        pBoard->SetEnableWindow(bEnable);
}

void CInfiniteWarRankRewardContents::OnTalkNoticeBoard(void* pPayload)
{
    auto* pNpc = static_cast<CNpc*>(pPayload);
    // Talking again to the NPC whose board is open changes nothing and sends no requests. After
    // ForgetTalkedNpc the remembered id is 0, so an NPC with id 0 would be ignored as well.
    if (pNpc == nullptr || pNpc->GetNpcID() == m_nTalkedNpcID)
        return;
    m_pTalkedNpc = pNpc;
    m_nTalkedNpcID = pNpc->GetNpcID();
    // The board opens before the daily data is refreshed, because EnableBoardClosing has an effect
    // only on a board that is already shown.
    ShowNoticeBoard(true);
    RefreshDailyPoint();
    RequestStaleRankings();
    // The season list is asked for on each new talk until an answer marks it received; after that
    // the cached list serves until ResetRankReward.
    if (!m_kFame.received && net::g_pGame != nullptr)
        net::g_pGame->SendInfiniteWarBoard_16026();
}

// --- reset ---

void CInfiniteWarRankRewardContents::ResetRankReward()
{
    ForgetTalkedNpc();
    m_kRankings.clear();
    // Assigning fresh records also sets their received flags back to false, so the old copies no
    // longer pass for server data.
    m_kDaily = sDailyPointData{};
    m_kFame = sHallOfFameData{};
}

void CInfiniteWarRankRewardContents::LeaveGame()
{
    // The reset only clears data: it notifies no observer and closes no window. The observers are
    // dropped after it.
    ResetRankReward();
    RemoveAllObservers();
}
