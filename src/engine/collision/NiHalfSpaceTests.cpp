/*
 * Tests a half-space against a sphere, box, capsule, triangle or second half-space, all moving at
 * constant velocity over the interval from 0 to t. The overlap functions answer yes or no; the
 * first-contact functions also give time, point and normals, and write them only when they return
 * true. Both work with signed distances from the plane, negative outside the solid, and with s,
 * the speed of the other shape towards the solid relative to the half-space. Distance changes
 * linearly, so shapes apart at the start need only a check at time t.
 */
#include "engine/collision/NiHalfSpaceTests.h"

#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiHalfSpaceBV.h"
#include "engine/collision/NiSphereBV.h"

#include <cmath>

namespace {

// Two half-spaces whose normals' dot product is at most this count as facing each other.
constexpr float OPPOSITE_NORMALS = -0.999999f;
// Below this 1 - (nA . nB)^2 two planes are parallel and have no common line.
constexpr float PARALLEL_PLANES = 1e-6f;
// A capsule's core counts as parallel to the plane when its ends' distances differ by no more.
constexpr float LEVEL_SEGMENT = 1e-6f;

// The cast is unchecked, so the caller must pass a non-null half-space; the other volumes below
// are cast on the same terms.
const NiHalfSpaceBV& AsHalfSpace(NiBoundingVolume* volume)
{
    return static_cast<const NiHalfSpaceBV&>(*volume);
}

// Without the request the caller's normals stay as they were.
void SetNormals(bool normals, const NiPoint3& a, const NiPoint3& b, NiPoint3& normalA, NiPoint3& normalB)
{
    if (normals) {
        normalA = a;
        normalB = b;
    }
}

// The box's half-length along n.
float ProjectedRadius(const NiBoxBV& box, const NiPoint3& n)
{
    float radius = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // The absolute value picks, for each axis, the end that reaches furthest along n, so the
        // sum is the reach of the furthest corner. An aligned box with extents 1, 2, 3 and n = (0,
        // 1, 0) gives 2.
        radius += box.GetExtent(i) * std::fabs(n.Dot(box.GetAxis(i)));
    }
    return radius;
}

}  // namespace

bool HalfSpaceSphereOverlap(float t, NiBoundingVolume* halfSpace, const NiPoint3& velocityA, NiBoundingVolume* sphere,
                            const NiPoint3& velocityB)
{
    const NiPlane& plane = AsHalfSpace(halfSpace).GetPlane();
    const auto& b = static_cast<const NiSphereBV&>(*sphere);
    const float distance = plane.Distance(b.GetCenter());
    const float r = b.GetRadius();
    if (distance >= -r) {
        return true;
    }
    // Only the relative velocity along the normal matters; sliding along the plane changes no
    // distance. With distance -5, r = 1, s = 2 and t = 3, the distance at the end is 1, which is
    // at least -1, so they meet. With t = 1.5 it is -2 and they do not.
    const float s = plane.GetNormal().Dot(velocityB - velocityA);
    return s > 0.0f && distance + s * t >= -r;
}

bool HalfSpaceBoxOverlap(float t, NiBoundingVolume* halfSpace, const NiPoint3& velocityA, NiBoundingVolume* box,
                         const NiPoint3& velocityB)
{
    const NiPlane& plane = AsHalfSpace(halfSpace).GetPlane();
    const auto& b = static_cast<const NiBoxBV&>(*box);
    const float distance = plane.Distance(b.GetCenter());
    // With its reach along the normal known, the box is tested just like a sphere of that radius.
    const float radius = ProjectedRadius(b, plane.GetNormal());
    if (distance >= -radius) {
        return true;
    }
    const float s = plane.GetNormal().Dot(velocityB - velocityA);
    return s > 0.0f && distance + s * t >= -radius;
}

bool HalfSpaceCapsuleOverlap(float t, NiBoundingVolume* halfSpace, const NiPoint3& velocityA, NiBoundingVolume* capsule,
                             const NiPoint3& velocityB)
{
    const NiPlane& plane = AsHalfSpace(halfSpace).GetPlane();
    const auto& b = static_cast<const NiCapsuleBV&>(*capsule);
    const float start = plane.Distance(b.GetSegmentOrigin());
    // The segment direction is the full vector from one end of the core to the other, not a unit
    // vector. Distance is linear along the core, so its largest value lies at an end and the two
    // ends are enough.
    const float end = plane.Distance(b.GetSegmentOrigin() + b.GetSegmentDirection());
    const float r = b.GetRadius();
    if (start >= -r || end >= -r) {
        return true;
    }
    const float s = plane.GetNormal().Dot(velocityB - velocityA);
    // An end arrives if it starts no further out than the radius plus the distance covered. Ends
    // at -6 and -4 with r = 1, s = 1 and t = 3 give a reach of 4, so the second end just touches.
    const float reach = r + s * t;
    return s > 0.0f && (start >= -reach || end >= -reach);
}

