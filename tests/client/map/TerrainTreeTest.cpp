// The terrain quadtree: building from a map root, finding leaves, heights, view distance and objects.
#include "MapTestSupport.h"

#include "client/map/CsGBObject.h"
#include "client/map/CsGBTerrainLeaf.h"
#include "client/map/CsGBTerrainRoot.h"
#include "client/map/MapGlobals.h"
#include "client/map/sUDD.h"
#include "client/map/sUSER_DEFINE.h"
#include "client/world/playerdata/CDataMng.h"

#include "support/map/TestMapBuilder.h"

#include "engine/main/geometry/NiGeometry.h"
#include "engine/main/geometry/NiGeometryData.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace {

// Builds terrain quadtrees from small generated maps and checks the tree's shape, the leaf data
// and how calls on the root node spread to the leaves. Map objects are added by their 2D bound,
// and each leaf that takes one counts as a holder. That count also decides whether an object
// enters the waiting maps, so it matters whether a test calls AddRef before or after adding. The
// objects are locals of a test while the tree belongs to the fixture, so they must be out of the
// tree before the test body ends.
class TerrainTreeTest : public testing::Test {
protected:
    TerrainTreeTest() { RegisterCsNiNode(); g_nLoadMode = LOAD_MODE_GAME; }
    ~TerrainTreeTest() override { g_nLoadMode = 0; }

    // The header and the map root both have to be in place before CreateTree, which compares the
    // header with the depth. Tests change the builder first and call this last.
    bool Build(test::TestMapBuilder& kMap)
    {
        m_kRoot.GetInfo() = kMap.Info();
        m_kRoot.SetMapRoot(kMap.Build());
        return m_kRoot.CreateTree();
    }
    CsGBTerrainNode& Tree() { return m_kRoot.GetRootNode(); }
    // The cast holds only for a map of depth 1, where the root's children are the leaves; deeper
    // maps go through GetLeaf(column, row).
    CsGBTerrainLeaf* Leaf(int i) { return static_cast<CsGBTerrainLeaf*>(Tree().GetChild(i)); }

    CsGBTerrainRoot m_kRoot;
};

TEST_F(TerrainTreeTest, DepthOneGivesARootOfFourLeaves)
{
    test::TestMapBuilder kMap(1);
    ASSERT_TRUE(Build(kMap));
    // Half of the two leaves per side.
    EXPECT_EQ(Tree().GetHalfSpan(), 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Tree().GetChild(i)->IsLeaf()) << i;
    // GetLeaf takes column, then row, and the child index is column + 2 * row: (1, 0) is child 1
    // and (0, 1) is child 2.
    EXPECT_EQ(Tree().GetLeaf(0, 0), Tree().GetChild(0));
    EXPECT_EQ(Tree().GetLeaf(1, 0), Tree().GetChild(1));
    EXPECT_EQ(Tree().GetLeaf(0, 1), Tree().GetChild(2));
    EXPECT_EQ(Tree().GetLeaf(1, 1), Tree().GetChild(3));
}

TEST_F(TerrainTreeTest, ColumnsOutsideTheMapFindTheEdgeLeaf)
{
    // Depth 3 gives 2^3 = 8 leaves per side, so valid columns and rows run from 0 to 7.
    test::TestMapBuilder kMap(3);
    ASSERT_TRUE(Build(kMap));
    EXPECT_EQ(Tree().GetLeaf(-4, 5), Tree().GetLeaf(0, 5)) << "a negative column is column 0";
    EXPECT_EQ(Tree().GetLeaf(8, 5), Tree().GetLeaf(7, 5)) << "column 2^D is the last";
    EXPECT_EQ(Tree().GetLeaf(100, 100), Tree().GetLeaf(7, 7));
    // Leaves are 1000 units wide, so column 6 starts at x = 6000 and row 5 at y = 5000.
    EXPECT_FLOAT_EQ(Tree().GetLeaf(6, 5)->GetData().fOriginX, 6000.0f);
    EXPECT_FLOAT_EQ(Tree().GetLeaf(6, 5)->GetData().fOriginY, 5000.0f);
}

