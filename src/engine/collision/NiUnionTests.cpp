/*
 * Tests a union against another volume, another union or a triangle by testing its children one at
 * a time. The overlap tests stop at the first child or pair that overlaps. The first-contact tests
 * must try them all, because a later child may touch earlier; EarliestContact collects the
 * candidates and writes the caller's outputs once at the end. A successful test records the
 * deciding child in each union involved, while a failed one leaves the hit index as it was.
 */
#include "engine/collision/NiUnionTests.h"

#include "engine/collision/NiUnionBV.h"

namespace {

// The cast is unchecked: the caller must pass a non-null volume that really is a union.
NiUnionBV& AsUnion(NiBoundingVolume* volume)
{
    return static_cast<NiUnionBV&>(*volume);
}

// The outputs of a first-contact query. Each candidate starts from the caller's values, so that
// whatever a child's routine leaves unwritten stays as the caller had it.
struct ContactOutputs {
    float time;
    NiPoint3 point;
    NiPoint3 normalA;
    NiPoint3 normalB;
};

// The earliest of the candidate contacts; an equal time keeps the earlier candidate.
class EarliestContact {
public:
    // Takes copies of the caller's values, so they must be passed in before anything is written to
    // the outputs.
    EarliestContact(float time, const NiPoint3& point, const NiPoint3& normalA, const NiPoint3& normalB)
        : m_kCallers{time, point, normalA, normalB}
    {
    }

    // Returns a fresh copy for each candidate, so nothing one child's routine wrote can leak into
    // the next.
    ContactOutputs Start() const { return m_kCallers; }
    // Returns whether the candidate became the earliest.
    bool Offer(const ContactOutputs& candidate)
    {
        // The first candidate is taken whatever its time; later ones must be strictly earlier.
        // Offers at 0.5, 0.3 and 0.3 return true, true and false, leaving the second as the best.
        if (m_bFound && !(candidate.time < m_kBest.time)) {
            return false;
        }
        m_bFound = true;
        m_kBest = candidate;
        return true;
    }
    bool Report(float& time, NiPoint3& point, NiPoint3& normalA, NiPoint3& normalB) const
    {
        // Without a contact the caller's variables are not touched.
        if (m_bFound) {
            time = m_kBest.time;
            point = m_kBest.point;
            normalA = m_kBest.normalA;
            normalB = m_kBest.normalB;
        }
        return m_bFound;
    }

private:
    ContactOutputs m_kCallers;
    // Has meaning only once m_bFound is set.
    ContactOutputs m_kBest{};
    bool m_bFound = false;
};

}  // namespace

bool UnionOverlap(float t, NiBoundingVolume* unionVolume, const NiPoint3& velocityA, NiBoundingVolume* other,
                  const NiPoint3& velocityB)
{
    NiUnionBV& u = AsUnion(unionVolume);
    for (unsigned int i = 0; i < u.GetChildCount(); ++i) {
        NiBoundingVolume* child = u.GetChild(i);
        // The children have no motion of their own: each is tested with the union's velocity.
        if (child && NiBoundingVolume::PairOverlaps(t, child, velocityA, other, velocityB)) {
            // The recorded child is the lowest index that overlaps, not the one touched first in
            // time.
            u.SetHitChild(i);
            return true;
        }
    }
    return false;
}

bool UnionUnionOverlap(float t, NiBoundingVolume* unionA, const NiPoint3& velocityA, NiBoundingVolume* unionB,
                       const NiPoint3& velocityB)
{
    NiUnionBV& a = AsUnion(unionA);
    NiUnionBV& b = AsUnion(unionB);
    // Pairs are tried with A's index outermost, so if (0, 1) and (1, 0) both overlap, (0, 1) is
    // recorded.
    for (unsigned int i = 0; i < a.GetChildCount(); ++i) {
        NiBoundingVolume* childA = a.GetChild(i);
        if (!childA) {
            continue;
        }
        for (unsigned int j = 0; j < b.GetChildCount(); ++j) {
            NiBoundingVolume* childB = b.GetChild(j);
            if (childB && NiBoundingVolume::PairOverlaps(t, childA, velocityA, childB, velocityB)) {
                // Both indices are set together, so they always name two children that overlap
                // each other.
                a.SetHitChild(i);
                b.SetHitChild(j);
                return true;
            }
        }
    }
    return false;
}

bool UnionTriangleOverlap(float t, NiBoundingVolume* unionVolume, const NiPoint3& velocity, const NiPoint3& corner0,
                          const NiPoint3& corner1, const NiPoint3& corner2, const NiPoint3& triangleVelocity)
{
    NiUnionBV& u = AsUnion(unionVolume);
    for (unsigned int i = 0; i < u.GetChildCount(); ++i) {
        NiBoundingVolume* child = u.GetChild(i);
        if (child &&
            NiBoundingVolume::TriangleOverlaps(t, child, velocity, corner0, corner1, corner2, triangleVelocity)) {
            // The triangle has no children, so only the union's side gets a hit index.
            u.SetHitChild(i);
            return true;
        }
    }
    return false;
}

