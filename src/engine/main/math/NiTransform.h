#pragma once
// Rotation, translation and uniform scale. Applied to a point p as rotation * p * scale + translation.

#include "engine/main/math/NiMat3.h"
#include "engine/main/math/NiPoint3.h"

class NifStream;

class NiTransform {
public:
    static const NiTransform IDENTITY;

    NiMat3 m_Rotate{1, 0, 0, 0, 1, 0, 0, 0, 1};
    NiPoint3 m_Translate;
    float m_fScale = 1.0f;

    constexpr NiTransform() = default;  // the identity

    void MakeIdentity() { *this = IDENTITY; }

    // this o other: `other` applied first, then this.
    NiTransform operator*(const NiTransform& other) const;
    NiPoint3 TransformPoint(const NiPoint3& point) const { return m_Rotate * point * m_fScale + m_Translate; }
    NiPoint3 TransformVector(const NiPoint3& vector) const { return m_Rotate * vector; }  // rotation only

    // Exact for rotation matrices. A scale of 0 is not guarded (the result is infinite).
    void Invert(NiTransform& inverse) const;

    bool operator==(const NiTransform& other) const;
    bool operator!=(const NiTransform& other) const { return !(*this == other); }

    // Rotation (nine float32), translation (three), scale. Saving snaps the rotation to zero in place.
    void LoadBinary(NifStream& stream);
    void SaveBinary(NifStream& stream);
};

// out = first o second (second applied first): how a world transform is built from parent and local.
inline constexpr NiTransform NiTransform::IDENTITY;

inline void TransformCompose(const NiTransform& first, NiTransform& out, const NiTransform& second)
{
    out = first * second;
}
