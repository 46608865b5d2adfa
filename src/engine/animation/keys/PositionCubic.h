#pragma once
// The cubic position segment shared by the Bezier and Tcb position kinds: both keep the left key's
// out-tangent and the power-basis coefficients A and B, so a value costs a few multiply-adds.

#include "engine/animation/keys/AnimKey.h"
#include "engine/main/math/NiPoint3.h"

#include <cstdint>

namespace anim_key {

// Samples per segment in MaxCurvature, besides u = 0; the step is computed once.
constexpr uint32_t CURVATURE_SAMPLES = 20;
constexpr float CURVATURE_STEP = 1.0f / CURVATURE_SAMPLES;

template <class K>
NiPoint3 CubicValue(float u, const K& left)
{
    return left.m_kPos + (left.m_kOutTan + (left.m_kA + left.m_kB * u) * u) * u;
}

template <class K>
NiPoint3 CubicVelocity(float u, const K& left)
{
    return left.m_kOutTan + (left.m_kA * 2.0f + left.m_kB * (3.0f * u)) * u;
}

template <class K>
NiPoint3 CubicAcceleration(float u, const K& left)
{
    return left.m_kA * 2.0f + left.m_kB * (6.0f * u);
}

// A_i = 3D - (in_{i+1} + 2 out_i), B_i = (in_{i+1} + out_i) - 2D with D = P_{i+1} - P_i.
template <class K>
void FillCubicCoefficients(AnimKey* keys, uint32_t count, uint8_t keySize)
{
    for (uint32_t i = 0; i + 1 < count; ++i) {
        K& key = *static_cast<K*>(GetKeyAt(keys, i, keySize));
        const K& next = *static_cast<const K*>(GetKeyAt(keys, i + 1, keySize));
        const NiPoint3 d = next.m_kPos - key.m_kPos;
        key.m_kA = d * 3.0f - (next.m_kInTan + key.m_kOutTan * 2.0f);
        key.m_kB = (next.m_kInTan + key.m_kOutTan) - d * 2.0f;
    }
}

// A zero velocity is not guarded: such a sample gives a non-finite curvature, which never wins.
template <class K>
float CubicMaxCurvature(const AnimKey* keys, uint32_t count)
{
    const K* typed = static_cast<const K*>(keys);
    float largest = 0.0f;
    for (uint32_t i = 0; i + 1 < count; ++i) {
        for (uint32_t s = 0; s <= CURVATURE_SAMPLES; ++s) {
            const float u = static_cast<float>(s) * CURVATURE_STEP;
            const NiPoint3 velocity = CubicVelocity(u, typed[i]);
            const NiPoint3 acceleration = CubicAcceleration(u, typed[i]);
            const float curvature = velocity.Cross(acceleration).Length() / velocity.SqrLength();
            if (curvature > largest) {
                largest = curvature;
            }
        }
    }
    return largest;
}

} // namespace anim_key
