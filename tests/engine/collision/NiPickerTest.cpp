// Picking: the bound test that guards each subtree, nodes and switch nodes, triangle lists and
// strips, the pick and sort modes, appending, the record fields and their reuse, and a ray from a
// camera pixel.
#include "CollisionMeshSupport.h"
#include "VolumeTestSupport.h"
#include "support/engine/EngineMemory.h"
#include "support/engine/TestRenderer.h"

#include "engine/collision/NiPickRecord.h"
#include "engine/collision/NiPicker.h"
#include "engine/main/scene/NiCamera.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/scene/NiSwitchNode.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using test::MeshArrays;

// Unit vectors, so for these rays the ray parameter is also the distance.
const NiPoint3 DOWN(0, 0, -1);
const NiPoint3 UP(0, 0, 1);

// A triangle round (0, 0) at height z, facing up (counter-clockwise seen from above).
MeshArrays FacingUp(float z)
{
    return test::Triangles({{-1, -1, z}, {1, -1, z}, {-1, 1, z}});
}

// The same triangle facing down.
MeshArrays FacingDown(float z)
{
    return test::Triangles({{-1, -1, z}, {-1, 1, z}, {1, -1, z}});
}

// Shapes are often made inside the call itself. Those temporaries last until the call has
// returned, so the node must hold its own reference to each child by then.
NiPointer<NiNode> Scene(const std::vector<NiAVObject*>& children, NiNode* root = nullptr)
{
    // A root passed in must already be held by the caller: the returned pointer may be dropped, as
    // the switch node test does, and would otherwise take the node with it.
    NiPointer<NiNode> node = root ? root : new NiNode();
    for (NiAVObject* child : children) {
        node->AttachChild(child);
    }
    // Picking reads world transforms and bounds, which are brought up to date here, after the last
    // child is attached.
    node->Update(0.0f);
    return node;
}

// Reads the records in their stored order, so a comparison checks the order as well as the values.
std::vector<float> Distances(const NiPicker& picker)
{
    std::vector<float> distances;
    for (unsigned int i = 0; i < picker.GetRecordCount(); ++i) {
        distances.push_back(picker.GetRecord(i)->m_fDistance);
    }
    return distances;
}

} // namespace

// The hit is given as t along the ray and as weights u and v for the second and third corners. For
// (1, 2, 0) in a triangle with legs of 4 that is u = 1/4 and v = 2/4. The flag before the hit asks
// for front faces only.
TEST(NiPicker, RayTriangleTestFacesAndEdges)
{
    const NiPoint3 v0(0, 0, 0);
    const NiPoint3 v1(4, 0, 0);
    const NiPoint3 v2(0, 4, 0);
    NiPicker::RayHit hit;
    ASSERT_TRUE(NiPicker::RayTriangleIntersect(NiPoint3(1, 2, 5), DOWN, v0, v1, v2, true, hit));
    EXPECT_FLOAT_EQ(hit.t, 5.0f);
    EXPECT_FLOAT_EQ(hit.u, 0.25f);
    EXPECT_FLOAT_EQ(hit.v, 0.5f);
    EXPECT_EQ(hit.point, NiPoint3(1, 2, 0));
    EXPECT_FALSE(NiPicker::RayTriangleIntersect(NiPoint3(1, 2, -5), UP, v0, v1, v2, true, hit)) << "from behind";
    // The same point from below: with the flag off the back face counts, and u keeps its meaning
    // instead of being mirrored.
    ASSERT_TRUE(NiPicker::RayTriangleIntersect(NiPoint3(1, 2, -5), UP, v0, v1, v2, false, hit));
    EXPECT_FLOAT_EQ(hit.t, 5.0f);
    EXPECT_FLOAT_EQ(hit.u, 0.25f);
    // The line does cross the triangle, but at t = -5, so a negative parameter has to be refused.
    EXPECT_FALSE(NiPicker::RayTriangleIntersect(NiPoint3(1, 2, 5), UP, v0, v1, v2, false, hit)) << "behind the origin";
    // Here u and v are both 0.75, each within 0 to 1; only their sum of 1.5 shows that the point
    // is outside.
    EXPECT_FALSE(NiPicker::RayTriangleIntersect(NiPoint3(3, 3, 5), DOWN, v0, v1, v2, false, hit)) << "beside it";
    // The ray lies in the triangle's plane, so there is no single crossing, and t would need a
    // division by zero.
    EXPECT_FALSE(NiPicker::RayTriangleIntersect(NiPoint3(1, 1, 0), NiPoint3(1, 0, 0), v0, v1, v2, false, hit))
        << "along its plane";
    // On this edge v is exactly 0, so the limits are inclusive. Otherwise a ray could slip between
    // two triangles that share an edge.
    EXPECT_TRUE(NiPicker::RayTriangleIntersect(NiPoint3(2, 0, 5), DOWN, v0, v1, v2, true, hit)) << "on an edge";
}

