// The terrain quadtree as the frame sees it: the visibility walk and the ray picks of its leaves.
#include "MapTestSupport.h"

#include "client/map/CsGBCamera.h"
#include "client/map/CsGBObject.h"
#include "client/map/CsGBTerrainLeaf.h"
#include "client/map/CsGBTerrainRoot.h"
#include "client/map/MapGlobals.h"
#include "client/map/sUSER_DEFINE.h"

#include "support/map/TestMapBuilder.h"

#include "engine/collision/NiPickRecord.h"
#include "engine/collision/NiPicker.h"
#include "engine/main/geometry/NiGeometry.h"
#include "engine/main/geometry/NiGeometryData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

// Checks what a frame does with a built quadtree: marking visible nodes, picking with rays and
// drawing the leaf meshes. The visibility passes leave flags on the nodes, and the draw walk reads
// those flags, so drawing can be tested with flags set by hand and no camera. Picks append records
// to an NiPicker, and which leaves answer depends on the detail state set by the last
// UpdateDistance. A mark on each object keeps one held by several leaves from being picked twice
// in a pass, so marks must be cleared between passes.
class TerrainViewTest : public testing::Test {
protected:
    TerrainViewTest() { RegisterCsNiNode(); g_nLoadMode = LOAD_MODE_GAME; }
    ~TerrainViewTest() override { g_nLoadMode = 0; }

    bool Build(test::TestMapBuilder& kMap)
    {
        m_kRoot.GetInfo() = kMap.Info();
        m_kRoot.SetMapRoot(kMap.Build());
        if (!m_kRoot.CreateTree())
            return false;
        // Brings world transforms and bounds up to date after building; culling and ray tests work
        // on those, not on the local transforms.
        Tree().GetNiNode()->Update(0.0f);
        return true;
    }
    CsGBTerrainNode& Tree() { return m_kRoot.GetRootNode(); }
    CsGBTerrainLeaf* Leaf(int i) { return static_cast<CsGBTerrainLeaf*>(Tree().GetChild(i)); }

    CsGBTerrainRoot m_kRoot;
};

// The keys of the visible nodes below (and with) the node.
void CollectVisible(const CsGBTerrainNode& kNode, std::set<std::string>& kKeys)
{
    if (kNode.IsVisible())
        kKeys.insert(kNode.GetKey());
    // Goes on below a node that is not visible, so a flag wrongly set under a hidden parent shows
    // up in the set. Leaves have no children, which ends the recursion.
    for (int i = 0; i < 4; ++i)
        if (const CsGBTerrainNode* pChild = kNode.GetChild(i))
            CollectVisible(*pChild, kKeys);
}

// A camera high above the middle of a map of 4 x 4 leaves, seeing all of it.
class TerrainCamera {
public:
    // The passes take no camera argument, so merely having this object alive is what lets them
    // see. Tests must keep it until the last pass is done.
    TerrainCamera()
    {
        m_kCamera.Init(nullptr, nullptr);
        sCAMERA_SETUP kSetup;
        kSetup.s_fTargetX = 2000.0f;
        kSetup.s_fTargetY = 2000.0f;
        kSetup.s_fTargetZ = 0.0f;
        kSetup.s_fYaw = 0.0f;
        // Minus a quarter turn: straight down on (2000, 2000), the middle of 4 x 4 leaves of 1000
        // units.
        kSetup.s_fPitch = -1.5707964f;
        kSetup.s_fDist = 30000.0f;
        m_kCamera.Reset(&kSetup);
    }

private:
    CsGBCamera m_kCamera;
};