TEST_F(TerrainTreeTest, KeysNodeIdsAndSceneNamesSpellThePath)
{
    test::TestMapBuilder kMap(3);
    ASSERT_TRUE(Build(kMap));
    // Follows the child indices 0, 3, 2 from the root, whose own id is 5. Each step appends its
    // index to the key and as a decimal digit to the id: 5, 50, 503, 5032. The scene name puts the
    // level in front and the key at the end.
    const CsGBTerrainNode* pInner = Tree().GetChild(0);
    const CsGBTerrainNode* pInner2 = pInner->GetChild(3);
    const CsGBTerrainNode* pLeaf = pInner2->GetChild(2);
    struct Case { const CsGBTerrainNode* pNode; const char* szKey; int32_t nID; const char* szName; };
    const Case kCases[] = {
        {&Tree(), "_5", 5, "0_QI_ROOT_5"},
        {pInner, "_5_0", 50, "1_QI_LD_5_0"},
        {pInner2, "_5_0_3", 503, "2_QI_RT_5_0_3"},
        {pLeaf, "_5_0_3_2", 5032, "3_QI_LT_LEAP_5_0_3_2"},
    };
    for (const Case& c : kCases)
    {
        EXPECT_STREQ(c.pNode->GetKey(), c.szKey);
        EXPECT_EQ(c.pNode->GetNodeID(), c.nID) << c.szKey;
        ASSERT_NE(c.pNode->GetNiNode(), nullptr) << c.szKey;
        EXPECT_STREQ(c.pNode->GetNiNode()->GetName(), c.szName);
        EXPECT_EQ(c.pNode->GetNiNode()->GetTerrainNode(), c.pNode) << "back-pointer of " << c.szKey;
    }
    // The scene graph has the same parent links as the quadtree.
    EXPECT_EQ(pLeaf->GetNiNode()->GetParent(), pInner2->GetNiNode());
}

TEST_F(TerrainTreeTest, DepthsOutsideOneToSevenOrAHeaderThatDisagreesBuildNothing)
{
    // The same root is used for each depth, so a refused build must also leave it without children
    // for the next one.
    for (int32_t nDepth : {0, 8, -1})
    {
        test::TestMapBuilder kMap(nDepth);
        EXPECT_FALSE(Build(kMap)) << nDepth;
        EXPECT_EQ(Tree().GetChild(0), nullptr) << nDepth;
        EXPECT_EQ(Tree().GetLeaf(0, 0), nullptr) << nDepth;
    }
    // Depth 2 means 4 x 4 = 16 leaves. A header with 15 leaves, or with 3 per side, contradicts
    // that and is refused even though the depth itself is valid.
    test::TestMapBuilder kWrongCount(2);
    kWrongCount.Info().nLeafCount = 15;
    EXPECT_FALSE(Build(kWrongCount));
    test::TestMapBuilder kWrongSide(2);
    kWrongSide.Info().nLeavesPerSide = 3;
    EXPECT_FALSE(Build(kWrongSide));
}

