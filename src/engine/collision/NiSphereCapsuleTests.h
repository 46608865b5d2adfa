#pragma once
// The tests of moving spheres and capsules among themselves and against a moving triangle: the
// (sphere, sphere), (capsule, sphere) and (capsule, capsule) entries of the pair tables and the
// sphere and capsule entries of the triangle tables (NiBoundingVolume.h gives the arguments and the
// output conventions). The first operand is the first named shape.
//
// Overlap tests are exact: a moving shape is replaced by what it sweeps relative to the other (a
// point becomes a segment, a segment a parallelogram) and the squared distance decides. First
// contact is closed-form for two spheres and found by a contact-time solver otherwise.
//
// Against a triangle, the triangle's normal output is its face normal (edge0 x edge1, made unit
// length) and the volume's the negation, whichever side the volume is on: triangles are one-sided.

#include "engine/collision/NiBoundingVolume.h"

bool SphereSphereOverlap(float t, NiBoundingVolume* sphereA, const NiPoint3& velocityA, NiBoundingVolume* sphereB,
                         const NiPoint3& velocityB);
// Spheres overlapping at rest touch at time 0 on the slower sphere (B when the speeds are equal),
// and then both normals are written even when not asked for.
bool SphereSphereFirstContact(float t, NiBoundingVolume* sphereA, const NiPoint3& velocityA,
                              NiBoundingVolume* sphereB, const NiPoint3& velocityB, float& time, NiPoint3& point,
                              bool normals, NiPoint3& normalA, NiPoint3& normalB);

bool CapsuleSphereOverlap(float t, NiBoundingVolume* capsule, const NiPoint3& velocityA, NiBoundingVolume* sphere,
                          const NiPoint3& velocityB);
bool CapsuleSphereFirstContact(float t, NiBoundingVolume* capsule, const NiPoint3& velocityA,
                               NiBoundingVolume* sphere, const NiPoint3& velocityB, float& time, NiPoint3& point,
                               bool normals, NiPoint3& normalA, NiPoint3& normalB);

bool CapsuleCapsuleOverlap(float t, NiBoundingVolume* capsuleA, const NiPoint3& velocityA,
                           NiBoundingVolume* capsuleB, const NiPoint3& velocityB);
bool CapsuleCapsuleFirstContact(float t, NiBoundingVolume* capsuleA, const NiPoint3& velocityA,
                                NiBoundingVolume* capsuleB, const NiPoint3& velocityB, float& time, NiPoint3& point,
                                bool normals, NiPoint3& normalA, NiPoint3& normalB);

bool SphereTriangleOverlap(float t, NiBoundingVolume* sphere, const NiPoint3& velocity, const NiPoint3& corner0,
                           const NiPoint3& corner1, const NiPoint3& corner2, const NiPoint3& triangleVelocity);
bool SphereTriangleFirstContact(float t, NiBoundingVolume* sphere, const NiPoint3& velocity, const NiPoint3& corner0,
                                const NiPoint3& corner1, const NiPoint3& corner2, const NiPoint3& triangleVelocity,
                                float& time, NiPoint3& point, bool normals, NiPoint3& volumeNormal,
                                NiPoint3& triangleNormal);

// Both reject at once a capsule whose bounding sphere lies wholly on one side of the triangle's
// plane at time 0 and does not move towards it, or (on the side the face normal points away from)
// stays more than 0.001 from the plane through the interval. The sphere's first contact does the
// same with the sphere itself.
bool CapsuleTriangleOverlap(float t, NiBoundingVolume* capsule, const NiPoint3& velocity, const NiPoint3& corner0,
                            const NiPoint3& corner1, const NiPoint3& corner2, const NiPoint3& triangleVelocity);
bool CapsuleTriangleFirstContact(float t, NiBoundingVolume* capsule, const NiPoint3& velocity,
                                 const NiPoint3& corner0, const NiPoint3& corner1, const NiPoint3& corner2,
                                 const NiPoint3& triangleVelocity, float& time, NiPoint3& point, bool normals,
                                 NiPoint3& volumeNormal, NiPoint3& triangleNormal);