TEST_F(TerrainViewTest, TheVisibilityPassMarksWhatTheCameraSeesDownToTheLeaves)
{
    test::TestMapBuilder kMap(2);
    ASSERT_TRUE(Build(kMap));
    TerrainCamera kCamera;
    Tree().GetChild(1)->GetNiNode()->SetAppCulled(true);             // an unseen node hides its subtree
    Tree().GetChild(0)->GetChild(3)->GetNiNode()->SetAppCulled(true); // an unseen leaf only itself
    Tree().GetChild(2)->SetAttached(false);                           // a detached node is skipped

    Tree().VisibilityPass(0.0f);
    std::set<std::string> kVisible;
    CollectVisible(Tree(), kVisible);
    // Ten keys: the root, inner node 0 with three of its leaves, and inner node 3 with all four.
    // Nodes 1 and 2 are missing together with everything below them.
    EXPECT_EQ(kVisible, (std::set<std::string>{"_5", "_5_0", "_5_0_0", "_5_0_1", "_5_0_2", "_5_3", "_5_3_0",
                                                "_5_3_1", "_5_3_2", "_5_3_3"}));

    // The flags stay on the nodes after a pass, so they are cleared to let MarkVisible start from
    // nothing.
    Tree().ClearVisible();
    kVisible.clear();
    CollectVisible(Tree(), kVisible);
    EXPECT_TRUE(kVisible.empty());

    Tree().MarkVisible();
    CollectVisible(Tree(), kVisible);
    EXPECT_EQ(kVisible.count("_5_2_1"), 1u) << "marking looks at the camera only, not at attachment";
    EXPECT_EQ(kVisible.count("_5_1"), 0u);
    EXPECT_EQ(kVisible.count("_5_0_3"), 1u) << "a leaf is marked once its parent is seen";
    Tree().ClearVisible();
}

TEST_F(TerrainViewTest, WithoutACameraNothingIsVisible)
{
    test::TestMapBuilder kMap(1);
    ASSERT_TRUE(Build(kMap));
    // Without a camera even the root stays unmarked, so the walk never gets to the leaves.
    Tree().VisibilityPass(0.0f);
    Tree().MarkVisible();
    EXPECT_FALSE(Tree().IsVisible());
    EXPECT_FALSE(Leaf(0)->IsVisible());
}

// A pickable map object whose model is one small triangle high above the terrain at (x, y).
class PickableObject : public CsGBObject {
public:
    PickableObject(int32_t nID, float fX, float fY)
    {
        m_kUserDefine.m_dwFlags = 0x800;
        m_pUserDefine = &m_kUserDefine;
        m_Info.nID = nID;
        // 100 units to each side, so an object near a leaf's edge overlaps the neighbouring leaf
        // too.
        m_Info.rcBound[0] = fX - 100.0f;
        m_Info.rcBound[1] = fY - 100.0f;
        m_Info.rcBound[2] = fX + 100.0f;
        m_Info.rcBound[3] = fY + 100.0f;
        NiNode* pModel = map_test::Node("Model", {map_test::Triangle("Box")});
        // Shifts the model by 0.1 so that a vertical ray at (x, y) meets it at local (0.1, 0.1)
        // and not exactly at its origin, where a hit could depend on rounding.
        pModel->SetTranslate(NiPoint3(fX - 0.1f, fY - 0.1f, 5000.0f));
        // The model has no parent to update it, so its world position has to be computed here
        // before rays are cast at it.
        pModel->Update(0.0f);
        m_NodeObj.SetNode(pModel, 0, false);
        AddRef(); // the test's own holder
    }
    ~PickableObject() override
    {
        m_NodeObj.Release(); // its geometry entries go with the model
        // The base destructor runs after m_kUserDefine is gone and must not find a pointer to it.
        m_pUserDefine = nullptr;
    }

private:
    sUSER_DEFINE m_kUserDefine;
};

// Which of the given objects the picker's records hit, in record order.
std::vector<const NiAVObject*> Hits(const NiPicker& kPicker)
{
    // Bare pointers, meant only for comparing with objects that the tree or the test keeps alive.
    std::vector<const NiAVObject*> kHits;
    for (unsigned int i = 0; i < kPicker.GetRecordCount(); ++i)
        kHits.push_back(kPicker.GetRecord(i)->m_spObject);
    return kHits;
}

