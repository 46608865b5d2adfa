// NiBoxTreeNode: the build (box fitting and partitioning) and the world box.
#include "engine/collision/NiBoxTreeNode.h"

#include "engine/collision/NiBoxTreeLeaf.h"
#include "engine/main/scene/NiAVObject.h"
#include "engine/main/math/NiMat3.h"
#include "engine/main/math/NiTransform.h"

#include <utility>

// Builds the tree from the top down and keeps each node's world box in step with the mesh. Build
// fits a box to a range of triangle numbers, has Partition sort that range into the other of two
// index arrays, and goes on with the two parts until they are single triangles or small enough for
// a bin. Partition relies on the box that FitBox has just stored, so that order is fixed. After
// the build the model boxes stay as they are, and queries derive world boxes from them through
// UpdateWorldBoxFor.
NiBoxTreeNode::NiBoxTreeNode(NiBoxTree* tree) : m_pkTree(tree)
{
}

NiBoxTreeNode::NiBoxTreeNode(const BuildInput& input, int first, int last, uint16_t* index, uint16_t* scratch)
    : m_pkTree(input.tree)
{
    Build(this, input, first, last, index, scratch);
}

NiBoxTreeNode::~NiBoxTreeNode()
{
    // Build sets both children or neither, so the first pointer answers for the pair.
    if (m_apkChild[0]) {
        delete m_apkChild[0];
        delete m_apkChild[1];
    }
}

// Static because the loop moves on to other nodes than the one being constructed, which keeps the
// back chain from using stack. The range is inclusive: with bin size 4, the range 0..3 (four
// triangles) stays a bin, while 0..4 is split.
void NiBoxTreeNode::Build(NiBoxTreeNode* node, const BuildInput& input, int first, int last, uint16_t* index,
                          uint16_t* scratch)
{
    // Along the chain of back children this loop goes on with the new node; front parts recurse.
    for (;;) {
        node->FitBox(input, index, first, last);
        if (last - first < input.binSize) {
            return; // a bin node: no children
        }
        int frontEnd = 0;
        int backStart = 0;
        node->Partition(input, first, last, index, scratch, frontEnd, backStart);
        if (first < frontEnd) {
            // The arrays change places because Partition has just written the parts into
            // `scratch`. The front build overwrites both arrays, but only within first..frontEnd,
            // so the back part waiting in `scratch` from backStart on survives it.
            node->m_apkChild[0] = new NiBoxTreeNode(input, first, frontEnd, scratch, index);
        } else {
            node->m_apkChild[0] = new NiBoxTreeLeaf(input.tree, input.triangles, input.modelVertices,
                                                    input.worldVertices, scratch[first]);
        }
        if (backStart == last) {
            node->m_apkChild[1] =
                new NiBoxTreeLeaf(input.tree, input.triangles, input.modelVertices, input.worldVertices, scratch[last]);
            return;
        }
        auto* back = new NiBoxTreeNode(input.tree);
        node->m_apkChild[1] = back;
        node = back;
        first = backStart;
        // The back part lies in `scratch`, which therefore becomes the source of the next round.
        std::swap(index, scratch);
    }
}

// The axes are the principal directions of the area-weighted spread of the triangles, so large
// faces steer the box more than many small ones. Weights affect the orientation and the starting
// point only; the extents come from all corners, zero-area triangles included.
void NiBoxTreeNode::FitBox(const BuildInput& input, const uint16_t* index, int first, int last)
{
    float weightSum = 0.0f;
    for (int j = first; j <= last; ++j) {
        weightSum += input.areas[index[j]];
    }
    // A range of zero-area triangles only: every triangle weighs the same instead.
    const bool equalWeights = !(weightSum > 0.0f);
    if (equalWeights) {
        weightSum = static_cast<float>(last - first + 1);
    }
    const auto weight = [&](uint16_t t) { return equalWeights ? 1.0f : input.areas[t]; };
    const auto corner = [&](uint16_t t, int k) -> const NiPoint3& {
        return input.modelVertices[input.triangles[3 * t + k]];
    };

    NiPoint3 weighted;
    for (int j = first; j <= last; ++j) {
        weighted += input.centroids[index[j]] * weight(index[j]);
    }
    const NiPoint3 mean = weighted / weightSum;

    NiMat3 covariance;
    float(&c)[3][3] = covariance.m_afEntry;
    for (int j = first; j <= last; ++j) {
        const uint16_t t = index[j];
        const float w = weight(t);
        const NiPoint3& m = input.centroids[t];
        const NiPoint3& p0 = corner(t, 0);
        const NiPoint3& p1 = corner(t, 1);
        const NiPoint3& p2 = corner(t, 2);
        for (int r = 0; r < 3; ++r) {
            for (int k = 0; k < 3; ++k) {
                // Each triangle gives four samples, its centroid and three corners, which the
                // factor 0.25 below averages. Their average is the centroid again, so `mean` is
                // the right value to subtract. Coordinates 0, 0, 3 with centroid 1 and weight 1
                // give 10 * 0.25 - 1 = 1.5.
                c[r][k] += w * (m[r] * m[k] + p0[r] * p0[k] + p1[r] * p1[k] + p2[r] * p2[k]);
            }
        }
    }
    for (int r = 0; r < 3; ++r) {
        for (int k = 0; k < 3; ++k) {
            c[r][k] = c[r][k] * 0.25f / weightSum - mean[r] * mean[k];
        }
    }
    float eigenvalues[3];
    NiMat3 frame;
    covariance.EigenSolveSymmetric(eigenvalues, frame); // the frame is usable even when it ran out of steps
    const NiPoint3 axes[3] = {frame.GetCol(0), frame.GetCol(1), frame.GetCol(2)};

    Spread spread;
    for (int j = first; j <= last; ++j) {
        for (int v = 0; v < 3; ++v) {
            spread.Add(corner(index[j], v) - mean, axes);
        }
    }
    SetBox(mean, axes, spread);
    m_pkTree = input.tree;
}

