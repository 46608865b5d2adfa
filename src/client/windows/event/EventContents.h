#pragma once
// The event model (content 21): the three promotions the server runs while the player is in the world.
//   - the exp event: the announced bonus (events 95-99); the exp event icon (cExpEventUI, type 158)
//     is shown while it runs, hidden while the data trade centre covers it (97/98);
//   - the daily play-time event (122): the current stage of the "Event_Daily" table (key 10000 + id),
//     the play time still needed, its rewards and a local clock since the last announcement; the
//     play-time gauge (cDailyEventUI, type 159) shows it;
//   - the monthly attendance event (123): the "Event_Monthly" record (key 60000 + id) and the days
//     attended, shown by the reward board (cRewardEventUI, type 160), which event 142 opens and closes.
// While in the game a timer of the game window sends the five-minute play-time tick (3132).
// One instance, made by the contents registry.

#include "client/network/port/WindowTypes.h"
#include "client/shell/contents/IUIContentSubject.h"
#include "client/shell/contents/eContentsID.h"
#include "client/table/CsEventTableMng.h"

#include <cstdint>
#include <vector>

class cText;

class EventContents : public IUIContentSubject<EventContents>
{
public:
    static constexpr int kContentsID = CONTENTS_EVENT;

    // The game events it answers.
    enum eEVENT : int {
        EVENT_EXP_INFO = 95,       // uint32_t[5]: 0, exp rate, second value, icon style, fourth value
        EVENT_EXP_END = 96,        // none
        EVENT_EXP_ICON_HIDE = 97,  // none: the data trade centre covers the icon
        EVENT_EXP_ICON_SHOW = 98,  // none: the data trade centre is left
        EVENT_EXP_QUERY = 99,      // int32_t*: gets the second value
        EVENT_DAILY_INFO = 122,    // net::sDAILY_EVENT
        EVENT_MONTHLY_INFO = 123,  // net::sREWARD_EVENT
        EVENT_REWARD_TOGGLE = 142, // none: the main bar's event button
    };
    // The game events it fires when a reward is accepted (no payload).
    static constexpr int kServerRewardToggle = 141; // the server reward window
    static constexpr int kCashStorageToggle = 40;   // the cash shop storage

    // The notifications its windows observe (an empty stream each).
    enum eNOTIFY : int { NOTIFY_EXP = 0, NOTIFY_DAILY_STAGE = 1, NOTIFY_DAILY_REWARD = 2, NOTIFY_MONTHLY = 3 };

    static constexpr int kNoDailyEvent = -1;
    static constexpr uint8_t kNoDay = 255;
    static constexpr uint8_t kNoMonthly = 255;
    static constexpr int kMaxRewards = 6;
    static constexpr int kMonthDays = 28;
    static constexpr float kClockStopped = -1.0f;

    // The play-time tick: a timer of the game window.
    static constexpr uintptr_t kTickTimerID = 100;
    static constexpr unsigned kTickPeriodMs = 300000;

    struct sREWARD
    {
        int32_t nItemID = 0;
        uint16_t nCount = 0;
    };

    EventContents();           // subscribes to its game events
    ~EventContents() override; // removes its subscriptions and the timer

    // --- IUIContentBase ---
    int GetContentsID() const override { return kContentsID; }
    bool Initialize() override { return true; }
    void Uninitialize() override { Reset(); } // shutdown
    bool ConnectContents(ContentsSystem*) override { return true; }
    void Update(float fFrameTime) override; // the local clock
    void OnRouterEvent(const int&) override {}
    void OnGameShow() override {}
    void OnGameHide() override {}
    void OnGameEnter() override; // starts the tick
    void OnGameLeave() override { Reset(); }

    // The exp event block, the daily block and the monthly block back to their empty states and the
    // tick stopped; the local clock and the monthly record stay.
    void Reset();

