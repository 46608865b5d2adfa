/*
 * Evaluates rotation keys by squad through intermediate quaternions that FillDerived computes from
 * each key and its neighbours, so FillDerived must run before Interpolate.
 */
#include "engine/animation/keys/BezierRotationKey.h"

void BezierRotationKey::Interpolate(float u, const AnimKey* left, const AnimKey* right, void* value)
{
    const auto* k0 = static_cast<const BezierRotationKey*>(left);
    const auto* k1 = static_cast<const BezierRotationKey*>(right);
    *static_cast<NiQuaternion*>(value) =
        NiQuaternion::Squad(u, k0->m_kQuat, k0->m_kIntermediate, k1->m_kIntermediate, k1->m_kQuat);
}

bool BezierRotationKey::Equals(const BezierRotationKey& other) const
{
    return RotationKey::Equals(other) && m_kIntermediate == other.m_kIntermediate;
}

void BezierRotationKey::FillDerived(AnimKey* keys, uint32_t count, uint8_t keySize)
{
    if (count < 2) {
        return;
    }
    // q and -q are the same rotation, so the signs are settled first; intermediates computed from
    // mixed signs would bend the curve the long way round.
    RotationSignFix(keys, count, keySize);
    auto keyAt = [&](uint32_t i) -> BezierRotationKey& {
        return *static_cast<BezierRotationKey*>(GetKeyAt(keys, i, keySize));
    };
    for (uint32_t i = 0; i < count; ++i) {
        // With three keys, key 0 uses q0, q0, q1 and key 2 uses q1, q2, q2.
        const NiQuaternion& previous = keyAt(i > 0 ? i - 1 : i).m_kQuat;
        const NiQuaternion& next = keyAt(i + 1 < count ? i + 1 : i).m_kQuat;
        keyAt(i).m_kIntermediate = NiQuaternion::Intermediate(previous, keyAt(i).m_kQuat, next);
    }
}
