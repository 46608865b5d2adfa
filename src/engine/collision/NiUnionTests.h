#pragma once
// The tests of a union volume against another volume, another union or a triangle: the union row of
// the pair tables and the union entry of the triangle tables (NiBoundingVolume.h gives the arguments
// and the output conventions). The union is the first operand; every child moves with the union's
// velocity and is handed to the generic entry points, so that nested unions are searched depth first
// and a child of any kind finds its routine (with the operands exchanged where needed).
//
// A union's hitChild is written only on success, with the index of the child that decided it; a
// union without children (or whose children all miss) answers false and keeps its hitChild. Null
// children are skipped.
//
// Overlap stops at the first child (for two unions, the first pair with the first union's children
// outermost) that overlaps. First contact tries every child (every pair) and reports the earliest
// contact, the lower index (the earlier pair) on a tie, with that child's outputs.

#include "engine/collision/NiBoundingVolume.h"

bool UnionOverlap(float t, NiBoundingVolume* unionVolume, const NiPoint3& velocityA, NiBoundingVolume* other,
                  const NiPoint3& velocityB);
bool UnionUnionOverlap(float t, NiBoundingVolume* unionA, const NiPoint3& velocityA, NiBoundingVolume* unionB,
                       const NiPoint3& velocityB);
bool UnionTriangleOverlap(float t, NiBoundingVolume* unionVolume, const NiPoint3& velocity, const NiPoint3& corner0,
                          const NiPoint3& corner1, const NiPoint3& corner2, const NiPoint3& triangleVelocity);

bool UnionFirstContact(float t, NiBoundingVolume* unionVolume, const NiPoint3& velocityA, NiBoundingVolume* other,
                       const NiPoint3& velocityB, float& time, NiPoint3& point, bool normals, NiPoint3& normalA,
                       NiPoint3& normalB);
bool UnionUnionFirstContact(float t, NiBoundingVolume* unionA, const NiPoint3& velocityA, NiBoundingVolume* unionB,
                            const NiPoint3& velocityB, float& time, NiPoint3& point, bool normals, NiPoint3& normalA,
                            NiPoint3& normalB);
bool UnionTriangleFirstContact(float t, NiBoundingVolume* unionVolume, const NiPoint3& velocity,
                               const NiPoint3& corner0, const NiPoint3& corner1, const NiPoint3& corner2,
                               const NiPoint3& triangleVelocity, float& time, NiPoint3& point, bool normals,
                               NiPoint3& volumeNormal, NiPoint3& triangleNormal);
