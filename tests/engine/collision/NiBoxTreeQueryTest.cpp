// Oriented-box tree queries: the overlap test, the find with its callbacks on both sides, box-level
// and triangle-level contacts, the box operations, and the ray query into a picker.
#include "CollisionMeshSupport.h"
#include "VolumeTestSupport.h"

#include "engine/collision/NiBoxTree.h"
#include "engine/collision/NiBoxTreeLeaf.h"
#include "engine/collision/NiPickRecord.h"
#include "engine/collision/NiPicker.h"
#include "engine/collision/NiTriangleFirstContact.h"
#include "engine/main/scene/NiNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

using test::MeshArrays;
using test::TreeMesh;

// Every contact a callback saw, and what it answers.
struct Recorder
{
    std::vector<NiTreeContact> seen;
    // By default the search goes on, so a recorder sees every contact unless a test sets another
    // answer.
    int answer = TREE_CONTACT_CONTINUE;
};

// Registered together with a Recorder as its data, which must outlive the searches. The contact is
// copied so that a test can read it after the find has returned; the triangle pointers inside it
// still lead into the trees.
int Record(NiTreeContact* contact, void* data)
{
    auto* recorder = static_cast<Recorder*>(data);
    recorder->seen.push_back(*contact);
    return recorder->answer;
}

// A collision object of another class: it has no callback for the queries.
class OtherCollisionObject : public NiCollisionObject
{
public:
    // Both overrides do nothing, since only the object's class matters to the test that uses it.
    void UpdateWorldData() override {}
    void RecreateWorldData() override {}
};

// A right triangle in the plane z = 0 with its hypotenuse on x + y = 2. Every three corners passed
// to Triangles make one triangle.
const MeshArrays FLOOR = test::Triangles({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}});
// Upright triangles through the floor's plane: one piercing the floor triangle at (0.5, 0.5, 0),
// one crossing the plane only beyond its hypotenuse, though inside its box.
const MeshArrays PIERCING = test::Triangles({{0.5f, 0.5f, -1}, {0.5f, 0.5f, 1}, {0.7f, 0.3f, 0}});
// It meets z = 0 between (1.8, 1.8) and (1.9, 1.5), where x + y runs from 3.6 to 3.4, past the
// hypotenuse at 2.
const MeshArrays BESIDE = test::Triangles({{1.8f, 1.8f, -1}, {1.8f, 1.8f, 1}, {1.9f, 1.5f, 0}});
// The same lopsided triangle at z = -1 and z = 1 (a root box from z = -1 to 1 over two leaves).
const MeshArrays LAYERS = test::Triangles({{0, 0, -1}, {6, 0, -1}, {0, 3, -1}, {0, 0, 1}, {6, 0, 1}, {0, 3, 1}});

// Passes each mesh's shape both as the object and as the geometry. A search without a contact
// leaves found as it was, so a test that checks it sets it to false beforehand.
int Find(TreeMesh& a, TreeMesh& b, int depthA, int depthB, bool& found)
{
    return a.Tree()->FindCollisions(b.Tree(), a.shape, b.shape, a.shape, b.shape, depthA, depthB, found);
}

// The point expected of a box-level contact at time 0, taken from the world boxes.
NiPoint3 Midpoint(const NiBoxTreeNode& a, const NiBoxTreeNode& b)
{
    return (a.GetWorldBox().GetCenter() + b.GetWorldBox().GetCenter()) * 0.5f;
}

} // namespace

