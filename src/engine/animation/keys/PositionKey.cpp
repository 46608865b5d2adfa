/*
 * Supplies the position entries for the None, Linear and Step kinds, the lookups bound to
 * PositionKey, and the moving frame along a segment. The frame function fetches velocity and
 * acceleration for the key type from the AnimKeyOps table, then derives its results from those two
 * vectors.
 */
#include "engine/animation/keys/PositionKey.h"

#include "engine/animation/keys/AnimKeyKind.h"
#include "engine/animation/keys/AnimKeyOps.h"
#include "engine/main/object/NifStream.h"

#include <cmath>

namespace {

constexpr float STRAIGHT_CURVATURE = 1e-6f;
constexpr float SMALL_COMPONENT = 1e-6f;

// The cast is unchecked, so the key must be a PositionKey or a class derived from it.
const NiPoint3& PointOf(const AnimKey* key)
{
    return static_cast<const PositionKey*>(key)->m_kPos;
}

} // namespace

void PositionKey::LoadBinary(NifStream& stream)
{
    ReadKeyTime(*this, stream);
    m_kPos.LoadBinary(stream);
}

void PositionKey::SaveBinary(NifStream& stream) const
{
    WriteKeyTime(*this, stream);
    m_kPos.SaveBinary(stream);
}

bool PositionKey::Equals(const PositionKey& other) const
{
    return m_fTime == other.m_fTime && m_kPos == other.m_kPos;
}

void PositionKey::InterpolateNone(float, const AnimKey*, const AnimKey*, void* value)
{
    *static_cast<NiPoint3*>(value) = NiPoint3::ZERO;
}

// The weights add up to 1: with u = 0.25 and x running from 0 to 8, the result is 8 * 0.25 + 0 *
// 0.75 = 2.
void PositionKey::InterpolateLinear(float u, const AnimKey* left, const AnimKey* right, void* value)
{
    *static_cast<NiPoint3*>(value) = PointOf(right) * u + PointOf(left) * (1.0f - u);
}

void PositionKey::InterpolateStep(float u, const AnimKey* left, const AnimKey* right, void* value)
{
    *static_cast<NiPoint3*>(value) = PointOf(u >= 1.0f ? right : left);
}

void PositionKey::VelocityNone(float, const AnimKey*, const AnimKey*, NiPoint3& vector)
{
    vector = NiPoint3::ZERO;
}

// The derivative is per unit of u, not per second: keys 4 units apart give length 4 however far
// apart their times are.
void PositionKey::VelocityLinear(float, const AnimKey* left, const AnimKey* right, NiPoint3& vector)
{
    vector = PointOf(right) - PointOf(left);
}

void PositionKey::VelocityStep(float, const AnimKey* left, const AnimKey* right, NiPoint3& vector)
{
    vector = PointOf(left) - PointOf(right);
}

void PositionKey::AccelerationZero(float, const AnimKey*, const AnimKey*, NiPoint3& vector)
{
    vector = NiPoint3::ZERO;
}

float PositionKey::MaxCurvatureZero(const AnimKey*, uint32_t)
{
    return 0.0f;
}

NiPoint3 PositionKey::KeyValueAt(float t, const AnimKey* keys, AnimKeyType type, uint32_t count, uint8_t keySize)
{
    return anim_key::KeyValueAt<PositionKey>(t, keys, type, count, keySize);
}

NiPoint3 PositionKey::KeyValueAtWithHint(float t, const AnimKey* keys, AnimKeyType type, uint32_t count,
                                         uint32_t& lastIndex, uint8_t keySize)
{
    return anim_key::KeyValueAtWithHint<PositionKey>(t, keys, type, count, lastIndex, keySize);
}

void PositionKeyFrame(float u, const AnimKey* left, const AnimKey* right, AnimKeyType type, NiPoint3& tangent,
                      NiPoint3& normal, NiPoint3& binormal, float& curvature)
{
    const AnimKeyOps::Entry& entry = AnimKeyOps::GetEntry(AnimKeyContent::Position, type);
    NiPoint3 velocity;
    NiPoint3 acceleration;
    if (entry.m_pfnVelocityAt) {
        entry.m_pfnVelocityAt(u, left, right, velocity);
    }
    if (entry.m_pfnAccelerationAt) {
        entry.m_pfnAccelerationAt(u, left, right, acceleration);
    }
    const float speed = velocity.Length();
    const float speedSquared = velocity.SqrLength();
    tangent = velocity / speed;
    curvature = velocity.Cross(acceleration).Length() / speedSquared;
    if (std::fabs(curvature) > STRAIGHT_CURVATURE) {
        // Removes the part of the acceleration that lies along the velocity, scaled by
        // speedSquared to avoid a division. Velocity (2, 0, 0) and acceleration (1, 3, 0) give (4,
        // 12, 0) - (4, 0, 0) = (0, 12, 0).
        normal = acceleration * speedSquared - velocity * velocity.Dot(acceleration);
    } else {
        curvature = 0.0f;
        // Both fallbacks have a zero dot product with the tangent. The first would shrink to
        // nothing for a tangent along z, hence the second: (0.6, 0.8, 0) gives (0.8, -0.6, 0),
        // while (0, 0, 1) gives (0, -1, 0).
        if (std::fabs(tangent.x) > SMALL_COMPONENT || std::fabs(tangent.y) > SMALL_COMPONENT) {
            normal = NiPoint3(tangent.y, -tangent.x, 0.0f);
        } else {
            normal = NiPoint3(0.0f, -tangent.z, tangent.y);
        }
    }
    // Must precede the cross product, which has unit length only when both perpendicular inputs
    // do.
    normal.Normalize();
    binormal = tangent.Cross(normal);
}
