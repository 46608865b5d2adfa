// Loading maps through the world engine's manager: what a load builds, when the same map is not read
// again, the maps it refuses, and how the loaded map's own objects stop ground picks and clicks.
#include "TerrainMapTest.h"

#include "client/map/CsGBCamera.h"
#include "client/map/CsGBShadowMap.h"
#include "client/map/CsGBTerrainLeaf.h"
#include "client/map/CsGBWorld.h"
#include "client/map/MapGlobals.h"
#include "client/map/nsCSGBFUNC.h"
#include "client/object/CsC_AvObject.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CMoveControl.h"

#include "base/CsLogFile.h"

#include "support/ByteWriter.h"
#include "support/MessageBoxRecorder.h"
#include "support/TempDir.h"
#include "support/client/FakeCharacters.h"

#include "engine/collision/NiPickRecord.h"
#include "engine/main/geometry/NiGeometry.h"
#include "engine/main/object/NiBinaryExtraData.h"
#include "engine/main/object/NifStream.h"
#include "engine/main/scene/NiFogProperty.h"
#include "engine/main/scene/NiLight.h"
#include "engine/main/scene/NiTexturingProperty.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

using map_test::TerrainMapTest;

// Saves the builder's map root after a change to it (the side files come from the builder first).
template <class Change> bool SaveChanged(const test::TestMapBuilder& kMap, const char* szPath, Change&& kChange)
{
    // Writes the map together with its side files. The SaveFile at the end then replaces just the
    // map at the same path with the changed root.
    if (!kMap.Save(szPath))
        return false;
    // Build makes another root from the same builder, so the change does not touch the builder's
    // own data.
    NiPointer<CsNiNode> spRoot = kMap.Build();
    kChange(*spRoot);
    NifStream kStream;
    kStream.InsertTopObject(spRoot);
    return kStream.SaveFile(szPath);
}

using LoadTest = TerrainMapTest;

TEST_F(LoadTest, ChangeMapBuildsTheTreeTheHeightsTheFogAndTheMovementGrid)
{
    test::TestMapBuilder kMap = LoadableMap();
    // Three different values, so a mix-up of the colour channels would show in the green one
    // checked below.
    kMap.Info().afFogColor[0] = 0.25f;
    kMap.Info().afFogColor[1] = 0.5f;
    kMap.Info().afFogColor[2] = 0.75f;
    kMap.FieldHeights()[1] = 7.0f;
    kMap.Grid().Block(2, 3);
    ASSERT_TRUE(kMap.Save(MAP_A));

    ASSERT_TRUE(m_kMng.ChangeMap(1));
    ASSERT_NE(g_pTerrainRoot, nullptr);
    EXPECT_EQ(m_kMng.m_nMapID, 1);
    EXPECT_EQ(g_pTerrainRoot->GetMapID(), 1) << "the header's map id is the list's";
    EXPECT_EQ(g_nLoadMode, LOAD_MODE_GAME);
    EXPECT_STREQ(g_pTerrainRoot->GetMapPath().c_str(), MAP_A);
    // Counts through the two by two leaves: 0 to 3 give (0,0), (1,0), (0,1) and (1,1).
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_NE(g_pTerrainRoot->GetRootNode().GetLeaf(i % 2, i / 2), nullptr) << "leaf " << i;
    EXPECT_FLOAT_EQ(g_pTerrainRoot->GetHeightGrid()[1], 7.0f);
    ASSERT_NE(g_pTerrainRoot->GetFogProperty(), nullptr);
    EXPECT_FLOAT_EQ(g_pTerrainRoot->GetFogProperty()->GetFogColor().g, 0.5f);
    EXPECT_TRUE(g_pTerrainRoot->GetFogProperty()->GetFog());
    EXPECT_TRUE(g_pTerrainRoot->HasMoveGrid());
    EXPECT_FALSE(g_pTerrainRoot->IsFreeCell(2, 3));
    EXPECT_FALSE(g_bMapChanged);
}