TEST_F(TerrainTreeTest, LeavesCarryTheirHeightsNameAndOrigin)
{
    test::TestMapBuilder kMap(1);
    kMap.Leaf(1, 0).texture = 42;
    kMap.Leaf(0, 1).content = false;
    // 40 bytes are ten floats. The block is refused as a whole; the heights that are still
    // complete are not used.
    kMap.Leaf(1, 1).cutBytes = 40;
    ASSERT_TRUE(Build(kMap));

    CsGBTerrainLeaf* pLeaf = Leaf(1);
    ASSERT_NE(pLeaf->GetGeometry(), nullptr);
    EXPECT_STREQ(pLeaf->GetGeometry()->GetName(), "42_TBase");
    EXPECT_EQ(pLeaf->GetNiNode()->GetTranslate(), NiPoint3(1000.0f, 0.0f, 0.0f));
    const NiPoint3* pVertices = pLeaf->GetGeometry()->GetModelData()->GetVertices();
    EXPECT_FLOAT_EQ(pVertices[0].z, 0.0f);
    // Index 288 is the last vertex of the 17 x 17 = 289 in a leaf, so a height there shows that
    // the whole block was copied.
    EXPECT_FLOAT_EQ(pVertices[288].z, 2880.0f);
    EXPECT_TRUE(pLeaf->HasContent());
    EXPECT_TRUE(Tree().HasContent()) << "content is set up the ancestors";

    EXPECT_EQ(Leaf(2)->GetHeightCount(), 0u) << "no \"_data\" block";
    EXPECT_EQ(Leaf(3)->GetHeightCount(), 0u) << "a block 40 bytes short gives no heights";
    // Without heights the mesh stays flat at z = 0, but the leaf still has geometry.
    EXPECT_FLOAT_EQ(Leaf(3)->GetGeometry()->GetModelData()->GetVertices()[288].z, 0.0f);
    EXPECT_NE(Leaf(0)->GetGeometry()->GetModelData(), Leaf(1)->GetGeometry()->GetModelData())
        << "each leaf owns a copy of the template";
}

TEST_F(TerrainTreeTest, MoreHeightsThanVerticesSetEveryVertexOnly)
{
    test::TestMapBuilder kMap(1);
    for (int i = 0; i < 300; ++i)
        kMap.Leaf(0, 0).heights.push_back(5.0f + i);
    // The leaf keeps the count of 300, while the mesh takes only the first 289: vertex 288 gets 5
    // + 288 = 293 and the last eleven heights reach no vertex.
    ASSERT_TRUE(Build(kMap));
    EXPECT_EQ(Leaf(0)->GetHeightCount(), 300u);
    const NiGeometryData* pData = Leaf(0)->GetGeometry()->GetModelData();
    ASSERT_EQ(pData->GetVertexCount(), 289u);
    EXPECT_FLOAT_EQ(pData->GetVertices()[288].z, 293.0f);
}

TEST_F(TerrainTreeTest, DistanceChoosesNearFarOrDetached)
{
    test::TestMapBuilder kMap(1);
    ASSERT_TRUE(Build(kMap));
    CsGBTerrainLeaf* pLeaf = Leaf(0);
    const CsGBTerrainNode::sBLOCK& kBlock = pLeaf->GetBlock();
    // Both limits are measured from the leaf's centre, so the radius is added to the range: a leaf
    // changes state by its edge, not by its middle.
    const float fNear = kBlock.fRadius + g_fTerrainDetailDistance;
    const float fFar = kBlock.fRadius + g_fTerrainViewDistance;
    // Points straight down from the leaf's centre; the other leaves are farther away.
    auto at = [&](float fDistance) { Tree().UpdateDistance(kBlock.fCenterX, kBlock.fCenterY - fDistance); };

    at(fNear);
    EXPECT_EQ(pLeaf->GetDetail(), CsGBTerrainLeaf::DETAIL_NEAR) << "exactly radius + detail range is near";
    // Ten units past the limit are enough to leave the near state and still well within the view
    // distance.
    at(fNear + 10.0f);
    EXPECT_EQ(pLeaf->GetDetail(), CsGBTerrainLeaf::DETAIL_FAR);
    at(fFar + 5000.0f);
    EXPECT_EQ(pLeaf->GetDetail(), CsGBTerrainLeaf::DETAIL_NONE);
    EXPECT_FALSE(pLeaf->IsAttached());
    EXPECT_EQ(pLeaf->GetNiNode()->GetParent(), nullptr) << "its scene node is detached";
    // Coming back from the detached state is the point here: the update has to hang the scene node
    // under its parent again as well as set the detail.
    at(100.0f);
    EXPECT_EQ(pLeaf->GetDetail(), CsGBTerrainLeaf::DETAIL_NEAR);
    EXPECT_TRUE(pLeaf->IsAttached());
    EXPECT_TRUE(Tree().IsAttached());
    EXPECT_EQ(pLeaf->GetNiNode()->GetParent(), Tree().GetNiNode()) << "attached again";
}