bool HalfSpaceHalfSpaceOverlap(float t, NiBoundingVolume* halfSpaceA, const NiPoint3& velocityA,
                               NiBoundingVolume* halfSpaceB, const NiPoint3& velocityB)
{
    const NiPlane& a = AsHalfSpace(halfSpaceA).GetPlane();
    const NiPlane& b = AsHalfSpace(halfSpaceB).GetPlane();
    // Unless the normals face each other, the solids share points wherever the planes lie: tilted
    // planes cross, and with equal directions one solid contains the other.
    if (a.GetNormal().Dot(b.GetNormal()) > OPPOSITE_NORMALS) {
        return true;
    }
    // B's solid is nA . p <= -cB.
    if (a.GetConstant() <= -b.GetConstant()) {
        return true;
    }
    const float s = a.GetNormal().Dot(velocityB - velocityA);
    // The gap is cA + cB and must be closed by s * t. With cA = 2, cB = 1, s = 2 and t = 2, the
    // gap of 3 is less than 4, so they meet.
    return s > 0.0f && a.GetConstant() <= s * t - b.GetConstant();
}

bool HalfSpaceTriangleOverlap(float t, NiBoundingVolume* halfSpace, const NiPoint3& velocity, const NiPoint3& corner0,
                              const NiPoint3& corner1, const NiPoint3& corner2, const NiPoint3& triangleVelocity)
{
    const NiPlane& plane = AsHalfSpace(halfSpace).GetPlane();
    // The distance over a flat triangle is largest at a corner, so no edge or interior point needs
    // testing.
    const float distances[3] = {plane.Distance(corner0), plane.Distance(corner1), plane.Distance(corner2)};
    for (float distance : distances) {
        if (distance >= 0.0f) {
            return true;
        }
    }
    const float s = plane.GetNormal().Dot(triangleVelocity - velocity);
    // Written as a negation so that a speed that is not a number also counts as no approach.
    if (!(s > 0.0f)) {
        return false;
    }
    for (float distance : distances) {
        if (distance >= -s * t) {
            return true;
        }
    }
    return false;
}

bool HalfSpaceSphereFirstContact(float t, NiBoundingVolume* halfSpace, const NiPoint3& velocityA,
                                 NiBoundingVolume* sphere, const NiPoint3& velocityB, float& time, NiPoint3& point,
                                 bool normals, NiPoint3& normalA, NiPoint3& normalB)
{
    const NiPlane& plane = AsHalfSpace(halfSpace).GetPlane();
    const NiPoint3& n = plane.GetNormal();
    const auto& b = static_cast<const NiSphereBV&>(*sphere);
    const float distance = plane.Distance(b.GetCenter());
    const float r = b.GetRadius();
    if (distance >= -r) {
        time = 0.0f;
        // For an overlap at the start the point is the centre projected onto the plane, however
        // deep the sphere lies.
        point = b.GetCenter() - n * distance;
        // Normal A points out of the solid and normal B into it; the other pairs keep this
        // direction too.
        SetNormals(normals, -n, n, normalA, normalB);
        return true;
    }
    const float s = n.Dot(velocityB - velocityA);
    // Rejecting s <= 0 here also protects the division below.
    if (!(s > 0.0f) || distance + s * t < -r) {
        return false;
    }
    // Solves distance + s * time = -r. With distance -5, r = 1 and s = 2 the time is 2.
    time = -(distance + r) / s;
    // The sphere moves by its own velocity, not the relative one, so the point is where the
    // contact happens in the world at that time; n * r leads from the centre to the side facing
    // the solid.
    point = b.GetCenter() + velocityB * time + n * r;
    SetNormals(normals, -n, n, normalA, normalB);
    return true;
}

