/*
 * Turns the server's promotion announcements into the state shown by the exp icon, the play-time
 * gauge and the reward board. The constructor subscribes the handlers; the exp, daily and monthly
 * info handlers copy their payload into members first and only then open a window or notify the
 * observers. Entering the game starts a window timer whose calls come back through EventTickProc
 * to OnTick, which sends the play-time packet; Reset and the destructor stop it. Update advances
 * the local clock that GetDailyPlayedTime adds to the server's count.
 */
#include "client/windows/event/EventContents.h"

#include "client/network/EventPayloads.h"
#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/event/ContentsStream.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/flow/CFlowMgr.h"
#include "client/shell/flow/eFlowID.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cText.h"
#include "client/windows/event/EventTick.h"
#include "client/windows/common/HudRecords.h"
#include "base/CsLogFile.h"

#include <cstring>

namespace {

// The exp announcement's words: a leading 0, then the four values.
constexpr int kExpWords = 5;

bool IsShown(int nType) { return cGameInterface::IsShowWindowSafe(nType); }

} // namespace

EventContents::EventContents()
{
    // The event manager has to exist before this object is made: without it nothing is subscribed,
    // and this class does not try again later.
    if (g_pGameEventMng == nullptr)
        return;
    g_pGameEventMng->AddEvent(EVENT_EXP_INFO, this, &EventContents::OnExpInfo);
    g_pGameEventMng->AddEvent(EVENT_EXP_END, this, &EventContents::OnExpEnd);
    g_pGameEventMng->AddEvent(EVENT_EXP_ICON_HIDE, this, &EventContents::OnExpIconHide);
    g_pGameEventMng->AddEvent(EVENT_EXP_ICON_SHOW, this, &EventContents::OnExpIconShow);
    g_pGameEventMng->AddEvent(EVENT_EXP_QUERY, this, &EventContents::OnExpQuery);
    g_pGameEventMng->AddEvent(EVENT_DAILY_INFO, this, &EventContents::OnDailyInfo);
    g_pGameEventMng->AddEvent(EVENT_MONTHLY_INFO, this, &EventContents::OnMonthlyInfo);
    g_pGameEventMng->AddEvent(EVENT_REWARD_TOGGLE, this, &EventContents::OnRewardToggle);
}

EventContents::~EventContents()
{
    // The subscriptions hold a pointer to this object, so they must be gone before it is; the same
    // goes for the timer, which would otherwise keep firing.
    StopTick();
    if (g_pGameEventMng != nullptr)
        g_pGameEventMng->RemoveOwnerEvents(this);
}

// --- life-cycle ---

void EventContents::Update(float fFrameTime)
{
    // The clock stands at the sentinel -1 until the first daily announcement sets it to 0. The
    // sentinel is assigned as it is and never computed, so the exact float compare holds.
    if (m_fClock != kClockStopped)
        m_fClock += fFrameTime;
}

void EventContents::OnGameEnter() { StartTick(); }

void EventContents::Reset()
{
    ClearExp();
    ResetDaily();
    m_nMonthlyID = kNoMonthly;
    m_nAttended = 0;
    m_nCountedToday = 0;
    StopTick();
}

void EventContents::ClearExp()
{
    m_nExpRate = 0;
    m_nExpSecond = 0;
    m_nExpStyle = 0;
    m_nExpFourth = 0;
    m_bExpSuppressed = false;
    m_bExpAnnounced = false;
}

void EventContents::ResetDaily()
{
    m_nDailyID = kNoDailyEvent;
    m_nRemainSeconds = 0;
    m_nStageSeconds = 0;
    m_nDay = kNoDay;
    m_kRewards.clear();
}

void EventContents::NotifyObservers(int nNotifyID)
{
    // The stream carries no values, so the members must be up to date before this is called.
    ContentsStream kStream;
    Notify(nNotifyID, kStream, &IUIContentObserver<EventContents>::Notify);
}

// --- the tick ---

void EventContents::StartTick()
{
    // Entering the game twice must not leave a timer behind on an earlier window, since only one
    // window is remembered.
    StopTick();
    if (g_hAppWindow == nullptr) {
        static bool s_bLogged = false;
        if (!s_bLogged)
            WriteTextLog(g_pCriticalLog, L"EventContents: no game window, the play-time tick does not run");
        s_bLogged = true;
        return;
    }
    // The first tick comes a full period (300000 ms, five minutes) after the start. The window is
    // stored only when SetTimer succeeds, so IsTickRunning stays false after a failure and
    // StopTick has nothing to kill.
    if (SetTimer(static_cast<HWND>(g_hAppWindow), kTickTimerID, kTickPeriodMs, &EventTickProc) != 0)
        m_pTickWindow = g_hAppWindow;
}

