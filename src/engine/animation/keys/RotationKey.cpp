/*
 * Streams and compares quaternion keys, interpolates them for the None, Linear and Step kinds, and
 * binds the shared lookups to RotationKey. A separate pass over a whole array prepares the signs
 * of neighbouring quaternions for interpolation.
 */
#include "engine/animation/keys/RotationKey.h"

#include "engine/animation/keys/AnimKeyKind.h"
#include "engine/main/object/NifStream.h"

#include <algorithm>

namespace {

const NiQuaternion& QuatOf(const AnimKey* key)
{
    return static_cast<const RotationKey*>(key)->m_kQuat;
}

} // namespace

void RotationKey::LoadBinary(NifStream& stream)
{
    ReadKeyTime(*this, stream);
    m_kQuat.LoadBinary(stream);
}

void RotationKey::SaveBinary(NifStream& stream) const
{
    WriteKeyTime(*this, stream);
    stream.Write(m_kQuat.m_fW);
    stream.Write(m_kQuat.m_fX);
    stream.Write(m_kQuat.m_fY);
    stream.Write(m_kQuat.m_fZ);
}

bool RotationKey::Equals(const RotationKey& other) const
{
    return m_fTime == other.m_fTime && m_kQuat == other.m_kQuat;
}

void RotationKey::InterpolateNone(float, const AnimKey*, const AnimKey*, void* value)
{
    *static_cast<NiQuaternion*>(value) = NiQuaternion::IDENTITY;
}

void RotationKey::InterpolateLinear(float u, const AnimKey* left, const AnimKey* right, void* value)
{
    *static_cast<NiQuaternion*>(value) = NiQuaternion::Slerp(u, QuatOf(left), QuatOf(right));
}

// The left rotation holds for the whole segment: u = 0.99 still gives left, and right appears from
// u = 1.
void RotationKey::InterpolateStep(float u, const AnimKey* left, const AnimKey* right, void* value)
{
    *static_cast<NiQuaternion*>(value) = QuatOf(u >= 1.0f ? right : left);
}

NiQuaternion RotationKey::KeyValueAt(float t, const AnimKey* keys, AnimKeyType type, uint32_t count,
                                     uint8_t keySize)
{
    return anim_key::KeyValueAt<RotationKey>(t, keys, type, count, keySize);
}

NiQuaternion RotationKey::KeyValueAtWithHint(float t, const AnimKey* keys, AnimKeyType type, uint32_t count,
                                             uint32_t& lastIndex, uint8_t keySize)
{
    return anim_key::KeyValueAtWithHint<RotationKey>(t, keys, type, count, lastIndex, keySize);
}

// A quaternion and its negation describe the same rotation, so flipping one changes no key's pose
// but makes blending to its neighbour follow the shorter arc. The array is edited in place,
// stepping by keySize.
void RotationSignFix(AnimKey* keys, uint32_t count, uint8_t keySize)
{
    auto quatAt = [&](uint32_t i) -> NiQuaternion& {
        return static_cast<RotationKey*>(GetKeyAt(keys, i, keySize))->m_kQuat;
    };
    // Runs forward so that each key is compared with its already corrected predecessor: w values
    // 1, -1, 1 become 1, 1, 1, the last needing no flip. Writing i + 1 < count also keeps an empty
    // array from wrapping around.
    for (uint32_t i = 0; i + 1 < count; ++i) {
        NiQuaternion& next = quatAt(i + 1);
        if (NiQuaternion::Dot(quatAt(i), next) < 0.0f) {
            next = -next;
        }
    }
    // Rounding can leave w slightly beyond 1, where an arc cosine is undefined. This separate loop
    // also reaches a lone key, which the pair loop skips.
    for (uint32_t i = 0; i < count; ++i) {
        NiQuaternion& q = quatAt(i);
        q.m_fW = std::clamp(q.m_fW, -1.0f, 1.0f);
    }
}