TEST(NiPicker, ARayStartingInsideABoundAlwaysDescends)
{
    // A small triangle facing down at z = 0 and a far one at z = -20 put the bound's centre at
    // z = -10; from z = -1 upwards the ray leaves the centre behind but starts inside the sphere.
    MeshArrays arrays = FacingDown(0);
    const MeshArrays far = FacingUp(-20);
    arrays.vertices.insert(arrays.vertices.end(), far.vertices.begin(), far.vertices.end());
    // The second triangle's indices are moved up by the three vertices already in the list.
    arrays.triangles.insert(arrays.triangles.end(), {3, 4, 5});
    NiTriShapePtr shape = test::MakeShape(arrays);
    NiPicker picker;
    picker.m_spRoot = shape;
    // A test that only asks whether the centre lies ahead would skip the shape. The near triangle
    // faces down, so the upward ray meets its front, 1 away.
    ASSERT_TRUE(picker.Pick(NiPoint3(-0.5f, -0.5f, -1), UP));
    ASSERT_EQ(picker.GetRecordCount(), 1u);
    EXPECT_FLOAT_EQ(picker.GetRecord(0)->m_fDistance, 1.0f);

    // From outside, heading away: skipped whole.
    EXPECT_FALSE(picker.Pick(NiPoint3(-0.5f, -0.5f, 20), UP));
    EXPECT_EQ(picker.GetRecordCount(), 0u);
}

TEST(NiPicker, ABackFaceCountsOnlyWithoutFrontOnly)
{
    NiPointer<NiNode> scene = Scene({test::MakeShape(FacingUp(0))});
    NiPicker picker;
    picker.m_spRoot = scene;
    EXPECT_TRUE(picker.Pick(NiPoint3(-0.5f, -0.5f, 3), DOWN));
    // Nothing was set on the picker, so this also pins down that front faces only is the default.
    EXPECT_FALSE(picker.Pick(NiPoint3(-0.5f, -0.5f, -3), UP));
    // The modes are plain fields read by the next Pick; changing them does not touch the records
    // already there.
    picker.m_bFrontOnly = false;
    EXPECT_TRUE(picker.Pick(NiPoint3(-0.5f, -0.5f, -3), UP));
    EXPECT_FLOAT_EQ(picker.GetRecord(0)->m_fDistance, 3.0f);
}

// The two modes work together. Picking the first with sorting on means the nearest, so every
// candidate must still be compared; with sorting off, it means the first one met in scene order,
// here the farther triangle.
TEST(NiPicker, PickAndSortModes)
{
    // In scene order: a triangle 5 below the ray's origin, then one 3 below.
    NiTriShapePtr far = test::MakeShape(FacingUp(5));
    NiTriShapePtr near = test::MakeShape(FacingUp(7));
    NiPointer<NiNode> scene = Scene({far, near});
    const struct
    {
        uint32_t pickMode;
        uint32_t sortMode;
        std::vector<float> distances;
        NiAVObject* first;
    } cases[] = {
        {NiPicker::PICK_ALL, NiPicker::SORT, {3, 5}, near},
        {NiPicker::PICK_ALL, NiPicker::NO_SORT, {5, 3}, far},
        {NiPicker::PICK_FIRST, NiPicker::SORT, {3}, near},
        {NiPicker::PICK_FIRST, NiPicker::NO_SORT, {5}, far}, // the first in scene order
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "pick " << c.pickMode << " sort " << c.sortMode);
        // A new picker for each case, so that no mode or record carries over.
        NiPicker picker;
        picker.m_spRoot = scene;
        picker.m_uiPickMode = c.pickMode;
        picker.m_uiSortMode = c.sortMode;
        ASSERT_TRUE(picker.Pick(NiPoint3(-0.5f, -0.5f, 10), DOWN));
        // Heights and distances are small whole numbers that floats hold exactly, so they can be
        // compared without a margin.
        EXPECT_EQ(Distances(picker), c.distances);
        EXPECT_EQ(picker.GetRecord(0)->m_spObject, c.first);
    }
}

