// GetTimeLeftText: the remaining time of an item, a skill or a slot in the tooltips' four formats.
#include "client/windows/hud/cTooltip.h"

#include "client/shell/TranslateKorToEng.h"

#include <cwchar>

namespace {

constexpr int kBufferSize = 64;
// GetTimeLeftText returns this one buffer each time, so a second call overwrites the text of the
// first. Copy the result before asking for another.
wchar_t s_szTimeLeft[kBufferSize] = {};

} // namespace

const wchar_t* GetTimeLeftText(uint32_t nEndTime, uint32_t nNow, int nFormat)
{
    // An unknown format leaves the buffer as it was: the previous call's text, or an empty one
    // before the first.
    if (nFormat < 0 || nFormat > 3)
        return s_szTimeLeft;
    wchar_t* const p = s_szTimeLeft;
    // Tested before the subtraction below, which is unsigned and would wrap to a huge time once
    // the end has passed.
    if (nEndTime <= nNow) {
        switch (nFormat) {
        case 2: std::swprintf(p, kBufferSize, L"00:00:00"); break;
        case 3: std::swprintf(p, kBufferSize, L"%ls", TranslateKorToEng(L"온라인")); break;
        default: std::swprintf(p, kBufferSize, L"%ls", TranslateKorToEng(L"0 초")); break;
        }
        return p;
    }

    // These are totals, not remainders: 90061 seconds give m 1501, h 25 and d 1, and the % in the
    // branches cuts them down to 1 day, 1 hour, 1 minute.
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
        // The hours are not cut at 24, so 90061 seconds read 25:01:01.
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
