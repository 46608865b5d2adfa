#pragma once
// Position keys of the Bezier kind: time, point, in- and out-tangent, and the coefficients A and B
// of the cubic on the segment that starts at the key (64 bytes; A and B are derived, not streamed).
// The last key's A and B are never used.

#include "engine/animation/keys/PositionKey.h"

class BezierPositionKey : public PositionKey {
public:
    static constexpr uint32_t STREAM_SIZE = 40;  // time, point, in-tangent, out-tangent

    NiPoint3 m_kInTan;
    NiPoint3 m_kOutTan;
    NiPoint3 m_kA;  // derived
    NiPoint3 m_kB;  // derived

    void LoadBinary(NifStream& stream);
    void SaveBinary(NifStream& stream) const;
    bool Equals(const BezierPositionKey& other) const;  // time, point, both tangents

    // P0 + u (out0 + u (A0 + u B0)) with the left key's out-tangent and coefficients; the velocity and
    // acceleration are its first and second derivatives with respect to u.
    static void Interpolate(float u, const AnimKey* left, const AnimKey* right, void* value);
    static void VelocityAt(float u, const AnimKey* left, const AnimKey* right, NiPoint3& vector);
    static void AccelerationAt(float u, const AnimKey* left, const AnimKey* right, NiPoint3& vector);
    // The largest of |V x Q| / |V|^2 at 21 evenly spaced samples of every segment (both ends included).
    static float MaxCurvature(const AnimKey* keys, uint32_t count);
    static void FillDerived(AnimKey* keys, uint32_t count, uint8_t keySize);  // A and B
    // As BezierFloatKey::SplitTangents, per component.
    static void SplitTangents(BezierPositionKey& left, BezierPositionKey& key, BezierPositionKey& right);
};

static_assert(sizeof(BezierPositionKey) == 64);
