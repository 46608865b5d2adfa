#pragma once
// A bounding sphere. Radius 0 marks an empty bound; callers skip such bounds before merging.

#include "engine/main/math/NiPoint3.h"

class NiTransform;

class NiBound {
public:
    constexpr NiBound() = default;  // centre at the origin, radius 0
    constexpr NiBound(const NiPoint3& center, float radius) : m_kCenter(center), m_fRadius(radius) {}

    const NiPoint3& GetCenter() const { return m_kCenter; }
    float GetRadius() const { return m_fRadius; }
    void SetCenter(const NiPoint3& center) { m_kCenter = center; }
    void SetRadius(float radius) { m_fRadius = radius; }
    void SetCenterAndRadius(const NiPoint3& center, float radius) { m_kCenter = center; m_fRadius = radius; }

    // Centre: the middle of the points' axis-aligned box; radius: the farthest point from it.
    // A count of 0 or less gives radius 0 at the origin.
    void ComputeFromData(int count, const NiPoint3* points);
    // This becomes the smallest sphere holding both (radius 0 is treated like any other value).
    void Merge(const NiBound& other);
    // This becomes `bound` carried by `transform` (centre transformed, radius scaled).
    void Transform(const NiBound& bound, const NiTransform& transform);

    bool operator==(const NiBound& other) const;
    bool operator!=(const NiBound& other) const { return !(*this == other); }

    // "<label> = (x, y, z) , r"; NiMemAlloc'd.
    char* DebugString(const char* label) const;

private:
    NiPoint3 m_kCenter;
    float m_fRadius = 0.0f;
};
