// cIcon: large styled numbers and the cooldown pies.
#include "client/ui/cIcon.h"

#include "client/shell/ShellGlobals.h"
#include "client/ui/cSprite.h"

#include "engine/main/math/NiPoint2.h"

namespace {

constexpr int kMaxNumerals = 5;        // 100000 and above draw no numerals
constexpr float kAdvanceDivisor = 1.7f;
constexpr int kNumberColumns = 6;      // the number texture: 0-5 on the top row, 6-9 and the suffix below
constexpr int kSuffixColumn = 4;
constexpr int kOctants = 8;

// Returns 1 for 0, 2 for 42 and 5 for 99999. From 100000 on the loop runs out and the answer is 0.
// The cap also keeps nLimit far from overflowing.
int CountNumerals(int nValue)
{
    int nCount = 0;
    for (int nLimit = 10; nCount < kMaxNumerals; nLimit *= 10) {
        ++nCount;
        if (nValue < nLimit)
            return nCount;
    }
    return 0;
}

// The texture rectangle of a cell of the number texture (6 columns, 2 rows).
void NumberUV(int nColumn, int nRow, float& l, float& t, float& r, float& b)
{
    // Column 2 spans 2/6 to 3/6 of the width. The float cast comes before the division, which
    // would otherwise give 0 for each column inside the texture.
    l = static_cast<float>(nColumn) / kNumberColumns;
    r = static_cast<float>(nColumn + 1) / kNumberColumns;
    t = nRow == 0 ? 0.0f : 0.5f;
    b = nRow == 0 ? 0.5f : 1.0f;
}

// Start and end of octant k of the pie over the square of side 2r, relative to its top-left corner;
// q is how far the octant reaches along its half side.
void OctantPoints(int k, float r, float q, bool bClockwise, NiPoint2& kStart, NiPoint2& kEnd)
{
    // Together with the centre, the two points make one triangle of the pie. Octant 0 starts at
    // the middle of the top side, and the odd octants start at a corner. With r = 16 and q = 8,
    // counterclockwise octant 0 runs from (16, 0) to (8, 0).
    const float d = 2.0f * r;
    if (!bClockwise) {
        switch (k) {
        case 0: kStart = {r, 0}; kEnd = {r - q, 0}; break;
        case 1: kStart = {0, 0}; kEnd = {0, q}; break;
        case 2: kStart = {0, r}; kEnd = {0, r + q}; break;
        case 3: kStart = {0, d}; kEnd = {q, d}; break;
        case 4: kStart = {r, d}; kEnd = {r + q, d}; break;
        case 5: kStart = {d, d}; kEnd = {d, d - q}; break;
        case 6: kStart = {d, r}; kEnd = {d, r - q}; break;
        default: kStart = {d, 0}; kEnd = {d - q, 0}; break;
        }
        return;
    }
    // The mirror image of the table above: each x becomes d - x and each y stays.
    switch (k) {
    case 0: kStart = {r, 0}; kEnd = {r + q, 0}; break;
    case 1: kStart = {d, 0}; kEnd = {d, q}; break;
    case 2: kStart = {d, r}; kEnd = {d, r + q}; break;
    case 3: kStart = {d, d}; kEnd = {d - q, d}; break;
    case 4: kStart = {r, d}; kEnd = {r - q, d}; break;
    case 5: kStart = {0, d}; kEnd = {0, d - q}; break;
    case 6: kStart = {0, r}; kEnd = {0, r - q}; break;
    default: kStart = {0, 0}; kEnd = {q, 0}; break;
    }
}

} // namespace

