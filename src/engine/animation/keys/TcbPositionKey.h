#pragma once
// Position keys of the Tcb kind: time, point, tension, continuity, bias, and the derived in- and
// out-tangents and cubic coefficients A and B (76 bytes; only the first five fields are streamed).

#include "engine/animation/keys/PositionKey.h"

class TcbPositionKey : public PositionKey {
public:
    static constexpr uint32_t STREAM_SIZE = 28;  // time, point, tension, continuity, bias

    float m_fTension = 0.0f;
    float m_fContinuity = 0.0f;
    float m_fBias = 0.0f;
    NiPoint3 m_kInTan;   // derived
    NiPoint3 m_kOutTan;  // derived
    NiPoint3 m_kA;       // derived
    NiPoint3 m_kB;       // derived

    void LoadBinary(NifStream& stream);
    void SaveBinary(NifStream& stream) const;
    bool Equals(const TcbPositionKey& other) const;  // all fields

    // The same cubic as BezierPositionKey's, over the derived tangents and coefficients.
    static void Interpolate(float u, const AnimKey* left, const AnimKey* right, void* value);
    static void VelocityAt(float u, const AnimKey* left, const AnimKey* right, NiPoint3& vector);
    static void AccelerationAt(float u, const AnimKey* left, const AnimKey* right, NiPoint3& vector);
    static float MaxCurvature(const AnimKey* keys, uint32_t count);
    static void FillDerived(AnimKey* keys, uint32_t count, uint8_t keySize);  // tangents, then A and B
};

static_assert(sizeof(TcbPositionKey) == 76);
