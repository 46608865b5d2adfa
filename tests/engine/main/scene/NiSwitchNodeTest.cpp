// Switch and level-of-detail nodes: lazy updates of hidden children, index bookkeeping, choice of
// the active child at cull time by distance ranges and by projected size, stream round trip.
#include "SceneTestClasses.h"

#include "engine/main/scene/NiCamera.h"
#include "engine/main/geometry/NiLODNode.h"
#include "engine/main/geometry/NiRangeLODData.h"
#include "engine/main/geometry/NiScreenLODData.h"
#include "engine/main/scene/NiSwitchNode.h"
#include "engine/main/object/NifStream.h"

#include <gtest/gtest.h>

namespace {

// The leaf's own bound is a unit sphere about its origin, so after a world update at scale 1 its
// world bound is a sphere of radius 1 centred on `at`. Nothing here updates the leaf: its world
// translation stays at zero until a parent's update or cull reaches it, and the tests use that to
// tell updated children from skipped ones.
NiPointer<test::TestLeaf> MakeLeaf(const char* name, const NiPoint3& at)
{
    NiPointer<test::TestLeaf> leaf = new test::TestLeaf(name, NiBound(NiPoint3(0, 0, 0), 1.0f));
    leaf->SetTranslate(at);
    return leaf;
}

// A camera at `position` looking along +x (the default axes).
NiPointer<NiCamera> MakeCamera(const NiPoint3& position)
{
    NiPointer<NiCamera> camera = new NiCamera();
    camera->SetTranslate(position);
    // The camera has no parent, so this one update carries the translation into its world
    // transform. Level choice depends on the camera's world position, so it has to happen before
    // any cull.
    camera->Update(0.0f);
    return camera;
}

// Culls `root` and returns the objects in the order the culler recorded them, starting with the
// root itself. The plain switch tests pass a null camera because their index is set by hand; the
// LOD tests pass a real one and often call this just for its side effect of choosing the node's
// index. The list holds raw pointers, valid while the scene keeps the objects alive.
std::vector<NiAVObject*> CullWith(NiAVObject& root, const NiCamera* camera)
{
    test::TestCullingProcess culler;
    culler.SetCamera(camera);
    root.Cull(culler);
    return culler.m_kProcessed;
}

// The loader creates objects from the class names in a stream, so both stream tests call this
// before StreamCopy.
void RegisterLODClasses()
{
    NifStream::RegisterStreamableClass("NiSwitchNode", NiSwitchNode::CreateObject);
    NifStream::RegisterStreamableClass("NiLODNode", NiLODNode::CreateObject);
    NifStream::RegisterStreamableClass("NiRangeLODData", NiRangeLODData::CreateObject);
    NifStream::RegisterStreamableClass("NiScreenLODData", NiScreenLODData::CreateObject);
}

} // namespace

TEST(NiSwitchNode, UpdatesOnlyTheActiveChildAndTakesItsBound)
{
    NiSwitchNodePtr node = new NiSwitchNode();
    auto a = MakeLeaf("a", NiPoint3(10, 0, 0));
    auto b = MakeLeaf("b", NiPoint3(20, 0, 0));
    node->AttachChild(a);
    node->AttachChild(b);
    node->SetIndex(0);
    node->Update(1.0f);

    EXPECT_EQ(a->GetWorldTranslate(), NiPoint3(10, 0, 0));
    EXPECT_EQ(b->GetWorldTranslate(), NiPoint3(0, 0, 0)) << "the hidden child is not updated";
    EXPECT_EQ(node->GetWorldBound().GetCenter(), NiPoint3(10, 0, 0));
    EXPECT_EQ(node->GetWorldBound().GetRadius(), 1.0f);

    // No active child: the bound stays the last active child's and nothing is drawn.
    node->SetIndex(-1);
    // With index -1 there is no child to take a bound from, so this second update must leave the
    // sphere at (10, 0, 0) alone instead of emptying it.
    node->Update(2.0f);
    EXPECT_EQ(node->GetWorldBound().GetCenter(), NiPoint3(10, 0, 0));
    EXPECT_EQ(CullWith(*node, nullptr), std::vector<NiAVObject*>{node.Get()});
}