TEST_F(TerrainViewTest, EachPickReachesTheLeavesOfItsDetailStates)
{
    test::TestMapBuilder kMap(1);
    ASSERT_TRUE(Build(kMap));
    const float fDetail = g_fTerrainDetailDistance;
    // With no detail range, near means within the leaf's own radius. (500, 500) is the middle of
    // leaf 0, while the middle of leaf 3 is about 1414 away.
    g_fTerrainDetailDistance = 0.0f;
    Tree().UpdateDistance(500.0f, 500.0f); // leaf 0 near, the others far
    // The global can be restored at once, since the leaves keep their state until the next
    // UpdateDistance.
    g_fTerrainDetailDistance = fDetail;
    ASSERT_EQ(Leaf(0)->GetDetail(), CsGBTerrainLeaf::DETAIL_NEAR);
    ASSERT_EQ(Leaf(3)->GetDetail(), CsGBTerrainLeaf::DETAIL_FAR);

    using Pick = void (CsGBTerrainNode::*)(NiPicker&, const NiPoint3&, const NiPoint3&);
    // Pointers to members let one loop run the same two rays through six picks. The map holds no
    // objects, so a pick limited to pickable objects hits nothing at all.
    const struct {
        const char* szName;
        Pick pfnPick;
        bool bNear, bFar; // whether the terrain of the near leaf 0 and the far leaf 3 is hit
    } kCases[] = {
        {"terrain and pickable", &CsGBTerrainNode::PickTerrainAndPickable, true, false},
        {"pickable once", &CsGBTerrainNode::PickPickableOnce, false, false},
        {"all", &CsGBTerrainNode::PickAll, true, true},
        {"geometry", &CsGBTerrainNode::PickGeometry, true, true},
        {"camera", &CsGBTerrainNode::PickForCamera, true, false},
        {"ground", &CsGBTerrainNode::PickForGround, true, true},
    };
    const NiPoint3 kDown(0.0f, 0.0f, -1.0f);
    for (const auto& kCase : kCases)
    {
        // The odd fractions keep the ray off the mesh edges. (500, 500) is itself a vertex, 8 *
        // 62.5, where a ray could meet several triangles or slip between them.
        NiPointer<NiPicker> spPicker = new NiPicker();
        (Tree().*kCase.pfnPick)(*spPicker, NiPoint3(500.3f, 500.7f, 90000.0f), kDown);
        // True only for exactly one record, that of this leaf's mesh; an extra hit counts as a
        // mismatch as much as a missing one.
        EXPECT_EQ(Hits(*spPicker) == std::vector<const NiAVObject*>{Leaf(0)->GetGeometry()}, kCase.bNear)
            << kCase.szName;
        // Drops the records of the first ray, which would otherwise be counted with the second.
        spPicker->Clear();
        (Tree().*kCase.pfnPick)(*spPicker, NiPoint3(1500.3f, 1500.7f, 90000.0f), kDown);
        EXPECT_EQ(Hits(*spPicker) == std::vector<const NiAVObject*>{Leaf(3)->GetGeometry()}, kCase.bFar)
            << kCase.szName;
    }
}

TEST_F(TerrainViewTest, APickPassPicksAnObjectInSeveralLeavesOnce)
{
    test::TestMapBuilder kMap(1);
    ASSERT_TRUE(Build(kMap));
    // The bound runs from x = 899.9 to 1099.9 and so crosses the leaf edge at 1000, while the ray
    // at 999.9 comes down over leaf 0.
    PickableObject kObject(30001, 999.9f, 500.2f);
    ASSERT_TRUE(Tree().AddObjectByBound(&kObject));
    ASSERT_EQ(kObject.m_nRefCount, 5u) << "the four leaves below the root and the test";
    NiPointer<NiPicker> spPicker = new NiPicker();

    Tree().ClearPickableMarks();
    // All four leaves hold the object. The first to pick it sets m_bPicked, and the others then
    // pass over it.
    Tree().PickAll(*spPicker, NiPoint3(999.9f, 500.2f, 90000.0f), NiPoint3(0.0f, 0.0f, -1.0f));
    const std::vector<const NiAVObject*> kHits = Hits(*spPicker);
    ASSERT_EQ(kHits.size(), 2u) << "the terrain of leaf 0 and the object once";
    EXPECT_EQ(std::count(kHits.begin(), kHits.end(), Leaf(0)->GetGeometry()), 1);
    // The record names the geometry that was hit, here the triangle below the model node, not the
    // model itself.
    EXPECT_EQ(std::count(kHits.begin(), kHits.end(), kObject.GetNode()->GetAt(0)), 1);
    EXPECT_EQ(kObject.m_bPicked, 1);

    spPicker->Clear();
    Tree().PickPickableOnce(*spPicker, NiPoint3(999.9f, 500.2f, 90000.0f), NiPoint3(0.0f, 0.0f, -1.0f));
    EXPECT_EQ(spPicker->GetRecordCount(), 0u) << "marked: not picked again before the marks are cleared";
    // The object dies with this test body, before the fixture's tree, so no leaf may still hold
    // it.
    Tree().RemoveObject(30001);
}

} // namespace

