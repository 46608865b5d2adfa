// GetTimeLeftText: the remaining time of an item, a skill or a slot in the tooltips' four formats; and the
// tooltip's array of texts that show such a time live.
#include "client/windows/common/cTooltip.h"

#include "client/shell/TranslateKorToEng.h"

#include <algorithm>
#include <cwchar>

namespace {

constexpr int kBufferSize = 64;
wchar_t s_szTimeLeft[kBufferSize] = {};

} // namespace

const wchar_t* GetTimeLeftText(uint32_t nEndTime, uint32_t nNow, int nFormat)
{
    if (nFormat < 0 || nFormat > 3)
        return s_szTimeLeft;
    wchar_t* const p = s_szTimeLeft;
    if (nEndTime <= nNow) {
        switch (nFormat) {
        case 2: std::swprintf(p, kBufferSize, L"00:00:00"); break;
        case 3: std::swprintf(p, kBufferSize, L"%ls", TranslateKorToEng(L"온라인")); break;
        default: std::swprintf(p, kBufferSize, L"%ls", TranslateKorToEng(L"0 초")); break;
        }
        return p;
    }

    const int s = static_cast<int>(nEndTime - nNow);
    const int m = s / 60;
    const int h = m / 60;
    const int d = h / 24;
    switch (nFormat) {
    case 0:
    case 1:
        // The two differ only in a whole day: format 1 shows the days alone.
        if (d >= 1 && nFormat == 0)
            std::swprintf(p, kBufferSize, TranslateKorToEng(L"%d 일 %d 시간 %d 분"), d, h % 24, m % 60);
        else if (d >= 1)
            std::swprintf(p, kBufferSize, TranslateKorToEng(L"%d 일"), d);
        else if (h >= 1)
            std::swprintf(p, kBufferSize, TranslateKorToEng(L"%d 시간 %d 분"), h % 24, m % 60);
        else if (m >= 1)
            std::swprintf(p, kBufferSize, TranslateKorToEng(L"%d 분"), m % 60);
        else
            std::swprintf(p, kBufferSize, TranslateKorToEng(L"%d 초"), s % 60);
        break;
    case 2:
        std::swprintf(p, kBufferSize, L"%.2d:%.2d:%.2d", h, m % 60, s % 60);
        break;
    default:
        if (d >= 1)
            std::swprintf(p, kBufferSize, TranslateKorToEng(L"%d 일"), d);
        else if (h >= 1)
            std::swprintf(p, kBufferSize, TranslateKorToEng(L"%d 시간"), h % 24);
        else if (m >= 1)
            std::swprintf(p, kBufferSize, TranslateKorToEng(L"%d 분"), m % 60);
        else
            std::swprintf(p, kBufferSize, L"%ls", TranslateKorToEng(L"1분 미만"));
        break;
    }
    return p;
}

// --- the tooltip's time-left entries ---

void cTooltip::AddTimeLeftEntry(uint32_t nEndTime, cString::sTEXT* pText)
{
    if (!m_bTimeLeftUsed) {
        m_bTimeLeftUsed = true;
        m_bTimeLeftDoubling = true;
        m_nTimeLeftStep = 1;
        m_nTimeLeftCapacity = 1;
        m_kTimeLeft.reserve(1);
    }
    if (static_cast<int>(m_kTimeLeft.size()) >= m_nTimeLeftCapacity)
        GrowTimeLeftEntries();
    m_kTimeLeft.push_back({nEndTime, pText});
}

void cTooltip::GrowTimeLeftEntries()
{
    if (m_bTimeLeftDoubling)
        m_nTimeLeftCapacity = m_nTimeLeftCapacity == 0 ? m_nTimeLeftStep : m_nTimeLeftCapacity * 2;
    else
        m_nTimeLeftCapacity += m_nTimeLeftStep;
    // A step of 0 would never make room: grow by one entry at least.
    m_nTimeLeftCapacity = std::max(m_nTimeLeftCapacity, static_cast<int>(m_kTimeLeft.size()) + 1);
    m_kTimeLeft.reserve(static_cast<size_t>(m_nTimeLeftCapacity));
}

void cTooltip::SetTimeLeftGrowth(bool bDoubling, int nStep)
{
    m_bTimeLeftUsed = true;
    m_bTimeLeftDoubling = bDoubling;
    m_nTimeLeftStep = std::max(nStep, 0);
}
