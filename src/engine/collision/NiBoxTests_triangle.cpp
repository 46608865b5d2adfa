// Box-triangle tests.
//
// The thirteen axes, numbered 0..12 here: the face normal N = edge0 x edge1 (0), the box axes A0, A1,
// A2 (1-3), then Ai x Ek with i major (4-12), for the edges E0 = P1 - P0, E1 = P2 - P0,
// E2 = P2 - P1. On each the triangle projects to an interval [lo, hi] relative to the box's centre
// at time 0, moving by s = L . (vT - vA) per unit of time, against the box's radius R.
#include "engine/collision/NiBoxTests.h"

#include "engine/collision/NiBoxBV.h"

#include <cmath>

namespace {

constexpr int AXIS_COUNT = 13;
constexpr int FIRST_BOX_AXIS = 1;
constexpr int FIRST_CROSS_AXIS = 4;
// The two corners of each edge and the corner off it: E0 = P0P1 (off P2), E1 = P0P2 (off P1),
// E2 = P1P2 (off P0). EDGE_CORNER is the corner of the edge that a point on its line is taken from.
constexpr int EDGE_CORNER[3] = {0, 0, 1};
constexpr int OFF_CORNER[3] = {2, 1, 0};

// The part of the triangle that gives an extreme value on an axis: a corner, or an edge Ek (on the
// cross axes, where the two corners of the edge project alike).
struct Feature {
    bool isEdge = false;
    int index = 0;  // the corner, or k for the edge Ek
};

struct Extreme {
    float value;
    Feature feature;
};

struct AxisProjection {
    float radius;
    float speed;
    Extreme low;
    Extreme high;
};

class BoxTriangleAxes {
public:
    BoxTriangleAxes(const NiBoxBV& box, const NiPoint3 (&corners)[3], const NiPoint3& w)
        : m_kBox(box), m_kCorners(corners), m_kW(w)
    {
        m_akEdges[0] = corners[1] - corners[0];
        m_akEdges[1] = corners[2] - corners[0];
        m_akEdges[2] = corners[2] - corners[1];
        m_kNormal = m_akEdges[0].Cross(m_akEdges[1]);
        m_kOffset = corners[0] - box.GetCenter();
    }

    const NiPoint3& Normal() const { return m_kNormal; }
    const NiPoint3& Edge(int k) const { return m_akEdges[k]; }

    AxisProjection Project(int axis) const
    {
        if (axis == 0) {
            float radius = 0.0f;
            for (int i = 0; i < 3; ++i) {
                radius += m_kBox.GetExtent(i) * std::fabs(m_kBox.GetAxis(i).Dot(m_kNormal));
            }
            const float value = m_kNormal.Dot(m_kOffset);
            return {radius, m_kNormal.Dot(m_kW), {value, {}}, {value, {}}};
        }
        if (axis < FIRST_CROSS_AXIS) {
            return ProjectOnBoxAxis(axis - FIRST_BOX_AXIS);
        }
        return ProjectOnCrossAxis((axis - FIRST_CROSS_AXIS) / 3, (axis - FIRST_CROSS_AXIS) % 3);
    }

private:
    AxisProjection ProjectOnBoxAxis(int i) const
    {
        const NiPoint3& axis = m_kBox.GetAxis(i);
        const float d0 = axis.Dot(m_akEdges[0]);
        const float d1 = axis.Dot(m_akEdges[1]);
        const float v0 = axis.Dot(m_kOffset);
        const float values[3] = {v0, v0 + d0, v0 + d1};
        // Where corners tie, these rules pick one.
        int low = 1;
        if (d0 > 0.0f && d1 >= 0.0f) {
            low = 0;
        } else if (d0 >= d1) {
            low = 2;
        }
        int high = 1;
        if (d0 <= 0.0f && d1 <= 0.0f) {
            high = 0;
        } else if (d0 <= d1) {
            high = 2;
        }
        return {m_kBox.GetExtent(i), axis.Dot(m_kW), {values[low], {false, low}}, {values[high], {false, high}}};
    }

    AxisProjection ProjectOnCrossAxis(int i, int k) const
    {
        const NiPoint3 axis = m_kBox.GetAxis(i).Cross(m_akEdges[k]);
        const int j = (i + 1) % 3;
        const int l = (i + 2) % 3;
        const float radius = m_kBox.GetExtent(j) * std::fabs(m_kBox.GetAxis(l).Dot(m_akEdges[k])) +
                             m_kBox.GetExtent(l) * std::fabs(m_kBox.GetAxis(j).Dot(m_akEdges[k]));
        const float edge = axis.Dot(m_kCorners[EDGE_CORNER[k]] - m_kBox.GetCenter());
        const float corner = axis.Dot(m_kCorners[OFF_CORNER[k]] - m_kBox.GetCenter());
        const Extreme onEdge{edge, {true, k}};
        const Extreme offEdge{corner, {false, OFF_CORNER[k]}};
        // On a tie the feature holding P0 is taken: the edge for E0 and E1, the corner P0 for E2.
        const bool edgeWinsTies = k != 2;
        const Extreme low = edge < corner || (edge == corner && edgeWinsTies) ? onEdge : offEdge;
        const Extreme high = edge > corner || (edge == corner && edgeWinsTies) ? onEdge : offEdge;
        return {radius, axis.Dot(m_kW), low, high};
    }

