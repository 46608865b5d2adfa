// Oriented-box trees: their shape after the build (bin sizes, the split rules), the leaf and node
// boxes, and the lazy world boxes.
#include "CollisionMeshSupport.h"

#include "engine/collision/NiBoxTree.h"
#include "engine/collision/NiBoxTreeLeaf.h"
#include "engine/main/scene/NiNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

using test::MeshArrays;

// A tree over the arrays, the model vertices serving as world vertices too (kept alive with it).
struct BuiltTree
{
    // Declared before the tree so that it is destroyed after it: the leaves point into these
    // vertices. The vector must not grow or be replaced while the tree exists.
    MeshArrays arrays;
    std::unique_ptr<NiBoxTree> tree;

    const NiBoxTreeNode* Root() const { return tree->GetRoot(); }
    // Answers -1 and records a failure for a null pointer or an inner node, so a wrong tree shape
    // never leads to the cast.
    int TriangleOf(const NiBoxTreeNode* leaf) const
    {
        EXPECT_TRUE(leaf && leaf->IsLeaf());
        return leaf && leaf->IsLeaf()
                   ? test::LeafTriangle(static_cast<const NiBoxTreeLeaf&>(*leaf), arrays.vertices.data())
                   : -1;
    }
};

std::unique_ptr<BuiltTree> Build(const MeshArrays& arrays, int binSize = 1)
{
    auto built = std::make_unique<BuiltTree>();
    // Copied before the tree is created, because the tree is given pointers into this copy and not
    // into the caller's arrays.
    built->arrays = arrays;
    // Three indices make a triangle. Both counts are narrowed to 16 bits, so a test mesh must stay
    // within 65535 triangles and vertices.
    built->tree.reset(NiBoxTree::Create(static_cast<uint16_t>(arrays.triangles.size() / 3),
                                        built->arrays.triangles.data(), static_cast<uint16_t>(arrays.vertices.size()),
                                        built->arrays.vertices.data(), built->arrays.vertices.data(), binSize));
    // An ASSERT cannot be used in a function that returns a value, so a failed build is reported
    // here and the result is still handed back.
    EXPECT_TRUE(built->tree);
    return built;
}

// The centroid of triangle i of a Triangles() mesh, as the build computes it.
NiPoint3 Centroid(const MeshArrays& arrays, int i)
{
    // Each triangle has three corners of its own in a row, so triangle 2 owns vertices 6, 7 and 8.
    return NiBoxTreeNode::Centroid(arrays.vertices[3 * i], arrays.vertices[3 * i + 1], arrays.vertices[3 * i + 2]);
}

// Along each axis of the node's model box, where the centroid lies from the centre.
float Side(const NiBoxTreeNode& node, const NiPoint3& centroid, int axis)
{
    const NiBoxBV& box = node.GetModelBox();
    // The sign tells the side: positive is ahead of the centre along the axis, negative behind it,
    // and exactly 0 is a tie.
    return box.GetAxis(axis).Dot(centroid - box.GetCenter());
}

// Four triangles of the xy plane, each mirror-symmetric about x = 0, so that the fitted axes are x,
// y, z exactly and every centroid lies on the box centre along x. T0 and T1 share a centroid, and so
// do T2 and T3.
MeshArrays TiedTriangles()
{
    return test::Triangles({{-1, 0, 0},
                            {1, 0, 0},
                            {0, 3, 0}, // T0, centroid (0, 1)
                            {-2, 0.5f, 0},
                            {2, 0.5f, 0},
                            {0, 2, 0}, // T1, centroid (0, 1)
                            {-1, -6, 0},
                            {1, -6, 0},
                            {0, -3, 0}, // T2, centroid (0, -5)
                            {-2, -5.5f, 0},
                            {2, -5.5f, 0},
                            {0, -4, 0}}); // T3, centroid (0, -5)
}

void ExpectBoxContains(const NiBoxBV& box, const NiPoint3& point, const char* what)
{
    // Local coordinates are offsets from the centre along the box axes, so each may be at most the
    // extent in size, apart from a little slack for rounding.
    const NiPoint3 local = box.LocalCoordinates(point);
    for (int k = 0; k < 3; ++k) {
        EXPECT_LE(std::fabs(local[k]), box.GetExtent(k) + 1e-4f) << what << ", axis " << k;
    }
}

