// The world engine as the object layer sees it: picks through the shared picker, the switches, the
// character colour, the walks behind the layer's names, the node holders' blur rings and the weather.
#include "MapTestSupport.h"

#include "client/map/CsGBCamera.h"
#include "client/map/CsGBTerrainRoot.h"
#include "client/map/CGeometry.h"
#include "client/map/CsGBWeather.h"
#include "client/map/CsGBWorld.h"
#include "client/map/MapGlobals.h"
#include "client/map/nsCSGBFUNC.h"
#include "client/map/sNODE_SHADER.h"
#include "client/shell/ShellGlobals.h"

#include "engine/collision/NiPicker.h"
#include "engine/main/scene/NiMaterialProperty.h"
#include "engine/main/scene/NiTimeController.h"

#include <cstring>
#include <memory>

using namespace map_test;

namespace {

// A controller that does nothing on update and accepts any target, so it can be attached to a
// plain node and only its settings matter.
class IdleController : public NiTimeController {
public:
    void Update(float) override {}
    bool AcceptsTarget(NiObjectNET*) const override { return true; }
};

// The pickers are globals made anew for every test of this fixture. The teardown deletes them and
// puts back the two switches that tests here change, so no test depends on the one before it.
class WorldSeam : public testing::Test {
protected:
    void SetUp() override { nsCSGBFUNC::CreatePickers(0, 1, true, false); }
    void TearDown() override
    {
        nsCSGBFUNC::DeletePickers();
        g_bOutLine = true;
        g_bCharShaderOn = false;
    }
    CsGBWorld m_kWorld;
};

TEST_F(WorldSeam, PicksANodeWithTheNearestHitsDistance)
{
    ASSERT_NE(g_pPick, nullptr);
    EXPECT_EQ(g_pPick->m_uiIntersectMode, NiPicker::INTERSECT_TRIANGLE);
    EXPECT_EQ(g_pPickBound->m_uiIntersectMode, NiPicker::INTERSECT_BOUND);
    NiPointer<NiNode> root = Node("Root", {Triangle("Floor")});
    // The pick works on world transforms and bounds, which are computed here. It has to come after
    // the tree is built and before the ray is cast.
    root->Update(0.0f);
    // The triangle lies in the plane z = 0; a ray straight down from 5 above (0.25, 0.25) meets it at 5.
    const NiPoint3 down(0.0f, 0.0f, -1.0f);
    float distance = 0.0f;
    // The options are set on the shared picker and stay in force for the picks that follow in this
    // test.
    nsCSGBFUNC::SetPickOptions(true, 0, false, false);
    ASSERT_TRUE(m_kWorld.PickNode(root, NiPoint3(0.25f, 0.25f, 5.0f), down, distance));
    EXPECT_FLOAT_EQ(distance, 5.0f);
    ASSERT_NE(nsCSGBFUNC::GetFirstPick(), nullptr);
    // The ray at (5, 5) passes beside the triangle. A miss is reported by the return value, as is
    // a null root in the next check.
    EXPECT_FALSE(m_kWorld.PickNode(root, NiPoint3(5.0f, 5.0f, 5.0f), down, distance));
    EXPECT_FALSE(m_kWorld.PickNode(nullptr, NiPoint3(0.25f, 0.25f, 5.0f), down, distance));
}

// A character picks by the hidden wire frame of its collision box: the object picks observe app-culled
// flags, yet the hidden root itself is picked, and the option is the same afterwards.
TEST_F(WorldSeam, PicksAHiddenPickRootWhileObjectPicksObserveAppCulledFlags)
{
    NiPointer<NiNode> root = Node("Root", {Triangle("Floor")});
    // The flag goes on the root itself, the one node the pick must look through. The second half
    // of the test sets it on a child instead, where it must still hide the shape.
    root->SetAppCulled(true);
    root->Update(0.0f);
    const NiPoint3 down(0.0f, 0.0f, -1.0f);
    nsCSGBFUNC::SetPickOptions(true, 0, false, false);
    // Starts away from the expected 5, so the check below proves that the pick wrote the distance.
    float distance = 100.0f;
    ASSERT_TRUE(m_kWorld.PickNode(root, NiPoint3(0.25f, 0.25f, 5.0f), down, distance));
    EXPECT_FLOAT_EQ(distance, 5.0f);
    EXPECT_TRUE(g_pPick->m_bSkipAppCulled) << "the options as they were";

    NiPointer<NiNode> shown = Node("Shown", {Triangle("Floor")});
    shown->GetAt(0)->SetAppCulled(true);
    shown->Update(0.0f);
    EXPECT_FALSE(m_kWorld.PickNode(shown, NiPoint3(0.25f, 0.25f, 5.0f), down, distance))
        << "a hidden shape below a shown root stays out of the pick";
}

TEST_F(WorldSeam, TheMapIdIsTheLoadedTerrainsAndZeroWithoutOne)
{
    // A terrain left behind by an earlier test would make the zero below fail for the wrong
    // reason.
    ASSERT_EQ(g_pTerrainRoot, nullptr);
    EXPECT_EQ(m_kWorld.GetMapID(), 0u);
    {
        // Constructing the terrain root is enough to make it the loaded one, and its destruction
        // at the end of the scope takes it away again. The identifier is read on every call, so
        // both changes show at once.
        CsGBTerrainRoot kTerrain;
        kTerrain.GetInfo().dwMapID = 1402;
        EXPECT_EQ(m_kWorld.GetMapID(), 1402u);
    }
    EXPECT_EQ(m_kWorld.GetMapID(), 0u) << "the terrain was released";
}

TEST_F(WorldSeam, TheTerrainBoundsAreTheLoadedMapsGroundAndNoneWithoutOne)
{
    CsC_World::sTERRAIN_BOUNDS kBounds;
    // A marker value: it must still be 7 after the refused call, so callers can rely on their
    // bounds being left alone when the answer is false.
    kBounds.fMaxX = 7.0f;
    EXPECT_FALSE(m_kWorld.GetTerrainBounds(kBounds));
    EXPECT_EQ(kBounds.fMaxX, 7.0f) << "untouched without a terrain";
    // From here on a terrain exists, so the same call succeeds and gives a rectangle that starts
    // at the origin.
    CsGBTerrainRoot kTerrain;
    ASSERT_TRUE(m_kWorld.GetTerrainBounds(kBounds));
    EXPECT_EQ(kBounds.fMinX, 0.0f);
    EXPECT_EQ(kBounds.fMinY, 0.0f);
    EXPECT_EQ(kBounds.fMaxX, kTerrain.GetMapWidth());
    EXPECT_EQ(kBounds.fMaxY, kTerrain.GetMapHeight());
}

TEST_F(WorldSeam, TheFrameServerTimeIsTheOneTheWorldFlowsStored)
{
    // The time is a plain global shared with other tests, so it is saved here and written back at
    // the end.
    const int32_t nSaved = g_nFrameServerTime;
    g_nFrameServerTime = 86399;
    EXPECT_EQ(m_kWorld.GetFrameServerTime(), 86399);
    // A second, smaller value shows that the getter neither caches the first nor keeps a maximum.
    g_nFrameServerTime = 12;
    EXPECT_EQ(m_kWorld.GetFrameServerTime(), 12);
    g_nFrameServerTime = nSaved;
}

TEST_F(WorldSeam, SwitchesAreTheWorldEnginesGlobals)
{
    // Both values are the opposite of what the teardown restores, so getters that returned those
    // constants would fail.
    g_bOutLine = false;
    g_bCharShaderOn = true;
    EXPECT_FALSE(m_kWorld.GetOutLine());
    EXPECT_TRUE(m_kWorld.GetCharShaderOn());
}

TEST_F(WorldSeam, CharacterColourGoesIntoAmbientAndDiffuse)
{
    NiTriShape* shape = Triangle("Body");
    auto* material = new NiMaterialProperty();
    shape->AddProperty(material);
    NiPointer<NiNode> root = Node("Root", {shape});
    // Only red is changed. Green and blue are expected to stay 1 from their own globals, which
    // gives (0.5, 1, 1) in both colours.
    g_fCharMaterialR = 0.5f;
    m_kWorld.SetCharMaterialColor(root);
    // Red is put back straight after the call. The material must already hold its own copy of 0.5,
    // since the checks run after this line.
    g_fCharMaterialR = 1.0f;
    EXPECT_EQ(material->GetAmbientColor(), NiColor(0.5f, 1.0f, 1.0f));
    EXPECT_EQ(material->GetDiffuseColor(), NiColor(0.5f, 1.0f, 1.0f));
}

TEST_F(WorldSeam, LoopingControllersRunOnApplicationTimeAndFlagsReachEveryChild)
{
    NiTriShape* shape = Triangle("Body");
    NiPointer<NiNode> root = Node("Root", {shape});
    auto* controller = new IdleController();
    controller->SetTarget(root);
    // Made inactive first, so the check after the call proves that the controller was switched on
    // by it.
    controller->SetActive(false);
    m_kWorld.SetControllersLoop(root);
    EXPECT_TRUE(controller->GetActive());
    EXPECT_EQ(controller->GetCycleType(), 0u);
    // The call gets the root and the flag is read on the child, which proves the walk goes below
    // the node it is given.
    m_kWorld.SetNodeFlagRecursive(root, 0x1000, true);
    EXPECT_NE(shape->GetFlags() & 0x1000, 0);
}

} // namespace