void EventContents::StopTick()
{
    if (m_pTickWindow == nullptr)
        return;
    KillTimer(static_cast<HWND>(m_pTickWindow), kTickTimerID);
    m_pTickWindow = nullptr;
}

void EventContents::OnTick()
{
    // Loading is not play time, and without a game server nobody counts it.
    if (g_pFlowMgr != nullptr && g_pFlowMgr->GetTopFlowID() == FLOW_LOADING)
        return;
    if (net::g_pGame != nullptr)
        net::g_pGame->SendEventTimer_3132();
}

// --- exp event ---

void EventContents::OnExpInfo(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    // The payload must hold all five words (20 bytes), as the copy has no length to check against.
    // Word 0 is not used.
    uint32_t aWords[kExpWords] = {};
    std::memcpy(aWords, pPayload, sizeof(aWords));
    m_nExpRate = static_cast<int32_t>(aWords[1]);
    m_nExpSecond = static_cast<int32_t>(aWords[2]);
    m_nExpStyle = static_cast<int32_t>(aWords[3]);
    m_nExpFourth = static_cast<int32_t>(aWords[4]);
    m_bExpAnnounced = true;
    // While the icon is suppressed the new values are stored but nothing is shown; OnExpIconShow
    // makes up for it with its notification and by opening the window.
    if (m_bExpSuppressed)
        return;
    if (IsShown(WT_EXP_EVENT))
        NotifyObservers(NOTIFY_EXP);
    else
        cGameInterface::OpenWindowSafe(WT_EXP_EVENT);
}

void EventContents::OnExpEnd(void*)
{
    // This clears the suppression and the announced flag too, so a later OnExpIconShow neither
    // notifies nor opens the icon.
    ClearExp();
    if (IsShown(WT_EXP_EVENT)) {
        cGameInterface::CloseWindowSafe(WT_EXP_EVENT);
    } else if (cBaseWindow* pHidden = g_pGameIF != nullptr ? g_pGameIF->GetWindow(WT_EXP_EVENT) : nullptr) {
        // The icon the trade centre hid goes too: the next announcement builds it afresh.
        pHidden->Close(false);
    }
}

void EventContents::OnExpIconHide(void*)
{
    if (m_bExpSuppressed)
        return;
    // Set even when no icon is shown, so that an announcement arriving in the meantime does not
    // open one.
    m_bExpSuppressed = true;
    if (IsShown(WT_EXP_EVENT)) {
        if (cBaseWindow* pIcon = g_pGameIF->GetWindow(WT_EXP_EVENT))
            pIcon->SetShowWindow(false);
    }
}

void EventContents::OnExpIconShow(void*)
{
    if (m_bExpSuppressed) {
        m_bExpSuppressed = false;
        // Tells the observers of values that OnExpInfo stored silently during the suppression.
        NotifyObservers(NOTIFY_EXP);
    }
    // The trade centre is left after every visit: without a running exp event there is no icon to show.
    if (g_pGameIF == nullptr || IsShown(WT_EXP_EVENT) || !m_bExpAnnounced)
        return;
    if (cBaseWindow* pIcon = g_pGameIF->OpenWindow(WT_EXP_EVENT, 0, 0, true))
        pIcon->SetShowWindow(true);
}

void EventContents::OnExpQuery(void* pPayload)
{
    // The answer goes back through the caller's own buffer, which needs room for four bytes. It is
    // 0 once the event has ended.
    if (pPayload != nullptr)
        std::memcpy(pPayload, &m_nExpSecond, sizeof(m_nExpSecond));
}

// --- daily play-time event ---

uint32_t EventContents::GetDailyPlayedTime() const
{
    // With a stage of 600 seconds and 450 remaining the server's count is 150; a local clock at
    // 12.7 makes 162.7, returned as 162.
    const uint32_t nServerCount = static_cast<uint32_t>(m_nStageSeconds - m_nRemainSeconds);
    return static_cast<uint32_t>(static_cast<float>(nServerCount) + m_fClock);
}

