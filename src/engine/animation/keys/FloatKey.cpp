/*
 * Streams, compares and evaluates plain float keys, and hands lookups by time to the shared key
 * search templates. BezierFloatKey calls the streaming and comparison here for its leading time
 * and value.
 */
#include "engine/animation/keys/FloatKey.h"

#include "engine/animation/keys/AnimKeyKind.h"
#include "engine/main/object/NifStream.h"

void FloatKey::LoadBinary(NifStream& stream)
{
    ReadKeyTime(*this, stream);
    stream.Read(m_fValue);
}

void FloatKey::SaveBinary(NifStream& stream) const
{
    WriteKeyTime(*this, stream);
    stream.Write(m_fValue);
}

bool FloatKey::Equals(const FloatKey& other) const
{
    return m_fTime == other.m_fTime && m_fValue == other.m_fValue;
}

// Leaves the output untouched, unlike the bool and colour versions, so the caller's float keeps
// what it held before.
void FloatKey::InterpolateNone(float, const AnimKey*, const AnimKey*, void*)
{
}

void FloatKey::InterpolateLinear(float u, const AnimKey* left, const AnimKey* right, void* value)
{
    // At u = 0.25, values 2 and 6 give 0.75 * 2 + 0.25 * 6 = 3.
    const float v0 = static_cast<const FloatKey*>(left)->m_fValue;
    const float v1 = static_cast<const FloatKey*>(right)->m_fValue;
    *static_cast<float*>(value) = (1.0f - u) * v0 + u * v1;
}

// The left value holds for the whole segment; the right one takes over exactly at u = 1.
void FloatKey::InterpolateStep(float u, const AnimKey* left, const AnimKey* right, void* value)
{
    *static_cast<float*>(value) = static_cast<const FloatKey*>(u >= 1.0f ? right : left)->m_fValue;
}

float FloatKey::KeyValueAt(float t, const AnimKey* keys, AnimKeyType type, uint32_t count, uint8_t keySize)
{
    return anim_key::KeyValueAt<FloatKey>(t, keys, type, count, keySize);
}

float FloatKey::KeyValueAtWithHint(float t, const AnimKey* keys, AnimKeyType type, uint32_t count,
                                   uint32_t& lastIndex, uint8_t keySize)
{
    return anim_key::KeyValueAtWithHint<FloatKey>(t, keys, type, count, lastIndex, keySize);
}