TEST(NiBoxTreeQuery, TwoLeafTreesMeetAtTheTriangleLevelOnlyWhenTheirTrianglesDo)
{
    TreeMesh floor = test::MakeTreeMesh(FLOOR);
    TreeMesh piercing = test::MakeTreeMesh(PIERCING);
    TreeMesh beside = test::MakeTreeMesh(BESIDE);
    Recorder recorder;
    // Only side A has a callback, so each contact is recorded once.
    floor.data->SetCollideCallback(Record, &recorder);

    // With -1 on both sides the find below goes down to the triangles, while this test answers
    // from the boxes alone.
    EXPECT_TRUE(floor.Tree()->TestCollision(piercing.Tree(), floor.shape, piercing.shape, -1, -1));
    EXPECT_TRUE(floor.Tree()->TestCollision(beside.Tree(), floor.shape, beside.shape, -1, -1))
        << "the boxes overlap; the test never compares triangles";

    bool found = false;
    EXPECT_EQ(Find(floor, piercing, -1, -1, found), 0);
    EXPECT_TRUE(found);
    ASSERT_EQ(recorder.seen.size(), 1u);
    const NiTreeContact& contact = recorder.seen[0];
    EXPECT_EQ(contact.m_fTime, 0.0f);
    // The triangles share the whole stretch from (0.5, 0.5, 0) to (0.7, 0.3, 0); the contact is
    // the end where the upright edge crosses the floor.
    test::ExpectNear(contact.m_kPoint, NiPoint3(0.5f, 0.5f, 0), 1e-6f, "where the upright edge pierces");
    // Compared by address: the contact hands out the leaf's own corner array, not a copy of the
    // corners.
    EXPECT_EQ(contact.m_ppkTriangleA, static_cast<const NiBoxTreeLeaf*>(floor.Tree()->GetRoot())->GetVertices());
    EXPECT_EQ(contact.m_ppkTriangleB, static_cast<const NiBoxTreeLeaf*>(piercing.Tree()->GetRoot())->GetVertices());
    // A leaf's box is flat along axis 2, so that axis is the triangle's normal.
    EXPECT_EQ(contact.m_kNormalA, floor.Tree()->GetRoot()->GetWorldBox().GetAxis(2)) << "the triangle's normal";

    recorder.seen.clear();
    found = false;
    EXPECT_EQ(Find(floor, beside, -1, -1, found), 0);
    EXPECT_FALSE(found);
    EXPECT_TRUE(recorder.seen.empty());

    // A depth of 0 on either side stops at the boxes.
    for (const auto& depths : {std::pair{0, -1}, std::pair{-1, 0}}) {
        recorder.seen.clear();
        found = false;
        EXPECT_EQ(Find(floor, beside, depths.first, depths.second, found), 0);
        // The same pair found nothing at the triangle level; with the search stopped at the boxes,
        // their overlap is enough.
        EXPECT_TRUE(found);
        ASSERT_EQ(recorder.seen.size(), 1u);
        // Null triangle pointers tell a callback that the contact was made between boxes, so it
        // must check them before reading corners.
        EXPECT_EQ(recorder.seen[0].m_ppkTriangleA, nullptr);
        EXPECT_EQ(recorder.seen[0].m_ppkTriangleB, nullptr);
        EXPECT_EQ(recorder.seen[0].m_fTime, 0.0f) << "motionless trees";
        EXPECT_EQ(recorder.seen[0].m_kPoint, Midpoint(*floor.Tree()->GetRoot(), *beside.Tree()->GetRoot()));
    }
}

TEST(NiBoxTreeQuery, SideBSeesTheObjectsAndNormalsExchangedAndRunsWhateverSideAAnswered)
{
    TreeMesh floor = test::MakeTreeMesh(FLOOR);
    TreeMesh piercing = test::MakeTreeMesh(PIERCING);
    Recorder sideA;
    Recorder sideB;
    floor.data->SetCollideCallback(Record, &sideA);
    piercing.data->SetCollideCallback(Record, &sideB);

    // The result is 2 if either side answers 2, otherwise 1 if either answer is not 0, otherwise
    // 0. The answers -5 and 7 therefore both come back as 1.
    const struct
    {
        int answerA;
        int answerB;
        int result;
    } cases[] = {{0, 0, 0}, {1, 0, 1}, {0, 1, 1}, {2, 0, 2}, {2, 1, 2}, {1, 2, 2}, {-5, 0, 1}, {0, 7, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.answerA << " " << c.answerB);
        // Assigns into the existing recorder, because the callbacks were registered with its
        // address; this also empties what it has seen.
        sideA = Recorder{{}, c.answerA};
        sideB = Recorder{{}, c.answerB};
        bool found = false;
        EXPECT_EQ(Find(floor, piercing, -1, -1, found), c.result);
        ASSERT_EQ(sideA.seen.size(), 1u);
        ASSERT_EQ(sideB.seen.size(), 1u) << "side B runs even after side A's 2";
        const NiTreeContact& a = sideA.seen[0];
        const NiTreeContact& b = sideB.seen[0];
        EXPECT_EQ(a.m_pkObjectA, floor.shape);
        EXPECT_EQ(a.m_pkObjectB, piercing.shape);
        EXPECT_EQ(b.m_pkObjectA, piercing.shape);
        EXPECT_EQ(b.m_pkObjectB, floor.shape);
        EXPECT_EQ(b.m_kNormalA, a.m_kNormalB);
        EXPECT_EQ(b.m_kNormalB, a.m_kNormalA);
        // Without this the two exchange checks could pass on equal normals. The floor's normal is
        // vertical and the upright triangle's is horizontal.
        EXPECT_NE(a.m_kNormalA, a.m_kNormalB);
        EXPECT_EQ(b.m_pkGeometryA, floor.shape) << "the geometry stays";
        EXPECT_EQ(b.m_pkGeometryB, piercing.shape);
        EXPECT_EQ(b.m_fTime, a.m_fTime);
        EXPECT_EQ(b.m_kPoint, a.m_kPoint);
        // The triangles are not exchanged either. On side B, triangle A still belongs to geometry
        // A, while object A is the other mesh.
        EXPECT_EQ(b.m_ppkTriangleA, a.m_ppkTriangleA);
    }
}