namespace {

TEST_F(WorldSeam, TheWeatherEffectSetsTheKindAndLevelAndNegativeFadesItOut)
{
    ASSERT_EQ(g_pWeather, nullptr);
    // There is no object to change yet. The call just has to return, because the object layer may
    // set the weather before it exists.
    m_kWorld.SetWeatherEffect(1, 3); // no weather: nothing

    CsGBWeather::Create();
    m_kWorld.SetWeatherEffect(1, 3);
    EXPECT_EQ(g_pWeather->GetKind(), CsGBWeather::RAIN);
    EXPECT_EQ(g_pWeather->GetTargetLevel(), 3);
    EXPECT_TRUE(g_pWeather->IsActive());
    // Changes kind and level together: rain at 3 becomes snow, and the requested 9 is capped to 7.
    m_kWorld.SetWeatherEffect(0, 9);
    EXPECT_EQ(g_pWeather->GetKind(), CsGBWeather::SNOW);
    EXPECT_EQ(g_pWeather->GetTargetLevel(), 7) << "levels above 7 count as 7";
    // A negative kind is not stored. It only sets the target level to 0, so the snow already
    // falling can thin out as snow.
    m_kWorld.SetWeatherEffect(-1, 0);
    EXPECT_EQ(g_pWeather->GetKind(), CsGBWeather::SNOW) << "the kind stays while it fades";
    EXPECT_EQ(g_pWeather->GetTargetLevel(), 0);
    CsGBWeather::Destroy();
    EXPECT_EQ(g_pWeather, nullptr);
}

} // namespace

