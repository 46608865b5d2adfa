/*
 * Answers layout and behaviour questions about a message box from its code, by linear search
 * through small constant tables. A code that a table lacks gets the default: no count-down, the
 * standard size, a centred body, and "no" to each yes-or-no question. Left, Top and Buttons
 * compute from their arguments alone, and the two cascade functions must be given the same open
 * count to describe one corner. Nothing here keeps state, so the calls can come in any order.
 */
#include "client/windows/common/MessageBoxLayout.h"

#include <algorithm>
#include <iterator>

namespace MessageBoxLayout {

namespace {

struct sCODE_TIMER
{
    int nCode;
    float fSeconds;
};
constexpr sCODE_TIMER TIMERS[] = {
    {30018, 30.0f}, {30065, 10.0f}, {30096, 10.0f}, {30126, 10.0f}, {30485, 10.0f},
    {30492, 10.0f}, {30550, 10.0f}, {99998, 5.0f},  {99999, 5.0f},
};

struct sCODE_SIZE
{
    int nFirst;
    int nLast;
    sMESSAGE_BOX_SIZE kSize;
};
// Both ends of a range are included and the first match wins, so ranges should not overlap.
constexpr sCODE_SIZE SIZES[] = {
    {20039, 20041, {700, 210}}, {20061, 20061, {690, 140}}, {30621, 30621, {690, 140}},
    {30463, 30463, {356, 187}}, {30740, 30740, {690, 260}},
};
constexpr sMESSAGE_BOX_SIZE STANDARD_SIZE = {356, 157};

struct sCODE_WRAP
{
    int nCode;
    int nWidth;
};
constexpr sCODE_WRAP LEFT_ALIGNED_WRAPS[] = {{30621, 770}, {30740, 643}};

constexpr int CASCADE_LENGTH = 40;
constexpr int TOP_WITH_EDIT_FOCUS = 270;
constexpr int TOP_DEFAULT = 100;

constexpr int ENTER_IGNORED[] = {10019, 10100, 11011, 14010, 20039, 20040, 20041,
                                 20061, 30019, 30160, 30161, 30180, 99998, 99999};
constexpr int ESCAPE_IGNORED[] = {3, 10019, 10100, 14010, 20039, 20040, 20041, 20061};
constexpr int OUTSIDE_CLICK_IGNORED[] = {10017, 12001, 20017, 20029, 20038, 20039, 20040, 20041, 20061, 30018,
                                         30019, 30026, 30045, 30046, 30065, 30096, 30126, 30135, 30136, 30145,
                                         30151, 30152, 30154, 30160, 30161, 30180, 30443, 30485, 30492, 30549,
                                         30550, 30701, 99998, 99999};

constexpr int REPLACING[] = {3, 10003, 10100, 12001, QUIT_CODE, 20017, 30018, 30417};
constexpr int BUSY_CANCELLED[] = {30160, 30161};
// Each of these codes also has a row in TIMERS; without one its count-down would be 0 seconds.
constexpr int TIMEOUT_CANCELLED[] = {30065, 30096, 30126, 30485, 30550};

template <size_t N> bool Contains(const int (&aCodes)[N], int nCode)
{
    return std::find(std::begin(aCodes), std::end(aCodes), nCode) != std::end(aCodes);
}

} // namespace

float TimerSeconds(int nCode)
{
    for (const sCODE_TIMER& kTimer : TIMERS)
        if (kTimer.nCode == nCode)
            return kTimer.fSeconds;
    return 0.0f;
}

sMESSAGE_BOX_SIZE Size(int nCode)
{
    for (const sCODE_SIZE& kSize : SIZES)
        if (nCode >= kSize.nFirst && nCode <= kSize.nLast)
            return kSize.kSize;
    return STANDARD_SIZE;
}

int WrapWidth(int nCode)
{
    for (const sCODE_WRAP& kWrap : LEFT_ALIGNED_WRAPS)
        if (kWrap.nCode == nCode)
            return kWrap.nWidth;
    return STANDARD_WRAP;
}

// Left alignment follows from a row in LEFT_ALIGNED_WRAPS, so a row there with the standard width
// of 310 would still count as centred.
bool IsCentred(int nCode)
{
    return WrapWidth(nCode) == STANDARD_WRAP;
}

// With 12 boxes open and a width of 356: 334 + 72 - 50 = 356. With 40 open k is 0 again, which
// gives 334.
int Left(int nWidth, int nOpen)
{
    const int k = nOpen % CASCADE_LENGTH;
    return (DESIGN_WIDTH - nWidth) / 2 + 6 * k - 50 * (k / 10);
}

// With 12 boxes open k / 10 is 1, so the offset is 5 * (12 - 2) = 50 and the top 150, or 320 with
// the edit focus.
int Top(int nOpen, bool bEditFocusedOutsideLogin)
{
    const int k = nOpen % CASCADE_LENGTH;
    return 5 * (k - 2 * (k / 10)) + (bEditFocusedOutsideLogin ? TOP_WITH_EDIT_FOCUS : TOP_DEFAULT);
}

// Positions are offsets from the box's middle: at a width of 356, Yes starts at 94 and No at 192.
// An unknown set returns nCount 0, and just the first nCount entries are filled.
sBUTTONS Buttons(int nButtonSet, int nWidth)
{
    sBUTTONS kSet;
    switch (nButtonSet) {
    case 1: kSet.aButtons[kSet.nCount++] = {L"확인", 4, nWidth / 2 - 40, true}; break;
    case 2:
        kSet.aButtons[kSet.nCount++] = {L"네", 11, nWidth / 2 - 84, true};
        kSet.aButtons[kSet.nCount++] = {L"아니오", 3, nWidth / 2 + 14, false};
        break;
    case 3: kSet.aButtons[kSet.nCount++] = {L"취소", 3, nWidth / 2 - 40, false}; break;
    default: break;
    }
    return kSet;
}

bool IgnoresEnter(int nCode)
{
    return Contains(ENTER_IGNORED, nCode);
}

bool IgnoresEscape(int nCode)
{
    return Contains(ESCAPE_IGNORED, nCode);
}

bool IgnoresOutsideClick(int nCode)
{
    return Contains(OUTSIDE_CLICK_IGNORED, nCode);
}

bool ReplacesOpenBoxes(int nCode)
{
    return Contains(REPLACING, nCode);
}

bool CancelsWhenBusy(int nCode)
{
    return Contains(BUSY_CANCELLED, nCode);
}

bool CancelsAtTimeout(int nCode)
{
    return Contains(TIMEOUT_CANCELLED, nCode);
}

} // namespace MessageBoxLayout