    const NiBoxBV& m_kBox;
    const NiPoint3 (&m_kCorners)[3];
    NiPoint3 m_kW;
    NiPoint3 m_akEdges[3];
    NiPoint3 m_kNormal;
    NiPoint3 m_kOffset;  // P0 - box centre
};

}  // namespace

bool BoxTriangleOverlap(float t, NiBoundingVolume* box, const NiPoint3& velocity, const NiPoint3& corner0,
                        const NiPoint3& corner1, const NiPoint3& corner2, const NiPoint3& triangleVelocity)
{
    const NiPoint3 corners[3] = {corner0, corner1, corner2};
    const BoxTriangleAxes axes(static_cast<const NiBoxBV&>(*box), corners, triangleVelocity - velocity);
    for (int axis = 0; axis < AXIS_COUNT; ++axis) {
        const AxisProjection p = axes.Project(axis);
        const float shift = p.speed * t;
        if ((p.low.value > p.radius && p.low.value + shift > p.radius) ||
            (p.high.value < -p.radius && p.high.value + shift < -p.radius)) {
            return false;
        }
    }
    return true;
}

bool BoxTriangleFirstContact(float t, NiBoundingVolume* box, const NiPoint3& velocity, const NiPoint3& corner0,
                             const NiPoint3& corner1, const NiPoint3& corner2, const NiPoint3& triangleVelocity,
                             float& time, NiPoint3& point, bool normals, NiPoint3& boxNormal, NiPoint3& triangleNormal)
{
    const auto& a = static_cast<const NiBoxBV&>(*box);
    const NiPoint3 corners[3] = {corner0, corner1, corner2};
    const BoxTriangleAxes axes(a, corners, triangleVelocity - velocity);

    time = 0.0f;
    int deciding = -1;
    float side = 0.0f;
    Feature feature;
    for (int axis = 0; axis < AXIS_COUNT; ++axis) {
        const AxisProjection p = axes.Project(axis);
        const float shift = p.speed * t;
        float entry = 0.0f;
        float entrySide = 0.0f;
        Feature entryFeature;
        if (p.low.value > p.radius) {
            if (p.low.value + shift > p.radius) {
                return false;
            }
            entry = (p.radius - p.low.value) / p.speed;
            entrySide = 1.0f;
            entryFeature = p.low.feature;
        } else if (p.high.value < -p.radius) {
            if (p.high.value + shift < -p.radius) {
                return false;
            }
            entry = (-p.radius - p.high.value) / p.speed;
            entrySide = -1.0f;
            entryFeature = p.high.feature;
        } else {
            continue;
        }
        if (entry > time) {
            time = entry;
            deciding = axis;
            side = entrySide;
            feature = entryFeature;
        }
    }

    const NiPoint3 boxCenter = a.GetCenter() + velocity * time;
    if (deciding < 0) {
        // Touching at the start.
        point = (a.GetCenter() + (corner0 + corner1 + corner2) / 3.0f) * 0.5f;
    } else if (deciding == 0) {
        // The box's corner, edge or face centre facing the triangle's plane.
        point = boxCenter;
        for (int i = 0; i < 3; ++i) {
            point += a.GetAxis(i) * (side * BoxSign(a.GetAxis(i).Dot(axes.Normal())) * a.GetExtent(i));
        }
    } else if (deciding < FIRST_CROSS_AXIS) {
        point = corners[feature.index] + triangleVelocity * time;
    } else {
        // The box edge along Ai that faces the triangle, at the parameter nearest the line through the
        // triangle's feature along Ek.
        const int i = (deciding - FIRST_CROSS_AXIS) / 3;
        const int k = (deciding - FIRST_CROSS_AXIS) % 3;
        const NiPoint3& along = a.GetAxis(i);
        const NiPoint3& edge = axes.Edge(k);
        const NiPoint3 cross = along.Cross(edge);
        const NiPoint3 facing = cross * side;
        NiPoint3 edgePoint = boxCenter;
        for (int m = 1; m < 3; ++m) {
            const int other = (i + m) % 3;
            edgePoint += a.GetAxis(other) * (BoxSign(a.GetAxis(other).Dot(facing)) * a.GetExtent(other));
        }
        const int lineCorner = feature.isEdge ? EDGE_CORNER[k] : feature.index;
        const NiPoint3 linePoint = corners[lineCorner] + triangleVelocity * time;
        const float cross2 = cross.SqrLength();
        const float u = cross2 > 0.0f ? (linePoint - edgePoint).Cross(edge).Dot(cross) / cross2 : 0.0f;
        point = edgePoint + along * u;
    }

    if (normals) {
        triangleNormal = axes.Normal();
        triangleNormal.Normalize();
        boxNormal = -triangleNormal;
    }
    return true;
}
