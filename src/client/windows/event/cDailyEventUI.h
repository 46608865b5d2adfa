#pragma once
// The daily play-time gauge (window type 159, "DailyEventUI"): the play time still needed for the
// current daily stage as a count-down gauge ("<DAILY_EVENT_PROGRESS_MSG>'mm:ss'") and up to three of
// the stage's reward items, right to left, each with its item tooltip. Mouse input that hits neither
// the gauge nor an icon falls through to the game. It observes notification 1 of the event model
// (EventContents). Neither movable nor closed by Esc.

#include "client/network/port/WindowTypes.h"
#include "client/shell/contents/ContentsBinding.h"
#include "client/shell/contents/IUIContentObserver.h"
#include "client/ui/cBaseWindow.h"
#include "client/windows/event/EventRewardIcon.h"

#include <vector>

class EventContents;
class cUI_TimerProgressBar;

class cDailyEventUI : public cBaseWindow, public IUIContentObserver<EventContents>
{
public:
    static constexpr int kWindowType = WT_DAILY_EVENT;
    static constexpr int kDesignX = 799;
    static constexpr int kDesignY = 650;
    static constexpr int kWidth = 220;
    static constexpr int kHeight = 32;
    static constexpr int kShownRewards = 3;

    cDailyEventUI();
    ~cDailyEventUI() override;

    // --- cBaseWindow ---
    bool BindContents() override; // notification 1
    int GetWindowType() const override { return kWindowType; }
    void Destroy() override { DeleteScript(); }
    void Create(int nValue) override;
    void Update(float* pfElapsed) override;
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override { ResetDeviceScript(); }

    // --- IUIContentObserver ---
    void Notify(const int& nNotifyID, ContentsStream& kStream) override;

    cUI_TimerProgressBar* GetGauge() const { return m_pGauge; }
    const std::vector<sEVENT_REWARD_ICON>& GetIcons() const { return m_kIcons; }

private:
    void Refresh();

    ContentsBinding<EventContents> m_kContents; // the registry's
    cUI_TimerProgressBar* m_pGauge = nullptr; // a child control
    std::vector<sEVENT_REWARD_ICON> m_kIcons;
};
