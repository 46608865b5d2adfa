// Box-box tests.
#include "engine/collision/NiBoxTests.h"

#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiBoxPairAxes.h"
#include "engine/collision/NiSphereBV.h"

#include <cfloat>
#include <cmath>

namespace {

// Below this |1 - Cij^2| two edges count as parallel.
constexpr float PARALLEL_EDGES = 1e-6f;
// The sphere that tells whether a contact point already lies on a box, and how close to a face a
// coordinate must come to be moved onto it.
constexpr float SNAP_RADIUS = 0.01f;
constexpr float SNAP_SHARE = 0.99f;

// Moves the point onto the box placed at `center`: coordinates beyond SNAP_SHARE of an extent
// become that extent.
void SnapOntoBox(const NiBoxBV& box, const NiPoint3& center, NiPoint3& point)
{
    const NiPoint3 offset = point - center;
    NiPoint3 snapped = center;
    for (int i = 0; i < 3; ++i) {
        const float extent = box.GetExtent(i);
        float c = offset.Dot(box.GetAxis(i));
        if (c > SNAP_SHARE * extent) {
            c = extent;
        } else if (c < -SNAP_SHARE * extent) {
            c = -extent;
        }
        snapped += box.GetAxis(i) * c;
    }
    point = snapped;
}

// A unit vector, (1, 0, 0) for one too short to have a direction; vectors within 2^-23 of unit
// squared length are kept as they are.
NiPoint3 UnitOrXAxis(const NiPoint3& vector)
{
    const float length2 = vector.SqrLength();
    if (!(std::fabs(length2 - 1.0f) > FLT_EPSILON)) {
        return vector;
    }
    if (length2 > FLT_EPSILON) {
        return vector / std::sqrt(length2);
    }
    return NiPoint3::UNIT_X;
}

}  // namespace

bool BoxBoxOverlap(float t, NiBoundingVolume* boxA, const NiPoint3& velocityA, NiBoundingVolume* boxB,
                   const NiPoint3& velocityB)
{
    const auto& a = static_cast<const NiBoxBV&>(*boxA);
    const auto& b = static_cast<const NiBoxBV&>(*boxB);
    const NiPoint3 w = velocityB - velocityA;
    const NiPoint3 offset = b.GetCenter() - a.GetCenter();
    const NiBoxPairAxes axes(a, b, offset, offset + w * t);
    for (int axis = 0; axis < NiBoxPairAxes::AXIS_COUNT; ++axis) {
        const NiBoxPairAxes::Projection p = axes.Project(axis);
        if ((p.start > p.radius && p.end > p.radius) || (p.start < -p.radius && p.end < -p.radius)) {
            return false;
        }
    }
    return !axes.MotionSeparates(w);
}

