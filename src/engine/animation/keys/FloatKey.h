#pragma once
// Float keys of the None, Linear and Step kinds (time, value; 8 bytes), and the float lookups that
// every float kind shares.

#include "engine/animation/keys/AnimKey.h"

class FloatKey : public AnimKey {
public:
    static constexpr AnimKeyContent CONTENT = AnimKeyContent::Float;
    using ValueType = float;
    static constexpr float EMPTY_VALUE = 0.0f;  // the lookups' answer for an array without keys
    static constexpr uint32_t STREAM_SIZE = 8;  // time, value

    float m_fValue = 0.0f;

    float GetValue() const { return m_fValue; }
    void SetValue(float value) { m_fValue = value; }

    void LoadBinary(NifStream& stream);
    void SaveBinary(NifStream& stream) const;
    bool Equals(const FloatKey& other) const;  // time, value

    // --- table entries (u is the normalised time between the two keys; the value is a float) ---
    static void InterpolateNone(float u, const AnimKey* left, const AnimKey* right, void* value);  // unchanged
    static void InterpolateLinear(float u, const AnimKey* left, const AnimKey* right, void* value);
    static void InterpolateStep(float u, const AnimKey* left, const AnimKey* right, void* value);  // right at u >= 1

    // --- lookups over a float array of any float kind ---
    // Clamped: the first key's value before it, the last key's value after it; 0 without keys.
    static float KeyValueAt(float t, const AnimKey* keys, AnimKeyType type, uint32_t count, uint8_t keySize);
    // The per-frame search, walking forward from lastIndex (restarting at 0 when the hinted key is
    // later than t or lies outside the array). Leaves lastIndex at the left key of the pair used, or
    // at the last key when t lies after it. Not clamped before the first key: the first pair's
    // formula extrapolates there.
    static float KeyValueAtWithHint(float t, const AnimKey* keys, AnimKeyType type, uint32_t count,
                                    uint32_t& lastIndex, uint8_t keySize);
};

static_assert(sizeof(FloatKey) == 8);