bool HalfSpaceBoxFirstContact(float t, NiBoundingVolume* halfSpace, const NiPoint3& velocityA, NiBoundingVolume* box,
                              const NiPoint3& velocityB, float& time, NiPoint3& point, bool normals, NiPoint3& normalA,
                              NiPoint3& normalB)
{
    // An axis whose half-length reaches along n by no more than this leaves the point at the centre.
    constexpr float FLAT_AXIS = 0.001f;
    const NiPlane& plane = AsHalfSpace(halfSpace).GetPlane();
    const NiPoint3& n = plane.GetNormal();
    const auto& b = static_cast<const NiBoxBV&>(*box);
    const float distance = plane.Distance(b.GetCenter());
    const float radius = ProjectedRadius(b, n);
    if (distance >= -radius) {
        time = 0.0f;
        point = b.GetCenter() - n * distance;
        SetNormals(normals, -n, n, normalA, normalB);
        return true;
    }
    const float s = n.Dot(velocityB - velocityA);
    if (!(s > 0.0f) || distance + s * t < -radius) {
        return false;
    }
    time = -(radius + distance) / s;
    point = b.GetCenter() + velocityB * time;
    for (int i = 0; i < 3; ++i) {
        // The sign tells which end of this axis leads towards the solid. Adding the leading ends
        // walks from the centre to the first corner to touch, while axes lying flat to the plane
        // are left out, which puts the point in the middle of a touching edge or face. An aligned
        // box with extents 1, 2, 3 and n = (0, 1, 0) touches at centre + (0, 2, 0).
        const float reach = n.Dot(b.GetAxis(i)) * b.GetExtent(i);
        if (std::fabs(reach) > FLAT_AXIS) {
            point += b.GetAxis(i) * (reach > 0.0f ? b.GetExtent(i) : -b.GetExtent(i));
        }
    }
    // Normal B as for a contact at the start: the plane's normal, into the solid.
    SetNormals(normals, -n, n, normalA, normalB);
    return true;
}

bool HalfSpaceCapsuleFirstContact(float t, NiBoundingVolume* halfSpace, const NiPoint3& velocityA,
                                  NiBoundingVolume* capsule, const NiPoint3& velocityB, float& time, NiPoint3& point,
                                  bool normals, NiPoint3& normalA, NiPoint3& normalB)
{
    const NiPlane& plane = AsHalfSpace(halfSpace).GetPlane();
    const NiPoint3& n = plane.GetNormal();
    const auto& b = static_cast<const NiCapsuleBV&>(*capsule);
    const NiPoint3& origin = b.GetSegmentOrigin();
    const NiPoint3& vector = b.GetSegmentDirection();
    const float start = plane.Distance(origin);
    const float end = plane.Distance(origin + vector);
    const float r = b.GetRadius();

    // The ends lie strictly on opposite sides, so the core crosses the plane and start - end
    // cannot be zero. With start = -1 and end = 3 the fraction is 0.25, where the distance is -1 +
    // 0.25 * 4 = 0.
    if ((start < 0.0f && 0.0f < end) || (start > 0.0f && 0.0f > end)) {
        time = 0.0f;
        point = origin + vector * (start / (start - end));
        SetNormals(normals, -n, n, normalA, normalB);
        return true;
    }
    if (start >= -r || end >= -r) {
        // An end in reach at the start: answered as a sphere there (at the centre when both are).
        const NiPoint3 center = start >= -r ? (end >= -r ? b.GetCenter() : origin) : origin + vector;
        NiSphereBV sphere(center, r);
        return HalfSpaceSphereFirstContact(t, halfSpace, velocityA, &sphere, velocityB, time, point, normals, normalA,
                                           normalB);
    }

    const float s = n.Dot(velocityB - velocityA);
    // The lowest starting distance from which an end can still touch by time t; both ends below it
    // means no contact.
    const float reach = -(r + s * t);
    if (!(s > 0.0f) || (start < reach && end < reach)) {
        return false;
    }
    // The end with the larger distance touches first and sets the time. With start = -6, end = -4,
    // r = 1 and s = 1, the far end leads and touches at time 3.
    if (start > end + LEVEL_SEGMENT) {
        time = -(start + r) / s;
        point = origin + velocityB * time + n * r;
    } else {
        time = -(end + r) / s;
        // When the ends are level within the tolerance the whole side touches at once, and the
        // middle of the core stands for it.
        const NiPoint3 lead = end > start + LEVEL_SEGMENT ? origin + vector : origin + vector * 0.5f;
        point = lead + velocityB * time + n * r;
    }
    SetNormals(normals, -n, n, normalA, normalB);
    return true;
}

