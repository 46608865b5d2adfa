// BSP, billboard and sort-adjust nodes seen through a test camera.
#include "MaterialTestClasses.h"
#include "SceneTestClasses.h"

#include "engine/main/scene/NiBSPNode.h"
#include "engine/main/scene/NiBillboardNode.h"
#include "engine/main/scene/NiCamera.h"
#include "engine/main/scene/NiSortAdjustNode.h"
#include "engine/main/object/NifStream.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The radius of 1 matters: a node whose bound has radius zero is not culled into, so a leaf
// without extent would leave the passes below with nothing to visit.
NiPointer<test::TestLeaf> MakeLeaf(const char* name)
{
    return new test::TestLeaf(name, NiBound(NiPoint3(), 1.0f));
}

// A camera at `position` whose axes are the columns view, up, right.
NiPointer<NiCamera> MakeCamera(const NiPoint3& position, const NiPoint3& view = NiPoint3(1, 0, 0),
                               const NiPoint3& up = NiPoint3(0, 1, 0))
{
    NiPointer<NiCamera> camera = new NiCamera();
    camera->SetTranslate(position);
    // The third column is view x up, so the defaults (1,0,0) and (0,1,0) give right = (0,0,1). The
    // two arguments must be perpendicular unit vectors, or the matrix is no rotation; parallel
    // ones would make this column zero.
    camera->SetRotate(NiMat3(view, up, view.Cross(up)));
    // The camera has no parent to update it, so its world transform is worked out from the local
    // one here.
    camera->Update(0.0f);
    return camera;
}

// Runs one cull pass from `root` and returns the objects in the order the culler processed them,
// `root` itself first. The culler is local, so a temporary camera needs to live only for the call.
// The returned pointers own nothing and hold only while the scene does.
std::vector<NiAVObject*> CullWith(NiAVObject& root, const NiCamera* camera, NiVisibleArray* visible = nullptr)
{
    test::TestCullingProcess culler;
    culler.SetCamera(camera);
    culler.SetVisibleSet(visible);
    root.Cull(culler);
    return culler.m_kProcessed;
}

void ExpectNear(const NiPoint3& actual, const NiPoint3& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

} // namespace

TEST(NiBSPNode, OrdersItsChildrenByTheCameraSide)
{
    NiBSPNodePtr node = new NiBSPNode();
    auto positive = MakeLeaf("positive");
    auto negative = MakeLeaf("negative");
    // Slot 0 is the child for the positive side of the plane and slot 1 the one for the negative
    // side, so the order of these two calls is part of the test.
    node->AttachChild(positive);
    node->AttachChild(negative);
    node->SetModelPlane(NiPlane(NiPoint3(1, 0, 0), 0.0f));  // x = 0
    // The offset runs along z, at right angles to the plane's normal, so normal . T = 0 and the
    // world plane stays x = 0. The camera positions below can then be read as plain distances from
    // it.
    node->SetTranslate(NiPoint3(0, 0, 3));
    node->Update(0.0f);
    ASSERT_EQ(node->GetWorldPlane().GetConstant(), 0.0f);

    const struct {
        NiPoint3 camera;
        NiPoint3 view;
        NiAVObject* first;
    } cases[] = {
        {NiPoint3(5, 0, 0), NiPoint3(1, 0, 0), positive},
        {NiPoint3(-5, 0, 0), NiPoint3(1, 0, 0), negative},
        // On the plane: the viewing direction decides.
        {NiPoint3(0, 0, 0), NiPoint3(1, 0, 0), positive},
        {NiPoint3(0, 0, 0), NiPoint3(-1, 0, 0), negative},
    };
    for (const auto& c : cases) {
        const auto processed = CullWith(*node, MakeCamera(c.camera, c.view));
        // Entry 0 is the node itself and entries 1 and 2 are its children, so entry 1 is the child
        // visited first. The size is asserted because the next line indexes the list.
        ASSERT_EQ(processed.size(), 3u);
        EXPECT_EQ(processed[1], c.first) << c.camera.x << " looking " << c.view.x;
    }
}

