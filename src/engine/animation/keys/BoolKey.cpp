/*
 * Streams, compares and evaluates on/off keys, and hands lookups by time to the key search
 * templates that the other key contents use too.
 */
#include "engine/animation/keys/BoolKey.h"

#include "engine/animation/keys/AnimKeyKind.h"
#include "engine/main/object/NifStream.h"

void BoolKey::LoadBinary(NifStream& stream)
{
    ReadKeyTime(*this, stream);
    stream.Read(m_bValue);
}

void BoolKey::SaveBinary(NifStream& stream) const
{
    WriteKeyTime(*this, stream);
    stream.Write(m_bValue);
}

bool BoolKey::Equals(const BoolKey& other) const
{
    return m_fTime == other.m_fTime && m_bValue == other.m_bValue;
}

// Writes false instead of leaving the output untouched, so the caller's bool is set although no
// key is read.
void BoolKey::InterpolateNone(float, const AnimKey*, const AnimKey*, void* value)
{
    *static_cast<bool*>(value) = false;
}

// A value holds until the next key is reached: u = 0.99 still gives the left value, u = 1 the
// right.
void BoolKey::InterpolateStep(float u, const AnimKey* left, const AnimKey* right, void* value)
{
    *static_cast<bool*>(value) = static_cast<const BoolKey*>(u >= 1.0f ? right : left)->m_bValue;
}

bool BoolKey::KeyValueAt(float t, const AnimKey* keys, AnimKeyType type, uint32_t count, uint8_t keySize)
{
    return anim_key::KeyValueAt<BoolKey>(t, keys, type, count, keySize);
}

bool BoolKey::KeyValueAtWithHint(float t, const AnimKey* keys, AnimKeyType type, uint32_t count,
                                 uint32_t& lastIndex, uint8_t keySize)
{
    return anim_key::KeyValueAtWithHint<BoolKey>(t, keys, type, count, lastIndex, keySize);
}
