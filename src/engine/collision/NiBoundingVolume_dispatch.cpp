// NiBoundingVolume: the four entry points of the tests, which choose the routine by kind.
#include "engine/collision/NiBoundingVolume.h"

// All four pointers are null until CreateTables fills them and again after DestroyTables. While
// they are null, each entry point answers false.
const NiBoundingVolume::PairOverlapFunction* NiBoundingVolume::PairOverlapTable = nullptr;
const NiBoundingVolume::PairContactFunction* NiBoundingVolume::PairContactTable = nullptr;
const NiBoundingVolume::TriangleOverlapFunction* NiBoundingVolume::TriangleOverlapTable = nullptr;
const NiBoundingVolume::TriangleContactFunction* NiBoundingVolume::TriangleContactTable = nullptr;

namespace {

// The kind of a volume that may index the tables, or -1.
int TableKind(const NiBoundingVolume* volume)
{
    // A missing volume gets the same -1 as an unusable kind, so the entry points need only one
    // comparison per operand before they index a table.
    if (!volume) {
        return -1;
    }
    const int kind = volume->GetType();
    return NiBoundingVolume::IsValidKind(kind) ? kind : -1;
}

} // namespace

// Looks up the routine for (a, b) first and falls back to the one for (b, a). False therefore
// means either no overlap or no routine for the two kinds.
bool NiBoundingVolume::PairOverlaps(float t, NiBoundingVolume* a, const NiPoint3& velocityA, NiBoundingVolume* b,
                                    const NiPoint3& velocityB)
{
    const int kindA = TableKind(a);
    const int kindB = TableKind(b);
    if (kindA < 0 || kindB < 0 || !PairOverlapTable) {
        return false;
    }
    if (const PairOverlapFunction routine = PairOverlapTable[PairIndex(kindA, kindB)]) {
        return routine(t, a, velocityA, b, velocityB);
    }
    // Each velocity moves with its volume when the operands are exchanged. For a sphere a and a
    // box b the first lookup is empty, because the row is {BOX, SPHERE}, and this one calls
    // BoxSphereOverlap with b and velocityB in front.
    if (const PairOverlapFunction routine = PairOverlapTable[PairIndex(kindB, kindA)]) {
        return routine(t, b, velocityB, a, velocityA);
    }
    return false;
}

bool NiBoundingVolume::PairFirstContact(float t, NiBoundingVolume* a, const NiPoint3& velocityA, NiBoundingVolume* b,
                                        const NiPoint3& velocityB, float& time, NiPoint3& point, bool normals,
                                        NiPoint3& normalA, NiPoint3& normalB)
{
    const int kindA = TableKind(a);
    const int kindB = TableKind(b);
    // On this path, and when neither order has a routine, time, point and the normals are left as
    // the caller passed them.
    if (kindA < 0 || kindB < 0 || !PairContactTable) {
        return false;
    }
    if (const PairContactFunction routine = PairContactTable[PairIndex(kindA, kindB)]) {
        return routine(t, a, velocityA, b, velocityB, time, point, normals, normalA, normalB);
    }
    if (const PairContactFunction routine = PairContactTable[PairIndex(kindB, kindA)]) {
        // The routine writes its first normal for its first operand, here b, so the two normal
        // references are exchanged as well. Passing them in the caller's order would hand back
        // each normal under the wrong volume; time and point belong to neither operand and stay
        // put.
        return routine(t, b, velocityB, a, velocityA, time, point, normals, normalB, normalA);
    }
    return false;
}

bool NiBoundingVolume::TriangleOverlaps(float t, NiBoundingVolume* volume, const NiPoint3& velocity,
                                        const NiPoint3& corner0, const NiPoint3& corner1, const NiPoint3& corner2,
                                        const NiPoint3& triangleVelocity)
{
    const int kind = TableKind(volume);
    // The table is tested before its entry is read. There is no second order to try, since only
    // the volume has a kind; a READ_ONLY_BV volume has no triangle row and ends here with false.
    if (kind < 0 || !TriangleOverlapTable || !TriangleOverlapTable[kind]) {
        return false;
    }
    return TriangleOverlapTable[kind](t, volume, velocity, corner0, corner1, corner2, triangleVelocity);
}

bool NiBoundingVolume::TriangleFirstContact(float t, NiBoundingVolume* volume, const NiPoint3& velocity,
                                            const NiPoint3& corner0, const NiPoint3& corner1,
                                            const NiPoint3& corner2, const NiPoint3& triangleVelocity, float& time,
                                            NiPoint3& point, bool normals, NiPoint3& volumeNormal,
                                            NiPoint3& triangleNormal)
{
    const int kind = TableKind(volume);
    if (kind < 0 || !TriangleContactTable || !TriangleContactTable[kind]) {
        return false;
    }
    return TriangleContactTable[kind](t, volume, velocity, corner0, corner1, corner2, triangleVelocity, time, point,
                                      normals, volumeNormal, triangleNormal);
}