TEST(NiBSPNode, PlaneFollowsTheWorldTransformAndApplyTransform)
{
    NiBSPNodePtr node = new NiBSPNode();
    node->SetModelPlane(NiPlane(NiPoint3(0, 1, 0), 1.0f));
    node->SetTranslate(NiPoint3(0, 4, 0));
    node->SetScale(2.0f);
    node->Update(0.0f);
    // The normal (0,1,0) dotted with (0,4,0) gives 4, and the model constant 1 times the scale 2
    // gives 2, so the world constant is 6.
    EXPECT_EQ(node->GetWorldPlane().GetConstant(), 4.0f + 2.0f) << "normal . T + constant * scale";

    NiBSPNodePtr moved = new NiBSPNode();
    moved->SetModelPlane(NiPlane(NiPoint3(0, 1, 0), 1.0f));
    // No Update follows: the call changes the model plane itself. Moving it by 3 along its normal
    // takes the constant from 1 to 4.
    moved->ApplyTransform(NiMat3::IDENTITY, NiPoint3(0, 3, 0), false);
    EXPECT_EQ(moved->GetModelPlane().GetConstant(), 4.0f);
}

TEST(NiBSPNode, StreamsItsPlane)
{
    NifStream::RegisterStreamableClass("NiBSPNode", NiBSPNode::CreateObject);
    NiBSPNodePtr node = new NiBSPNode();
    node->SetModelPlane(NiPlane(NiPoint3(0, 0, 1), -3.5f));
    NiPointer<NiObject> copy = node->StreamCopy();
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->IsEqualTo(node));
    // The plane is compared on its own as well, so the test does not rest on IsEqualTo looking at
    // it.
    EXPECT_EQ(static_cast<NiBSPNode*>(copy.Get())->GetModelPlane(), node->GetModelPlane());
}

TEST(NiBillboardNode, EachModeTurnsTheNodeTowardTheCamera)
{
    // Camera at (0, 0, 10) looking down -z, up +y.
    auto camera = MakeCamera(NiPoint3(0, 0, 10), NiPoint3(0, 0, -1), NiPoint3(0, 1, 0));
    const NiBillboardNode::FaceMode modes[] = {
        NiBillboardNode::ALWAYS_FACE_CAMERA, NiBillboardNode::ROTATE_ABOUT_UP, NiBillboardNode::RIGID_FACE_CAMERA,
        NiBillboardNode::ALWAYS_FACE_CENTER, NiBillboardNode::RIGID_FACE_CENTER};
    NiMat3 start;
    // The start rotation is a turn about y, so the node begins facing away from the expected
    // direction while its y axis is already up. Modes that keep the up axis can therefore reach
    // the same result as the others.
    start.MakeRotation(0.7f, 0.0f, 1.0f, 0.0f);
    for (auto mode : modes) {
        NiBillboardNodePtr node = new NiBillboardNode();
        node->SetMode(mode);
        node->SetRotate(start);
        auto leaf = MakeLeaf("leaf");
        node->AttachChild(leaf);
        node->Update(0.0f);
        // The turn happens during the cull pass, so the world rotation is read straight afterwards
        // with no further Update, which would start again from the local rotation.
        CullWith(*node, camera);
        // The node's z axis points at the viewer, y stays up.
        const NiMat3& r = node->GetWorldRotate();
        ExpectNear(r.GetCol(2), NiPoint3(0, 0, 1), "z toward the camera");
        ExpectNear(r.GetCol(1), NiPoint3(0, 1, 0), "y up");
        // The leaf has no rotation of its own, so its world rotation must equal the node's
        // exactly.
        EXPECT_EQ(leaf->GetWorldRotate(), r) << "children re-updated with the turn, mode " << mode;
    }

    // A camera off to the side: rotate-about-up turns about y only.
    NiBillboardNodePtr node = new NiBillboardNode();
    node->AttachChild(MakeLeaf("leaf"));
    node->Update(0.0f);
    // No mode is set, so this uses the one a new node starts with. The camera's height of 3 must
    // not tilt the node: z ends at (1,0,0), with no y part.
    CullWith(*node, MakeCamera(NiPoint3(10, 3, 0), NiPoint3(-1, 0, 0)));
    ExpectNear(node->GetWorldRotate().GetCol(2), NiPoint3(1, 0, 0), "z toward the camera's x");
    ExpectNear(node->GetWorldRotate().GetCol(1), NiPoint3(0, 1, 0), "y kept");
}