bool HalfSpaceHalfSpaceFirstContact(float t, NiBoundingVolume* halfSpaceA, const NiPoint3& velocityA,
                                    NiBoundingVolume* halfSpaceB, const NiPoint3& velocityB, float& time,
                                    NiPoint3& point, bool normals, NiPoint3& normalA, NiPoint3& normalB)
{
    const NiPlane& a = AsHalfSpace(halfSpaceA).GetPlane();
    const NiPlane& b = AsHalfSpace(halfSpaceB).GetPlane();
    const NiPoint3& nA = a.GetNormal();
    const NiPoint3& nB = b.GetNormal();
    const float cA = a.GetConstant();
    const float cB = b.GetConstant();
    const float cosine = nA.Dot(nB);

    if (cosine > OPPOSITE_NORMALS) {
        time = 0.0f;
        const float sine2 = 1.0f - cosine * cosine;
        // Dividing by a tiny value would throw the point far away, so near-parallel planes take
        // the other branch. Normals close to opposite do not get there: at the facing limit sine2
        // is still about 2e-6, so only normals in nearly the same direction do.
        if (sine2 > PARALLEL_PLANES) {
            const float k = 1.0f / sine2;
            // The weights make the point satisfy both plane equations, which puts it on the common
            // line. For normals (1, 0, 0) and (0, 1, 0) with constants 2 and 3, cosine is 0 and k
            // is 1, giving (2, 3, 0).
            point = nA * (k * (cA - cB * cosine)) + nB * (k * (cB - cA * cosine));
        } else {
            point = nA * cA;  // parallel planes have no common line
        }
        SetNormals(normals, -nA, -nB, normalA, normalB);
        return true;
    }
    if (cA <= -cB) {
        time = 0.0f;
        point = nA * (cA - cB);
        SetNormals(normals, nB, nA, normalA, normalB);
        return true;
    }
    const float s = nA.Dot(velocityB - velocityA);
    if (s > 0.0f && cA <= s * t - cB) {
        // The gap cA + cB divided by the closing speed: constants 2 and 1 with s = 2 give 1.5.
        time = (cA + cB) / s;
        // A point of A's plane carried along by A's own velocity, since the planes touch
        // everywhere at once and no single point stands out.
        point = nA * cA + velocityA * time;
        SetNormals(normals, nB, nA, normalA, normalB);
        return true;
    }
    return false;
}

bool HalfSpaceTriangleFirstContact(float t, NiBoundingVolume* halfSpace, const NiPoint3& velocity,
                                   const NiPoint3& corner0, const NiPoint3& corner1, const NiPoint3& corner2,
                                   const NiPoint3& triangleVelocity, float& time, NiPoint3& point, bool normals,
                                   NiPoint3& halfSpaceNormal, NiPoint3& triangleNormal)
{
    const NiPlane& plane = AsHalfSpace(halfSpace).GetPlane();
    const NiPoint3& n = plane.GetNormal();
    const NiPoint3* corners[3] = {&corner0, &corner1, &corner2};
    float distances[3];
    for (int i = 0; i < 3; ++i) {
        distances[i] = plane.Distance(*corners[i]);
        // The first corner in argument order that is inside gives the point, even if a later one
        // lies deeper.
        if (distances[i] >= 0.0f) {
            time = 0.0f;
            point = *corners[i];
            SetNormals(normals, -n, n, halfSpaceNormal, triangleNormal);
            return true;
        }
    }
    const float s = n.Dot(triangleVelocity - velocity);
    if (!(s > 0.0f)) {
        return false;
    }
    // The corner with the largest distance arrives first; the strict comparison keeps the earlier
    // corner on a tie.
    int nearest = 0;
    for (int i = 1; i < 3; ++i) {
        if (distances[i] > distances[nearest]) {
            nearest = i;
        }
    }
    if (distances[nearest] < -s * t) {
        return false;  // every corner stays outside
    }
    // The distance is negative here and s positive, so the time is positive. Distances -3, -5 and
    // -4 with s = 2 give 1.5 for the first corner, which then moves with the triangle's own
    // velocity to the contact point.
    time = -distances[nearest] / s;
    point = *corners[nearest] + triangleVelocity * time;
    SetNormals(normals, -n, n, halfSpaceNormal, triangleNormal);
    return true;
}