TEST_F(LoadTest, TheObjectLayerSeesTheLoadedGroundGridAndFog)
{
    test::TestMapBuilder kMap = LoadableMap();
    kMap.FieldHeights()[0] = 12.0f;
    kMap.Grid().Block(2, 3);
    ASSERT_TRUE(kMap.Save(MAP_A));
    CsGBWorld kWorld;
    CsC_World::sWALK_GRID kGrid;
    // The world object exists before the map does and must answer no until a root is loaded.
    EXPECT_FALSE(kWorld.GetWalkGrid(kGrid)) << "no map yet";

    ASSERT_TRUE(m_kMng.ChangeMap(1));
    EXPECT_FLOAT_EQ(kWorld.GetHeight(0.0f, 0.0f), 12.0f);
    EXPECT_EQ(kWorld.GetMapFog(), g_pTerrainRoot->GetFogProperty());
    ASSERT_TRUE(kWorld.GetWalkGrid(kGrid));
    ASSERT_EQ(kGrid.nColumns, static_cast<int32_t>(g_pTerrainRoot->GetGridColumns()));
    // Cell (2, 3) was blocked, so its index is row 3 times the columns plus 2. The next check
    // reads the cell with row and column swapped, which must be free.
    EXPECT_EQ(kGrid.pCells[3 * kGrid.nColumns + 2], 1) << "row after row";
    EXPECT_EQ(kGrid.pCells[2 * kGrid.nColumns + 3], 0);
    EXPECT_FLOAT_EQ(kGrid.fCellSize, 100.0f);
}

TEST_F(LoadTest, TheSameMapAgainReadsNoFileAndOnlyReportsTheRegionAgain)
{
    ASSERT_TRUE(LoadableMap().Save(MAP_A));
    ASSERT_TRUE(m_kMng.ChangeMap(1));
    CsGBTerrainRoot* pLoaded = g_pTerrainRoot;
    std::wstring strName, strText;
    // Reports region 0 and makes the root remember it, so the repeated query gives -2. Without
    // this the later check could not tell whether ChangeMap cleared that memory.
    EXPECT_EQ(pLoaded->GetRegion(500, 500, strName, strText), 0);
    EXPECT_EQ(pLoaded->GetRegion(500, 500, strName, strText), -2);

    // With the file gone, a load that tried to read it would fail, so success proves the loaded
    // map was kept.
    std::filesystem::remove(MAP_A);
    EXPECT_TRUE(m_kMng.ChangeMap(1)) << "no file is read";
    EXPECT_EQ(g_pTerrainRoot, pLoaded);
    EXPECT_EQ(pLoaded->GetRegion(500, 500, strName, strText), 0) << "the region is reported again";

    // The flag makes ChangeMap read the file even though the id is the one already loaded.
    g_bMapChanged = true;
    EXPECT_FALSE(m_kMng.ChangeMap(1)) << "a changed map is read again, and now its file is gone";
}

TEST_F(LoadTest, AnIdTheMapListLacksIsRefusedAndTheLoadedMapStays)
{
    ASSERT_TRUE(LoadableMap().Save(MAP_A));
    ASSERT_TRUE(m_kMng.ChangeMap(1));
    CsGBTerrainRoot* pLoaded = g_pTerrainRoot;
    // The id is looked up before the loaded map is touched, so both the root and the current id
    // stay as they were.
    EXPECT_FALSE(m_kMng.ChangeMap(99));
    EXPECT_EQ(g_pTerrainRoot, pLoaded);
    EXPECT_EQ(m_kMng.m_nMapID, 1);
}

TEST_F(LoadTest, LoadMapFileFindsTheIdOfAPathWrittenInOtherCase)
{
    ASSERT_TRUE(LoadableMap().Save(MAP_B));
    // The id comes from comparing the path with the map list without regard to case, and Windows
    // opens the file the same way.
    EXPECT_TRUE(m_kMng.LoadMapFile("data\\map\\b.NIF", LOAD_MODE_GAME));
    EXPECT_EQ(m_kMng.m_nMapID, 2);
}

TEST_F(LoadTest, AMapWithALegacyLightFirstLoadsItsSecondObject)
{
    test::TestMapBuilder kMap = LoadableMap();
    // This first save is needed for the side files; the stream saved below then replaces the map
    // itself.
    ASSERT_TRUE(kMap.Save(MAP_A));
    NifStream kStream;
    // A plain node takes the first place, where old maps have a light, so the loader has to go on
    // to the second top object to find the map root.
    kStream.InsertTopObject(new NiNode);
    kStream.InsertTopObject(kMap.Build());
    ASSERT_TRUE(kStream.SaveFile(MAP_A));
    EXPECT_TRUE(m_kMng.ChangeMap(1));
}