#include "engine/dx9/DrawTestSupport.h"
#include "support/d3d9/RecordingDevice.h"
#include "support/d3d9/RendererTestSupport.h"

namespace {

// Frames on Wine's Direct3D 9 device with a map of depth 1 (flat leaves) whose four leaf meshes are
// drawn by the vertex-colour shader.
class TerrainDraw : public testing::Test {
protected:
    void SetUp() override
    {
        // Skipping leaves SetUp at once, but TearDown still runs, so ReleaseTree must also cope
        // with a root whose tree was not created.
        if (!m_kReal.IsValid())
            GTEST_SKIP() << "no Direct3D 9 device on this display: " << m_kReal.Error();
        RegisterCsNiNode();
        g_nLoadMode = LOAD_MODE_GAME;
        test::TestMapBuilder kMap(1);
        for (int i = 0; i < 4; ++i)
            kMap.Leaf(i % 2, i / 2).heights.assign(static_cast<size_t>(kMap.VertexCount()), 0.0f);
        m_kRoot.GetInfo() = kMap.Info();
        m_kRoot.SetMapRoot(kMap.Build());
        ASSERT_TRUE(m_kRoot.CreateTree());
        // The shader is initialised before the meshes are set to draw with it.
        ASSERT_TRUE(m_spShader->Initialize());
        for (int i = 0; i < 4; ++i)
            test::DrawWith(Leaf(i).GetGeometry(), m_spShader);
    }
    void TearDown() override
    {
        m_kRoot.ReleaseTree();
        g_nLoadMode = 0;
    }

    CsGBTerrainNode& Tree() { return m_kRoot.GetRootNode(); }
    CsGBTerrainLeaf& Leaf(int i) { return *static_cast<CsGBTerrainLeaf*>(Tree().GetChild(i)); }
    // Paints every vertex of the leaf's mesh in one colour.
    void Paint(int i, const NiColorRGBA& kColor)
    {
        NiGeometryData* pData = Leaf(i).GetGeometry()->GetModelData();
        auto* pColors = test::EngineArray<NiColorRGBA>(pData->GetVertexCount(), kColor);
        // Replace takes the full set of arrays, so the existing ones are passed back unchanged and
        // only the colours are new.
        pData->Replace(pData->GetVertexCount(), pData->GetVertices(), pData->GetNormals(), pColors,
                       pData->GetTextures(), pData->GetTextureSets(), pData->GetNormalBinormalTangentMethod());
    }