TEST(NiBoxTreeQuery, TheCallbackComesFromTheObjectElseFromItsGeometry)
{
    TreeMesh floor = test::MakeTreeMesh(FLOOR);
    TreeMesh piercing = test::MakeTreeMesh(PIERCING);
    Recorder onGeometry;
    // This callback is the fallback; it should run only where the object passed in has no
    // collision object of its own.
    floor.data->SetCollideCallback(Record, &onGeometry);
    Recorder onObject;
    NiPointer<NiNode> owner = new NiNode();
    NiPointer<NiCollisionData> ownerData = new NiCollisionData(owner);
    // Both the node and the floor geometry now have a callback, so the first find shows which one
    // is preferred.
    ownerData->SetCollideCallback(Record, &onObject);
    NiPointer<NiNode> plain = new NiNode();
    NiPointer<NiNode> foreign = new NiNode();
    // This node does have a collision object, so the geometry's callback is not used in its place,
    // yet that object offers none itself.
    foreign->SetCollisionObject(new OtherCollisionObject());

    const auto find = [&](NiAVObject* object) {
        bool found = false;
        // The geometries stay the same in each call and object B is null, so only the choice of
        // object A can change which callback runs.
        return floor.Tree()->FindCollisions(piercing.Tree(), object, nullptr, floor.shape, piercing.shape, -1, -1,
                                            found);
    };
    find(owner);
    EXPECT_EQ(onObject.seen.size(), 1u);
    EXPECT_TRUE(onGeometry.seen.empty());
    find(plain);
    EXPECT_EQ(onGeometry.seen.size(), 1u) << "an object without collision object: the geometry's";
    find(nullptr);
    find(foreign);
    // The counts are those from before the last two finds, so neither of these reached a recorder.
    EXPECT_EQ(onObject.seen.size(), 1u) << "no object, or another kind of collision object: nothing runs";
    EXPECT_EQ(onGeometry.seen.size(), 1u);
}

TEST(NiBoxTreeQuery, CallbacksAnsweringZeroVisitEveryTouchingLeafPair)
{
    // A square of two floor triangles and an upright triangle across its diagonal.
    TreeMesh square =
        test::MakeTreeMesh(test::Triangles({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {2, 2, 0}, {0, 2, 0}, {2, 0, 0}}));
    // Lies in the plane x = y and cuts z = 0 from (0.75, 0.75) to (1.25, 1.25), so it crosses the
    // square's diagonal at (1, 1) and meets both floor triangles.
    TreeMesh across = test::MakeTreeMesh(test::Triangles({{0.5f, 0.5f, -1}, {1.5f, 1.5f, -1}, {1, 1, 1}}));
    Recorder recorder;
    square.data->SetCollideCallback(Record, &recorder);

    bool found = false;
    EXPECT_EQ(Find(square, across, -1, -1, found), 0);
    EXPECT_TRUE(found);
    std::vector<const NiBoxTreeLeaf*> leaves;
    test::CollectLeaves(square.Tree()->GetRoot(), leaves);
    const auto& upright = static_cast<const NiBoxTreeLeaf&>(*across.Tree()->GetRoot());
    size_t touching = 0;
    for (const NiBoxTreeLeaf* leaf : leaves) {
        float time = 0.0f;
        NiPoint3 point;
        // Counts the touching pairs by comparing the upright triangle with every leaf directly,
        // which gives the search a figure to match without using its descent.
        touching += FindTriangleContact(*leaf, upright, time, point) ? 1 : 0;
    }
    EXPECT_EQ(touching, 2u);
    // Must hold before the loop below, which reads one recorded contact per leaf.
    ASSERT_EQ(recorder.seen.size(), touching);
    // Depth first, first children first: each floor leaf once, in tree order.
    for (size_t i = 0; i < leaves.size(); ++i) {
        EXPECT_EQ(recorder.seen[i].m_ppkTriangleA, leaves[i]->GetVertices()) << i;
        EXPECT_EQ(recorder.seen[i].m_ppkTriangleB, upright.GetVertices()) << i;
        test::ExpectNear(recorder.seen[i].m_kPoint, NiPoint3(1, 1, 0), 1e-6f, "where the diagonal crosses it");
    }

    // A 1 ends the search at the first contact.
    recorder = Recorder{{}, TREE_CONTACT_STOP};
    found = false;
    EXPECT_EQ(Find(square, across, -1, -1, found), 1);
    // Two pairs touch, so a single recorded contact shows that the second was not visited.
    EXPECT_EQ(recorder.seen.size(), 1u);
}