TEST(NiPicker, AppendingKeepsTheEarlierRecordsAhead)
{
    NiTriShapePtr left = test::MakeShape(FacingUp(0), test::Placed(NiPoint3(-5, 0, 0)));
    NiTriShapePtr right = test::MakeShape(FacingUp(0), test::Placed(NiPoint3(5, 0, 0)));
    NiPicker picker;
    picker.m_spRoot = Scene({left, right});
    // With sorting off, the order of the records shows the order of the picks: 4 and then 2,
    // although 2 is nearer.
    picker.m_uiSortMode = NiPicker::NO_SORT;
    ASSERT_TRUE(picker.Pick(NiPoint3(4.5f, -0.5f, 4), DOWN));
    // The last argument keeps the records of the pick before. Without it Pick starts from an empty
    // list, as the third call shows.
    ASSERT_TRUE(picker.Pick(NiPoint3(-5.5f, -0.5f, 2), DOWN, true));
    ASSERT_EQ(picker.GetRecordCount(), 2u);
    EXPECT_EQ(picker.GetRecord(0)->m_spObject, right);
    EXPECT_EQ(picker.GetRecord(1)->m_spObject, left);
    EXPECT_EQ(Distances(picker), (std::vector<float>{4, 2}));
    ASSERT_TRUE(picker.Pick(NiPoint3(-5.5f, -0.5f, 2), DOWN));
    EXPECT_EQ(picker.GetRecordCount(), 1u) << "without append the earlier records go";
    picker.Clear();
    EXPECT_EQ(picker.GetRecordCount(), 0u);
    // An index past the count gives null, so callers can ask without checking the count first.
    EXPECT_EQ(picker.GetRecord(0), nullptr);
}

// Triangles are tested in model space, where a scale of 2 halves lengths: the origin (-1, -1, 11)
// becomes (-0.5, -0.5, 5), and the parameter 5 must be turned back into a world distance of 10.
TEST(NiPicker, DistancesAndPointsUnderAScaledTransform)
{
    NiTriShapePtr shape = test::MakeShape(FacingUp(0), test::Placed(NiPoint3(0, 0, 1), 2.0f));
    NiPicker picker;
    picker.m_spRoot = shape;
    ASSERT_TRUE(picker.Pick(NiPoint3(-1, -1, 11), DOWN));
    // Valid only until the next Pick, which may reuse the same record, so it is checked before the
    // mode changes.
    const NiPickRecord& world = *picker.GetRecord(0);
    EXPECT_FLOAT_EQ(world.m_fDistance, 10.0f) << "twice the model-space parameter of 5";
    test::ExpectNear(world.m_kIntersection, NiPoint3(-1, -1, 1), 1e-6f, "world point");

    picker.m_uiCoordinateMode = NiPicker::COORDINATES_MODEL;
    ASSERT_TRUE(picker.Pick(NiPoint3(-1, -1, 11), DOWN));
    test::ExpectNear(picker.GetRecord(0)->m_kIntersection, NiPoint3(-0.5f, -0.5f, 0), 1e-6f, "model point");
    // The coordinate mode changes the point but not the distance, which stays in world units.
    EXPECT_FLOAT_EQ(picker.GetRecord(0)->m_fDistance, 10.0f);
}