namespace {

TEST(WorldPicks, TheScreenPicksFindNothingWithoutTheGameCamera)
{
    // This test does not use the fixture, so it runs without the pickers that fixture creates as
    // well as without a camera.
    CsGBWorld world;
    // A marker position that must come back unchanged, since a failed pick may not write its
    // result.
    NiPoint3 hit(7.0f, 7.0f, 7.0f);
    EXPECT_FALSE(world.PickGroundFromScreen(10, 10, hit));
    EXPECT_EQ(hit, NiPoint3(7.0f, 7.0f, 7.0f));
    NiPointer<NiNode> terminal = Node("Terminal", {Triangle("Face")});
    terminal->Update(0.0f);
    EXPECT_FALSE(world.PickRay(terminal, 10, 10)) << "no camera, no hit";
}

TEST(WorldGrid, TheWalkableAreaIsTheLoadedGridsAndNotWalkableWithoutOne)
{
    CsGBWorld world;
    EXPECT_FALSE(world.IsWalkableArea(250, 250)) << "no map";
    world.SetViewCenter(NiPoint3(1.0f, 2.0f, 3.0f)); // nothing to move without a map
}

} // namespace

namespace {

// Blur parameters are handed over as 32-bit words, so this copies the bit pattern and does not
// convert the number: 1.0f becomes 0x3F800000, not 1. Copying with memcpy avoids reading a float
// through an integer pointer.
uint32_t BitsOf(float f)
{
    uint32_t dw = 0;
    std::memcpy(&dw, &f, sizeof dw);
    return dw;
}

} // namespace