bool BoxBoxFirstContact(float t, NiBoundingVolume* boxA, const NiPoint3& velocityA, NiBoundingVolume* boxB,
                        const NiPoint3& velocityB, float& time, NiPoint3& point, bool normals, NiPoint3& normalA,
                        NiPoint3& normalB)
{
    const auto& a = static_cast<const NiBoxBV&>(*boxA);
    const auto& b = static_cast<const NiBoxBV&>(*boxB);
    const NiPoint3 w = velocityB - velocityA;
    const NiPoint3 offset = b.GetCenter() - a.GetCenter();
    const NiBoxPairAxes axes(a, b, offset, offset + w * t);

    time = 0.0f;
    // Boxes that a motion axis keeps apart never touch, although each of the fifteen axes may see
    // them overlap at some moment.
    if (axes.MotionSeparates(w)) {
        return false;
    }

    int deciding = -1;
    float side = 0.0f;
    for (int axis = 0; axis < NiBoxPairAxes::AXIS_COUNT; ++axis) {
        const NiBoxPairAxes::Projection p = axes.Project(axis);
        float entry = 0.0f;
        float entrySide = 0.0f;
        if (p.start > p.radius) {
            if (p.end > p.radius) {
                return false;
            }
            entry = t * (p.radius - p.start) / (p.end - p.start);
            entrySide = 1.0f;
        } else if (p.start < -p.radius) {
            if (p.end < -p.radius) {
                return false;
            }
            entry = t * (-p.radius - p.start) / (p.end - p.start);
            entrySide = -1.0f;
        } else {
            continue;
        }
        if (entry > time + FLT_EPSILON) {
            time = entry;
            deciding = axis;
            side = entrySide;
        }
    }

    if (deciding < 0) {
        // Touching at the start.
        point = (a.GetCenter() + b.GetCenter()) * 0.5f;
        if (normals) {
            normalA = UnitOrXAxis(point - a.GetCenter());
            normalB = -normalA;
        }
        return true;
    }

    const NiPoint3 centerA = a.GetCenter() + velocityA * time;
    const NiPoint3 centerB = b.GetCenter() + velocityB * time;
    if (deciding < 3) {
        // A face of A: B's corner, edge or face centre nearest to A.
        const int i = deciding;
        point = centerB;
        for (int j = 0; j < 3; ++j) {
            point += b.GetAxis(j) * (-side * BoxSign(axes.Cosine(i, j)) * b.GetExtent(j));
        }
        SnapContactToBoxes(t, boxA, velocityA, boxB, velocityB, time, point);
        if (normals) {
            normalA = a.GetAxis(i) * side;
            normalB = -normalA;
        }
        return true;
    }
    if (deciding < NiBoxPairAxes::FIRST_CROSS_AXIS) {
        // A face of B: A's corner, edge or face centre nearest to B.
        const int j = deciding - 3;
        point = centerA;
        for (int i = 0; i < 3; ++i) {
            point += a.GetAxis(i) * (side * BoxSign(axes.Cosine(i, j)) * a.GetExtent(i));
        }
        SnapContactToBoxes(t, boxA, velocityA, boxB, velocityB, time, point);
        if (normals) {
            normalA = b.GetAxis(j) * side;
            normalB = -normalA;
        }
        return true;
    }

    // An edge of A along Ai against an edge of B along Bj, with (i, k, l) and (j, m, n) cyclic. The
    // edges are those whose points lie furthest along L = side (Ai x Bj) on A and against it on B;
    // with Ak . (Ai x Bj) = -Clj, Al . (Ai x Bj) = Ckj, Bm . (Ai x Bj) = Cin, Bn . (Ai x Bj) = -Cim.
    const int i = NiBoxPairAxes::CrossAxisOfA(deciding);
    const int j = NiBoxPairAxes::CrossAxisOfB(deciding);
    const int k = (i + 1) % 3;
    const int l = (i + 2) % 3;
    const int m = (j + 1) % 3;
    const int n = (j + 2) % 3;
    const float ck = side * BoxSign(-axes.Cosine(l, j)) * a.GetExtent(k);
    const float cl = side * BoxSign(axes.Cosine(k, j)) * a.GetExtent(l);
    const float cm = -side * BoxSign(axes.Cosine(i, n)) * b.GetExtent(m);
    const float cn = -side * BoxSign(-axes.Cosine(i, m)) * b.GetExtent(n);
    const NiPoint3 edgeA = centerA + a.GetAxis(k) * ck + a.GetAxis(l) * cl;
    const NiPoint3 edgeB = centerB + b.GetAxis(m) * cm + b.GetAxis(n) * cn;
    const NiPoint3 between = edgeB - edgeA;
    const float cosine = axes.Cosine(i, j);
    const float sine2 = 1.0f - cosine * cosine;
    float along = 0.0f;
    if (std::fabs(sine2) > PARALLEL_EDGES) {
        along = (a.GetAxis(i).Dot(between) - cosine * b.GetAxis(j).Dot(between)) / sine2;
    }
    point = edgeA + a.GetAxis(i) * along;
    SnapContactToBoxes(t, boxA, velocityA, boxB, velocityB, time, point);
    if (normals) {
        normalA = UnitOrXAxis(a.GetAxis(i).Cross(b.GetAxis(j)) * side);
        normalB = -normalA;
    }
    return true;
}

bool SnapContactToBoxes(float t, NiBoundingVolume* boxA, const NiPoint3& velocityA, NiBoundingVolume* boxB,
                        const NiPoint3& velocityB, float time, NiPoint3& point)
{
    const auto& a = static_cast<const NiBoxBV&>(*boxA);
    const auto& b = static_cast<const NiBoxBV&>(*boxB);
    NiSphereBV probe(point, SNAP_RADIUS);
    const NiPoint3 incoming = point;
    if (!BoxSphereOverlap(t, boxA, velocityA, &probe, NiPoint3::ZERO)) {
        SnapOntoBox(a, a.GetCenter() + velocityA * time, point);
    }
    if (!BoxSphereOverlap(t, boxB, velocityB, &probe, NiPoint3::ZERO)) {
        SnapOntoBox(b, b.GetCenter() + velocityB * time, point);
    }
    return point != incoming;
}
