#pragma once
// Position keys of the None, Linear and Step kinds (time, point; 16 bytes), the position lookups
// that every position kind shares, and the moving frame that path following builds from them.

#include "engine/animation/keys/AnimKey.h"
#include "engine/main/math/NiPoint3.h"

class PositionKey : public AnimKey {
public:
    static constexpr AnimKeyContent CONTENT = AnimKeyContent::Position;
    using ValueType = NiPoint3;
    static constexpr NiPoint3 EMPTY_VALUE{0.0f, 0.0f, 0.0f};
    static constexpr uint32_t STREAM_SIZE = 16;  // time, x, y, z

    NiPoint3 m_kPos;

    const NiPoint3& GetValue() const { return m_kPos; }
    void SetValue(const NiPoint3& value) { m_kPos = value; }

    void LoadBinary(NifStream& stream);
    void SaveBinary(NifStream& stream) const;
    bool Equals(const PositionKey& other) const;  // time, point

    // --- table entries (the value is an NiPoint3) ---
    static void InterpolateNone(float u, const AnimKey* left, const AnimKey* right, void* value);  // zero
    static void InterpolateLinear(float u, const AnimKey* left, const AnimKey* right, void* value);
    static void InterpolateStep(float u, const AnimKey* left, const AnimKey* right, void* value);
    static void VelocityNone(float u, const AnimKey* left, const AnimKey* right, NiPoint3& vector);    // zero
    static void VelocityLinear(float u, const AnimKey* left, const AnimKey* right, NiPoint3& vector);  // P1 - P0
    // P0 - P1: the opposite sign to Linear.
    static void VelocityStep(float u, const AnimKey* left, const AnimKey* right, NiPoint3& vector);
    static void AccelerationZero(float u, const AnimKey* left, const AnimKey* right, NiPoint3& vector);
    static float MaxCurvatureZero(const AnimKey* keys, uint32_t count);  // straight segments

    // --- lookups over a position array of any position kind (as FloatKey's) ---
    static NiPoint3 KeyValueAt(float t, const AnimKey* keys, AnimKeyType type, uint32_t count, uint8_t keySize);
    static NiPoint3 KeyValueAtWithHint(float t, const AnimKey* keys, AnimKeyType type, uint32_t count,
                                       uint32_t& lastIndex, uint8_t keySize);
};

static_assert(sizeof(PositionKey) == 16);

// The frame of a point moving along the segment between two position keys of `type` at normalised
// time u: unit tangent (along the velocity), unit normal (towards the centre of curvature), binormal
// (tangent x normal) and curvature. On a straight stretch (curvature 1e-6 or less) the curvature
// reads 0 and the normal is any unit vector perpendicular to the tangent. A zero velocity is not
// guarded: the results are then not finite (no exception is raised).
void PositionKeyFrame(float u, const AnimKey* left, const AnimKey* right, AnimKeyType type, NiPoint3& tangent,
                      NiPoint3& normal, NiPoint3& binormal, float& curvature);
