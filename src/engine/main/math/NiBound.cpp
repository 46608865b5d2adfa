/*
 * Builds, merges and transforms bounding spheres. ComputeFromData makes a sphere from points,
 * Transform carries it into another space, and Merge grows one sphere to take in another.
 */
#include "engine/main/math/NiBound.h"

#include "engine/main/math/NiTransform.h"
#include "engine/system/EngineServices.h"
#include "engine/system/NiMemObject.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr float MIN_DISTANCE = 1e-06f;

} // namespace

void NiBound::ComputeFromData(int count, const NiPoint3* points)
{
    if (count <= 0 || !points) {
        m_kCenter = NiPoint3::ZERO;
        m_fRadius = 0.0f;
        return;
    }
    NiPoint3 low = points[0];
    NiPoint3 high = points[0];
    for (int i = 1; i < count; ++i) {
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = std::min(low[axis], points[i][axis]);
            high[axis] = std::max(high[axis], points[i][axis]);
        }
    }
    // The radius needs a second pass because the centre is known only after the whole box is.
    // Squared lengths are compared so that one root is enough.
    m_kCenter = (low + high) * 0.5f;
    float largest = 0.0f;
    for (int i = 0; i < count; ++i) {
        largest = std::max(largest, (points[i] - m_kCenter).SqrLength());
    }
    m_fRadius = std::sqrt(largest);
}

void NiBound::Merge(const NiBound& other)
{
    const NiPoint3 offset = m_kCenter - other.m_kCenter;
    const float distanceSquared = offset.SqrLength();
    const float radiusDifference = other.m_fRadius - m_fRadius;
    const float differenceSquared = radiusDifference * radiusDifference;

    // One sphere holds the other when the centres are no farther apart than the radii differ.
    // Comparing squares avoids a root but loses the sign, which then tells which sphere is larger.
    if (distanceSquared <= differenceSquared) {
        if (radiusDifference >= 0.0f) {
            *this = other;  // this sphere lies inside the other
        }
        return;  // otherwise the other lies inside this one
    }
    const float distance = std::sqrt(distanceSquared);
    if (distance > MIN_DISTANCE) {
        // With this sphere at x = 0, radius 1, and the other at x = 10, radius 3, the factor is
        // (10 - 2) / 20 = 0.4. The centre moves to 10 - 4 = 6 and the radius becomes 7, spanning
        // -1 to 13. For nearly equal centres the division is skipped and the centre stays.
        m_kCenter = other.m_kCenter + offset * ((distance - radiusDifference) / (2.0f * distance));
    }
    m_fRadius = (distance + other.m_fRadius + m_fRadius) * 0.5f;
}

void NiBound::Transform(const NiBound& bound, const NiTransform& transform)
{
    m_kCenter = transform.TransformPoint(bound.m_kCenter);
    m_fRadius = bound.m_fRadius * transform.m_fScale;
}

bool NiBound::operator==(const NiBound& other) const
{
    return m_fRadius == other.m_fRadius && m_kCenter == other.m_kCenter;
}

char* NiBound::DebugString(const char* label) const
{
    const char* text = label ? label : "";
    const size_t size = std::strlen(text) + 96;
    char* line = static_cast<char*>(NiMemAlloc(size));
    if (line) {
        SafeFormat(line, size, "%s = (%g, %g, %g) , %g", text, static_cast<double>(m_kCenter.x),
                   static_cast<double>(m_kCenter.y), static_cast<double>(m_kCenter.z),
                   static_cast<double>(m_fRadius));
    }
    return line;
}