TEST_F(LoadTest, AMissingFileFailsWithoutABox)
{
    test::MessageBoxRecorder kBoxes;
    // Nothing was saved for map 1, so its file is missing. The load fails silently, but the old
    // root has already been replaced by an empty one.
    EXPECT_FALSE(m_kMng.ChangeMap(1));
    EXPECT_EQ(kBoxes.Count(), 0u);
    ASSERT_NE(g_pTerrainRoot, nullptr) << "the new, empty root stays";
}

TEST_F(LoadTest, AMapRootWithoutItsHeaderIsRefusedWithTheTranslatedBox)
{
    // The root still loads as a node but has no "RootInfo" block, the header the loader needs.
    ASSERT_TRUE(SaveChanged(LoadableMap(), MAP_A, [](CsNiNode& kRoot) { kRoot.RemoveExtraDataByName("RootInfo"); }));
    test::MessageBoxRecorder kBoxes;
    EXPECT_FALSE(m_kMng.ChangeMap(1));
    ASSERT_EQ(kBoxes.Count(), 1u);
    EXPECT_EQ(kBoxes.Boxes()[0].text,
              L"The root node has no extra data.\nThis is not terrain data made by the map tool.");
}

// Each parameter is a header version that must be refused silently, unlike a missing header, which
// shows a box.
class VersionTest : public TerrainMapTest, public testing::WithParamInterface<uint32_t>
{
};

TEST_P(VersionTest, IsRefusedWithoutABox)
{
    test::TestMapBuilder kMap = LoadableMap();
    kMap.Info().dwVersion = GetParam();
    ASSERT_TRUE(kMap.Save(MAP_A));
    test::MessageBoxRecorder kBoxes;
    EXPECT_FALSE(m_kMng.ChangeMap(1));
    EXPECT_EQ(kBoxes.Count(), 0u);
}

// Newer than this client, older than the oldest map, and two versions between the old chain's steps.
INSTANTIATE_TEST_SUITE_P(LoadTest, VersionTest, testing::Values(65556u, 1025u, 1027u, 65535u));

TEST_F(LoadTest, AMapOutsideTheListAfterAGameLoadIsATemporaryMap)
{
    ASSERT_TRUE(LoadableMap().Save("Data\\Map\\Tool.nif"));
    // This load also puts the game mode in force, which the second, otherwise identical call needs
    // in order to be refused.
    EXPECT_TRUE(m_kMng.LoadMapFile("Data\\Map\\Tool.nif", LOAD_MODE_GAME))
        << "the first load is not tested: the mode in force is still 0";
    test::MessageBoxRecorder kBoxes;
    EXPECT_FALSE(m_kMng.LoadMapFile("Data\\Map\\Tool.nif", LOAD_MODE_GAME));
    ASSERT_EQ(kBoxes.Count(), 1u);
    EXPECT_EQ(kBoxes.Boxes()[0].text, L"The current map is saved as a temporary map and cannot be opened.");
}

TEST_F(LoadTest, AHeightGridOneFloatShortOrAMissingObstacleBlockFailsTheLoad)
{
    test::TestMapBuilder kMap = LoadableMap();
    // A height takes four bytes, so the block ends one float early: 100 heights would leave 396
    // bytes instead of 400.
    const size_t nBytes = 4 * kMap.FieldHeights().size() - 4;
    ASSERT_TRUE(SaveChanged(kMap, MAP_A, [&](CsNiNode& kRoot) {
        auto* pField = dynamic_cast<NiBinaryExtraData*>(kRoot.FindExtraDataByName("FieldExtra"));
        // A failed ASSERT in here leaves the lambda alone; SaveChanged would still go on to save
        // the root.
        ASSERT_NE(pField, nullptr);
        // Copied first, so that SetValue is not handed a pointer into the very buffer it replaces.
        const std::vector<uint8_t> kShort(pField->GetValue(), pField->GetValue() + nBytes);
        pField->SetValue(static_cast<uint32_t>(kShort.size()), kShort.data());
    }));
    EXPECT_FALSE(m_kMng.ChangeMap(1));

    ASSERT_TRUE(test::TestMapBuilder(1).Save(MAP_B)) << "no \"PathExtra\"";
    EXPECT_FALSE(m_kMng.ChangeMap(2));
}