// Checks every node's model box against the corners of the triangles of its leaves.
void ExpectNodesContainTheirTriangles(const BuiltTree& built, const NiBoxTreeNode* node)
{
    std::vector<const NiBoxTreeLeaf*> leaves;
    test::CollectLeaves(node, leaves);
    for (const NiBoxTreeLeaf* leaf : leaves) {
        for (int k = 0; k < 3; ++k) {
            // The corners are world vertices and the box is a model box. They can be compared
            // because Build passes the same array for both.
            ExpectBoxContains(node->GetModelBox(), *leaf->GetVertices()[k], node->IsLeaf() ? "leaf" : "node");
        }
    }
    // A node may be neither a leaf nor a parent when its range fits the bin size, so both are
    // asked before the descent.
    if (!node->IsLeaf() && node->HasChild()) {
        ExpectNodesContainTheirTriangles(built, node->GetChild(0));
        ExpectNodesContainTheirTriangles(built, node->GetChild(1));
    }
}

} // namespace

TEST(NiBoxTree, OneTriangleMakesALeafRootAndTwoAnInnerRootWithTwoLeaves)
{
    auto one = Build(test::Triangles({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}));
    ASSERT_TRUE(one->Root()->IsLeaf());
    EXPECT_EQ(one->TriangleOf(one->Root()), 0);
    EXPECT_EQ(one->Root()->GetTree(), one->tree.get());
    // A new tree is motionless and at revision 0, until a time interval, a velocity or a newer
    // revision is set.
    EXPECT_EQ(one->tree->GetTimeInterval(), 0.0f);
    EXPECT_EQ(one->tree->GetVelocity(), NiPoint3::ZERO);
    EXPECT_EQ(one->tree->GetRevision(), 0u);

    auto two = Build(test::Triangles({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {5, 0, 0}, {7, 0, 0}, {5, 2, 0}}));
    const NiBoxTreeNode* root = two->Root();
    ASSERT_FALSE(root->IsLeaf());
    ASSERT_TRUE(root->HasChild());
    EXPECT_TRUE(root->GetChild(0)->IsLeaf());
    EXPECT_TRUE(root->GetChild(1)->IsLeaf());
    // Only requires that the two leaves hold different triangles; which goes first is left to the
    // tests of the split rules.
    EXPECT_NE(two->TriangleOf(root->GetChild(0)), two->TriangleOf(root->GetChild(1)));
    EXPECT_EQ(root->GetChild(1)->GetTree(), two->tree.get());
    EXPECT_EQ(root->GetRevision(), 0u);
}

TEST(NiBoxTree, TheCentroidTieGoesFrontUpToTheMidpointAndTheRestBackInReverse)
{
    auto built = Build(TiedTriangles());
    const NiBoxTreeNode* root = built->Root();
    // The expected order follows from ties along x, so the test stops if the fit gives another
    // first axis.
    ASSERT_EQ(root->GetModelBox().GetAxis(0), NiPoint3::UNIT_X) << "the premise: axis 0 is x";
    for (int t = 0; t < 4; ++t) {
        // The zero has to be exact: the slightest remainder would put the triangle on one side and
        // bypass the tie rule.
        ASSERT_EQ(Side(*root, Centroid(built->arrays, t), 0), 0.0f) << "the premise: T" << t << " on the centre";
    }
    // Positions 0 and 1 (up to the midpoint) to the front in order, 2 and 3 to the back reversed;
    // each part of two ties again.
    ASSERT_FALSE(root->GetChild(0)->IsLeaf());
    ASSERT_FALSE(root->GetChild(1)->IsLeaf());
    // Among positions 0 to 3 the midpoint is 1, so T0 and T1 go to the front. In their own range
    // the midpoint is 0, which puts T0 in front and T1 at the back.
    EXPECT_EQ(built->TriangleOf(root->GetChild(0)->GetChild(0)), 0);
    EXPECT_EQ(built->TriangleOf(root->GetChild(0)->GetChild(1)), 1);
    // The back is filled from its end: T2 takes the last place and T3 the one before it. The range
    // is then T3, T2, and its own tie keeps that order.
    EXPECT_EQ(built->TriangleOf(root->GetChild(1)->GetChild(0)), 3);
    EXPECT_EQ(built->TriangleOf(root->GetChild(1)->GetChild(1)), 2);
}