void cIcon::RenderNumber(int nAlign, int nStyle, int nValue, int x, int y, int nWidth, int nHeight, bool bSuffix)
{
    cSprite* pSprite = GetNumberSprite(nStyle);
    if (pSprite == nullptr || nValue < 0)
        return;
    // A value of 100000 or more has a count of 0, so the alignment shift and the numeral loop do
    // nothing.
    const int nCount = CountNumerals(nValue);
    // The advance is smaller than the width, so neighbouring cells overlap: a width of 30 advances
    // by 17. Alignment 1 centres on x and 2 ends at x, counting the numerals but not the suffix.
    const int nAdvance = static_cast<int>(static_cast<float>(nWidth) / kAdvanceDivisor);
    if (nAlign == 1)
        x -= nAdvance * nCount / 2;
    else if (nAlign == 2)
        x -= nAdvance * nCount;

    // Builds the power of ten of the leading numeral, 100 for 305. The loop below then reads 305 /
    // 100 % 10 = 3, 305 / 10 % 10 = 0 and 305 / 1 % 10 = 5, from left to right.
    int nDivisor = 1;
    for (int i = 1; i < nCount; ++i)
        nDivisor *= 10;
    float l = 0, t = 0, r = 0, b = 0;
    for (int i = 0; i < nCount; ++i, nDivisor /= 10) {
        const int d = nValue / nDivisor % 10;
        // The numerals 6 to 9 sit on the second row from column 0, so 7 is column 1 of row 1.
        NumberUV(d < kNumberColumns ? d : d - kNumberColumns, d < kNumberColumns ? 0 : 1, l, t, r, b);
        pSprite->RenderUV(x, y, nWidth, nHeight, l, t, r, b);
        x += nAdvance;
    }
    // By now x is one advance past the last numeral. The suffix is 0.7 of the height and starts
    // 0.3 of it lower, so its bottom lines up with the numerals, give or take rounding.
    if (bSuffix) {
        NumberUV(kSuffixColumn, 1, l, t, r, b);
        pSprite->RenderUV(x + static_cast<int>(nAdvance * 0.4f), y + static_cast<int>(nHeight * 0.3f),
                          static_cast<int>(nWidth * 0.7f), static_cast<int>(nHeight * 0.7f), l, t, r, b);
    }
}

// Covers dFraction of the square with up to eight triangles, starting at the top middle. For 0.3,
// two octants are full and the remaining 0.05 reaches 0.05 * 8 = 0.4 of the half side in the
// third. A fraction above 1 simply fills the square.
void cIcon::RenderPie(int x, int y, float r, double dFraction, bool bClockwise)
{
    if (!m_pPie)
        return;
    const NiPoint2 kCentre(r, r);
    const double dOctant = 1.0 / kOctants;
    for (int k = 0; k < kOctants; ++k) {
        const float q = dFraction > dOctant ? r : static_cast<float>(dFraction * kOctants * r);
        NiPoint2 kStart, kEnd;
        OctantPoints(k, r, q, bClockwise, kStart, kEnd);
        m_pPie->RenderTriangle(static_cast<float>(x), static_cast<float>(y), kCentre, kStart, kEnd);
        dFraction -= dOctant;
        if (dFraction <= 0.0)
            break;
    }
}

// Shows the time left, so the covered part shrinks as dRemaining falls. The total is checked first
// because it is the divisor.
void cIcon::RenderCoolPie(int x, int y, float r, double dRemaining, double dTotal)
{
    if (dTotal <= 0.0)
        return;
    RenderPie(x, y, r, dRemaining / dTotal, false);
}

// Takes the elapsed time instead of the remaining one: 2.5 of 10 leaves 0.75, which is six full
// octants. A finished cooldown, or one that has not started, draws nothing.
void cIcon::RenderCoolPieCW(int x, int y, float r, float fElapsed, float fTotal)
{
    if (fElapsed < 0.0f || fTotal <= 0.0f || fElapsed >= fTotal)
        return;
    RenderPie(x, y, r, static_cast<double>((fTotal - fElapsed) / fTotal), true);
}

void cIcon::RenderCoolTime(int x, int y, float r, CsItemMng::sCOOLDOWN* pCooldown)
{
    if (pCooldown == nullptr)
        return;
    const double dNow = g_dGameTime;
    double dElapsed = dNow - pCooldown->dLastStart;
    if (dElapsed >= pCooldown->dDuration)
        return;
    // A start in the future (the clock was reset) counts from now.
    if (pCooldown->dDuration - dElapsed > pCooldown->dDuration) {
        // The new start is written into the cooldown record itself. Without that, each frame would
        // begin again at the full pie until the clock caught up with the old start.
        pCooldown->dLastStart = dNow;
        dElapsed = 0.0;
    }
    RenderCoolPie(x, y, r, pCooldown->dDuration - dElapsed, pCooldown->dDuration);
}

void cIcon::RenderCoolTimeObj(int x, int y, float r, const CsItemMng::sINFO* pItem)
{
    if (pItem == nullptr || g_pItemMng == nullptr)
        return;
    // The cooldown comes from the item's time group. An item without one gives null, which
    // RenderCoolTime accepts.
    RenderCoolTime(x, y, r, g_pItemMng->GetTimeGroup(*pItem));
}
