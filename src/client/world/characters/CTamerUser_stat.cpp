// The player's stat block: gauges clamped to their maxima, the condition value and the experience.
#include "client/world/characters/CTamerUser.h"

#include <algorithm>

namespace {

int32_t Clamp(int64_t nValue, int32_t nMax)
{
    // The upper bound is raised to 0 because std::clamp needs its limits in order. With a maximum
    // of 100, 90 + 30 gives 100 and 90 - 120 gives 0.
    return static_cast<int32_t>(std::clamp<int64_t>(nValue, 0, std::max<int64_t>(nMax, 0)));
}

} // namespace

float CTamerUser::sUSER_STAT::Rate(int32_t nValue, int32_t nMax)
{
    // Both sides become floats first, or 50 of 100 would give 0. The caller must rule out a
    // maximum of zero.
    return static_cast<float>(nValue) / static_cast<float>(nMax);
}

void CTamerUser::sUSER_STAT::AddMaxHP(int32_t nDelta)
{
    m_nMaxGauge1 = static_cast<int32_t>(std::max<int64_t>(static_cast<int64_t>(m_nMaxGauge1) + nDelta, 0));
}

void CTamerUser::sUSER_STAT::SetHP(int32_t n)
{
    m_nGauge1 = n;
    sBASE_STAT::SetKV(n);
}

void CTamerUser::sUSER_STAT::SetValue3(int32_t n)
{
    m_nValue3 = std::min(n, GetMaxHP());
}

void CTamerUser::sUSER_STAT::AddHP(int32_t nDelta)
{
    // Adding in 64 bits keeps a large delta from overflowing before the clamp.
    m_nGauge1 = Clamp(static_cast<int64_t>(m_nGauge1) + nDelta, m_nMaxGauge1);
}

void CTamerUser::sUSER_STAT::AddKV(int32_t nDelta)
{
    m_nGauge2 = Clamp(static_cast<int64_t>(m_nGauge2) + nDelta, m_nMaxGauge2);
}

void CTamerUser::sUSER_STAT::AddFirst(int32_t nDelta)
{
    m_nFirst = Clamp(static_cast<int64_t>(m_nFirst) + nDelta, m_nMaxGauge2);
}