TEST_F(LoadTest, EveryLeafSamplesTheShadowMapAsShaderMapSix)
{
    ASSERT_TRUE(LoadableMap().Save(MAP_A));
    ASSERT_NE(g_pShadowMap, nullptr);
    // Taken before the load, so the leaves can be compared with the texture that existed when they
    // were built.
    NiTexture* pShadow = g_pShadowMap->GetTexture();
    ASSERT_NE(pShadow, nullptr);
    ASSERT_TRUE(m_kMng.ChangeMap(1));
    for (int32_t i = 0; i < 4; ++i) {
        CsGBTerrainLeaf* pLeaf = g_pTerrainRoot->GetRootNode().GetLeaf(i % 2, i / 2);
        ASSERT_NE(pLeaf, nullptr);
        ASSERT_NE(pLeaf->GetGeometry(), nullptr) << "leaf " << i;
        // The lookup is by property type, which is what makes the static cast valid.
        auto* pTexturing = static_cast<NiTexturingProperty*>(
            pLeaf->GetGeometry()->GetPropertyByType(NiProperty::TYPE_TEXTURING));
        ASSERT_NE(pTexturing, nullptr) << "leaf " << i;
        const NiTexturingProperty::Map* pMap = pTexturing->GetShaderMap(6);
        ASSERT_NE(pMap, nullptr) << "leaf " << i;
        // The pointers must be equal: the leaves share the one shadow texture, so what is drawn
        // into it reaches them without a further update.
        EXPECT_EQ(pMap->GetTexture(), pShadow) << "leaf " << i;
    }
}

// Saves the map with a "NoPickObj" block counting the records: the one-triangle box's record, then the first
// bytes of a second one (none for 0).
void SaveMapWithRootObject(const test::TestMapBuilder& kMap, const char* szPath, const test::TestMapObject& kBox,
                           uint8_t nCount, size_t nCutRecordBytes)
{
    // The model's path starts with this folder, taken relative to the working folder, and it has
    // to exist before the model can be saved.
    std::filesystem::create_directories("Map");
    NifStream kModel;
    kModel.InsertTopObject(map_test::Node("Scene Root", {map_test::Triangle("Box")}));
    ASSERT_TRUE(kModel.SaveFile(kBox.path.c_str()));
    // The count is a four-byte little-endian number. Setting its first byte is enough for the
    // values a uint8_t can hold.
    std::vector<uint8_t> kBlock(4, 0);
    kBlock[0] = nCount;
    const std::vector<uint8_t> kRecord = test::ObjectRecordBytes(kBox);
    kBlock.insert(kBlock.end(), kRecord.begin(), kRecord.end());
    // Appends the start of the same record again. With a count of 2 and 20 bytes the block
    // promises a second object but ends in the middle of it.
    kBlock.insert(kBlock.end(), kRecord.begin(), kRecord.begin() + static_cast<std::ptrdiff_t>(nCutRecordBytes));
    ASSERT_TRUE(SaveChanged(kMap, szPath, [&](CsNiNode& kRoot) {
        // The root takes over the block through AddExtraData, so it is not deleted here.
        auto* pBlock = new NiBinaryExtraData;
        pBlock->SetValue(static_cast<uint32_t>(kBlock.size()), kBlock.data());
        kRoot.AddExtraData("NoPickObj", pBlock);
    }));
}

test::TestMapObject RootBox(int32_t nID, const std::array<float, 4>& kBound, const std::array<float, 3>& kPosition)
{
    test::TestMapObject kBox;
    kBox.id = nID;
    // Must name the "Map" folder, the one SaveMapWithRootObject creates.
    kBox.path = "Map\\Box.nif";
    kBox.bound = kBound;
    kBox.position = kPosition;
    return kBox;
}

