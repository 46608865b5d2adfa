#pragma once
// Colour keys of the None, Linear and Step kinds: time, colour r, g, b, a (20 bytes), and the
// colour lookups.

#include "engine/animation/keys/AnimKey.h"
#include "engine/main/math/NiColorRGBA.h"

class ColorKey : public AnimKey {
public:
    static constexpr AnimKeyContent CONTENT = AnimKeyContent::Color;
    using ValueType = NiColorRGBA;
    static constexpr NiColorRGBA EMPTY_VALUE{0.0f, 0.0f, 0.0f, 1.0f};  // opaque black
    static constexpr uint32_t STREAM_SIZE = 20;  // time, r, g, b, a

    NiColorRGBA m_kColor;

    const NiColorRGBA& GetValue() const { return m_kColor; }
    void SetValue(const NiColorRGBA& value) { m_kColor = value; }

    void LoadBinary(NifStream& stream);
    void SaveBinary(NifStream& stream) const;
    bool Equals(const ColorKey& other) const;  // time, four components

    // --- table entries (the value is an NiColorRGBA) ---
    static void InterpolateNone(float u, const AnimKey* left, const AnimKey* right, void* value);  // (0, 0, 0, 1)
    static void InterpolateLinear(float u, const AnimKey* left, const AnimKey* right, void* value);  // per component
    static void InterpolateStep(float u, const AnimKey* left, const AnimKey* right, void* value);

    // --- lookups (as FloatKey's) ---
    static NiColorRGBA KeyValueAt(float t, const AnimKey* keys, AnimKeyType type, uint32_t count, uint8_t keySize);
    static NiColorRGBA KeyValueAtWithHint(float t, const AnimKey* keys, AnimKeyType type, uint32_t count,
                                          uint32_t& lastIndex, uint8_t keySize);
};

static_assert(sizeof(ColorKey) == 20);