TEST(NiPicker, ASwitchNodeTestsOnlyItsActiveChild)
{
    NiTriShapePtr first = test::MakeShape(FacingUp(0));
    NiTriShapePtr second = test::MakeShape(FacingUp(1));
    NiPointer<NiSwitchNode> switchNode = new NiSwitchNode();
    Scene({first, second}, switchNode);
    // The ray passes through both triangles, so the switch index alone decides what may be hit.
    NiPicker picker;
    picker.m_spRoot = switchNode;
    const struct
    {
        int index;
        NiAVObject* hit;
    } cases[] = {{0, first}, {1, second}, {-1, nullptr}, {5, nullptr}}; // the bound stays from index 1
    // The order of the cases matters. For -1 and 5 the update is left out, so the ray still passes
    // the bound set for index 1 and a miss can only come from the index.
    for (const auto& c : cases) {
        switchNode->SetIndex(c.index);
        if (c.hit) {
            switchNode->Update(0.0f); // only the active child is updated, and gives the bound
        }
        const bool picked = picker.Pick(NiPoint3(-0.5f, -0.5f, 5), DOWN);
        EXPECT_EQ(picked, c.hit != nullptr) << c.index;
        if (picked) {
            // Two records here would mean that the inactive child was tested as well.
            ASSERT_EQ(picker.GetRecordCount(), 1u) << c.index;
            EXPECT_EQ(picker.GetRecord(0)->m_spObject, c.hit) << c.index;
        }
    }
}

// Ten indices make eight triangles, numbered 0 to 7. Numbers 2 to 5 repeat an index and have no
// area, but they still count. Triangle 7 is made of indices 5, 6, 7; being odd, it is recorded as
// 6, 5, 7 to keep the winding of the strip.
TEST(NiPicker, StripsAreWalkedWithTheirWindingAndWithoutTheJoins)
{
    // Two quads of one strip, joined by the repeated indices 3 and 4: the triangle under (4.5, 0.8)
    // is triangle 7 of the strips (the joins counted), an odd one, whose first two corners are
    // swapped.
    MeshArrays arrays;
    arrays.vertices = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {3, 0, 0}, {3, 1, 0}, {5, 0, 0}, {5, 1, 0}};
    arrays.triangles = {0, 1, 2, 3, 3, 4, 4, 5, 6, 7};
    arrays.stripLengths = {10};
    NiTriStripsPtr strips = test::MakeStrips(arrays);
    NiPicker picker;
    picker.m_spRoot = strips;
    // Triangle 0 runs clockwise seen from above, so the rays from above meet the backs and front
    // faces only would reject them.
    picker.m_bFrontOnly = false;
    ASSERT_TRUE(picker.Pick(NiPoint3(4.5f, 0.8f, 5), DOWN));
    ASSERT_EQ(picker.GetRecordCount(), 1u);
    const NiPickRecord& record = *picker.GetRecord(0);
    EXPECT_EQ(record.m_usTriangleIndex, 7);
    EXPECT_EQ(record.m_ausVertexIndex[0], 6);
    EXPECT_EQ(record.m_ausVertexIndex[1], 5);
    EXPECT_EQ(record.m_ausVertexIndex[2], 7);
    EXPECT_FLOAT_EQ(record.m_fDistance, 5.0f);

    ASSERT_TRUE(picker.Pick(NiPoint3(0.2f, 0.2f, 5), DOWN));
    EXPECT_EQ(picker.GetRecord(0)->m_usTriangleIndex, 0);
    // x = 2 lies between the quads, which end at 1 and begin at 3. A join treated as a real
    // triangle could show up here.
    EXPECT_FALSE(picker.Pick(NiPoint3(2, 0.5f, 5), DOWN)) << "the gap the joins span holds nothing";
}