TEST_F(LoadTest, ARootObjectOnTheRayBlocksTheGroundPickAndGivesItsDistanceAndOneBesideItDoesNot)
{
    // The pick calls below use these shared pickers, so they are created first and deleted at the
    // end of the test.
    nsCSGBFUNC::CreatePickers(0, 1, true, false);
    // A one-unit triangle lying 100 above the ground at (250, 250).
    SaveMapWithRootObject(LoadableMap(), MAP_A, RootBox(30001, {250, 250, 251, 251}, {250, 250, 100}), 1, 0);
    ASSERT_TRUE(m_kMng.ChangeMap(1));
    ASSERT_EQ(g_pTerrainRoot->GetOwnObjects().size(), 1u);
    // Brings the part of the map around the object near before picking, as the ground can be hit
    // just where leaves are near.
    g_pTerrainRoot->UpdateDistance(250.0f, 250.0f, 0.0f);
    const NiPoint3 kDown(0, 0, -1);

    // The ray falls straight down a quarter unit inside the triangle's corner at (250, 250).
    EXPECT_FALSE(g_pTerrainRoot->IsRayClearOfObjects(NiPoint3(250.25f, 250.25f, 1000), kDown));
    EXPECT_EQ(g_pTerrainRoot->PickGround(NiPoint3(250.25f, 250.25f, 1000), kDown), nullptr)
        << "the root object covers the ground";
    EXPECT_TRUE(g_pTerrainRoot->IsRayClearOfObjects(NiPoint3(300, 300, 1000), kDown));
    EXPECT_NE(g_pTerrainRoot->PickGround(NiPoint3(300, 300, 1000), kDown), nullptr) << "beside it";

    // Starts beyond the wall: the ray begins at 1000 and meets the triangle at 100, so 900
    // replaces 5000.
    float fNearest = 5000.0f;
    EXPECT_TRUE(g_pTerrainRoot->PickOwnObjects(NiPoint3(250.25f, 250.25f, 1000), kDown, fNearest));
    EXPECT_NEAR(fNearest, 900.0f, 0.01f) << "the wall's distance lowers the nearest";
    // Now the known nearest is closer than the wall's 900. The pick still returns true, but the
    // distance must not be raised.
    fNearest = 500.0f;
    EXPECT_TRUE(g_pTerrainRoot->PickOwnObjects(NiPoint3(250.25f, 250.25f, 1000), kDown, fNearest));
    EXPECT_FLOAT_EQ(fNearest, 500.0f) << "a nearer one stays";
    EXPECT_FALSE(g_pTerrainRoot->PickOwnObjects(NiPoint3(300, 300, 1000), kDown, fNearest));
    EXPECT_FLOAT_EQ(fNearest, 500.0f);
    nsCSGBFUNC::DeletePickers();
}

// The player's tamer as the click-to-move control asks for it (the character seam's fake records where
// the control sends it).
class StandingTamer : public CsC_AvObject
{
public:
    StandingTamer(float fX, float fY) { SetPos(fX, fY, 0.0f); }
};

// The world engine over the loaded map answers the world seam, the game camera looks down at 45 degrees
// over it, and the click-to-move control steers the player's standing tamer; all put back afterwards.
class GroundClickTest : public TerrainMapTest
{
protected:
    GroundClickTest()
    {
        nsCSGBFUNC::CreatePickers(0, 1, true, false);
        // The setter returns the world in place before, which the destructor puts back.
        m_pPreviousWorld = CsC_SetWorld(&m_kWorld);
        m_kCharacters.InitTables();
        m_pPreviousCharacters = g_pCharMng;
        g_pCharMng = &m_kCharacters;
        m_kCamera.Init(nullptr, nullptr);
        m_kCamera.SetTargetPos(1000.0f, 1000.0f, 0.0f);
        // Equal parts forward and down give the 45 degree view.
        m_kCamera.LookAlong(NiPoint3(1.0f, 0.0f, -1.0f));
        m_kCamera.SetDistance(700.0f);
        m_kCamera.SetCurrentDistance(700.0f);
        // The pick ray is built from world transforms, so they must be current before a test asks
        // for one.
        m_kCamera.GetTargetNode()->Update(0.0f);
    }
    ~GroundClickTest() override
    {
        // The tamer is a local of the test body and is already gone when this destructor runs, so
        // the pointer is cleared before anything else is taken down.
        m_kCharacters.SetMyTamer(nullptr);
        g_pCharMng = m_pPreviousCharacters;
        CsC_SetWorld(m_pPreviousWorld);
        nsCSGBFUNC::DeletePickers();
    }

