// NiBoxTreeNode: overlap, first contact, normal and ray tests on the nodes' world boxes.
#include "engine/collision/NiBoxTreeNode.h"

#include "engine/collision/NiBoxPairAxes.h"
#include "engine/collision/NiBoxTests.h"
#include "engine/collision/NiBoxTree.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

namespace {

// Below this |1 - Cij^2| two edges count as parallel.
constexpr float PARALLEL_EDGES = 1e-6f;
// A normalised extent at most this small marks the box as flat along that axis.
constexpr float FLAT_SHARE = 0.0001f;
// A ray direction this close to a face plane counts as parallel to it.
constexpr float PARALLEL_RAY = 1e-7f;

} // namespace

// Answers the geometric questions of the queries from the nodes' world boxes: whether two moving
// boxes touch, when and where, which way the surface faces, and whether a ray hits. Nothing here
// refreshes a box, so callers must have run UpdateWorldBoxFor for the current revision beforehand.
// The pair tests also read interval and velocity from the trees; the interval is taken from this
// node's tree alone, so both trees need the same one for the answer to be symmetric.
bool NiBoxTreeNode::BoxesOverlap(NiBoxTreeNode& other)
{
    return BoxBoxOverlap(m_pkTree->GetTimeInterval(), &m_kWorldBox, m_pkTree->GetVelocity(), &other.m_kWorldBox,
                         other.m_pkTree->GetVelocity());
}

bool NiBoxTreeNode::FindBoxContact(const NiBoxTreeNode& other, float& time, NiPoint3& point) const
{
    const NiBoxBV& a = m_kWorldBox;
    const NiBoxBV& b = other.m_kWorldBox;
    const float t = m_pkTree->GetTimeInterval();
    const NiPoint3& velocityA = m_pkTree->GetVelocity();
    const NiPoint3& velocityB = other.m_pkTree->GetVelocity();
    // Relative velocity lets A count as standing still while B's centre moves from `offset` to
    // `offset + w * t`.
    const NiPoint3 w = velocityB - velocityA;
    const NiPoint3 offset = b.GetCenter() - a.GetCenter();
    const NiBoxPairAxes axes(a, b, offset, offset + w * t);

    float best = 0.0f;
    int deciding = -1;
    float side = 0.0f;
    for (int axis = 0; axis < NiBoxPairAxes::AXIS_COUNT; ++axis) {
        const NiBoxPairAxes::Projection p = axes.Project(axis);
        // The motion is linear, so a gap on the same side at both ends lasts through the whole
        // interval.
        if ((p.start > p.radius && p.end > p.radius) || (p.start < -p.radius && p.end < -p.radius)) {
            return false;
        }
        float entry = 0.0f;
        float entrySide = 0.0f;
        if (p.start > p.radius) {
            // The time at which the projected distance shrinks to the radius: t 2, start 5, end 1
            // and radius 3 give 2 * (3 - 5) / (1 - 5) = 1. The divisor cannot be 0, since start
            // lies beyond the radius and end does not.
            entry = t * (p.radius - p.start) / (p.end - p.start);
            entrySide = 1.0f;
        } else if (p.start < -p.radius) {
            entry = t * (-p.radius - p.start) / (p.end - p.start);
            entrySide = -1.0f;
        } else {
            // Already overlapping on this axis at the start, so it cannot decide the moment of
            // contact.
            continue;
        }
        // The boxes meet when the last separated axis closes, hence the largest entry. On a tie
        // the lower axis number stays, which prefers a face to an edge pair.
        if (entry > best) {
            best = entry;
            deciding = axis;
            side = entrySide;
        }
    }

    time = best;
    if (deciding < 0) {
        point = (a.GetCenter() + b.GetCenter()) * 0.5f;
        return true;
    }
    const NiPoint3 centerA = a.GetCenter() + velocityA * time;
    const NiPoint3 centerB = b.GetCenter() + velocityB * time;
    if (deciding < 3) {
        // A face of A: B's corner, edge or face centre facing it.
        const int i = deciding;
        point = centerB;
        for (int j = 0; j < 3; ++j) {
            // `side` is +1 when B lies on the positive side of Ai, so B's nearest point is found
            // against that direction. With side 1, cosine 0.8 and extent 2 the point moves by -2
            // along Bj.
            point += b.GetAxis(j) * (-side * BoxSign(axes.Cosine(i, j)) * b.GetExtent(j));
        }
        return true;
    }
    if (deciding < NiBoxPairAxes::FIRST_CROSS_AXIS) {
        // A face of B: A's corner, edge or face centre facing it.
        const int j = deciding - 3;
        point = centerA;
        for (int i = 0; i < 3; ++i) {
            // The sign is opposite to the case above because A's point is sought towards B.
            point += a.GetAxis(i) * (side * BoxSign(axes.Cosine(i, j)) * a.GetExtent(i));
        }
        return true;
    }

    // An edge of A along Ai against an edge of B along Bj, (i, i1, i2) and (j, j1, j2) cyclic: the
    // point of A's edge nearest to B's edge.
    const int i = NiBoxPairAxes::CrossAxisOfA(deciding);
    const int j = NiBoxPairAxes::CrossAxisOfB(deciding);
    const int i1 = (i + 1) % 3;
    const int i2 = (i + 2) % 3;
    const int j1 = (j + 1) % 3;
    const int j2 = (j + 2) % 3;
    // These four offsets pick the facing edge of each box. Along Ai x Bj, the component of A's
    // axis i1 is minus the cosine of i2 with Bj, and that of i2 is the cosine of i1; this is why
    // the indices cross over and the signs alternate. B's pair looks the opposite way.
    const float a1 = -side * BoxSign(axes.Cosine(i2, j)) * a.GetExtent(i1);
    const float a2 = side * BoxSign(axes.Cosine(i1, j)) * a.GetExtent(i2);
    const float b1 = -side * BoxSign(axes.Cosine(i, j2)) * b.GetExtent(j1);
    const float b2 = side * BoxSign(axes.Cosine(i, j1)) * b.GetExtent(j2);
    const NiPoint3 between = offset + w * time;
    const float cosine = axes.Cosine(i, j);
    const float sine2 = 1.0f - cosine * cosine;
    float along = 0.0f;
    if (std::fabs(sine2) > PARALLEL_EDGES) {
        // Nearest point of two lines, measured from the middle of A's edge. For perpendicular
        // edges the cosine is 0 and the result is just the distance to B's edge along Ai. For
        // nearly parallel edges the divisor vanishes, so `along` stays 0 and the middle of A's
        // edge is used.
        along = (a.GetAxis(i).Dot(between) + b1 * axes.Cosine(i, j1) + b2 * axes.Cosine(i, j2) -
                 cosine * (b.GetAxis(j).Dot(between) - a1 * axes.Cosine(i1, j) - a2 * axes.Cosine(i2, j))) /
                sine2;
    }
    point = centerA + a.GetAxis(i) * along + a.GetAxis(i1) * a1 + a.GetAxis(i2) * a2;
    return true;
}

