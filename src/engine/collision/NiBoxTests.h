#pragma once
// The tests of a moving oriented box against a moving sphere, capsule, box or triangle: the
// (box, sphere), (box, box) and (box, capsule) entries of the pair tables and the box entry of the
// triangle tables (NiBoundingVolume.h gives the arguments and the output conventions). The box is
// always the first operand, so normal A is the box's.

#include "engine/collision/NiBoundingVolume.h"

// The sign of a value as -1, 0 or 1: which face of a box a direction points at (0 on an edge).
inline float BoxSign(float value)
{
    return value > 0.0f ? 1.0f : (value < 0.0f ? -1.0f : 0.0f);
}

// --- sphere and capsule (NiBoxTests.cpp) ---
// Exact for a translating sphere: a centre inside the box overlaps whatever the motion; otherwise the
// centre's sweep relative to the box is measured against it.
bool BoxSphereOverlap(float t, NiBoundingVolume* box, const NiPoint3& velocityA, NiBoundingVolume* sphere,
                      const NiPoint3& velocityB);
// A capsule whose centre lies in the box overlaps at once; otherwise the contact-time solver decides.
bool BoxCapsuleOverlap(float t, NiBoundingVolume* box, const NiPoint3& velocityA, NiBoundingVolume* capsule,
                       const NiPoint3& velocityB);
// Found by NiBoxSphereContactSolver / NiBoxCapsuleContactSolver; the time output is always written
// (the largest float without contact).
bool BoxSphereFirstContact(float t, NiBoundingVolume* box, const NiPoint3& velocityA, NiBoundingVolume* sphere,
                           const NiPoint3& velocityB, float& time, NiPoint3& point, bool normals, NiPoint3& normalA,
                           NiPoint3& normalB);
bool BoxCapsuleFirstContact(float t, NiBoundingVolume* box, const NiPoint3& velocityA, NiBoundingVolume* capsule,
                            const NiPoint3& velocityB, float& time, NiPoint3& point, bool normals, NiPoint3& normalA,
                            NiPoint3& normalB);

// --- box (NiBoxTests_box.cpp) ---
// Exact for translating boxes: the fifteen box axes, each at both ends of the interval, then the six
// axes that contain the relative motion (NiBoxPairAxes).
bool BoxBoxOverlap(float t, NiBoundingVolume* boxA, const NiPoint3& velocityA, NiBoundingVolume* boxB,
                   const NiPoint3& velocityB);
// False when a motion axis separates the boxes (they never touch) or one of the fifteen axes
// separates them over the whole interval. Otherwise the time is the latest entry time among the
// fifteen axes (a later one must exceed the earlier by more than 2^-23, so ties go to the earlier
// axis), or 0 when they touch at the start. The point is B's nearest corner, edge or face centre for
// an axis of A, A's for an axis of B, and for an edge pair the point of A's edge nearest B's (the
// middle of A's edge when the edges are parallel), moved onto the boxes by SnapContactToBoxes; for
// boxes touching at the start it is the midpoint of the centres (normal A along cA -> cB, or (1, 0, 0)
// when the centres coincide). Normal B is the negation of normal A. The time output can be changed
// on false.
bool BoxBoxFirstContact(float t, NiBoundingVolume* boxA, const NiPoint3& velocityA, NiBoundingVolume* boxB,
                        const NiPoint3& velocityB, float& time, NiPoint3& point, bool normals, NiPoint3& normalA,
                        NiPoint3& normalB);
// Moves a contact point at `time` onto each box that a sphere of radius 0.01 around the incoming
// point misses over the interval (BoxSphereOverlap, the sphere at rest): box-local coordinates beyond
// 0.99 of an extent become that extent. A first, then B from where A left the point. Returns whether
// the point moved.
bool SnapContactToBoxes(float t, NiBoundingVolume* boxA, const NiPoint3& velocityA, NiBoundingVolume* boxB,
                        const NiPoint3& velocityB, float time, NiPoint3& point);

// --- triangle (NiBoxTests_triangle.cpp) ---
// The thirteen axes N, A0..A2 and Ai x Ek, each at both ends of the interval, with no axis containing
// the motion: conservative, a triangle moving past the box can be reported as overlapping.
bool BoxTriangleOverlap(float t, NiBoundingVolume* box, const NiPoint3& velocity, const NiPoint3& corner0,
                        const NiPoint3& corner1, const NiPoint3& corner2, const NiPoint3& triangleVelocity);
// The latest entry time among the thirteen axes (strictly later wins). The point: for touching at the
// start the midpoint of the box's centre and the triangle's centroid; on N the box's corner, edge or
// face centre facing the plane; on a box axis the triangle corner that arrives first; on Ai x Ek the
// point of the box edge along Ai nearest the triangle's edge (or corner) line. It is not moved onto
// the shapes. The normals are the face normal (edge0 x edge1, unit length; zero for a triangle
// without area) for the triangle and its negation for the box, whatever the side.
bool BoxTriangleFirstContact(float t, NiBoundingVolume* box, const NiPoint3& velocity, const NiPoint3& corner0,
                             const NiPoint3& corner1, const NiPoint3& corner2, const NiPoint3& triangleVelocity,
                             float& time, NiPoint3& point, bool normals, NiPoint3& boxNormal, NiPoint3& triangleNormal);
