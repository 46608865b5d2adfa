#pragma once
// A rotation as a unit quaternion (w, x, y, z).
//
// Interpolation (Slerp, Squad) uses a polynomial weight and a fast renormalisation instead of
// trigonometry: results are unit length and on the arc only to about 1e-3, and even the end points
// come back through that renormalisation (within its accuracy, not bit for bit). There is no
// shortest-arc sign flip: callers pick the sign of their keys.

#include "engine/main/math/NiPoint3.h"

class NiMat3;
class NifStream;

class NiQuaternion {
public:
    static const NiQuaternion IDENTITY;

    float m_fW = 1.0f;
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    float m_fZ = 0.0f;

    constexpr NiQuaternion() = default;  // the identity
    constexpr NiQuaternion(float w, float x, float y, float z) : m_fW(w), m_fX(x), m_fY(y), m_fZ(z) {}

    bool operator==(const NiQuaternion& q) const;
    bool operator!=(const NiQuaternion& q) const { return !(*this == q); }
    NiQuaternion operator+(const NiQuaternion& q) const;
    NiQuaternion operator-(const NiQuaternion& q) const;
    NiQuaternion operator-() const { return {-m_fW, -m_fX, -m_fY, -m_fZ}; }
    NiQuaternion operator*(float s) const { return {m_fW * s, m_fX * s, m_fY * s, m_fZ * s}; }
    NiQuaternion operator*(const NiQuaternion& q) const;  // Hamilton product this * q

    static float Dot(const NiQuaternion& p, const NiQuaternion& q);
    NiQuaternion Conjugate() const { return {m_fW, -m_fX, -m_fY, -m_fZ}; }
    void Normalize();      // divides by the exact length
    void FastNormalize();  // the interpolation's approximate renormalisation

    void ToMatrix(NiMat3& rotation) const;
    void FromMatrix(const NiMat3& rotation);  // a rotation matrix
    // Angle 0 and a zero axis when |(x, y, z)| < 0.001; otherwise the axis is unit length.
    void ToAngleAxis(float& angle, NiPoint3& axis) const;

    NiQuaternion Log() const;  // (0, v * angle / sin angle) with angle = acos w
    NiQuaternion Exp() const;  // (cos a, v * sin a / a) with a = |v|

    static NiQuaternion Slerp(float t, const NiQuaternion& p, const NiQuaternion& q);
    static NiQuaternion Squad(float t, const NiQuaternion& q0, const NiQuaternion& a, const NiQuaternion& b,
                              const NiQuaternion& q1);
    // The inner control point at `current` for Squad between its neighbours.
    static NiQuaternion Intermediate(const NiQuaternion& previous, const NiQuaternion& current,
                                     const NiQuaternion& next);

    void LoadBinary(NifStream& stream);        // w, x, y, z as float32
    void SaveBinary(NifStream& stream) const;  // components with 0 < |c| <= 1e-08 are written as 0
    // "<label>: (w=..,x=..,y=..,z=..)"; NiMemAlloc'd.
    char* DebugString(const char* label) const;
};

inline constexpr NiQuaternion NiQuaternion::IDENTITY(1.0f, 0.0f, 0.0f, 0.0f);

inline NiQuaternion operator*(float s, const NiQuaternion& q)
{
    return q * s;
}