void NiBoxTreeNode::Spread::Add(const NiPoint3& offset, const NiPoint3 (&axes)[3])
{
    for (int k = 0; k < 3; ++k) {
        const float along = offset.Dot(axes[k]);
        if (along < low[k]) {
            // One value cannot move both ends, since low is never above 0 and high never below it;
            // hence the else.
            low[k] = along;
        } else if (along > high[k]) {
            high[k] = along;
        }
    }
}

void NiBoxTreeNode::SetBox(const NiPoint3& origin, const NiPoint3 (&axes)[3], const Spread& spread)
{
    NiPoint3 center = origin;
    for (int k = 0; k < 3; ++k) {
        m_kModelBox.SetAxis(k, axes[k]);
        m_kModelBox.SetExtent(k, (spread.high[k] - spread.low[k]) * 0.5f);
        // The extents are half-lengths around the middle, so the centre has to follow: low -1 and
        // high 3 give extent 2 and a shift of +1 along the axis.
        center += axes[k] * ((spread.high[k] + spread.low[k]) * 0.5f);
    }
    m_kModelBox.SetCenter(center);
    m_kWorldBox = m_kModelBox;
}

void NiBoxTreeNode::Partition(const BuildInput& input, int first, int last, const uint16_t* source,
                              uint16_t* destination, int& frontEnd, int& backStart) const
{
    const int mid = (first + last) / 2;
    const NiPoint3& center = m_kModelBox.GetCenter();
    for (int k = 0; k < 3; ++k) {
        const NiPoint3& axis = m_kModelBox.GetAxis(k);
        // Every axis starts afresh, because a failed one has put all triangles on one side.
        // `source` is never written, so the retry sees the same order.
        frontEnd = first - 1;
        backStart = last + 1;
        for (int j = first; j <= last; ++j) {
            const uint16_t t = source[j];
            const float s = axis.Dot(input.centroids[t] - center);
            // Centroids exactly on the dividing plane are shared out by position, so a group lying
            // wholly in that plane still splits.
            if (s > 0.0f || (s == 0.0f && j <= mid)) {
                destination[++frontEnd] = t;
            } else {
                destination[--backStart] = t;
            }
        }
        if (frontEnd >= first && backStart <= last) {
            return;
        }
    }
    // No axis separates the centroids: split by position, keeping the order.
    for (int j = first; j <= last; ++j) {
        destination[j] = source[j];
    }
    // With first < last both halves hold at least one triangle, which keeps Build from looping on
    // the same range: 4..8 gives 4..6 and 7..8, and 4..5 gives 4 and 5.
    frontEnd = mid;
    backStart = mid + 1;
}

void NiBoxTreeNode::UpdateWorldBox(const NiTransform& transform)
{
    // Starting from the model box each time keeps rounding errors from piling up over many
    // updates.
    m_kWorldBox.UpdateWorldData(m_kModelBox, transform);
}

void NiBoxTreeNode::UpdateWorldBoxFor(NiAVObject* geometry, uint32_t revision)
{
    // Any difference counts, not just a higher number. A new node holds revision 0 and an
    // untransformed world box, so a query with revision 0 uses that box as it stands.
    if (!geometry || revision == m_uiRevision) {
        return;
    }
    UpdateWorldBox(geometry->GetWorldTransform());
    m_uiRevision = revision;
}