    // Members are destroyed in reverse order, so the shader and the terrain root go while the
    // renderer declared before them still exists.
    test::ScopedRegistry m_kRegistry;
    test::RealRenderer m_kReal;
    CsGBTerrainRoot m_kRoot;
    NiPointer<test::VertexColorShader> m_spShader = new test::VertexColorShader();
};

// The draw walk renders the geometry of the visible leaves below a visible root, each once, and nothing
// while the root is unseen.
TEST_F(TerrainDraw, OnlyTheVisibleLeavesBelowAVisibleRootAreDrawn)
{
    Tree().GetNiNode()->Update(0.0f);
    Tree().SetVisible(true);
    // Leaf 2 is left out and must be missing from the draw count.
    for (int i : {0, 1, 3})
        Tree().GetChild(i)->SetVisible(true);

    // Each leaf mesh takes one indexed draw call. The log keeps growing, so the count before the
    // frame is subtracted. The checks are EXPECT because ASSERT cannot be used in a lambda that
    // returns a value.
    auto draws = [&] {
        test::RecordingDevice& kDevice = *m_kReal.Device();
        const size_t nBefore = kDevice.Log().Count("DrawIndexedPrimitive");
        EXPECT_TRUE(test::BeginTestFrame(*m_kReal.Renderer(), NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f)));
        Tree().DrawTerrain();
        EXPECT_TRUE(test::EndTestFrame(*m_kReal.Renderer()));
        return kDevice.Log().Count("DrawIndexedPrimitive") - nBefore;
    };
    EXPECT_EQ(draws(), 3u);
    // The three leaves keep their own flags; clearing the root's alone has to stop the walk.
    Tree().SetVisible(false);
    EXPECT_EQ(draws(), 0u) << "an unseen root draws nothing";
}

// Looking straight down on leaves of different colours, each quarter of the screen shows the colour of
// the leaf below it (read back).
TEST_F(TerrainDraw, EachLeafShowsItsColourWhereTheCameraSeesIt)
{
    const NiColorRGBA kColors[4] = {NiColorRGBA(1.0f, 0.0f, 0.0f, 1.0f), NiColorRGBA(0.0f, 1.0f, 0.0f, 1.0f),
                                    NiColorRGBA(0.0f, 0.0f, 1.0f, 1.0f), NiColorRGBA(1.0f, 1.0f, 0.0f, 1.0f)};
    for (int i = 0; i < 4; ++i)
    {
        Paint(i, kColors[i]);
        Tree().GetChild(i)->SetVisible(true);
    }
    Tree().SetVisible(true);
    Tree().GetNiNode()->Update(0.0f);

    // Above the map's centre, looking down; right is +X and up is +Y, so leaf 0 lies bottom left.
    NiDX9Renderer& kRenderer = *m_kReal.Renderer();
    ASSERT_TRUE(test::BeginTestFrame(kRenderer, NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f)));
    // A parallel projection reaching 1000 units each way from (1000, 1000) covers the map of 2000
    // x 2000 exactly. The flat ground is 5000 below the camera, between the near plane at 1 and
    // the far plane at 10000.
    kRenderer.SetCameraData(NiPoint3(1000.0f, 1000.0f, 5000.0f), NiPoint3(0.0f, 0.0f, -1.0f),
                            NiPoint3(0.0f, 1.0f, 0.0f), NiPoint3(1.0f, 0.0f, 0.0f),
                            NiFrustum(-1000.0f, 1000.0f, 1000.0f, -1000.0f, 1.0f, 10000.0f, true),
                            NiRect<float>(0.0f, 1.0f, 1.0f, 0.0f));
    Tree().DrawTerrain();
    ASSERT_TRUE(test::EndTestFrame(kRenderer));
    NiPixelDataPtr spPixels = kRenderer.TakeScreenShot(nullptr);
    ASSERT_NE(spPixels, nullptr);
    const uint32_t w = spPixels->GetWidth();
    const uint32_t h = spPixels->GetHeight();
    // Image rows count from the top, so low y lies at 3h/4. The four samples fall on leaf centres,
    // away from the seams: w/4 is x = 500 and 3h/4 is y = 500, the middle of leaf 0.
    EXPECT_EQ(test::RgbAt(*spPixels, w / 4, 3 * h / 4), 0xFF0000u) << "leaf 0, left down";
    EXPECT_EQ(test::RgbAt(*spPixels, 3 * w / 4, 3 * h / 4), 0x00FF00u) << "leaf 1, right down";
    EXPECT_EQ(test::RgbAt(*spPixels, w / 4, h / 4), 0x0000FFu) << "leaf 2, left top";
    EXPECT_EQ(test::RgbAt(*spPixels, 3 * w / 4, h / 4), 0xFFFF00u) << "leaf 3, right top";
}

} // namespace