NiPoint3 NiBoxTreeNode::BoxNormalAt(const NiPoint3& point) const
{
    const NiBoxBV& box = m_kWorldBox;
    NiPoint3 shares(box.GetExtent(0), box.GetExtent(1), box.GetExtent(2));
    shares.Normalize();
    for (int k = 0; k < 3; ++k) {
        // Scaling first makes flatness relative to the box's size: extents 3, 4, 0 become 0.6,
        // 0.8, 0 and answer axis 2. It also keeps near-zero extents out of the division below.
        if (shares[k] <= FLAT_SHARE) {
            return box.GetAxis(k);
        }
    }
    const NiPoint3 offset = point - box.GetCenter();
    NiPoint3 normal;
    for (int k = 0; k < 3; ++k) {
        const float extent = box.GetExtent(k);
        // Dividing by the squared extent turns the normal towards the short axes: with extents 1
        // and 2, an offset of 1 along both gives 1 and 0.25. A point at the centre gives the zero
        // vector.
        normal += box.GetAxis(k) * (offset.Dot(box.GetAxis(k)) / (extent * extent));
    }
    normal.Normalize();
    return normal;
}

bool NiBoxTreeNode::RayHitsBox(const NiPoint3& origin, const NiPoint3& direction) const
{
    const NiBoxBV& box = m_kWorldBox;
    float nearest = -FLT_MAX;
    float farthest = FLT_MAX;
    const NiPoint3 toCenter = box.GetCenter() - origin;
    for (int k = 0; k < 3; ++k) {
        const float extent = std::fabs(box.GetExtent(k));
        const float g = direction.Dot(box.GetAxis(k));
        const float f = toCenter.Dot(box.GetAxis(k));
        if (std::fabs(g) > PARALLEL_RAY) {
            // The ray is inside this slab between t1 and t2: f 5, extent 1 and g 2 give 2 and 3. A
            // negative g reverses them, hence the swap.
            float t1 = (f - extent) / g;
            float t2 = (f + extent) / g;
            if (t1 > t2) {
                std::swap(t1, t2);
            }
            nearest = std::max(nearest, t1);
            farthest = std::min(farthest, t2);
            // The shared interval is empty, or the box lies wholly behind the origin. An origin
            // inside the box has a negative `nearest` and still hits.
            if (farthest < nearest || farthest < 0.0f) {
                return false;
            }
        } else if (extent < std::fabs(f)) {
            return false;
        }
    }
    return true;
}