// Before the NPC close-up draws a model a second time in a frame, the blur rings of its plain entries
// start over; particle meshes and entries that write no depth keep theirs.
TEST_F(WorldSeam, ResettingBlendCountersRestartsTheBlurRingsOfThePlainEntriesOnly)
{
    // The order of the shapes matters: the entries are addressed by index, and both the extra
    // flags and the expected values below use the same index.
    NiPointer<NiNode> root = Node("Root", {Triangle("Plain"), Triangle("Particles"), Triangle("NoDepth")});
    root->Update(0.0f);
    std::unique_ptr<CsC_NodeHolder> pHolder = m_kWorld.CreateNodeHolder();
    pHolder->SetNode(root, 0, false);
    ASSERT_EQ(pHolder->GetEntryCount(), 3);
    const uint32_t adwExtraFlags[3] = {0, CGeometry::FLAG_PARTICLE_MESH, CGeometry::FLAG_NO_DEPTH_WRITE};
    for (int32_t i = 0; i < 3; ++i) {
        CsC_GeomEntry* pEntry = pHolder->GetEntry(i);
        // Added to the flags the entry got when it was collected, so the first entry, with 0,
        // stays exactly as it was.
        pEntry->SetFlags(pEntry->GetFlags() | adwExtraFlags[i]);
        pEntry->AddBlur(BitsOf(1.0f), BitsOf(2.0f), BitsOf(3.0f), 2);
        auto* pBlur = static_cast<sNODE_SHADER_BLUREFFECT*>(pEntry->GetBlurRecord());
        ASSERT_NE(pBlur, nullptr);
        // Three draws: the ring of two filled once, reading slot 1, writing slot 1.
        for (int32_t n = 0; n < 3; ++n)
            pBlur->Apply(static_cast<CGeometry*>(pEntry));
        // Both positions must have left their starting values of 0 and -1 before the reset, or a
        // reset that did nothing would go unnoticed.
        ASSERT_EQ(pBlur->m_nWriteIndex, 1);
        ASSERT_EQ(pBlur->m_nReadIndex, 1);
    }

    m_kWorld.ResetBlendCounters(*pHolder);

    // Write and read positions after the reset: the plain entry is back at 0 and -1, while the
    // other two keep the 1 and 1 checked above.
    const struct
    {
        int32_t nWrite;
        int32_t nRead;
    } kExpected[3] = {{0, -1}, {1, 1}, {1, 1}};
    for (int32_t i = 0; i < 3; ++i) {
        const auto* pBlur = static_cast<const sNODE_SHADER_BLUREFFECT*>(pHolder->GetEntry(i)->GetBlurRecord());
        EXPECT_EQ(pBlur->m_nWriteIndex, kExpected[i].nWrite) << "entry " << i;
        EXPECT_EQ(pBlur->m_nReadIndex, kExpected[i].nRead) << "entry " << i;
        // A restart moves only the two positions. The matrices stay allocated and the capacity
        // stays 2, so the next draw can fill the same ring again.
        EXPECT_NE(pBlur->m_pMatrices, nullptr) << "the ring stays";
        EXPECT_EQ(pBlur->m_nCapacity, 2);
    }
    pHolder->Clear();
}
