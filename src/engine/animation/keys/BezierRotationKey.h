#pragma once
// Rotation keys of the Bezier kind: time, quaternion and the derived intermediate quaternion that
// squad uses on both segments around the key (36 bytes; only time and quaternion are streamed).

#include "engine/animation/keys/RotationKey.h"

class BezierRotationKey : public RotationKey {
public:
    NiQuaternion m_kIntermediate{0.0f, 0.0f, 0.0f, 0.0f};  // derived

    bool Equals(const BezierRotationKey& other) const;  // time, quaternion, intermediate

    // Squad(u, q0, a0, a1, q1) with the two keys' intermediates.
    static void Interpolate(float u, const AnimKey* left, const AnimKey* right, void* value);
    // Nothing for fewer than 2 keys; else the sign fix, then each key's intermediate from its
    // neighbours (the key itself standing in for the missing neighbour at either end).
    static void FillDerived(AnimKey* keys, uint32_t count, uint8_t keySize);
};

static_assert(sizeof(BezierRotationKey) == 36);