TEST(NiBillboardNode, RotateAboutUpKeepsItsRotationDirectlyBelowTheCamera)
{
    NiBillboardNodePtr node = new NiBillboardNode();
    node->AttachChild(MakeLeaf("leaf"));
    NiMat3 turn;
    turn.MakeRotation(0.5f, 0.0f, 1.0f, 0.0f);
    node->SetRotate(turn);
    node->Update(0.0f);
    // The camera is straight above the node, so the direction to it has no part across the up axis
    // and gives no angle to turn by. Up is passed as (1,0,0) because the default is parallel to
    // this view.
    CullWith(*node, MakeCamera(NiPoint3(0, 10, 0), NiPoint3(0, -1, 0), NiPoint3(1, 0, 0)));
    EXPECT_EQ(node->GetWorldRotate(), turn);
}

TEST(NiBillboardNode, BoundIsCentredOnTheNodeAndStreamsItsMode)
{
    NiBillboardNodePtr node = new NiBillboardNode();
    auto leaf = MakeLeaf("leaf");
    leaf->SetTranslate(NiPoint3(3, 0, 0));
    node->AttachChild(leaf);
    node->SetTranslate(NiPoint3(0, 1, 0));
    node->Update(0.0f);
    ExpectNear(node->GetWorldBound().GetCenter(), NiPoint3(0, 1, 0), "centre");
    // The leaf's centre is 3 away from the node's and its radius is 1, so a sphere around the node
    // needs 3 + 1 = 4. Merging the children alone would give a radius of 1 around (3,1,0).
    EXPECT_FLOAT_EQ(node->GetWorldBound().GetRadius(), 4.0f);

    NifStream::RegisterStreamableClass("NiBillboardNode", NiBillboardNode::CreateObject);
    node->SetMode(NiBillboardNode::RIGID_FACE_CENTER);
    NiPointer<NiObject> copy = node->StreamCopy();
    ASSERT_TRUE(copy);
    EXPECT_EQ(static_cast<NiBillboardNode*>(copy.Get())->GetMode(), NiBillboardNode::RIGID_FACE_CENTER);
    EXPECT_TRUE(copy->IsEqualTo(node));
}

TEST(NiSortAdjustNode, SetsOrClearsNoSortOnTheGeometryBelow)
{
    for (auto mode : {NiSortAdjustNode::SORTING_OFF, NiSortAdjustNode::SORTING_INHERIT}) {
        NiSortAdjustNodePtr node = new NiSortAdjustNode();
        node->SetSortingMode(mode);
        NiPointer<test::TestGeometry> geometry = new test::TestGeometry();
        // The flag starts at the opposite of the expected result, so a pass that left it untouched
        // would fail in either mode.
        geometry->SetNoSort(mode != NiSortAdjustNode::SORTING_OFF);
        node->AttachChild(geometry);
        node->Update(0.0f);
        // The bounds are set by hand after Update so that it cannot overwrite them. They need a
        // radius above zero for the pass to reach the geometry.
        node->SetWorldBound(NiBound(NiPoint3(), 1.0f));
        geometry->SetWorldBound(NiBound(NiPoint3(), 1.0f));

        NiVisibleArray visible(4, 4);
        NiPointer<test::TestGeometry> earlier = new test::TestGeometry();
        // This one is in the visible set before the node is culled, so the node has to change just
        // the entries its own subtree adds, not the whole set.
        visible.Add(earlier);
        CullWith(*node, nullptr, &visible);
        ASSERT_EQ(visible.GetSize(), 2u);
        EXPECT_EQ(geometry->GetNoSort(), mode == NiSortAdjustNode::SORTING_OFF);
        EXPECT_FALSE(earlier->GetNoSort()) << "geometry culled before is left alone";
    }
}

TEST(NiSortAdjustNode, ReadsModesAboveOneAsInherit)
{
    NifStream::RegisterStreamableClass("NiSortAdjustNode", NiSortAdjustNode::CreateObject);
    NiSortAdjustNodePtr node = new NiSortAdjustNode();
    // The value 2 is not one of the two modes used above, hence the cast. The check is on the
    // copy, after a trip through the stream.
    node->SetSortingMode(static_cast<NiSortAdjustNode::SortingMode>(2));
    NiPointer<NiObject> copy = node->StreamCopy();
    ASSERT_TRUE(copy);
    EXPECT_EQ(static_cast<NiSortAdjustNode*>(copy.Get())->GetSortingMode(), NiSortAdjustNode::SORTING_INHERIT);
}
