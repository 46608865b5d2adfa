/*
 * Turns frame time into gauge movement and the gauge value into written time. Update gathers
 * seconds until a step is reached, moves the position through AddProgressPos, and then asks IsEnd
 * whether to stop running. MakeText cuts the current or remaining value to whole seconds and joins
 * digits, units, prefix and suffix before it calls ApplyText. Start clears only the gathered time
 * and leaves the gauge position as it is.
 */
#include "client/ui/cUI_TimerProgressBar.h"

#include <cstdint>
#include <limits>

namespace {

// At least two digits, zero-padded.
std::wstring TwoDigits(uint32_t uValue)
{
    std::wstring kText = std::to_wstring(uValue);
    if (kText.size() < 2)
        kText.insert(0, 2 - kText.size(), L'0');
    return kText;
}

std::wstring Copy(const wchar_t* pText)
{
    // A std::wstring must not be built from a null pointer, so null becomes an empty text.
    return pText != nullptr ? pText : L"";
}

} // namespace

void cUI_TimerProgressBar::Start()
{
    m_bRunning = true;
    m_fElapsed = 0.0f;
}

void cUI_TimerProgressBar::SetUnitText(const wchar_t* pHour, const wchar_t* pMinute, const wchar_t* pSecond)
{
    m_szHourUnit = Copy(pHour);
    m_szMinuteUnit = Copy(pMinute);
    m_szSecondUnit = Copy(pSecond);
}

void cUI_TimerProgressBar::SetPreSuffix(const wchar_t* pPrefix, const wchar_t* pSuffix)
{
    m_szPrefix = Copy(pPrefix);
    m_szSuffix = Copy(pSuffix);
}

bool cUI_TimerProgressBar::IsEnd() const
{
    switch (m_nDirection) {
    case DIR_UP:
        // The comparison is exact: the timer ends only when the position lands on the limit
        // itself, not near it.
        return m_fCurrent == m_fMax;
    case DIR_DOWN:
        return m_fCurrent == 0.0f;
    default:
        return false;
    }
}

void cUI_TimerProgressBar::Update(float* pfElapsed)
{
    if (!m_bRunning || pfElapsed == nullptr)
        return;
    m_fElapsed += *pfElapsed;
    // With a step of 1 and frames of 0.4, the third frame reaches 1.2 and moves the gauge by 1.2,
    // not by 1.
    if (m_fElapsed < m_fStep)
        return;
    const float fGathered = m_fElapsed;
    m_fElapsed = 0.0f;  // counted once; the next tick gathers afresh
    // A direction that is neither DIR_UP nor DIR_DOWN counts up too, but IsEnd then answers false,
    // so it runs until Stop.
    AddProgressPos(m_nDirection == DIR_DOWN ? -fGathered : fGathered);
    if (IsEnd())
        m_bRunning = false;
}

void cUI_TimerProgressBar::MakeText()
{
    m_szText.clear();
    if (m_nTextMode == TEXT_NONE)
        return;
    float fValue = 0.0f;
    if (m_nTimeSource == SOURCE_CURRENT)
        fValue = m_fCurrent;
    else if (m_nTimeSource == SOURCE_REMAIN)
        fValue = m_fMax - m_fCurrent;
    // Truncated into 32 unsigned bits (negative values are 0, huge ones the largest).
    uint32_t uSeconds = 0;
    // Converting a float outside the target's range is undefined, so both bounds are tested before
    // the cast. The limit rounds up to 4294967296 as a float, hence >= and not >.
    if (fValue >= static_cast<float>(std::numeric_limits<uint32_t>::max()))
        uSeconds = std::numeric_limits<uint32_t>::max();
    else if (fValue > 0.0f)
        uSeconds = static_cast<uint32_t>(fValue);
    // 3725 seconds give h = 1, m = 125 / 60 = 2 and s = 5.
    const uint32_t h = uSeconds / 3600;
    const uint32_t m = uSeconds % 3600 / 60;
    const uint32_t s = uSeconds % 60;

    std::wstring kTime;
    const auto HoursMinutesSeconds = [&] {
        return TwoDigits(h) + m_szHourUnit + TwoDigits(m) + m_szMinuteUnit + TwoDigits(s) + m_szSecondUnit;
    };
    switch (m_nTimeFormat) {
    case TIME_HMS:
        kTime = HoursMinutesSeconds();
        break;
    case TIME_MS:
        // Minutes are not cut at the hour here: 3725 seconds are written as 62 and 05.
        kTime = TwoDigits(uSeconds / 60) + m_szMinuteUnit + TwoDigits(uSeconds % 60) + m_szSecondUnit;
        break;
    case TIME_S:
        kTime = TwoDigits(uSeconds) + m_szSecondUnit;
        break;
    case TIME_SHORTEST:
        if (h > 0)
            kTime = HoursMinutesSeconds();
        else if (m > 0)
            kTime = TwoDigits(m) + m_szMinuteUnit + TwoDigits(s) + m_szSecondUnit;
        else
            kTime = TwoDigits(s) + m_szSecondUnit;
        break;
    default:
        break;
    }
    m_szText = m_szPrefix + kTime + m_szSuffix;
    ApplyText();
}
