/*
 * Streams, compares and evaluates colour keys, and hands lookups by time to the key search
 * templates that the other key contents use too.
 */
#include "engine/animation/keys/ColorKey.h"

#include "engine/animation/keys/AnimKeyKind.h"
#include "engine/main/object/NifStream.h"

namespace {

// The cast is unchecked, so the key must be a ColorKey. The result refers into the key and is good
// only while the key lives.
const NiColorRGBA& ColorOf(const AnimKey* key)
{
    return static_cast<const ColorKey*>(key)->m_kColor;
}

} // namespace

void ColorKey::LoadBinary(NifStream& stream)
{
    ReadKeyTime(*this, stream);
    m_kColor.LoadBinary(stream);
}

void ColorKey::SaveBinary(NifStream& stream) const
{
    WriteKeyTime(*this, stream);
    m_kColor.SaveBinary(stream);
}

bool ColorKey::Equals(const ColorKey& other) const
{
    return m_fTime == other.m_fTime && m_kColor == other.m_kColor;
}

// Neither key is read; the output still gets a defined colour.
void ColorKey::InterpolateNone(float, const AnimKey*, const AnimKey*, void* value)
{
    *static_cast<NiColorRGBA*>(value) = EMPTY_VALUE;
}

void ColorKey::InterpolateLinear(float u, const AnimKey* left, const AnimKey* right, void* value)
{
    const NiColorRGBA& c0 = ColorOf(left);
    const NiColorRGBA& c1 = ColorOf(right);
    // The weights add up to 1: at u = 0.25, red 0.2 on the left and 0.6 on the right give 0.15 +
    // 0.15 = 0.3. u is not clamped here.
    const float v = 1.0f - u;
    *static_cast<NiColorRGBA*>(value) =
        NiColorRGBA(u * c1.r + v * c0.r, u * c1.g + v * c0.g, u * c1.b + v * c0.b, u * c1.a + v * c0.a);
}

// Nothing is blended: all four components switch together when u reaches 1.
void ColorKey::InterpolateStep(float u, const AnimKey* left, const AnimKey* right, void* value)
{
    *static_cast<NiColorRGBA*>(value) = ColorOf(u >= 1.0f ? right : left);
}

NiColorRGBA ColorKey::KeyValueAt(float t, const AnimKey* keys, AnimKeyType type, uint32_t count, uint8_t keySize)
{
    return anim_key::KeyValueAt<ColorKey>(t, keys, type, count, keySize);
}

NiColorRGBA ColorKey::KeyValueAtWithHint(float t, const AnimKey* keys, AnimKeyType type, uint32_t count,
                                         uint32_t& lastIndex, uint8_t keySize)
{
    return anim_key::KeyValueAtWithHint<ColorKey>(t, keys, type, count, lastIndex, keySize);
}