TEST(NiBoxTree, ABinSizeAboveOneKeepsShortRangesInNodesWithoutChildren)
{
    std::vector<const NiBoxTreeLeaf*> leaves;
    // The same mesh is built twice, so the bin size is the only difference between this tree and
    // the next.
    auto single = Build(TiedTriangles(), 1);
    test::CollectLeaves(single->Root(), leaves);
    EXPECT_EQ(leaves.size(), 4u) << "bin size 1: one leaf per triangle";

    auto binned = Build(TiedTriangles(), 3);
    const NiBoxTreeNode* root = binned->Root();
    // The split leaves two triangles on each side. Both halves fit into three and are not divided
    // further.
    ASSERT_TRUE(root->HasChild()) << "four triangles span more than three";
    for (int i = 0; i < 2; ++i) {
        const NiBoxTreeNode* child = root->GetChild(i);
        // Such a node keeps its triangles without being a leaf, so code walking a tree must not
        // take a node without children for one.
        EXPECT_FALSE(child->IsLeaf());
        EXPECT_FALSE(child->HasChild()) << "two triangles stay together";
    }
    // Here the range is exactly as large as the bin, and that already keeps the root whole; only a
    // larger range is split.
    auto three =
        Build(test::Triangles(
                  {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {3, 0, 0}, {4, 0, 0}, {3, 1, 0}, {6, 0, 0}, {7, 0, 0}, {6, 1, 0}}),
              3);
    EXPECT_FALSE(three->Root()->IsLeaf());
    EXPECT_FALSE(three->Root()->HasChild());
    ExpectNodesContainTheirTriangles(*three, three->Root());
}

TEST(NiBoxTree, TrianglesOnOneSideOfTheFirstTwoAxesAreSplitByTheThird)
{
    // The same lopsided triangle at z = -1 and z = 1: the fitted axes 0 and 1 lie in the xy plane,
    // where both centroids sit on the same side of the centre; axis 2 is z.
    auto built = Build(test::Triangles({{0, 0, -1}, {6, 0, -1}, {0, 3, -1}, {0, 0, 1}, {6, 0, 1}, {0, 3, 1}}));
    const NiBoxTreeNode* root = built->Root();
    for (int axis = 0; axis < 2; ++axis) {
        const float side0 = Side(*root, Centroid(built->arrays, 0), axis);
        const float side1 = Side(*root, Centroid(built->arrays, 1), axis);
        ASSERT_NE(side0, 0.0f) << "the premise, axis " << axis;
        // A positive product means both centroids lie on the same side, so a split on this axis
        // would leave one part empty.
        ASSERT_GT(side0 * side1, 0.0f) << "the premise, axis " << axis;
    }
    // Checks which way axis 2 points: the fit could as well give its negative, and then the other
    // triangle would be on the positive side.
    ASSERT_LT(Side(*root, Centroid(built->arrays, 0), 2), 0.0f) << "the premise: T1 ahead along axis 2";
    ASSERT_GT(Side(*root, Centroid(built->arrays, 1), 2), 0.0f);
    // T1 is second in the mesh but first in the tree, so the side decides here and not the order
    // of input.
    EXPECT_EQ(built->TriangleOf(root->GetChild(0)), 1) << "the positive side goes first";
    EXPECT_EQ(built->TriangleOf(root->GetChild(1)), 0);
}

TEST(NiBoxTree, WhenNoAxisSeparatesTheCentroidsTheSplitKeepsTheOrder)
{
    // Two triangles around one centroid (the origin), in both orders.
    const std::vector<NiPoint3> first = {{-1, -1, 0}, {2, -1, 0}, {-1, 2, 0}};
    // Each coordinate of the three corners adds up to 0, as in the first triangle, so both
    // centroids are the origin whatever axes the fit picks.
    const std::vector<NiPoint3> second = {{1, 0, 3}, {-2, 1, -1}, {1, -1, -2}};
    for (const bool swapped : {false, true}) {
        std::vector<NiPoint3> corners = swapped ? second : first;
        const std::vector<NiPoint3>& other = swapped ? first : second;
        corners.insert(corners.end(), other.begin(), other.end());
        auto built = Build(test::Triangles(corners));
        // Triangle 0 comes first in both runs although its shape differs, so the result depends on
        // the input order alone.
        EXPECT_EQ(built->TriangleOf(built->Root()->GetChild(0)), 0) << swapped;
        EXPECT_EQ(built->TriangleOf(built->Root()->GetChild(1)), 1) << swapped;
    }
}