    // A flat map at height 0 holding the box as its own object, loaded, with the leaves around the point near.
    void LoadFlatMapWithBoxAt(const NiPoint3& kBox, const NiPoint3& kNear)
    {
        test::TestMapBuilder kMap = LoadableMap();
        for (int32_t nRow = 0; nRow < kMap.LeavesPerSide(); ++nRow)
            for (int32_t nColumn = 0; nColumn < kMap.LeavesPerSide(); ++nColumn)
                kMap.Leaf(nColumn, nRow).heights.assign(static_cast<size_t>(kMap.VertexCount()), 0.0f);
        // Rounding down sets the one-unit box on whole coordinates around the point: x = 1234.6
        // gives bounds from 1234 to 1235.
        const float fX = std::floor(kBox.x);
        const float fY = std::floor(kBox.y);
        SaveMapWithRootObject(kMap, MAP_A, RootBox(30001, {fX, fY, fX + 1, fY + 1}, {fX, fY, kBox.z}), 1, 0);
        ASSERT_TRUE(m_kMng.ChangeMap(1));
        g_pTerrainRoot->UpdateDistance(kNear.x, kNear.y, 0.0f);
    }

    CsGBWorld m_kWorld;
    CsC_World* m_pPreviousWorld = nullptr;
    CCharMng m_kCharacters;
    CCharMng* m_pPreviousCharacters = nullptr;
    CsGBCamera m_kCamera;
};

TEST_F(GroundClickTest, AClickWhoseRayFirstMeetsARootObjectMovesNothingAndOneBesideItWalks)
{
    // The box sits where the ray of a point low on the screen is 100 above the ground.
    constexpr int32_t kX = test::TestRenderer::WINDOW_WIDTH / 2;
    // Three quarters down the window, below its middle, so the ray points more steeply down than
    // the camera and meets the ground closer to it.
    constexpr int32_t kY = test::TestRenderer::WINDOW_HEIGHT * 3 / 4;
    NiPoint3 kOrigin;
    NiPoint3 kDir;
    ASSERT_TRUE(m_kCamera.GetCamera()->PickRayFromScreen(kX, kY, kOrigin, kDir));
    // The divisions below need a ray that really goes down; a level one would divide by zero.
    ASSERT_LT(kDir.z, 0.0f);
    // Solves for the distance at which the ray reaches height 100. From a height of 500 with a
    // slope of -0.8 that is (100 - 500) / -0.8 = 500, and the ground follows at 500 / 0.8 = 625.
    const NiPoint3 kAtBox = kOrigin + kDir * ((100.0f - kOrigin.z) / kDir.z);
    const NiPoint3 kOnGround = kOrigin + kDir * (-kOrigin.z / kDir.z);
    // The point on the ground has to lie on the map, or the missed pick could not be put down to
    // the box.
    ASSERT_GT(kOnGround.x, 0.0f);
    ASSERT_LT(kOnGround.x, 2000.0f);
    LoadFlatMapWithBoxAt(NiPoint3(kAtBox.x, kAtBox.y, 100.0f), kOnGround);
    // Stands 300 short of the clicked point, so a click that gets through asks for a real walk.
    StandingTamer kTamer(kOnGround.x - 300.0f, kOnGround.y);
    m_kCharacters.SetMyTamer(&kTamer);
    test::FakeCharacters kSeam;
    // Lets the seam accept walks, so an empty list after the first click means the control sent
    // none.
    kSeam.bTamerWalks = true;
    CMoveControl kControl;

    NiPoint3 kHit;
    EXPECT_FALSE(g_pTerrainRoot->IsRayClearOfObjects(kOrigin, kDir)) << "the ray meets the box";
    EXPECT_FALSE(m_kWorld.PickGroundFromScreen(kX, kY, kHit)) << "the box covers the ground";
    kControl.OnClickGround(kX, kY, 0.0f, 1, false);
    EXPECT_TRUE(kSeam.kTamerWalks.empty()) << "nothing moves";

    // Forty pixels to the side the ray passes the box and the tamer walks to where it meets the ground.
    ASSERT_TRUE(m_kWorld.PickGroundFromScreen(kX + 40, kY, kHit));
    EXPECT_NEAR(kHit.z, 0.0f, 0.01f);
    kControl.OnClickGround(kX + 40, kY, 0.0f, 1, false);
    // One walk after two clicks: the blocked one added nothing.
    ASSERT_EQ(kSeam.kTamerWalks.size(), 1u);
    EXPECT_NEAR(kSeam.kTamerWalks[0].kTo.x, kHit.x, 0.01f);
    EXPECT_NEAR(kSeam.kTamerWalks[0].kTo.y, kHit.y, 0.01f);
}