    // The tick: packet 3132 unless the loading flow is on top or there is no game connection.
    void OnTick();
    bool IsTickRunning() const { return m_pTickWindow != nullptr; }

    // --- exp event ---
    int32_t GetExpRate() const { return m_nExpRate; }
    int32_t GetExpSecondValue() const { return m_nExpSecond; }
    int32_t GetExpIconStyle() const { return m_nExpStyle; }
    int32_t GetExpFourthValue() const { return m_nExpFourth; }
    bool IsExpSuppressed() const { return m_bExpSuppressed; }
    // An announcement arrived since the last end or reset.
    bool IsExpAnnounced() const { return m_bExpAnnounced; }

    // --- daily play-time event ---
    int32_t GetDailyEventID() const { return m_nDailyID; }
    int32_t GetDailyRemainSeconds() const { return m_nRemainSeconds; }
    int32_t GetDailyStageSeconds() const { return m_nStageSeconds; }
    uint8_t GetDailyDay() const { return m_nDay; }
    const std::vector<sREWARD>& GetDailyRewards() const { return m_kRewards; }
    float GetDailyClock() const { return m_fClock; }
    // Stage seconds minus remaining seconds.
    int32_t GetDailyStageElapsed() const { return m_nStageSeconds - m_nRemainSeconds; }
    // The seconds played in the stage up to now: the server's count at the announcement (as unsigned
    // 32 bits) plus the local clock, truncated.
    uint32_t GetDailyPlayedTime() const;

    // --- monthly attendance ---
    uint8_t GetMonthlyEventID() const { return m_nMonthlyID; }
    uint8_t GetAttendedDays() const { return m_nAttended; }
    bool IsCountedToday() const { return m_nCountedToday != 0; }
    const CsEventTableMng::sMONTHLY* GetMonthlyRecord() const { return m_pMonthly; }
    // Item id and count of attendance day i (0..27); 0 without a record or out of range.
    int32_t GetMonthlyItemId(int i) const;
    int32_t GetMonthlyItemCount(int i) const;
    // The text control shows the monthly record's title (nothing without a record).
    void SetMonthlyTitleText(cText* pText) const;

    // --- the reward board ---
    void CloseRewardWindow();
    void ToggleRewardWindow();
    // Tab 0 (daily) toggles the server reward window, tab 1 (monthly) the cash shop storage.
    void AcceptReward(int nTab);

private:
    void OnExpInfo(void* pPayload);
    void OnExpEnd(void* pPayload);
    void OnExpIconHide(void* pPayload);
    void OnExpIconShow(void* pPayload);
    void OnExpQuery(void* pPayload);
    void OnDailyInfo(void* pPayload);
    void OnMonthlyInfo(void* pPayload);
    void OnRewardToggle(void* pPayload);

    void NotifyObservers(int nNotifyID);
    void ClearExp();
    void ResetDaily();
    void StartTick();
    void StopTick();

    // exp event
    int32_t m_nExpRate = 0;
    int32_t m_nExpSecond = 0;
    int32_t m_nExpStyle = 0;
    int32_t m_nExpFourth = 0;
    bool m_bExpSuppressed = false;
    bool m_bExpAnnounced = false; // leaving the trade centre shows the icon only for a running exp event
    // daily play-time event
    int32_t m_nDailyID = kNoDailyEvent;
    int32_t m_nRemainSeconds = 0;
    int32_t m_nStageSeconds = 0;
    uint8_t m_nDay = kNoDay;
    std::vector<sREWARD> m_kRewards;
    float m_fClock = kClockStopped;
    // monthly attendance
    uint8_t m_nMonthlyID = kNoMonthly;
    uint8_t m_nAttended = 0;
    uint8_t m_nCountedToday = 0;
    const CsEventTableMng::sMONTHLY* m_pMonthly = nullptr; // the table's
    // the window the tick timer runs on; null while it does not run
    void* m_pTickWindow = nullptr;
};
