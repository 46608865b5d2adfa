#pragma once
// Rotation keys of the None, Linear and Step kinds (time, quaternion; 20 bytes), the rotation
// lookups that every rotation kind shares, and the sign fix that all but the Euler kind run.
//
// The blends are the engine's fast ones (NiQuaternion::Slerp, Squad): results match those, not an
// exact trigonometric slerp.

#include "engine/animation/keys/AnimKey.h"
#include "engine/main/math/NiQuaternion.h"

class RotationKey : public AnimKey {
public:
    static constexpr AnimKeyContent CONTENT = AnimKeyContent::Rotation;
    using ValueType = NiQuaternion;
    static constexpr NiQuaternion EMPTY_VALUE{1.0f, 0.0f, 0.0f, 0.0f};  // the identity
    static constexpr uint32_t STREAM_SIZE = 20;  // time, w, x, y, z

    NiQuaternion m_kQuat{0.0f, 0.0f, 0.0f, 0.0f};  // a new key holds no rotation yet, not the identity

    const NiQuaternion& GetValue() const { return m_kQuat; }
    void SetValue(const NiQuaternion& value) { m_kQuat = value; }

    void LoadBinary(NifStream& stream);
    void SaveBinary(NifStream& stream) const;  // the components exactly as held
    bool Equals(const RotationKey& other) const;  // time, quaternion

    // --- table entries (the value is an NiQuaternion) ---
    static void InterpolateNone(float u, const AnimKey* left, const AnimKey* right, void* value);  // identity
    static void InterpolateLinear(float u, const AnimKey* left, const AnimKey* right, void* value);  // Slerp
    static void InterpolateStep(float u, const AnimKey* left, const AnimKey* right, void* value);

    // --- lookups over a rotation array of any rotation kind (as FloatKey's). The Euler kind skips
    // the search whatever the count: its first key evaluates its axis tracks at t. ---
    static NiQuaternion KeyValueAt(float t, const AnimKey* keys, AnimKeyType type, uint32_t count,
                                   uint8_t keySize);
    static NiQuaternion KeyValueAtWithHint(float t, const AnimKey* keys, AnimKeyType type, uint32_t count,
                                           uint32_t& lastIndex, uint8_t keySize);
};

static_assert(sizeof(RotationKey) == 20);

// Makes neighbouring keys lie on the same side: in key order, a key whose dot product with the
// (already fixed) key before it is negative is negated; then every w is clamped to [-1, 1].
// The whole FillDerived of the None, Linear and Step kinds.
void RotationSignFix(AnimKey* keys, uint32_t count, uint8_t keySize);