bool UnionFirstContact(float t, NiBoundingVolume* unionVolume, const NiPoint3& velocityA, NiBoundingVolume* other,
                       const NiPoint3& velocityB, float& time, NiPoint3& point, bool normals, NiPoint3& normalA,
                       NiPoint3& normalB)
{
    NiUnionBV& u = AsUnion(unionVolume);
    // Must be built before the loop, while the outputs still hold the caller's values.
    EarliestContact earliest(time, point, normalA, normalB);
    unsigned int hit = 0;
    for (unsigned int i = 0; i < u.GetChildCount(); ++i) {
        NiBoundingVolume* child = u.GetChild(i);
        ContactOutputs c = earliest.Start();
        // The order of the conditions matters: Offer may see c only after the child's routine has
        // reported a contact. With contacts at 0.6 for child 0 and 0.2 for child 1, both are
        // accepted in turn and hit ends as 1.
        if (child &&
            NiBoundingVolume::PairFirstContact(t, child, velocityA, other, velocityB, c.time, c.point, normals,
                                               c.normalA, c.normalB) &&
            earliest.Offer(c)) {
            hit = i;
        }
    }
    // Report fails only if no child made contact, so the initial 0 in `hit` is never recorded as a
    // false result.
    if (!earliest.Report(time, point, normalA, normalB)) {
        return false;
    }
    u.SetHitChild(hit);
    return true;
}

bool UnionUnionFirstContact(float t, NiBoundingVolume* unionA, const NiPoint3& velocityA, NiBoundingVolume* unionB,
                            const NiPoint3& velocityB, float& time, NiPoint3& point, bool normals, NiPoint3& normalA,
                            NiPoint3& normalB)
{
    NiUnionBV& a = AsUnion(unionA);
    NiUnionBV& b = AsUnion(unionB);
    EarliestContact earliest(time, point, normalA, normalB);
    unsigned int hitA = 0;
    unsigned int hitB = 0;
    for (unsigned int i = 0; i < a.GetChildCount(); ++i) {
        NiBoundingVolume* childA = a.GetChild(i);
        if (!childA) {
            continue;
        }
        for (unsigned int j = 0; j < b.GetChildCount(); ++j) {
            NiBoundingVolume* childB = b.GetChild(j);
            // Declared inside the inner loop so that every pair, not just every child of A, starts
            // from the caller's values.
            ContactOutputs c = earliest.Start();
            if (childB &&
                NiBoundingVolume::PairFirstContact(t, childA, velocityA, childB, velocityB, c.time, c.point, normals,
                                                   c.normalA, c.normalB) &&
                earliest.Offer(c)) {
                // Both indices change only when the pair becomes the earliest. If (0, 1) and (1,
                // 0) both touch at 0.4, the pair tried first, (0, 1), stays.
                hitA = i;
                hitB = j;
            }
        }
    }
    if (!earliest.Report(time, point, normalA, normalB)) {
        return false;
    }
    // Recorded after the whole search, since an earlier pair could still replace the best one
    // during the loops.
    a.SetHitChild(hitA);
    b.SetHitChild(hitB);
    return true;
}

bool UnionTriangleFirstContact(float t, NiBoundingVolume* unionVolume, const NiPoint3& velocity,
                               const NiPoint3& corner0, const NiPoint3& corner1, const NiPoint3& corner2,
                               const NiPoint3& triangleVelocity, float& time, NiPoint3& point, bool normals,
                               NiPoint3& volumeNormal, NiPoint3& triangleNormal)
{
    NiUnionBV& u = AsUnion(unionVolume);
    // The A slot carries the volume's normal and the B slot the triangle's; the child call and
    // Report below must keep this order.
    EarliestContact earliest(time, point, volumeNormal, triangleNormal);
    unsigned int hit = 0;
    for (unsigned int i = 0; i < u.GetChildCount(); ++i) {
        NiBoundingVolume* child = u.GetChild(i);
        ContactOutputs c = earliest.Start();
        if (child &&
            NiBoundingVolume::TriangleFirstContact(t, child, velocity, corner0, corner1, corner2, triangleVelocity,
                                                   c.time, c.point, normals, c.normalA, c.normalB) &&
            earliest.Offer(c)) {
            hit = i;
        }
    }
    // Copies the winning child's time, point and normals out together, so the outputs never mix
    // values of different children.
    if (!earliest.Report(time, point, volumeNormal, triangleNormal)) {
        return false;
    }
    u.SetHitChild(hit);
    return true;
}