TEST(NiBoxTree, ALeafBoxIsFlatAndItsCornersPointIntoTheWorldVertices)
{
    auto built = Build(test::Triangles({{1, 2, 3}, {4, -1, 2}, {0, 5, -2}}));
    const auto& leaf = static_cast<const NiBoxTreeLeaf&>(*built->Root());
    const NiBoxBV& box = leaf.GetModelBox();
    // A triangle has no thickness, so the extent along its normal is 0 apart from rounding.
    EXPECT_NEAR(box.GetExtent(2), 0.0f, 1e-5f);
    EXPECT_GT(box.GetExtent(0), 0.0f);
    EXPECT_GT(box.GetExtent(1), 0.0f);
    NiPoint3 edge = NiPoint3(4, -1, 2) - NiPoint3(1, 2, 3);
    edge.Normalize();
    EXPECT_EQ(box.GetAxis(0), edge) << "axis 0 runs along the first edge";
    for (int k = 0; k < 3; ++k) {
        // Compares addresses and not values: the leaf refers to the world vertices it was built
        // over, so they must outlive it.
        EXPECT_EQ(leaf.GetVertices()[k], &built->arrays.vertices[k]);
        ExpectBoxContains(box, built->arrays.vertices[k], "corner");
    }
    EXPECT_EQ(leaf.GetChild(0), nullptr);
    EXPECT_FALSE(leaf.HasChild());
}

TEST(NiBoxTree, WorldBoxesFollowTheTransformOnlyForANewRevision)
{
    auto built = Build(test::Triangles({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 1}, {2, 0, 1}, {0, 2, 1}}));
    // BuiltTree hands out its nodes as const, while updating a world box changes the node.
    auto* root = const_cast<NiBoxTreeNode*>(built->Root());
    const NiBoxBV model = root->GetModelBox();
    EXPECT_TRUE(root->GetWorldBox().IsEqual(model)) << "the build places the world box at the model box";

    NiPointer<NiNode> geometry = new NiNode();
    geometry->SetTranslate(NiPoint3(10, 0, 0));
    // Brings the node's world transform up to date with the new translation before the box is
    // asked to follow it.
    geometry->Update(0.0f);
    // The geometry has moved by 10, but the node is already at revision 0 and skips the update.
    root->UpdateWorldBoxFor(geometry, 0);
    EXPECT_TRUE(root->GetWorldBox().IsEqual(model)) << "reached with its own revision";

    // The new number makes the node take over the transform and remember the revision.
    root->UpdateWorldBoxFor(geometry, 1);
    EXPECT_EQ(root->GetRevision(), 1u);
    EXPECT_EQ(root->GetWorldBox().GetCenter(), model.GetCenter() + NiPoint3(10, 0, 0));

    geometry->SetTranslate(NiPoint3(20, 0, 0));
    geometry->Update(0.0f);
    root->UpdateWorldBoxFor(geometry, 1);
    // The geometry is at 20 and the box still at 10. Whoever moves a geometry has to raise the
    // revision, or the boxes keep their old place.
    EXPECT_EQ(root->GetWorldBox().GetCenter(), model.GetCenter() + NiPoint3(10, 0, 0)) << "same revision, kept";

    // Rotation and scale: the centre is carried, the axes turned, the extents scaled.
    NiTransform transform;
    transform.m_Rotate.MakeZRotation(0.5f);
    transform.m_Translate = NiPoint3(1, 2, 3);
    transform.m_fScale = 2.0f;
    // This call takes the transform directly, without a revision. It starts from the model box, so
    // the earlier shift by 10 does not add up.
    root->UpdateWorldBox(transform);
    const NiBoxBV& world = root->GetWorldBox();
    EXPECT_EQ(world.GetCenter(), transform.TransformPoint(model.GetCenter()));
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(world.GetAxis(k), transform.m_Rotate * model.GetAxis(k));
        // The scale of 2 goes into the extents only; the axes stay unit length.
        EXPECT_EQ(world.GetExtent(k), 2.0f * model.GetExtent(k));
    }
}