TEST_F(LoadTest, TheObjectsOutsideTheTreeAreTheRootsOwnAndCanBeRemoved)
{
    // Two records counted, the second cut short.
    SaveMapWithRootObject(LoadableMap(), MAP_A, RootBox(30001, {0, 0, 10, 10}, {0, 0, 0}), 2, 20);

    ASSERT_TRUE(m_kMng.ChangeMap(1));
    ASSERT_EQ(g_pTerrainRoot->GetOwnObjects().size(), 1u);
    CsGBObject* pBox = g_pTerrainRoot->FindObject(30001);
    ASSERT_NE(pBox, nullptr);
    // The root's FindObject covers its own objects as well as the tree, so asking the tree alone
    // shows where the box is kept.
    EXPECT_EQ(g_pTerrainRoot->GetRootNode().FindObject(30001), nullptr) << "not a leaf's";
    g_pTerrainRoot->RemoveObject(30001);
    EXPECT_EQ(g_pTerrainRoot->FindObject(30001), nullptr);
}

TEST_F(LoadTest, DeleteTerrainRootUnloadsAndClearsThePointer)
{
    ASSERT_TRUE(LoadableMap().Save(MAP_A));
    ASSERT_TRUE(m_kMng.ChangeMap(1));
    // The pointer is passed by reference, which is how the call can set the global to null.
    m_kMng.DeleteTerrainRoot(g_pTerrainRoot);
    EXPECT_EQ(g_pTerrainRoot, nullptr);
    m_kMng.DeleteTerrainRoot(g_pTerrainRoot);
    EXPECT_EQ(g_pTerrainRoot, nullptr) << "nothing to delete is fine";
}

// A cell-object grid finer than the terrain's own grid (at worst a grid cell size that asks for more
// cells than memory holds) refuses the map with a log line, and the refused map leaves nothing behind.
TEST_F(LoadTest, AMapWhoseCellObjectGridIsFinerThanItsTerrainGridIsRefusedWithALogLine)
{
    struct sCASE
    {
        const char* szWhat;
        int32_t nCellSize;
        int32_t nCellObjectSize;
    };
    const sCASE akCases[] = {
        {"cell objects of 10 on cells of 62", 62, 10},
        {"a grid cell size of 0x10000000", 0x10000000, 500}, // petabytes of cells; 0 on a 32-bit build
    };
    for (const sCASE& kCase : akCases)
    {
        SCOPED_TRACE(kCase.szWhat);
        test::TestMapBuilder kMap = LoadableMap();
        kMap.Info().nCellSize = kCase.nCellSize;
        kMap.Info().nCellObjectSize = kCase.nCellObjectSize;
        kMap.Info().nCellObjectRange = 20;
        ASSERT_TRUE(kMap.Save(MAP_A));
        // The critical log in the map's folder (its file is named relative to the working folder).
        std::filesystem::remove_all(m_kDir.Path() / "Log");
        CsLogFile kLog;
        kLog.Open(L"CriticalLog", false, true);
        // Puts the local log in the global's place for the load and keeps the old pointer.
        CsLogFile* pSavedLog = std::exchange(g_pCriticalLog, &kLog);
        // Forces the file to be read, so the second case does not depend on what the first left as
        // the current map.
        g_bMapChanged = true;
        EXPECT_FALSE(m_kMng.ChangeMap(1));
        // Restored before kLog goes out of scope, or the global would point to a destroyed log.
        g_pCriticalLog = pSavedLog;
        const std::string strLog = test::ReadFileBytes(m_kDir.Path() / "Log" / "CriticalLog.txt");
        EXPECT_NE(strLog.find("cell-object grid"), std::string::npos) << strLog;
        ASSERT_NE(g_pTerrainRoot, nullptr);
        EXPECT_EQ(g_pTerrainRoot->GetInfo().nCellSize, 0) << "no header value of the refused map stays";
        EXPECT_EQ(g_pTerrainRoot->GetCellObjMng(), nullptr);
    }
}

