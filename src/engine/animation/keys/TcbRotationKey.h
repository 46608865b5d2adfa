#pragma once
// Rotation keys of the Tcb kind: time, quaternion, tension, continuity, bias and two derived control
// quaternions (64 bytes; the first five fields are streamed). A is used on the segment that starts
// at the key, B on the segment that ends at it.

#include "engine/animation/keys/RotationKey.h"

class TcbRotationKey : public RotationKey {
public:
    static constexpr uint32_t STREAM_SIZE = 32;  // time, w, x, y, z, tension, continuity, bias

    float m_fTension = 0.0f;
    float m_fContinuity = 0.0f;
    float m_fBias = 0.0f;
    NiQuaternion m_kA{0.0f, 0.0f, 0.0f, 0.0f};  // derived
    NiQuaternion m_kB{0.0f, 0.0f, 0.0f, 0.0f};  // derived

    void LoadBinary(NifStream& stream);
    void SaveBinary(NifStream& stream) const;
    bool Equals(const TcbRotationKey& other) const;  // all fields

    // Squad(u, q0, A of the left key, B of the right key, q1).
    static void Interpolate(float u, const AnimKey* left, const AnimKey* right, void* value);
    // Nothing for fewer than 2 keys; else the sign fix, then A and B of every key from logarithms
    // towards its neighbours, weighted by the time spans and by tension, continuity and bias.
    static void FillDerived(AnimKey* keys, uint32_t count, uint8_t keySize);
};

static_assert(sizeof(TcbRotationKey) == 64);