TEST(NiBoxTreeQuery, ATreeAgainstItselfFindsNothing)
{
    TreeMesh floor = test::MakeTreeMesh(FLOOR);
    Recorder recorder;
    floor.data->SetCollideCallback(Record, &recorder);
    // Its boxes and triangles coincide with themselves, so without an exception for the same tree
    // everything would count as a contact.
    EXPECT_FALSE(floor.Tree()->TestCollision(floor.Tree(), floor.shape, floor.shape, -1, -1));
    bool found = false;
    EXPECT_EQ(Find(floor, floor, -1, -1, found), 0);
    EXPECT_FALSE(found);
    EXPECT_TRUE(recorder.seen.empty());
}

TEST(NiBoxTreeQuery, MovingBoxesMeetWhereTheFirstSeparatingAxisCloses)
{
    // Two floor triangles side by side in one plane, B sliding towards A by 5 over the interval.
    TreeMesh a = test::MakeTreeMesh(FLOOR);
    TreeMesh b = test::MakeTreeMesh(FLOOR, test::Placed(NiPoint3(5, 0, 0)));
    for (TreeMesh* mesh : {&a, &b}) {
        // Velocity counts per unit of time, so with an interval of 1 the -5 set below moves B by 5
        // in all.
        mesh->Tree()->SetTimeInterval(1.0f);
    }
    b.Tree()->SetVelocity(NiPoint3(-5, 0, 0));
    Recorder recorder;
    a.data->SetCollideCallback(Record, &recorder);

    bool found = false;
    // A depth of 0 on both sides keeps the test at the root boxes.
    EXPECT_TRUE(a.Tree()->TestCollision(b.Tree(), a.shape, b.shape, 0, 0));
    EXPECT_EQ(Find(a, b, 0, 0, found), 0);
    ASSERT_EQ(recorder.seen.size(), 1u);
    // A's box ends at x = 2 and B's starts at x = 5. At speed 5 the gap of 3 is gone after 0.6.
    EXPECT_FLOAT_EQ(recorder.seen[0].m_fTime, 0.6f) << "the gap of 3 closes at 3/5";
    test::ExpectNear(recorder.seen[0].m_kPoint, NiPoint3(2, 1, 0), 1e-5f, "the middle of B's facing edge");
    EXPECT_EQ(recorder.seen[0].m_kNormalA, NiPoint3::UNIT_Z) << "flat boxes answer their flat axis";

    // Moving boxes that already overlap on every axis: time 0 at the midpoint of the centres.
    TreeMesh c = test::MakeTreeMesh(FLOOR, test::Placed(NiPoint3(0.5f, 0, 0)));
    // Shifted by only 0.5, C starts inside A's extent on every axis, so its motion along y must
    // not affect the time of the contact.
    c.Tree()->SetTimeInterval(1.0f);
    c.Tree()->SetVelocity(NiPoint3(0, 3, 0));
    recorder.seen.clear();
    EXPECT_EQ(Find(a, c, 0, 0, found), 0);
    ASSERT_EQ(recorder.seen.size(), 1u);
    EXPECT_EQ(recorder.seen[0].m_fTime, 0.0f);
    EXPECT_EQ(recorder.seen[0].m_kPoint, Midpoint(*a.Tree()->GetRoot(), *c.Tree()->GetRoot()));

    // Moving away: no contact, found untouched.
    b.Tree()->SetVelocity(NiPoint3(5, 0, 0));
    recorder.seen.clear();
    found = false;
    // The boxes start 3 apart and the gap only grows, so no time within the interval brings them
    // together.
    EXPECT_FALSE(a.Tree()->TestCollision(b.Tree(), a.shape, b.shape, 0, 0));
    EXPECT_EQ(Find(a, b, 0, 0, found), 0);
    EXPECT_FALSE(found);
    EXPECT_TRUE(recorder.seen.empty());
}

