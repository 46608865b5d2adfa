#pragma once
// The timer gauge: a cUI_ProgressBar whose value the frame time drives, one tick per step (one second
// by default), written as a time such as 01:02:03 with unit texts, a prefix and a suffix chosen by the
// owner. The owner calls Update with the frame's seconds every frame; the timer stops itself at its end.
//
// A tick adds all the time gathered since the last one, and gathering starts again from 0, so the
// gauge follows the clock; the step is only the least time between ticks.

#include "client/ui/cUI_ProgressBar.h"

#include <string>

class cUI_TimerProgressBar : public cUI_ProgressBar
{
public:
    // How MakeText writes the seconds (units after each number).
    enum eTIME_FORMAT : int {
        TIME_HMS = 1,      // hours, minutes, seconds
        TIME_MS = 2,       // total minutes, seconds
        TIME_S = 3,        // total seconds
        TIME_SHORTEST = 4, // as 1 from an hour, as minutes and seconds from a minute, else seconds
    };
    enum eTIME_SOURCE : int { SOURCE_CURRENT = 0, SOURCE_REMAIN = 1 };

    cUI_TimerProgressBar() = default;

    int GetType() const override { return CT_UI_TIMER_PROGRESSBAR; }
    // The frame's seconds; nothing unless running.
    void Update(float* pfElapsed) override;
    void MakeText() override;

    void Start();  // running, nothing gathered
    void Stop() { m_bRunning = false; }
    bool IsRunning() const { return m_bRunning; }
    void SetTimeType(int nFormat) { m_nTimeFormat = nFormat; }
    void SetTimeSource(int nSource) { m_nTimeSource = nSource; }
    void SetUnitText(const wchar_t* pHour, const wchar_t* pMinute, const wchar_t* pSecond);
    void SetPreSuffix(const wchar_t* pPrefix, const wchar_t* pSuffix);
    // Direction 0: the value is the maximum; direction 1: the value is 0; any other: false.
    bool IsEnd() const;
    float GetCurValue() const { return m_fCurrent; }
    float GetRemainValue() const { return m_fMax - m_fCurrent; }
    float GetElapsed() const { return m_fElapsed; }

private:
    bool m_bRunning = false;
    float m_fElapsed = 0.0f;  // gathered since the last tick
    int m_nTimeFormat = TIME_SHORTEST;
    int m_nTimeSource = SOURCE_CURRENT;
    std::wstring m_szPrefix;
    std::wstring m_szSuffix;
    std::wstring m_szHourUnit;
    std::wstring m_szMinuteUnit;
    std::wstring m_szSecondUnit;
};
