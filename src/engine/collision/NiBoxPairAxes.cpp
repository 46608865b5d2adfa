/*
 * Projects a pair of oriented boxes onto candidate separating axes. The constructor tabulates the
 * cosines between the two frames and the centre offset at the start and end of the motion, and
 * both queries work from those tables. Project covers the face axes and the edge cross products,
 * while MotionSeparates covers axes perpendicular to the relative motion. On an axis the boxes are
 * apart when the size of the projected offset exceeds the radius.
 */
#include "engine/collision/NiBoxPairAxes.h"

#include "engine/collision/NiBoxBV.h"

#include <cmath>

namespace {

int Next(int i)
{
    return (i + 1) % 3;
}

int Previous(int i)
{
    // Adds 2 instead of subtracting 1 because % keeps the sign in C++: 0 gives 2, where (0 - 1) %
    // 3 would give -1.
    return (i + 2) % 3;
}

}  // namespace

NiBoxPairAxes::NiBoxPairAxes(const NiBoxBV& a, const NiBoxBV& b, const NiPoint3& offsetStart, const NiPoint3& offsetEnd)
    : m_kA(a), m_kB(b), m_kOffsetStart(offsetStart)
{
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            m_afCosine[i][j] = a.GetAxis(i).Dot(b.GetAxis(j));
            m_afAbsCosine[i][j] = std::fabs(m_afCosine[i][j]);
        }
        m_afAStart[i] = a.GetAxis(i).Dot(offsetStart);
        m_afAEnd[i] = a.GetAxis(i).Dot(offsetEnd);
        m_afBStart[i] = b.GetAxis(i).Dot(offsetStart);
        m_afBEnd[i] = b.GetAxis(i).Dot(offsetEnd);
    }
}

NiBoxPairAxes::Projection NiBoxPairAxes::Project(int axis) const
{
    const float(&c)[3][3] = m_afCosine;
    const float(&ac)[3][3] = m_afAbsCosine;
    if (axis < 3) {
        const int i = axis;
        // Box A reaches its own half-length along its axis, and each half-length of B adds its
        // share by cosine. With all extents 1 and B turned 45 degrees about axis 2, axis 0 gives 1
        // + 0.707 + 0.707 = 2.414.
        const float radius = m_kA.GetExtent(i) + m_kB.GetExtent(0) * ac[i][0] + m_kB.GetExtent(1) * ac[i][1] +
                             m_kB.GetExtent(2) * ac[i][2];
        return {m_afAStart[i], m_afAEnd[i], radius};
    }
    if (axis < FIRST_CROSS_AXIS) {
        const int j = axis - 3;
        const float radius = m_kB.GetExtent(j) + m_kA.GetExtent(0) * ac[0][j] + m_kA.GetExtent(1) * ac[1][j] +
                             m_kA.GetExtent(2) * ac[2][j];
        return {m_afBStart[j], m_afBEnd[j], radius};
    }
    // Ai x Bj with (i, k, l) and (j, m, n) in cyclic order.
    const int i = CrossAxisOfA(axis);
    const int j = CrossAxisOfB(axis);
    const int k = Next(i);
    const int l = Previous(i);
    const int m = Next(j);
    const int n = Previous(j);
    // The cross product is not normalised. Offsets and radius carry the same factor, the sine of
    // the angle between the edges, so comparing them stays valid, but they are not distances; for
    // parallel edges all of them shrink to zero.
    const float radius = m_kA.GetExtent(k) * ac[l][j] + m_kA.GetExtent(l) * ac[k][j] + m_kB.GetExtent(m) * ac[i][n] +
                         m_kB.GetExtent(n) * ac[i][m];
    return {m_afAStart[l] * c[k][j] - m_afAStart[k] * c[l][j], m_afAEnd[l] * c[k][j] - m_afAEnd[k] * c[l][j], radius};
}

// The axes w x Ai and w x Bj are perpendicular to w, so moving along w never changes the offset's
// projection on them. A gap found at the start therefore lasts for the whole motion.
bool NiBoxPairAxes::MotionSeparates(const NiPoint3& w) const
{
    const NiPoint3 wd = w.Cross(m_kOffsetStart);
    const float(&c)[3][3] = m_afCosine;
    float wa[3];
    float wb[3];
    for (int i = 0; i < 3; ++i) {
        wa[i] = w.Dot(m_kA.GetAxis(i));
        wb[i] = w.Dot(m_kB.GetAxis(i));
    }
    // w x Ai
    for (int i = 0; i < 3; ++i) {
        const int k = Next(i);
        const int l = Previous(i);
        float radius = m_kA.GetExtent(k) * std::fabs(wa[l]) + m_kA.GetExtent(l) * std::fabs(wa[k]);
        for (int m = 0; m < 3; ++m) {
            radius += m_kB.GetExtent(m) * std::fabs(wa[l] * c[k][m] - wa[k] * c[l][m]);
        }
        // By the triple product, Ai . (w x offset) is the offset along w x Ai up to sign. For
        // aligned boxes of extent 1, offset (5, 3, 0) and w = (-1, 0, 0), i = 2 gives radius 2
        // against 3, so they miss. The strict test keeps touching boxes, and w = 0, from counting
        // as separated.
        if (radius < std::fabs(m_kA.GetAxis(i).Dot(wd))) {
            return true;
        }
    }
    // w x Bj
    for (int j = 0; j < 3; ++j) {
        const int m = Next(j);
        const int n = Previous(j);
        float radius = m_kB.GetExtent(m) * std::fabs(wb[n]) + m_kB.GetExtent(n) * std::fabs(wb[m]);
        for (int i = 0; i < 3; ++i) {
            // The same sum with the roles exchanged, so the cosine table is now read along B's
            // index.
            radius += m_kA.GetExtent(i) * std::fabs(wb[n] * c[i][m] - wb[m] * c[i][n]);
        }
        if (radius < std::fabs(m_kB.GetAxis(j).Dot(wd))) {
            return true;
        }
    }
    return false;
}