TEST(NiBoxTree, EveryNodeBoxHoldsItsTrianglesInRandomMeshes)
{
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> coordinate(-10.0f, 10.0f);
    std::uniform_int_distribution<int> size(1, 40);
    for (int mesh = 0; mesh < 30; ++mesh) {
        SCOPED_TRACE(mesh);
        std::vector<NiPoint3> corners(3 * size(random));
        for (NiPoint3& corner : corners) {
            // Heights are cut to a fifth, from -2 to 2, so the meshes are wider than they are
            // tall.
            corner = NiPoint3(coordinate(random), coordinate(random), coordinate(random) * 0.2f);
        }
        // The bin sizes 1, 2 and 3 take turns, ten meshes each.
        const int binSize = 1 + mesh % 3;
        auto built = Build(test::Triangles(corners), binSize);
        ExpectNodesContainTheirTriangles(*built, built->Root());
        // Only bin size 1 brings every triangle into a leaf; larger bins may keep some in nodes
        // without children, where this count would fall short.
        if (binSize == 1) {
            std::vector<const NiBoxTreeLeaf*> leaves;
            test::CollectLeaves(built->Root(), leaves);
            std::vector<int> triangles;
            for (const NiBoxTreeLeaf* leaf : leaves) {
                triangles.push_back(built->TriangleOf(leaf));
            }
            // Once sorted, the list must read 0, 1, 2 and so on. Together with the count this
            // rules out both a missing triangle and a repeated one.
            std::sort(triangles.begin(), triangles.end());
            ASSERT_EQ(triangles.size(), corners.size() / 3);
            for (size_t i = 0; i < triangles.size(); ++i) {
                EXPECT_EQ(triangles[i], static_cast<int>(i)) << "each triangle in exactly one leaf";
            }
        }
    }
}

TEST(NiBoxTree, RangesOfZeroAreaTrianglesWeighTheirTrianglesEqually)
{
    // Three triangles with collinear corners: no area anywhere.
    auto built = Build(test::Triangles(
        {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {4, 0, 0}, {5, 0, 0}, {6, 0, 0}, {0, 3, 0}, {0, 4, 0}, {0, 5, 0}}));
    const NiBoxBV& box = built->Root()->GetModelBox();
    for (int k = 0; k < 3; ++k) {
        // Weighting by area would divide by a total of 0 here, and the result would show up as NaN
        // or infinity in the box.
        EXPECT_TRUE(std::isfinite(box.GetCenter()[k]));
        EXPECT_TRUE(std::isfinite(box.GetExtent(k)));
    }
    ExpectNodesContainTheirTriangles(*built, built->Root());
}

TEST(NiBoxTree, CreateRefusesMeshesItCannotBuild)
{
    std::vector<NiPoint3> vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // With three vertices the valid indices are 0 to 2, so 3 is the first one outside.
    const uint16_t outside[3] = {0, 1, 3};
    EXPECT_EQ(NiBoxTree::Create(1, outside, 3, vertices.data(), vertices.data(), 1), nullptr)
        << "an index past the vertices";
    const uint16_t inside[3] = {0, 1, 2};
    // From here on the indices are valid, so each call has one reason of its own to be refused.
    EXPECT_EQ(NiBoxTree::Create(0, inside, 3, vertices.data(), vertices.data(), 1), nullptr) << "no triangle";
    EXPECT_EQ(NiBoxTree::Create(1, inside, 3, vertices.data(), nullptr, 1), nullptr) << "no world vertices";
    // Create hands the tree over to its caller, hence the owning pointer. The refused calls return
    // null and leave nothing to delete.
    std::unique_ptr<NiBoxTree> tree(NiBoxTree::Create(1, inside, 3, vertices.data(), vertices.data(), 0));
    EXPECT_TRUE(tree) << "bin size 0 counts as 1";
}
