/*
 * Streams and compares position keys, and evaluates the cubic between two of them along with its
 * velocity, acceleration and curvature. Interpolate, VelocityAt and AccelerationAt read only the
 * left key and rely on its A and B, so FillDerived must run after keys are loaded or changed and
 * before they are evaluated. SplitTangents changes tangents but leaves A and B as they were.
 */
#include "engine/animation/keys/BezierPositionKey.h"

#include "engine/animation/keys/AnimKeyKind.h"
#include "engine/animation/keys/PositionCubic.h"
#include "engine/main/object/NifStream.h"

void BezierPositionKey::LoadBinary(NifStream& stream)
{
    PositionKey::LoadBinary(stream);
    m_kInTan.LoadBinary(stream);
    m_kOutTan.LoadBinary(stream);
}

void BezierPositionKey::SaveBinary(NifStream& stream) const
{
    PositionKey::SaveBinary(stream);
    m_kInTan.SaveBinary(stream);
    m_kOutTan.SaveBinary(stream);
}

bool BezierPositionKey::Equals(const BezierPositionKey& other) const
{
    // A and B are left out because they are derived from the points and tangents.
    return PositionKey::Equals(other) && m_kInTan == other.m_kInTan && m_kOutTan == other.m_kOutTan;
}

void BezierPositionKey::Interpolate(float u, const AnimKey* left, const AnimKey*, void* value)
{
    *static_cast<NiPoint3*>(value) = anim_key::CubicValue(u, *static_cast<const BezierPositionKey*>(left));
}

void BezierPositionKey::VelocityAt(float u, const AnimKey* left, const AnimKey*, NiPoint3& vector)
{
    vector = anim_key::CubicVelocity(u, *static_cast<const BezierPositionKey*>(left));
}

void BezierPositionKey::AccelerationAt(float u, const AnimKey* left, const AnimKey*, NiPoint3& vector)
{
    vector = anim_key::CubicAcceleration(u, *static_cast<const BezierPositionKey*>(left));
}

float BezierPositionKey::MaxCurvature(const AnimKey* keys, uint32_t count)
{
    return anim_key::CubicMaxCurvature<BezierPositionKey>(keys, count);
}

void BezierPositionKey::FillDerived(AnimKey* keys, uint32_t count, uint8_t keySize)
{
    anim_key::FillCubicCoefficients<BezierPositionKey>(keys, count, keySize);
}

void BezierPositionKey::SplitTangents(BezierPositionKey& left, BezierPositionKey& key, BezierPositionKey& right)
{
    const float t0 = left.m_fTime;
    const float t1 = right.m_fTime;
    const float t = key.m_fTime;
    // Taken before the neighbours' tangents are scaled below, since it describes the old,
    // undivided segment.
    const NiPoint3 slope =
        anim_key::HermiteSlope(t, t0, t1, left.m_kPos, left.m_kOutTan, right.m_kPos, right.m_kInTan);
    key.m_kInTan = slope * (t - t0);
    key.m_kOutTan = slope * (t1 - t);
    // With times 0, 2 and 8 the left tangent keeps 1/4 of its length and the right one 3/4; t1
    // must be greater than t0.
    left.m_kOutTan *= (t - t0) / (t1 - t0);
    right.m_kInTan *= (t1 - t) / (t1 - t0);
}