// A tree the header's leaf count refuses: the map fails, its header does not stay, and nothing walks the
// leaves its header claimed.
TEST_F(LoadTest, AMapWhoseTreeIsRefusedLeavesNoHeaderValuesBehind)
{
    test::TestMapBuilder kMap = LoadableMap();
    // 3000 leaves per side would mean 9,000,000 leaves, against the 4 given as the leaf count.
    kMap.Info().nLeavesPerSide = 3000;
    kMap.Info().nLeafCount = 4;
    // A value unlike the reset root's 10000, so a header left behind would show.
    kMap.Info().fFogStart = 1234.0f;
    ASSERT_TRUE(kMap.Save(MAP_A));
    EXPECT_FALSE(m_kMng.ChangeMap(1));
    ASSERT_NE(g_pTerrainRoot, nullptr);
    const CsGBTerrainRoot::sINFO& kInfo = g_pTerrainRoot->GetInfo();
    EXPECT_EQ(kInfo.nLeavesPerSide, 0);
    EXPECT_EQ(kInfo.nGridX, 0);
    EXPECT_EQ(kInfo.nCellSize, 0);
    EXPECT_EQ(kInfo.fFogStart, 10000.0f) << "the reset root's value";
    EXPECT_EQ(g_pTerrainRoot->GetRootNode().GetLeaf(0, 0), nullptr) << "no tree";
}

// Each load starts from a new root and a new cell-object manager: a map without cell objects after one
// with a large grid of them keeps nothing of the first.
TEST_F(LoadTest, AMapWithoutCellObjectsAfterOneWithManyKeepsNoneOfThem)
{
    test::TestMapBuilder kFirst = LoadableMap();
    kFirst.Info().nCellObjectSize = kFirst.Info().nCellSize; // one cell-object cell per terrain cell
    kFirst.Info().nCellObjectRange = 20;
    // The grid counts vertices, one more than the cells along a side.
    const int32_t nSide = kFirst.Info().nGridX - 1;
    test::ByteWriter kPlacement;
    // Cell 0 holds one placement, whose two transforms follow. The loop further down writes a
    // count of zero for each remaining cell.
    kPlacement.U32(1);
    // A transform is nine rotation values, three of translation and one scale. Indexes 0, 4 and 8
    // are the rotation's diagonal and 12 is the scale, so the multiples of four are exactly the
    // ones set to 1.
    for (int i = 0; i < 13; ++i)
        kPlacement.F32(i % 4 == 0 ? 1.0f : 0.0f); // trStatic: identity, no move, scale 1
    for (int i = 0; i < 13; ++i)
        kPlacement.F32(i % 4 == 0 ? 1.0f : 0.0f); // trBase
    for (int32_t i = 1; i < nSide * nSide; ++i)
        kPlacement.U32(0);
    kFirst.SetCellObjects(1, kPlacement.Data());
    ASSERT_TRUE(kFirst.Save(MAP_A));
    test::TestMapBuilder kSecond = LoadableMap();
    // A size of 0 switches cell objects off, so the second map has a manager but no cells.
    kSecond.Info().nCellObjectSize = 0;
    ASSERT_TRUE(kSecond.Save(MAP_B));

    ASSERT_TRUE(m_kMng.ChangeMap(1));
    // Read before the next ChangeMap, which makes a new root and a new manager.
    const CsGBCellObjMng* pFirst = g_pTerrainRoot->GetCellObjMng();
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(pFirst->GetCols(), nSide);
    EXPECT_EQ(pFirst->GetKindCount(), 1);
    ASSERT_NE(pFirst->GetCell(0, 0), nullptr);
    EXPECT_EQ(pFirst->GetCell(0, 0)->m_Lists.GetSize(), 1);

    ASSERT_TRUE(m_kMng.ChangeMap(2));
    const CsGBCellObjMng* pSecond = g_pTerrainRoot->GetCellObjMng();
    ASSERT_NE(pSecond, nullptr);
    EXPECT_EQ(g_pTerrainRoot->GetInfo().nCellObjectSize, 0);
    // The sizes, the kinds, the cells and the visible list are checked separately, because a
    // leftover in one of them would not show in the others.
    EXPECT_EQ(pSecond->GetCols(), 0);
    EXPECT_EQ(pSecond->GetRows(), 0);
    EXPECT_EQ(pSecond->GetKindCount(), 0);
    EXPECT_EQ(pSecond->GetCell(0, 0), nullptr);
    EXPECT_EQ(pSecond->GetVisible().GetSize(), 0);
}

} // namespace