// Extra fields are filled only on request, by weighting the three corners with 1 - u - v, u and v.
// The shape is turned and moved, so a normal or point left in the wrong space would show.
TEST(NiPicker, RecordsCarryInterpolatedTextureNormalAndColour)
{
    MeshArrays arrays = test::Triangles({{0, 0, 0}, {4, 0, 0}, {0, 4, 0}});
    arrays.normals = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}};
    arrays.colors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 0}};
    arrays.textures = {{0, 0}, {1, 0}, {0, 1}};
    NiTransform placement;
    placement.m_Rotate.MakeXRotation(0.3f);
    placement.m_Translate = NiPoint3(1, 2, 3);
    NiTriShapePtr shape = test::MakeShape(arrays, placement);
    // The ray hits model point (1, 2, 0): weights 0.25, 0.25 and 0.5.
    const NiPoint3 target = placement.TransformPoint(NiPoint3(1, 2, 0));
    // A direction is only rotated; the translation must not be applied to it. Stepping back 5
    // along it puts the origin right above the target.
    const NiPoint3 down = placement.m_Rotate * DOWN;
    const NiPoint3 origin = target - down * 5.0f;

    NiPicker picker;
    picker.m_spRoot = shape;
    ASSERT_TRUE(picker.Pick(origin, down));
    // Not used after the next Pick, as that may write into the same record.
    const NiPickRecord* plain = picker.GetRecord(0);
    EXPECT_EQ(plain->m_kTexture, NiPoint2(0, 0)) << "nothing asked: the defaults";
    EXPECT_EQ(plain->m_kNormal, NiPoint3::ZERO);
    EXPECT_EQ(plain->m_kColor, NiColorRGBA(1, 1, 1, 1));
    EXPECT_EQ(plain->m_usTriangleIndex, 0);

    picker.m_bWantTexCoords = true;
    picker.m_bWantNormal = true;
    picker.m_bWantColor = true;
    ASSERT_TRUE(picker.Pick(origin, down));
    const NiPickRecord* record = picker.GetRecord(0);
    // 0.25 * (0, 0) + 0.25 * (1, 0) + 0.5 * (0, 1) = (0.25, 0.5). Alpha comes to 0.25 + 0.25 + 0 =
    // 0.5 in the same way.
    EXPECT_NEAR(record->m_kTexture.x, 0.25f, 1e-5f);
    EXPECT_NEAR(record->m_kTexture.y, 0.5f, 1e-5f);
    // Without smoothing the normal is that of the triangle itself, +z in model space; the stored
    // corner normals play no part.
    test::ExpectNear(record->m_kNormal, placement.m_Rotate * NiPoint3::UNIT_Z, 1e-5f, "flat normal, world");
    EXPECT_NEAR(record->m_kColor.r, 0.25f, 1e-5f);
    EXPECT_NEAR(record->m_kColor.g, 0.25f, 1e-5f);
    EXPECT_NEAR(record->m_kColor.b, 0.5f, 1e-5f);
    EXPECT_NEAR(record->m_kColor.a, 0.5f, 1e-5f);
    test::ExpectNear(record->m_kIntersection, target, 1e-5f, "point");

    picker.m_bSmoothNormal = true;
    picker.m_uiCoordinateMode = NiPicker::COORDINATES_MODEL;
    ASSERT_TRUE(picker.Pick(origin, down));
    // The corner normals under the same weights: 0.25 of z, 0.25 of x and 0.5 of y. The blend is
    // shorter than 1, so the record must hold it normalised.
    NiPoint3 smooth(0.25f, 0.5f, 0.25f);
    smooth.Normalize();
    test::ExpectNear(picker.GetRecord(0)->m_kNormal, smooth, 1e-5f, "smooth normal, model");
    test::ExpectNear(picker.GetRecord(0)->m_kIntersection, NiPoint3(1, 2, 0), 1e-5f, "model point");
}

TEST(NiPicker, RecordsAreReusedWithoutNewAllocations)
{
    NiPointer<NiNode> scene = Scene({test::MakeShape(FacingUp(0)), test::MakeShape(FacingUp(1))});
    NiPicker picker(0, 8);
    picker.m_spRoot = scene;
    ASSERT_TRUE(picker.Pick(NiPoint3(-0.5f, -0.5f, 5), DOWN));
    ASSERT_EQ(picker.GetRecordCount(), 2u);
    NiPickRecord* records[2] = {picker.GetRecord(0), picker.GetRecord(1)};

    // Taken after the first pick, which may still need to create records; the two picks that
    // follow must manage with those.
    const uint64_t blocks = test::TotalEngineBlocks();
    ASSERT_TRUE(picker.Pick(NiPoint3(-0.5f, -0.5f, 5), DOWN));
    ASSERT_TRUE(picker.Pick(NiPoint3(-0.5f, -0.5f, 5), DOWN));
    EXPECT_EQ(test::TotalEngineBlocks(), blocks);
    // Either order is accepted: the same two records must come back, but reuse and sorting may
    // exchange their places.
    EXPECT_TRUE((picker.GetRecord(0) == records[0] && picker.GetRecord(1) == records[1]) ||
                (picker.GetRecord(0) == records[1] && picker.GetRecord(1) == records[0]));
}