// A map object with a user flag word, placed over a 2D bound.
class FlaggedObject : public CsGBObject {
public:
    // The flag word decides which of a leaf's object maps the object enters. In these tests 0x800
    // is the pickable map, 0x400 the portal map, 0x4000000 the appear map and 0x8000000 the
    // disappear map.
    FlaggedObject(int32_t nID, uint32_t dwFlags, float fMinX, float fMinY, float fMaxX, float fMaxY)
    {
        m_kUserDefine.m_dwFlags = dwFlags;
        m_pUserDefine = &m_kUserDefine;
        m_Info.nID = nID;
        // The bound is stored as minimum x, minimum y, maximum x, maximum y.
        m_Info.rcBound[0] = fMinX;
        m_Info.rcBound[1] = fMinY;
        m_Info.rcBound[2] = fMaxX;
        m_Info.rcBound[3] = fMaxY;
    }
    ~FlaggedObject() override
    {
        m_kUserDefine.ReleaseAll();
        // m_kUserDefine is destroyed before the base destructor runs, so the base must not find a
        // pointer to it any more.
        m_pUserDefine = nullptr;
    }
    // A quest record of the type (show or hide) met once any of the ids is completed.
    void AddQuest(int32_t nType, std::initializer_list<int32_t> kIDs)
    {
        // The two record types need the cast to their common base, or the conditional expression
        // would have no single type.
        sUDD_QuestBase* pRecord = nType == UDD_QUEST_ON ? static_cast<sUDD_QuestBase*>(new sUDD_QuestOn)
                                                        : new sUDD_QuestOff;
        auto* pCondition = new sQUEST_CONDITION();
        pCondition->m_QuestIDs.assign(kIDs);
        pRecord->m_List.push_back(pCondition);
        // Each type has one slot, so a second call with the same type replaces the record instead
        // of adding a condition to it.
        m_kUserDefine.Get(nType) = pRecord;
    }

private:
    sUSER_DEFINE m_kUserDefine;
};

TEST_F(TerrainTreeTest, AnObjectOverFourLeavesIsHeldFourTimesAndWaitsInTheFirstOnly)
{
    test::TestMapBuilder kMap(1);
    ASSERT_TRUE(Build(kMap));
    // The bound straddles (1000, 1000), the corner where the four leaves meet.
    FlaggedObject kObject(20001, 0x4000000 | 0x800 | 0x400, 900.0f, 900.0f, 1100.0f, 1100.0f);
    kObject.AddRef(); // the test's own holder keeps the object out of the model cache's release

    EXPECT_TRUE(Tree().AddObjectByBound(&kObject));
    EXPECT_EQ(kObject.m_nRefCount, 5u) << "four leaves and the test";
    int nWaiting = 0;
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(Leaf(i)->FindObject(20001), &kObject) << i;
        EXPECT_EQ(Leaf(i)->GetObjectMap(CsGBTerrainLeaf::MAP_PICKABLE).count(20001), 1u) << i;
        EXPECT_EQ(Leaf(i)->GetObjectMap(CsGBTerrainLeaf::MAP_PORTAL).count(20001), 1u) << i;
        nWaiting += static_cast<int>(Leaf(i)->GetObjectMap(CsGBTerrainLeaf::MAP_APPEAR).count(20001));
    }
    // A leaf puts an object in the waiting maps only if it is the first holder. The AddRef above
    // made the count 1 before any leaf saw the object, so none of them qualifies.
    EXPECT_EQ(nWaiting, 0) << "the test's holder came first";

    // One call on the root empties every leaf and every map in it, which leaves the test's own
    // holder.
    Tree().RemoveObject(20001);
    EXPECT_EQ(kObject.m_nRefCount, 1u);
    for (int i = 0; i < 4; ++i)
        for (int m = 0; m < CsGBTerrainLeaf::MAP_COUNT; ++m)
            EXPECT_EQ(Leaf(i)->GetObjectMap(static_cast<CsGBTerrainLeaf::eOBJECT_MAP>(m)).count(20001), 0u);
    EXPECT_EQ(Tree().FindObject(20001), nullptr);
}

