/*
 * Produces a repeatable stream of 32-bit words from a seed or a supplied state. Both ways of
 * setting the state leave the index at its end, so the first Next renews all words through Twist,
 * as does the first call after each 624 outputs.
 */
#include "net/client/cMersenneTwister.h"

namespace {
constexpr int kShift = 397;
constexpr uint32_t kMatrixA = 0x9908B0DFu;
constexpr uint32_t kUpperMask = 0x80000000u;
constexpr uint32_t kLowerMask = 0x7FFFFFFFu;
} // namespace

cMersenneTwister::cMersenneTwister(uint32_t seed)
{
    m_adwState[0] = seed;
    for (int i = 1; i < StateWords; ++i)
        m_adwState[i] = m_adwState[i - 1] * 69069u;
    m_iIndex = StateWords;
}

void cMersenneTwister::SetState(const uint32_t (&words)[StateWords])
{
    for (int i = 0; i < StateWords; ++i)
        m_adwState[i] = words[i];
    m_iIndex = StateWords;
}

uint32_t cMersenneTwister::Next()
{
    if (m_iIndex >= StateWords)
        Twist();
    uint32_t y = m_adwState[m_iIndex++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

void cMersenneTwister::Twist()
{
    for (int i = 0; i < StateWords; ++i) {
        const uint32_t y = (m_adwState[i] & kUpperMask) | (m_adwState[(i + 1) % StateWords] & kLowerMask);
        // The renewal is in place and relies on ascending order: from i = 227 on, (i + 397) % 624
        // wraps round to words already renewed in this pass.
        m_adwState[i] = m_adwState[(i + kShift) % StateWords] ^ (y >> 1) ^ ((y & 1u) ? kMatrixA : 0u);
    }
    m_iIndex = 0;
}
