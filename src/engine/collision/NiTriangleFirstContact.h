#pragma once
// When and where two triangles first touch while each moves linearly over an interval of length T:
// what the find query of two oriented-box trees asks of two leaves.
//
// Edge against face, both ways: every edge of one triangle is swept along the relative motion and
// intersected with the plane of the other, held still; the part of that intersection that enters the
// still triangle gives a time and a point. Only the first negative weight of an edge's first end
// decides where the edge enters, so the result is a first contact for the usual cases, not an exact
// one for every configuration.
//
// A still triangle with collinear corners gives no contact from that direction.

#include "engine/main/math/NiPoint3.h"

class NiBoxTreeLeaf;

// The two leaves' world triangles, moving with their trees' velocities over the interval of A's
// tree. Time in [0, T] and the world point at that time; false when they do not touch.
bool FindTriangleContact(const NiBoxTreeLeaf& a, const NiBoxTreeLeaf& b, float& time, NiPoint3& point);

// The same for triangles given by their corners at the start of the interval. A tie between the two
// directions goes to A's edges against B's face.
bool FindTriangleContact(const NiPoint3 (&a)[3], const NiPoint3& velocityA, const NiPoint3 (&b)[3],
                         const NiPoint3& velocityB, float t, float& time, NiPoint3& point);

// Whether an edge of X, moving with w, touches the still Y during [0, t]: the edges (X0, X1),
// (X0, X2), (X1, X2) in this order, sharing the best time and point, which are improved (made
// earlier) in place. The point is where the edge meets Y, Y held still.
bool SweepTriangle(const NiPoint3 (&x)[3], const NiPoint3 (&y)[3], const NiPoint3& w, float t, float& bestTime,
                   NiPoint3& point);

// One edge P -> Q against Y, whose plane is normal . p = constant (normal not unit length). True
// when the edge enters Y during the interval, whether or not that improves the best time.
bool SweepEdge(const NiPoint3& p, const NiPoint3& q, const NiPoint3 (&y)[3], const NiPoint3& normal, float constant,
               const NiPoint3& w, float t, float& bestTime, NiPoint3& point);

// Where the parallelogram the edge P -> Q sweeps over [0, t] (P + s (Q - P) + tau w) crosses the
// plane: its sides are walked in the order edge at 0, path of P, path of Q, edge at t. The first two
// crossings become the ends (ordered by time; one crossing gives two equal ends); a side lying in
// the plane is itself the result. False when no side crosses.
struct NiPlaneCrossing
{
    float m_afTime[2];
    NiPoint3 m_akPoint[2];
};
bool CrossPlane(const NiPoint3& p, const NiPoint3& q, const NiPoint3& normal, float constant, const NiPoint3& w,
                float t, NiPlaneCrossing& crossing);

// The weights (l0, l1, l2) of the corners, summing to 1, of the point's projection onto the plane of
// Y0, Y1, Y2 (exact barycentric weights for a point in the plane). False, weights unset, when the
// corners are collinear (determinant exactly 0).
bool Barycentric(const NiPoint3& y0, const NiPoint3& y1, const NiPoint3& y2, const NiPoint3& point,
                 float (&weights)[3]);
