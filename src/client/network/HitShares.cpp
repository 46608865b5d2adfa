/*
 * Splits combat totals into hit parts and works out their travel time, turn and playing speed.
 * SplitValues walks the hits from the last to the second: WindowOf gives a percent range,
 * DrawShare picks a share from it and PartOf applies that share to each total. The draws consume
 * GetRandom values, so changing their number or order changes the results.
 */
#include "client/network/HitShares.h"

#include "client/shell/IRandomGenerator.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>

// The shares are single-precision values that must round as the server's do: x87 excess precision
// would change them, so every build computes floats in SSE registers.
#if !defined(__SSE2_MATH__)
#error "build with -msse2 -mfpmath=sse: the damage shares need single-precision float arithmetic"
#endif
static_assert(FLT_EVAL_METHOD == 0, "float expressions must be evaluated in their own type");

namespace net::hit {

namespace {

constexpr float kPercent = 0.01f;
constexpr float kDegree = 0.017453292f;

} // namespace

sWINDOW WindowOf(eSplit eKind, int32_t nIndex, int32_t nCount)
{
    if (eKind == SPLIT_SKILL)
        return {90.0f / static_cast<float>(nCount), 110.0f / static_cast<float>(nCount)};
    // Tested before the division below, so a count of 1 never divides by zero. With 3 hits, index
    // 2 gets 45 to 50 and index 1 gets 25 to 35.
    if (nIndex == nCount - 1)
        return {45.0f, 50.0f};
    const float fRest = static_cast<float>(nCount - 1);
    return {50.0f / fRest, 70.0f / fRest};
}

float DrawShare(const sWINDOW& kWindow)
{
    const int nWidth = static_cast<int>(kWindow.fHi - kWindow.fLo);
    // Also keeps the modulo from dividing by zero. A skill of 20 hits still draws (4.5 to 5.5),
    // one of 21 does not.
    if (nWidth < 1)
        return kWindow.fLo * kPercent;
    const float fPercent = kWindow.fLo + static_cast<float>(GetRandom() % nWidth);
    return fPercent * kPercent;
}

int32_t PartOf(float fShare, int32_t nTotal, int32_t nRemaining)
{
    const int32_t nPart = static_cast<int32_t>(static_cast<double>(fShare) * static_cast<double>(nTotal));
    if (nPart > 0)
        return std::min(nPart, nRemaining);
    // Negative totals mirror the positive case: the larger value is the one nearer zero, so the
    // remainder never changes sign.
    if (nPart < 0)
        return std::max(nPart, nRemaining);
    return 0;
}

std::vector<Parts> SplitValues(eSplit eKind, const int32_t (&aTotals)[5], int32_t nCount)
{
    if (nCount < 1)
        return {};
    std::vector<Parts> kParts(static_cast<size_t>(nCount));
    int32_t aRemaining[5];
    std::copy(std::begin(aTotals), std::end(aTotals), aRemaining);
    for (int32_t i = nCount - 1; i > 0; --i) {
        // One share serves all five values, so a hit takes about the same proportion of each.
        const float fShare = DrawShare(WindowOf(eKind, i, nCount));
        for (int v = 0; v < 5; ++v) {
            const int32_t nPart = PartOf(fShare, aTotals[v], aRemaining[v]);
            kParts[static_cast<size_t>(i)][static_cast<size_t>(v)] = nPart;
            aRemaining[v] -= nPart;
        }
    }
    // Index 0 absorbs what truncation left over, so the parts add up exactly to the totals.
    std::copy(std::begin(aRemaining), std::end(aRemaining), kParts[0].begin());
    return kParts;
}

float TravelTime(float fDistance, float fSpeed, float fAccel)
{
    if (fAccel <= 0.0f)
        return 0.0f;
    return (std::sqrt(fSpeed * fSpeed + 2.0f * fAccel * fDistance) - fSpeed) / fAccel;
}

float ProjectileSpeed(bool bFast) { return bFast ? 770.0f : 700.0f; }
float ProjectileAccel(bool bFast) { return bFast ? 1320.0f : 1200.0f; }

float BaseAngle(float fDX, float fDY)
{
    const float fLength = std::sqrt(fDX * fDX + fDY * fDY);
    const float fX = fLength > 0.0f ? fDX / fLength : 0.0f;
    const float fY = fLength > 0.0f ? fDY / fLength : 0.0f;
    const float fCos = -fY;
    // Rounding can push the cosine slightly past 1 or -1, where acos would return NaN.
    float fAngle = fCos <= -1.0f ? std::numbers::pi_v<float> : fCos >= 1.0f ? 0.0f : std::acos(fCos);
    if (fX > 0.0f)
        fAngle = -fAngle;
    return fAngle;
}

float RandomTurn(int32_t nRange)
{
    return static_cast<float>(GetRandom() % nRange - nRange / 2) * kDegree;
}

float SpeedToFit(float fSequence, float fInterval)
{
    // A sequence of 2 with an interval of 1 plays at 2; a longer interval leaves it at 1.
    const float fWindow = std::min(fSequence, fInterval);
    if (fSequence <= 0.0f || fWindow <= 0.0f)
        return 1.0f;
    return fSequence / fWindow;
}

} // namespace net::hit