TEST(NiPicker, BoundModeAndCulledObjects)
{
    NiTriShapePtr shape = test::MakeShape(FacingUp(0));
    NiPointer<NiNode> scene = Scene({shape});
    NiPicker picker;
    picker.m_spRoot = scene;
    picker.m_uiIntersectMode = NiPicker::INTERSECT_BOUND;
    picker.m_uiPickMode = NiPicker::PICK_FIRST;
    // The point (0.9, 0.9) is beyond the slanted edge x + y = 0, so no triangle is there. It is
    // 1.27 from the middle of that edge, inside a sphere of radius 1.41 through the corners.
    ASSERT_TRUE(picker.Pick(NiPoint3(0.9f, 0.9f, 5), DOWN)) << "the node's bound is enough";
    ASSERT_EQ(picker.GetRecordCount(), 1u);
    // The walk starts at the root, and picking the first ends it there, so the node itself is
    // recorded and its shape is not.
    EXPECT_EQ(picker.GetRecord(0)->m_spObject, scene);

    picker.m_uiIntersectMode = NiPicker::INTERSECT_TRIANGLE;
    shape->SetAppCulled(true);
    // A culled shape can still be picked by default; leaving it out takes m_bSkipAppCulled.
    EXPECT_TRUE(picker.Pick(NiPoint3(-0.5f, -0.5f, 5), DOWN));
    picker.m_bSkipAppCulled = true;
    EXPECT_FALSE(picker.Pick(NiPoint3(-0.5f, -0.5f, 5), DOWN));
}

// Covers the whole way from a pixel to a record. At x = 10 the ray is at y = z = 2.5, inside the
// target, whose slanted edge is y + z = 5.5. The second triangle lies round the view axis and
// would catch a ray that ignored the pixel's offset.
TEST(NiPicker, ARayFromACameraPixelHitsTheMeshUnderIt)
{
    NiPointer<test::TestRenderer> renderer = new test::TestRenderer();
    NiPointer<NiCamera> camera = new NiCamera(); // at the origin, looking along +x, up +y, right +z
    camera->Update(0.0f);
    // Pixel (768, 192) of the 1024 x 768 window is a quarter of the view to the right and up: the
    // ray runs along (1, 0.25, 0.25). Put a triangle facing the camera round (10, 2.5, 2.5).
    NiTriShapePtr target = test::MakeShape(test::Triangles({{10, 2, 2}, {10, 3.5f, 2}, {10, 2, 3.5f}}));
    NiTriShapePtr centre = test::MakeShape(test::Triangles({{10, -1, -1}, {10, 1, -1}, {10, -1, 1}}));
    NiPicker picker;
    picker.m_spRoot = Scene({target, centre});
    // The corners of both triangles are ordered so that their normals point along +x, the way the
    // camera looks; the ray therefore meets their backs.
    picker.m_bFrontOnly = false;

    NiPoint3 origin;
    NiPoint3 direction;
    ASSERT_TRUE(camera->PickRayFromScreen(768, 192, origin, direction));
    ASSERT_TRUE(picker.Pick(origin, direction));
    // One record shows that the triangle at the centre was missed.
    ASSERT_EQ(picker.GetRecordCount(), 1u);
    EXPECT_EQ(picker.GetRecord(0)->m_spObject, target);
    test::ExpectNear(picker.GetRecord(0)->m_kIntersection, NiPoint3(10, 2.5f, 2.5f), 1e-4f, "under the pixel");
}