void EventContents::OnDailyInfo(void* pPayload)
{
    // The announcement brings a fresh server count, so the local time added to it starts again
    // from 0. This comes before the null check and so happens without a payload too.
    m_fClock = 0.0f;
    if (pPayload == nullptr)
        return;
    net::sDAILY_EVENT kInfo;
    std::memcpy(static_cast<void*>(&kInfo), pPayload, sizeof(kInfo));
    // A negative id ends the event. The code still goes on below: id -1 without a table record
    // reaches the else branch, which stores the payload's values but opens no window and sets no
    // rewards.
    if (kInfo.nEventID < 0) {
        ResetDaily();
        cGameInterface::CloseWindowSafe(WT_DAILY_EVENT);
    }
    const CsEventTableMng::sEVENT* pStage =
        g_pEventTableMng != nullptr ? g_pEventTableMng->GetEvent(CsEventTableMng::BASE_DAILY, kInfo.nEventID)
                                    : nullptr;
    // An id the table does not know is treated like the end of the event; only kNoDailyEvent may
    // come without a record.
    if (pStage == nullptr && kInfo.nEventID != kNoDailyEvent) {
        ResetDaily();
        cGameInterface::CloseWindowSafe(WT_DAILY_EVENT);
    } else {
        m_nDailyID = kInfo.nEventID;
        m_nRemainSeconds = static_cast<int32_t>(kInfo.nValue1);
        m_nStageSeconds = static_cast<int32_t>(kInfo.nValue2);
        m_nDay = kInfo.nDay;
        if (kInfo.nEventID != kNoDailyEvent && pStage != nullptr) {
            m_kRewards.clear();
            // The list ends at the first item id 0 or after six entries: ids 501, 502, 0, 503 give
            // two rewards. The index is tested first, so entry 6 is never read.
            for (int i = 0; i < kMaxRewards && pStage->aItemID[i] != 0; ++i)
                m_kRewards.push_back({pStage->aItemID[i], HudRecords::RewardCount(pStage->aItemCount[i])});
            if (IsShown(WT_DAILY_EVENT))
                NotifyObservers(NOTIFY_DAILY_STAGE);
            else
                cGameInterface::OpenWindowSafe(WT_DAILY_EVENT);
        }
    }
    // Runs after either branch, so an open reward board also learns that the daily event was
    // reset.
    if (IsShown(WT_REWARD_EVENT))
        NotifyObservers(NOTIFY_DAILY_REWARD);
}

// --- monthly attendance ---

void EventContents::OnMonthlyInfo(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    net::sREWARD_EVENT kInfo;
    std::memcpy(static_cast<void*>(&kInfo), pPayload, sizeof(kInfo));
    m_nMonthlyID = kInfo.nEventID;
    m_nAttended = kInfo.nValue1;
    m_nCountedToday = kInfo.nValue2;
    // With the no-event id the earlier record stays in m_pMonthly; for another id the pointer
    // becomes null when there is no table.
    if (m_nMonthlyID != kNoMonthly)
        m_pMonthly = g_pEventTableMng != nullptr ? g_pEventTableMng->GetMonthly(CsEventTableMng::BASE_MONTHLY, m_nMonthlyID)
                                                 : nullptr;
    if (IsShown(WT_REWARD_EVENT))
        NotifyObservers(NOTIFY_MONTHLY);
}

int32_t EventContents::GetMonthlyItemId(int i) const
{
    return m_pMonthly != nullptr && i >= 0 && i < kMonthDays ? m_pMonthly->aItemID[i] : 0;
}

int32_t EventContents::GetMonthlyItemCount(int i) const
{
    return m_pMonthly != nullptr && i >= 0 && i < kMonthDays ? HudRecords::RewardCount(m_pMonthly->aItemCount[i]) : 0;
}

void EventContents::SetMonthlyTitleText(cText* pText) const
{
    if (pText != nullptr && m_pMonthly != nullptr)
        pText->SetText(HudRecords::FieldText(m_pMonthly->szText).c_str());
}

// --- the reward board ---

void EventContents::CloseRewardWindow() { cGameInterface::CloseWindowSafe(WT_REWARD_EVENT); }

void EventContents::ToggleRewardWindow()
{
    if (IsShown(WT_REWARD_EVENT))
        cGameInterface::CloseWindowSafe(WT_REWARD_EVENT);
    else
        cGameInterface::OpenWindowSafe(WT_REWARD_EVENT);
}

void EventContents::OnRewardToggle(void*) { ToggleRewardWindow(); }

void EventContents::AcceptReward(int nTab)
{
    // Other tab numbers do nothing.
    if (nTab == 0)
        FireGameEvent(kServerRewardToggle, nullptr);
    else if (nTab == 1)
        FireGameEvent(kCashStorageToggle, nullptr);
}