TEST(NiBoxTreeQuery, RaysMissBoxesBesideParallelSlabsAndBehindThem)
{
    TreeMesh layers = test::MakeTreeMesh(LAYERS);
    const NiBoxTreeNode& box = *layers.Tree()->GetRoot();
    // Most directions are 0 along some axes. There the ray never crosses the slab's planes, and
    // only the origin's place between them decides.
    const struct
    {
        NiPoint3 origin;
        NiPoint3 direction;
        bool hits;
        const char* what;
    } cases[] = {
        {{1, 0.5f, -5}, {0, 0, 1}, true, "through the box"},
        {{20, 20, -5}, {0, 0, 1}, false, "parallel to the side slabs, outside them"},
        {{1, 0.5f, 5}, {0, 0, 1}, false, "the box behind the origin"},
        {{1, 0.5f, 5}, {0, 0, -1}, true, "turned towards it"},
        {{1, 0.5f, 0}, {1, 0, 0}, true, "from inside"},
        {{1, 0.5f, 5}, {1, 0, 0}, false, "parallel to the top slab, above it"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(box.RayHitsBox(c.origin, c.direction), c.hits) << c.what;
    }
}

TEST(NiBoxTreeQuery, AFlatBoxAnswersItsFlatAxisOnBothSides)
{
    TreeMesh layers = test::MakeTreeMesh(LAYERS);
    const NiBoxTreeNode& root = *layers.Tree()->GetRoot();
    // The root spans both layers and has volume; its first child holds one horizontal triangle and
    // is flat along z.
    const NiBoxTreeNode& leaf = *root.GetChild(0);
    const NiPoint3 axis = leaf.GetWorldBox().GetAxis(2);
    EXPECT_EQ(leaf.BoxNormalAt(leaf.GetWorldBox().GetCenter() + NiPoint3(0, 0, 3)), axis);
    // The point lies on the other side, yet the sign stays the same: a flat box's normal does not
    // turn towards the point asked about.
    EXPECT_EQ(leaf.BoxNormalAt(leaf.GetWorldBox().GetCenter() - NiPoint3(0, 0, 3)), axis);

    // A box with volume: the normal of its inscribed ellipsoid, unit length.
    const NiBoxBV& box = root.GetWorldBox();
    const NiPoint3 top = box.GetCenter() + box.GetAxis(2) * box.GetExtent(2);
    test::ExpectNear(root.BoxNormalAt(top), box.GetAxis(2), 1e-6f, "on the face of axis 2");
    // This point is on the edge where the faces of axes 0 and 2 meet. The normal there mixes both
    // axes, so only its length is checked.
    const NiPoint3 corner = box.GetCenter() + box.GetAxis(0) * box.GetExtent(0) + box.GetAxis(2) * box.GetExtent(2);
    EXPECT_NEAR(root.BoxNormalAt(corner).Length(), 1.0f, 1e-6f);
}

TEST(NiBoxTreeQuery, ARayRecordsEveryLeafItHits)
{
    TreeMesh layers = test::MakeTreeMesh(LAYERS);
    NiPicker picker;
    picker.m_bWantNormal = true;
    bool hit = false;
    // The ray starts at z = 5 and runs straight down, reaching the layers at z = 1 and z = -1
    // after 4 and 6. The direction has unit length, so these are distances too.
    EXPECT_EQ(layers.Tree()->PickRay(NiPoint3(1, 0.5f, 5), NiPoint3(0, 0, -1), picker, hit, layers.shape, 0), 0);
    EXPECT_TRUE(hit);
    // Stops here on a wrong count, because the lines below fetch records 0 and 1.
    ASSERT_EQ(picker.GetRecordCount(), 2u);
    std::vector<NiPickRecord*> records = {picker.GetRecord(0), picker.GetRecord(1)};
    // Sorted by distance, since the order in which the leaves are reached is not what this test is
    // about.
    std::sort(records.begin(), records.end(),
              [](const NiPickRecord* l, const NiPickRecord* r) { return l->m_fDistance < r->m_fDistance; });
    const float distances[2] = {4.0f, 6.0f};
    const NiPoint3 points[2] = {{1, 0.5f, 1}, {1, 0.5f, -1}};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(records[i]->m_spObject, layers.shape);
        EXPECT_FLOAT_EQ(records[i]->m_fDistance, distances[i]);
        test::ExpectNear(records[i]->m_kIntersection, points[i], 1e-6f, "point");
        test::ExpectNear(records[i]->m_kNormal, NiPoint3::UNIT_Z, 1e-6f, "unit normal");
    }

    // A ray beside the mesh leaves the flag alone and takes no record.
    picker.Clear();
    hit = false;
    // At (30, 30) the vertical ray passes far outside the mesh, which reaches only to x = 6 and y
    // = 3.
    layers.Tree()->PickRay(NiPoint3(30, 30, 5), NiPoint3(0, 0, -1), picker, hit, layers.shape, 0);
    EXPECT_FALSE(hit);
    EXPECT_EQ(picker.GetRecordCount(), 0u);
}
