// The first contact of two moving triangles, edge against face both ways.
#include "engine/collision/NiTriangleFirstContact.h"

#include "engine/collision/NiBoxTree.h"
#include "engine/collision/NiBoxTreeLeaf.h"

#include <cfloat>
#include <utility>

bool FindTriangleContact(const NiBoxTreeLeaf& a, const NiBoxTreeLeaf& b, float& time, NiPoint3& point)
{
    NiPoint3* const* cornersA = a.GetVertices();
    NiPoint3* const* cornersB = b.GetVertices();
    // Copies the corners out through the leaf's vertex pointers, so the other overload works on
    // plain values.
    const NiPoint3 triangleA[3] = {*cornersA[0], *cornersA[1], *cornersA[2]};
    const NiPoint3 triangleB[3] = {*cornersB[0], *cornersB[1], *cornersB[2]};
    return FindTriangleContact(triangleA, a.GetTree()->GetVelocity(), triangleB, b.GetTree()->GetVelocity(),
                               a.GetTree()->GetTimeInterval(), time, point);
}

bool FindTriangleContact(const NiPoint3 (&a)[3], const NiPoint3& velocityA, const NiPoint3 (&b)[3],
                         const NiPoint3& velocityB, float t, float& time, NiPoint3& point)
{
    // Starting at FLT_MAX lets the first edge that touches set the time, since SweepEdge stores
    // only earlier times.
    float timeA = FLT_MAX;
    NiPoint3 pointA;
    // Subtracting B's velocity from both triangles leaves B still and gives A the whole relative
    // motion; the second sweep does the reverse.
    const bool foundA = SweepTriangle(a, b, velocityA - velocityB, t, timeA, pointA);
    float timeB = FLT_MAX;
    NiPoint3 pointB;
    const bool foundB = SweepTriangle(b, a, velocityB - velocityA, t, timeB, pointB);
    if (!foundA && !foundB) {
        return false;
    }
    // Each direction found its point with the other triangle held still: move it with that one.
    if (foundA && (!foundB || timeB >= timeA)) {
        time = timeA;
        // With velocityB (1, 0, 0) and timeA 0.5, the point found on the still B moves by (0.5, 0,
        // 0) into world space.
        point = pointA + velocityB * timeA;
    } else {
        time = timeB;
        point = pointB + velocityA * timeB;
    }
    return true;
}

bool SweepTriangle(const NiPoint3 (&x)[3], const NiPoint3 (&y)[3], const NiPoint3& w, float t, float& bestTime,
                   NiPoint3& point)
{
    // The normal keeps its unscaled length. The constant has the same scale, and CrossPlane uses
    // only signs and ratios of plane values, so the length cancels out.
    const NiPoint3 normal = (y[1] - y[0]).Cross(y[2] - y[0]);
    const float constant = normal.Dot(y[0]);
    bool found = SweepEdge(x[0], x[1], y, normal, constant, w, t, bestTime, point);
    // The call stands left of || so that it always runs. With `found` first, a hit on one edge
    // would skip the others, which may touch earlier.
    found = SweepEdge(x[0], x[2], y, normal, constant, w, t, bestTime, point) || found;
    found = SweepEdge(x[1], x[2], y, normal, constant, w, t, bestTime, point) || found;
    return found;
}

bool SweepEdge(const NiPoint3& p, const NiPoint3& q, const NiPoint3 (&y)[3], const NiPoint3& normal, float constant,
               const NiPoint3& w, float t, float& bestTime, NiPoint3& point)
{
    NiPlaneCrossing crossing;
    if (!CrossPlane(p, q, normal, constant, w, t, crossing)) {
        return false;
    }
    float a[3];
    float b[3];
    // The weights of both ends of the crossing segment tell on which side of each triangle edge
    // they lie; a negative weight means outside.
    if (!Barycentric(y[0], y[1], y[2], crossing.m_akPoint[0], a) ||
        !Barycentric(y[0], y[1], y[2], crossing.m_akPoint[1], b)) {
        return false;
    }
    // Where the segment E0 -> E1 enters the triangle, as a share h of the way: through the side
    // opposite the first corner whose weight is negative at E0.
    float h = 0.0f;
    // When E0 has no negative weight it is already inside, so h stays 0 and the contact is E0, the
    // earlier end.
    for (int k = 0; k < 3; ++k) {
        if (a[k] >= 0.0f) {
            continue;
        }
        // Both ends lie outside the same side, so the whole segment does too and cannot enter.
        if (b[k] < 0.0f) {
            return false;
        }
        // Here a[k] < 0 <= b[k], so the divisor is never 0. Weights of -0.25 at E0 and 0.75 at E1
        // give h = 0.25, where this weight reaches 0.
        h = a[k] / (a[k] - b[k]);
        for (int other = 0; other < 3; ++other) {
            // The entry point must also be within the other two sides; otherwise the segment
            // crosses this side's line beyond the triangle.
            if (other != k && a[other] + h * (b[other] - a[other]) < 0.0f) {
                return false;
            }
        }
        break;
    }
    const float contactTime = (1.0f - h) * crossing.m_afTime[0] + h * crossing.m_afTime[1];
    if (contactTime < bestTime) {
        bestTime = contactTime;
        point = crossing.m_akPoint[0] * (1.0f - h) + crossing.m_akPoint[1] * h;
    }
    return true;
}