TEST(NiSwitchNode, HiddenChildUpdatesWhenItBecomesActiveAtCullTime)
{
    NiSwitchNodePtr node = new NiSwitchNode();
    auto a = MakeLeaf("a", NiPoint3(10, 0, 0));
    auto b = MakeLeaf("b", NiPoint3(20, 0, 0));
    node->AttachChild(a);
    node->AttachChild(b);
    node->SetIndex(0);
    node->Update(1.0f);
    // Guards the rest of the test: child 1 must be out of date here, or the checks after the cull
    // would pass without the cull having done anything.
    ASSERT_NE(node->GetChildUpdateSerial(1), node->GetUpdateSerial());

    // There is no Update between the index change and the cull, so the cull itself has to notice
    // that the child's serial lags behind the node's, update the child and stamp it with the
    // node's serial.
    node->SetIndex(1);
    const auto processed = CullWith(*node, nullptr);
    EXPECT_EQ(b->GetWorldTranslate(), NiPoint3(20, 0, 0)) << "brought up to date before culling";
    EXPECT_EQ(node->GetChildUpdateSerial(1), node->GetUpdateSerial());
    EXPECT_EQ(processed, (std::vector<NiAVObject*>{node.Get(), b.Get()}));
}

TEST(NiSwitchNode, DetachingTheActiveChildClearsTheIndex)
{
    NiSwitchNodePtr node = new NiSwitchNode();
    auto a = MakeLeaf("a", NiPoint3());
    auto b = MakeLeaf("b", NiPoint3());
    node->AttachChild(a);
    node->AttachChild(b);

    node->SetIndex(0);
    // The index refers to slot 0, which holds `a`, so removing `b` must not disturb it. Removing
    // `a` next leaves the index without a child, and it drops to -1.
    node->DetachChild(b);
    EXPECT_EQ(node->GetIndex(), 0) << "another child's detach keeps the index";
    node->DetachChild(a);
    EXPECT_EQ(node->GetIndex(), -1);

    // Repeats the check through removal by slot number, a separate entry point from removal by
    // pointer, which has to clear the index as well.
    node->AttachChild(a);
    node->SetIndex(0);
    node->DetachChildAtIndex(0);
    EXPECT_EQ(node->GetIndex(), -1);
}

TEST(NiSwitchNode, IndexBeyondTheChildrenDrawsNothing)
{
    NiSwitchNodePtr node = new NiSwitchNode();
    node->AttachChild(MakeLeaf("a", NiPoint3()));
    node->SetIndex(5);
    node->Update(0.0f);
    // Sets a bound of radius 1 by hand so that the final check for radius 0 proves
    // UpdateWorldBound reset it, rather than finding a value that was already zero.
    node->SetWorldBound(NiBound(NiPoint3(), 1.0f));
    // The one recorded object is the node: index 5 with a single child selects nothing. The calls
    // below must cope with the same out-of-range index.
    EXPECT_EQ(CullWith(*node, nullptr).size(), 1u);
    node->RunAllControllers(0.0f);
    node->UpdateWorldBound();
    EXPECT_EQ(node->GetWorldBound().GetRadius(), 0.0f);
}

TEST(NiSwitchNode, UpdatesEveryChildWhenNotOnlyActive)
{
    NiSwitchNodePtr node = new NiSwitchNode();
    auto a = MakeLeaf("a", NiPoint3(10, 0, 0));
    auto b = MakeLeaf("b", NiPoint3(20, 0, 0));
    node->AttachChild(a);
    node->AttachChild(b);
    node->SetIndex(0);
    node->SetUpdateOnlyActiveChild(false);
    node->Update(0.0f);
    EXPECT_EQ(b->GetWorldTranslate(), NiPoint3(20, 0, 0));
    // The unit spheres at x = 10 and x = 20 cover x from 9 to 21, a span of 12, so the merged
    // sphere has radius 6.
    EXPECT_EQ(node->GetWorldBound().GetRadius(), 6.0f) << "the merge of both children";
}

