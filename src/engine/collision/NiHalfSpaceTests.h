#pragma once
// The tests of a moving half-space against a moving sphere, box, capsule, half-space or triangle: the
// half-space row of the pair tables and the half-space entry of the triangle tables
// (NiBoundingVolume.h gives the arguments and the output conventions).
//
// The half-space is always the first operand. Its solid is the side its normal n points to, the
// points p with d(p) = n . p - c >= 0. Everything is closed-form: the other shape's reach along n is
// compared with the plane, and only the normal part s = n . (vB - vA) of the relative motion counts
// (a shape outside approaches when s > 0). First contact gives normal A = -n (out of the solid) and
// normal B = n, except between two half-spaces.

#include "engine/collision/NiBoundingVolume.h"

bool HalfSpaceSphereOverlap(float t, NiBoundingVolume* halfSpace, const NiPoint3& velocityA, NiBoundingVolume* sphere,
                            const NiPoint3& velocityB);
bool HalfSpaceBoxOverlap(float t, NiBoundingVolume* halfSpace, const NiPoint3& velocityA, NiBoundingVolume* box,
                         const NiPoint3& velocityB);
bool HalfSpaceCapsuleOverlap(float t, NiBoundingVolume* halfSpace, const NiPoint3& velocityA, NiBoundingVolume* capsule,
                             const NiPoint3& velocityB);
// Normals not opposite (nA . nB > -0.999999) always overlap; opposite ones when the two solids meet.
bool HalfSpaceHalfSpaceOverlap(float t, NiBoundingVolume* halfSpaceA, const NiPoint3& velocityA,
                               NiBoundingVolume* halfSpaceB, const NiPoint3& velocityB);
bool HalfSpaceTriangleOverlap(float t, NiBoundingVolume* halfSpace, const NiPoint3& velocity, const NiPoint3& corner0,
                              const NiPoint3& corner1, const NiPoint3& corner2, const NiPoint3& triangleVelocity);

// Reaching the solid at the start: time 0 at the centre projected onto the plane. Later: the sphere's
// point facing the solid at the contact time.
bool HalfSpaceSphereFirstContact(float t, NiBoundingVolume* halfSpace, const NiPoint3& velocityA,
                                 NiBoundingVolume* sphere, const NiPoint3& velocityB, float& time, NiPoint3& point,
                                 bool normals, NiPoint3& normalA, NiPoint3& normalB);
// Reaching the solid at the start: time 0 at the centre projected onto the plane. Later: the box's
// corner (or edge or face centre) leading into the solid at the contact time.
bool HalfSpaceBoxFirstContact(float t, NiBoundingVolume* halfSpace, const NiPoint3& velocityA, NiBoundingVolume* box,
                              const NiPoint3& velocityB, float& time, NiPoint3& point, bool normals, NiPoint3& normalA,
                              NiPoint3& normalB);
// A core segment crossing the plane: time 0 at the crossing. An end (or the whole capsule) reaching
// the solid at the start: as a sphere of the capsule's radius at that end (at the centre when both
// ends reach it). Later: the leading end's point facing the solid, or under the segment's middle when
// the segment is parallel to the plane (within 1e-6).
bool HalfSpaceCapsuleFirstContact(float t, NiBoundingVolume* halfSpace, const NiPoint3& velocityA,
                                  NiBoundingVolume* capsule, const NiPoint3& velocityB, float& time, NiPoint3& point,
                                  bool normals, NiPoint3& normalA, NiPoint3& normalB);
// Normals not opposite: time 0 on the planes' common line, at its point nearest the origin (at
// cA nA when the normals are parallel, 1 - (nA . nB)^2 <= 1e-6); normals -nA and -nB. Opposite
// normals: time 0 (or the time the solids meet) with normals A = nB, B = nA.
bool HalfSpaceHalfSpaceFirstContact(float t, NiBoundingVolume* halfSpaceA, const NiPoint3& velocityA,
                                    NiBoundingVolume* halfSpaceB, const NiPoint3& velocityB, float& time,
                                    NiPoint3& point, bool normals, NiPoint3& normalA, NiPoint3& normalB);
// The first corner (in order 0, 1, 2) in the solid at the start, else the corner nearest the plane
// (the lower index on a tie) at the time it arrives. Normals: half-space -n, triangle n.
bool HalfSpaceTriangleFirstContact(float t, NiBoundingVolume* halfSpace, const NiPoint3& velocity,
                                   const NiPoint3& corner0, const NiPoint3& corner1, const NiPoint3& corner2,
                                   const NiPoint3& triangleVelocity, float& time, NiPoint3& point, bool normals,
                                   NiPoint3& halfSpaceNormal, NiPoint3& triangleNormal);