bool CrossPlane(const NiPoint3& p, const NiPoint3& q, const NiPoint3& normal, float constant, const NiPoint3& w,
                float t, NiPlaneCrossing& crossing)
{
    const NiPoint3 move = w * t;
    const NiPoint3 pEnd = p + move;
    const NiPoint3 qEnd = q + move;
    // Signed plane values, scaled by the normal's length: opposite signs at two ends mean that the
    // side between them crosses the plane.
    const float dP = normal.Dot(p) - constant;
    const float dQ = normal.Dot(q) - constant;
    const float dPEnd = normal.Dot(pEnd) - constant;
    const float dQEnd = normal.Dot(qEnd) - constant;

    // The four sides: their ends, the ends' plane values and the ends' times.
    struct Side
    {
        // The references point to the parameters and to pEnd and qEnd, so a Side must not outlive
        // this call.
        const NiPoint3& from;
        const NiPoint3& to;
        float dFrom;
        float dTo;
        float timeFrom;
        float timeTo;
    };
    const Side sides[4] = {
        {p, q, dP, dQ, 0.0f, 0.0f},       // the edge at the start
        {p, pEnd, dP, dPEnd, 0.0f, t},    // the path of P
        {q, qEnd, dQ, dQEnd, 0.0f, t},    // the path of Q
        {pEnd, qEnd, dPEnd, dQEnd, t, t}, // the edge at the end
    };

    int found = 0;
    for (const Side& side : sides) {
        // The negated comparison also skips a side whose product is NaN.
        if (!(side.dFrom * side.dTo <= 0.0f)) {
            continue;
        }
        if (side.dFrom == 0.0f && side.dTo == 0.0f) {
            // The side lies in the plane: it is the result.
            crossing.m_afTime[0] = side.timeFrom;
            // Both slots are overwritten, including a crossing stored by an earlier side. This
            // case must come before the division below, which would be 0 / 0.
            crossing.m_akPoint[0] = side.from;
            crossing.m_afTime[1] = side.timeTo;
            crossing.m_akPoint[1] = side.to;
            return true;
        }
        // The share of the way to the plane: values 3 and -1 give s = 3 / 4.
        const float s = side.dFrom / (side.dFrom - side.dTo);
        crossing.m_afTime[found] = side.timeFrom + s * (side.timeTo - side.timeFrom);
        crossing.m_akPoint[found] = side.from * (1.0f - s) + side.to * s;
        if (++found == 2) {
            break;
        }
    }
    if (found == 0) {
        return false;
    }
    if (found == 1) {
        // Equal ends give equal weights in SweepEdge, which then accepts the point only if it is
        // inside the triangle.
        crossing.m_afTime[1] = crossing.m_afTime[0];
        crossing.m_akPoint[1] = crossing.m_akPoint[0];
    } else if (crossing.m_afTime[1] < crossing.m_afTime[0]) {
        // SweepEdge takes end 0 as the earlier one, so times and points are swapped together.
        std::swap(crossing.m_afTime[0], crossing.m_afTime[1]);
        std::swap(crossing.m_akPoint[0], crossing.m_akPoint[1]);
    }
    return true;
}

bool Barycentric(const NiPoint3& y0, const NiPoint3& y1, const NiPoint3& y2, const NiPoint3& point, float (&weights)[3])
{
    // Solves x = alpha e + beta f by least squares, which drops any part of x off the plane. For
    // point = y1, x equals e, so alpha is 1, beta is 0 and the weights are (0, 1, 0).
    const NiPoint3 e = y1 - y2;
    const NiPoint3 f = y0 - y2;
    const NiPoint3 x = point - y2;
    const float ee = e.Dot(e);
    const float ef = e.Dot(f);
    const float ff = f.Dot(f);
    const float xe = x.Dot(e);
    const float xf = x.Dot(f);
    const float determinant = ee * ff - ef * ef;
    if (determinant == 0.0f) {
        return false;
    }
    const float alpha = (xe * ff - xf * ef) / determinant;
    const float beta = (ee * xf - ef * xe) / determinant;
    // beta goes with f, the edge towards y0, and alpha with e, the edge towards y1.
    weights[0] = beta;
    weights[1] = alpha;
    weights[2] = 1.0f - alpha - beta;
    return true;
}