TEST_F(TerrainTreeTest, OnlyTheFirstLeafToTakeAnObjectHoldsItInTheWaitingMaps)
{
    test::TestMapBuilder kMap(1);
    ASSERT_TRUE(Build(kMap));
    // No AddRef before adding this time, so leaf 0 finds a count of zero and becomes the first
    // holder. By its bound the object touches leaves 0 and 1 only.
    FlaggedObject kObject(20002, 0x4000000 | 0x8000000, 900.0f, 100.0f, 1100.0f, 200.0f);
    EXPECT_TRUE(Tree().AddObjectByBound(&kObject));
    EXPECT_EQ(kObject.m_nRefCount, 4u) << "a node whose bound it overlaps hands it to all four children";
    EXPECT_EQ(Leaf(0)->GetObjectMap(CsGBTerrainLeaf::MAP_APPEAR).count(20002), 1u);
    EXPECT_EQ(Leaf(0)->GetObjectMap(CsGBTerrainLeaf::MAP_DISAPPEAR).count(20002), 1u);
    for (int i = 1; i < 4; ++i)
    {
        EXPECT_EQ(Leaf(i)->GetObjectMap(CsGBTerrainLeaf::MAP_APPEAR).count(20002), 0u) << i;
        EXPECT_EQ(Leaf(i)->GetObjectMap(CsGBTerrainLeaf::MAP_DISAPPEAR).count(20002), 0u) << i;
    }
    // Raises the count from 4 to 5, so that it ends at 1 and not at 0 when the four leaves let go.
    kObject.AddRef(); // keep the object out of the model cache's release while the tree lets it go
    m_kRoot.ReleaseTree();
    EXPECT_EQ(kObject.m_nRefCount, 1u) << "the released leaves gave up their holders";
}

TEST_F(TerrainTreeTest, AnObjectGoesOnlyBelowTheNodesItsBoundOverlaps)
{
    test::TestMapBuilder kMap(2);
    ASSERT_TRUE(Build(kMap));
    // Lies inside leaf (0, 0) alone. The leaves (0, 0) to (1, 1) share one inner node, which
    // passes the object to all four; leaf (3, 3) is under another inner node that the bound does
    // not overlap.
    FlaggedObject kObject(20003, 0, 100.0f, 100.0f, 300.0f, 300.0f);
    kObject.AddRef();
    EXPECT_TRUE(Tree().AddObjectByBound(&kObject));
    EXPECT_EQ(Tree().GetLeaf(1, 1)->FindObject(20003), &kObject) << "a sibling under the same node";
    EXPECT_EQ(Tree().GetLeaf(3, 3)->FindObject(20003), nullptr);
    EXPECT_EQ(Tree().FindObject(20003), &kObject);

    // The map ends at 4 * 1000 = 4000, so no node takes this object and it needs no holder or
    // removal.
    FlaggedObject kOutside(20005, 0, 9000.0f, 9000.0f, 9500.0f, 9500.0f);
    EXPECT_FALSE(Tree().AddObjectByBound(&kOutside));
    Tree().RemoveObject(20003);
}