TEST(NiSwitchNode, StreamsFlagsAndIndex)
{
    NiSwitchNodePtr node = new NiSwitchNode();
    node->AttachChild(MakeLeaf("a", NiPoint3()));
    node->AttachChild(MakeLeaf("b", NiPoint3()));
    node->SetIndex(1);
    node->SetUpdateOnlyActiveChild(false);
    RegisterLODClasses();
    NiPointer<NiObject> copy = node->StreamCopy();
    ASSERT_TRUE(copy);
    auto* loaded = NiTypeCastTo<NiSwitchNode>(copy.Get());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetIndex(), 1);
    EXPECT_FALSE(loaded->GetUpdateOnlyActiveChild());
    EXPECT_TRUE(loaded->IsEqualTo(node));
    // Changes the index alone, which shows that equality takes the active index into account.
    node->SetIndex(0);
    EXPECT_FALSE(loaded->IsEqualTo(node));
}

TEST(NiRangeLODData, ChoosesTheFirstRangeHoldingTheDepthAlongTheViewAxis)
{
    NiLODNodePtr node = new NiLODNode();
    auto nearChild = MakeLeaf("near", NiPoint3());
    auto farChild = MakeLeaf("far", NiPoint3());
    node->AttachChild(nearChild);
    node->AttachChild(farChild);
    NiRangeLODDataPtr data = new NiRangeLODData();
    // A range includes its near distance and excludes its far one. Depth 10 is outside the first
    // range and falls to the second, and depth 100 is outside both, which gives -1.
    data->AddRange(0.0f, 10.0f);
    data->AddRange(5.0f, 100.0f);  // overlaps: the first match wins
    node->SetLODData(data);
    node->Update(0.0f);

    // Depth 7 lies in both ranges and takes level 0. The camera at (-7, 50, 50) is about 71 units
    // away in a straight line, which would give level 1, but its depth along +x is still 7.
    const struct {
        NiPoint3 camera;
        int level;
    } cases[] = {
        {NiPoint3(-7, 0, 0), 0},
        {NiPoint3(-7, 50, 50), 0},  // off to the side: only the depth along the view counts
        {NiPoint3(-10, 0, 0), 1},
        {NiPoint3(-99, 0, 0), 1},
        {NiPoint3(-100, 0, 0), -1},
    };
    for (const auto& c : cases) {
        auto camera = MakeCamera(c.camera);
        const auto processed = CullWith(*node, camera);
        EXPECT_EQ(node->GetIndex(), c.level) << c.camera.x << "," << c.camera.y;
        // The culler records the node, plus the chosen child when there is one.
        EXPECT_EQ(processed.size(), c.level < 0 ? 1u : 2u);
        if (c.level >= 0) {
            EXPECT_EQ(processed.back(), node->GetAt(static_cast<unsigned int>(c.level)));
        }
    }

    // LOD adjustment scales the depth; the node's world scale scales the ranges.
    auto camera = MakeCamera(NiPoint3(-7, 0, 0));
    // Depth 7 times the adjustment 2 is 14, which lies in the second range alone, so the level
    // becomes 1.
    camera->SetLODAdjust(2.0f);
    CullWith(*node, camera);
    EXPECT_EQ(node->GetIndex(), 1);
    // Scale 2 stretches the ranges to 0..20 and 10..200. The adjusted depth of 14 is now in both,
    // and the first wins again. The update is needed because the cull works with the node's world
    // scale.
    node->SetScale(2.0f);
    node->Update(0.0f);
    CullWith(*node, camera);
    EXPECT_EQ(node->GetIndex(), 0);
}

TEST(NiRangeLODData, LevelBeyondTheChildrenStepsDown)
{
    NiLODNodePtr node = new NiLODNode();
    node->AttachChild(MakeLeaf("only", NiPoint3()));
    NiRangeLODDataPtr data = new NiRangeLODData();
    data->AddRange(0.0f, 1.0f);
    data->AddRange(1.0f, 1000.0f);
    node->SetLODData(data);
    node->Update(0.0f);
    // Depth 50 matches the second range, level 1, but the node has just child 0, so the choice
    // steps down to that child instead of drawing nothing.
    CullWith(*node, MakeCamera(NiPoint3(-50, 0, 0)));
    EXPECT_EQ(node->GetIndex(), 0);
}

TEST(NiRangeLODData, LODIndexFollowsIncreasingNearDistances)
{
    NiRangeLODDataPtr data = new NiRangeLODData();
    // Without ranges there is no level to give, whatever index is asked for.
    EXPECT_EQ(data->GetLODIndex(0), -1);
    data->AddRange(0.0f, 10.0f);
    data->AddRange(10.0f, 20.0f);
    data->AddRange(20.0f, 30.0f);
    // Three ranges give levels 0 to 2. Requests outside that span are clamped to its ends, so -3
    // becomes 0 and 7 becomes 2.
    EXPECT_EQ(data->GetLODIndex(-3), 0);
    EXPECT_EQ(data->GetLODIndex(1), 1);
    EXPECT_EQ(data->GetLODIndex(7), 2);
}