TEST_F(TerrainTreeTest, ACompletedQuestShowsAWaitingObjectOnceItsConditionHolds)
{
    test::TestMapBuilder kMap(1);
    ASSERT_TRUE(Build(kMap));
    CDataMng kData; // the player's data: no quest done yet
    // The global points at a local here and has to be put back before kData goes out of scope.
    CDataMng* pSavedData = std::exchange(g_pDataMng, &kData);
    FlaggedObject kAppear(20006, 0x4000000, 100.0f, 100.0f, 200.0f, 200.0f);
    kAppear.AddQuest(UDD_QUEST_ON, {301});
    FlaggedObject kDisappear(20007, 0x8000000, 100.0f, 100.0f, 200.0f, 200.0f);
    kDisappear.AddQuest(UDD_QUEST_OFF, {302});
    ASSERT_TRUE(Tree().AddObjectByBound(&kAppear));
    ASSERT_TRUE(Tree().AddObjectByBound(&kDisappear));
    // Only after adding: an earlier AddRef would make the test the first holder and keep both
    // objects out of the waiting maps.
    kAppear.AddRef();
    kDisappear.AddRef();
    EXPECT_EQ(kAppear.m_bShow, 0) << "hidden while it waits";

    // An id that no condition names changes neither the object nor its place in the waiting map.
    Tree().OnQuestCompleted(999);
    EXPECT_EQ(kAppear.m_bShow, 0);
    EXPECT_EQ(Leaf(0)->GetObjectMap(CsGBTerrainLeaf::MAP_APPEAR).size(), 1u);

    // The test enters nothing in kData itself; the id passed here is what meets the condition.
    // Quest 301 leaves the other object shown, as that one waits for 302.
    Tree().OnQuestCompleted(301);
    EXPECT_EQ(kAppear.m_bShow, 1);
    EXPECT_TRUE(Leaf(0)->GetObjectMap(CsGBTerrainLeaf::MAP_APPEAR).empty()) << "it waits no longer";
    EXPECT_EQ(kDisappear.m_bShow, 1);

    Tree().OnQuestCompleted(302);
    EXPECT_EQ(kDisappear.m_bShow, 0);
    EXPECT_TRUE(Leaf(0)->GetObjectMap(CsGBTerrainLeaf::MAP_DISAPPEAR).empty());
    g_pDataMng = pSavedData;
    Tree().RemoveObject(20006);
    Tree().RemoveObject(20007);
}

TEST_F(TerrainTreeTest, ClearingPickMarksReachesTheMapsItNames)
{
    test::TestMapBuilder kMap(1);
    ASSERT_TRUE(Build(kMap));
    FlaggedObject kPlain(20008, 0, 100.0f, 100.0f, 200.0f, 200.0f);
    FlaggedObject kPickable(20009, 0x800, 100.0f, 100.0f, 200.0f, 200.0f);
    FlaggedObject kCapsule(20010, 0x4000, 100.0f, 100.0f, 200.0f, 200.0f);
    FlaggedObject* apObjects[] = {&kPlain, &kPickable, &kCapsule};
    auto markAll = [&] { for (FlaggedObject* p : apObjects) p->m_bPicked = 1; };
    auto marks = [&] { return std::vector<int>{kPlain.m_bPicked, kPickable.m_bPicked, kCapsule.m_bPicked}; };
    for (FlaggedObject* p : apObjects)
    {
        p->AddRef();
        ASSERT_TRUE(Tree().AddObjectByBound(p));
    }

    // Marks are set again before each call, so each result shows the reach of that call alone. The
    // reach grows: 0x800 only, then 0x800 and 0x4000, then also the object without flags.
    markAll();
    Tree().ClearPickableMarks();
    EXPECT_EQ(marks(), (std::vector<int>{1, 0, 1}));
    markAll();
    Tree().ClearPickMarks();
    EXPECT_EQ(marks(), (std::vector<int>{1, 0, 0}));
    markAll();
    Tree().ClearObjectPickMarks();
    EXPECT_EQ(marks(), (std::vector<int>{0, 0, 0}));
    for (FlaggedObject* p : apObjects)
        Tree().RemoveObject(p->GetInfo().nID);
}

TEST_F(TerrainTreeTest, MarkingUnvisitedReachesEveryObjectOnce)
{
    test::TestMapBuilder kMap(1);
    ASSERT_TRUE(Build(kMap));
    FlaggedObject kObject(20004, 0, 100.0f, 100.0f, 1900.0f, 200.0f);
    kObject.AddRef();
    ASSERT_TRUE(Tree().AddObjectByBound(&kObject));
    // The flag reads the other way round from a first guess: 1 stands for not yet visited, so the
    // test starts from 0.
    kObject.m_bVisit = 0;
    Tree().MarkObjectsUnvisited();
    EXPECT_EQ(kObject.m_bVisit, 1);
    Tree().RemoveObject(20004);
}

} // namespace