TEST(NiScreenLODData, ChoosesByProjectedSize)
{
    NiLODNodePtr node = new NiLODNode();
    for (const char* name : {"big", "medium", "small"}) {
        node->AttachChild(MakeLeaf(name, NiPoint3()));
    }
    NiScreenLODDataPtr data = new NiScreenLODData();
    data->SetBound(NiBound(NiPoint3(), 1.0f));
    // Two thresholds split the sizes into three levels, one for each child: at least a half,
    // between the two, and below 0.05.
    data->AddProportion(0.5f);
    data->AddProportion(0.05f);
    node->SetLODData(data);
    node->Update(0.0f);

    // Default frustum spans 1 unit: s = 2 * r / d.
    const struct {
        float distance;
        int level;
    } cases[] = {{0.5f, 0}, {3.0f, 0}, {10.0f, 1}, {100.0f, 2}};
    // With r = 1 the sizes are 4, about 0.67, 0.2 and 0.02, which give levels 0, 0, 1 and 2. At
    // distance 0.5 the camera is inside the bounding sphere and must still get the most detailed
    // child.
    for (const auto& c : cases) {
        CullWith(*node, MakeCamera(NiPoint3(-c.distance, 0, 0)));
        EXPECT_EQ(node->GetIndex(), c.level) << c.distance;
    }
    EXPECT_EQ(data->GetLODIndex(-1), 0);
    // The highest level is 2, one past the last threshold's index, because sizes below the last
    // threshold have a level of their own.
    EXPECT_EQ(data->GetLODIndex(9), 2);
}

TEST(NiScreenLODData, TakesItsBoundFromTheChildrenWhenNoneIsGiven)
{
    NiLODNodePtr node = new NiLODNode();
    node->AttachChild(MakeLeaf("a", NiPoint3(2, 0, 0)));
    node->SetTranslate(NiPoint3(0, 5, 0));
    NiScreenLODDataPtr data = new NiScreenLODData();
    node->SetLODData(data);
    // No bound was set on the data, so this update has to derive one from the children and carry
    // it to world space. The child ends up at (2, 5, 0) with radius 1.
    node->Update(0.0f);
    const NiBound& world = data->GetWorldBound();
    EXPECT_GT(data->GetBound().GetRadius(), 0.0f);
    // One sphere contains another when the distance between centres plus the inner radius does not
    // exceed the outer radius. The test asks for containment, not an exact sphere, and 1e-4
    // absorbs rounding.
    EXPECT_LE((world.GetCenter() - NiPoint3(2, 5, 0)).Length() + 1.0f, world.GetRadius() + 1e-4f)
        << "the child's sphere lies inside";
}

TEST(NiLODNode, StreamsAndClonesItsData)
{
    NiLODNodePtr node = new NiLODNode();
    node->AttachChild(MakeLeaf("a", NiPoint3()));
    NiRangeLODDataPtr data = new NiRangeLODData();
    data->AddRange(0.0f, 10.0f);
    node->SetLODData(data);

    RegisterLODClasses();
    NiPointer<NiObject> copy = node->StreamCopy();
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->IsEqualTo(node));
    NiPointer<NiObject> clone = node->Clone();
    auto* cloned = NiTypeCastTo<NiLODNode>(clone.Get());
    ASSERT_TRUE(cloned);
    ASSERT_TRUE(cloned->GetLODData());
    EXPECT_NE(cloned->GetLODData(), data.Get()) << "an independent copy";
    EXPECT_TRUE(cloned->GetLODData()->IsEqualTo(data));
    EXPECT_EQ(cloned->GetIndex(), node->GetIndex());

    // This node has a child built the same way as the first one, so the difference under test is
    // the kind of LOD data it carries.
    NiLODNodePtr other = new NiLODNode();
    other->AttachChild(MakeLeaf("a", NiPoint3()));
    other->SetLODData(new NiScreenLODData());
    EXPECT_FALSE(other->IsEqualTo(node)) << "LOD data of different types";
}
