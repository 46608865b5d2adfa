/*
 * Checks the world interface that client objects reach through CsC_GetWorld(), and the object
 * frame that depends on it. The first tests compare the fallback answers given while no world
 * exists with those of a FakeWorld, which is installed for as long as it lives. The FrameTest
 * cases then drive Update and Render on a real object, with a fake camera deciding visibility and
 * the world's log counting the calls that come through. The log and the camera counter accumulate
 * over a test, so later expectations include the calls of earlier frames.
 */
#include "ObjectTestSupport.h"

#include "client/object/CsC_AlphaProp.h"
#include "client/object/CsC_NodeHolder.h"
#include "client/object/CsC_World.h"
#include "client/object/sLOAD_RESULT.h"

#include "net/ServerTime.h"

#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/main/scene/NiNode.h"

#include <gtest/gtest.h>

using namespace object_test;

TEST(WorldSeamTest, WithoutAWorldEverythingAnswersAsIfNoneExisted)
{
    CsC_World& kWorld = CsC_GetWorld();
    EXPECT_EQ(kWorld.GetHeight(100.0f, -50.0f), 0.0f);
    EXPECT_EQ(kWorld.GetMapID(), 0u) << "no map is loaded";
    CsC_World::sWALK_GRID kGrid;
    EXPECT_FALSE(kWorld.GetWalkGrid(kGrid));
    EXPECT_TRUE(kWorld.IsLineFree(0, 0, 100, 100)) << "nothing blocks without a grid";
    EXPECT_FALSE(kWorld.IsWalkableArea(250, 250)) << "no grid, nowhere to stand";
    // The out-parameters start with distinctive values, so the checks after each failed pick prove
    // that the caller's variable was left alone and not zeroed.
    NiPoint3 kGround(4.0f, 5.0f, 6.0f);
    EXPECT_FALSE(kWorld.PickGroundFromScreen(10, 10, kGround));
    EXPECT_EQ(kGround, NiPoint3(4.0f, 5.0f, 6.0f));
    NiPoint3 kHit(1.0f, 2.0f, 3.0f);
    EXPECT_FALSE(kWorld.PickDoor(NiPoint3(0, 0, 0), NiPoint3(10, 0, 0), kHit));
    float fDistance = 5.0f;
    EXPECT_FALSE(kWorld.PickNode(nullptr, NiPoint3(0, 0, 0), NiPoint3(0, 1, 0), fDistance));
    EXPECT_EQ(fDistance, 5.0f);
    EXPECT_EQ(kWorld.GetModelOptionFlags(nullptr), 0u);
    EXPECT_FALSE(kWorld.GetCharShaderOn());
    EXPECT_FALSE(kWorld.GetOutLine());
    EXPECT_EQ(kWorld.GetMapFog(), nullptr);
    std::vector<NiLight*> kLights;
    kWorld.GetMapLights(kLights);
    EXPECT_TRUE(kLights.empty());
    EXPECT_EQ(kWorld.GetGameTime(), 0.0);
    EXPECT_EQ(kWorld.GetFrameServerTime(), GetServerTime());

    // The drawing of a collision volume needs no world.
    NiPointer<NiNode> spModel = new NiNode;
    EXPECT_EQ(kWorld.BuildCollisionWireFrame(spModel), nullptr) << "no collision data";
    // The same model is asked twice: without collision data the answer is null, and with a sphere
    // volume of radius 2 attached it is a node that has children to draw.
    auto* pData = new NiCollisionData(spModel);
    pData->SetModelSpaceABV(new NiSphereBV(NiPoint3(0, 0, 0), 2.0f));
    spModel->SetCollisionObject(pData);
    NiPointer<NiNode> spWire = kWorld.BuildCollisionWireFrame(spModel);
    ASSERT_NE(spWire, nullptr);
    EXPECT_GT(spWire->GetChildCount(), 0u);

    std::unique_ptr<CsC_NodeHolder> pHolder = kWorld.CreateNodeHolder();
    ASSERT_NE(pHolder, nullptr);
    NiPointer<NiNode> spRoot = new NiNode;
    pHolder->SetNode(spRoot, 0, false);
    EXPECT_EQ(pHolder->GetRoot(), spRoot) << "the default holder keeps the root";
    // This holder lists no geometry entries even with a root set, so index 0 is already past the
    // end and must answer null.
    EXPECT_EQ(pHolder->GetEntryCount(), 0);
    EXPECT_EQ(pHolder->GetEntry(0), nullptr);
    pHolder->Clear();
    EXPECT_EQ(pHolder->GetRoot(), nullptr);
}

TEST(WorldSeamTest, AnInstalledWorldAnswersUntilItIsRemoved)
{
    CsC_World* pBefore = nullptr;
    {
        FakeWorld kWorld;
        EXPECT_EQ(&CsC_GetWorld(), &kWorld);
        EXPECT_EQ(CsC_GetWorld().GetHeight(2.0f, 1.0f), 2.0f);
        // Only the address is kept. It is compared after the scope ends and must not be
        // dereferenced, because the fake world is gone by then.
        pBefore = &kWorld;
    }
    EXPECT_NE(&CsC_GetWorld(), pBefore);
    // The same query gave 2 from the fake world, so 0 shows that the fallback is answering again.
    EXPECT_EQ(CsC_GetWorld().GetHeight(2.0f, 1.0f), 0.0f);
}

namespace {

class FrameTest : public testing::Test {
protected:
    // Runs after the test body's objects are destroyed but before the fixture's members are, so
    // the pools go while the fake world is still alive.
    void TearDown() override { CsC_DestroyPropertyPools(); } // every object's fade property
    FakeWorld m_kWorld;
    FakeCameraView m_kCamera;
    ScopedTestClock m_kClock;
};

} // namespace

TEST_F(FrameTest, PropertiesUpdateInSlotOrderAndAPausedAnimationIsSkipped)
{
    TestObject kObject;
    kObject.Init(1, 1, 0.0f, 0.0f, 0.0f, 0.0f, nullptr);
    TestProperty kPath(CsC_Property::PATH), kAnimation(CsC_Property::ANIMATION);
    kObject.m_pProp[CsC_Property::PATH] = &kPath;
    kObject.m_pProp[CsC_Property::ANIMATION] = &kAnimation;
    kObject.Update(0.1f);
    EXPECT_EQ(kPath.nUpdate, 1);
    EXPECT_EQ(kAnimation.nUpdate, 1);
    // Pausing holds back the animation slot alone: after the second update the path count is 2
    // while the animation count stays at 1.
    kObject.m_bAniPause = 1;
    kObject.Update(0.1f);
    EXPECT_EQ(kPath.nUpdate, 2);
    EXPECT_EQ(kAnimation.nUpdate, 1);
    EXPECT_EQ(m_kCamera.nVisibleTests, 0) << "no camera test before the model is loaded";
    EXPECT_EQ(kObject.Render(), 0);
    EXPECT_EQ(m_kWorld.pLog->Count("Render"), 0) << "not visible: not drawn";
    // The properties are locals declared after the object and die before it, so their slots are
    // emptied first to leave it no dangling pointers.
    kObject.m_pProp[CsC_Property::PATH] = nullptr;
    kObject.m_pProp[CsC_Property::ANIMATION] = nullptr;
}

TEST_F(FrameTest, ALoadedObjectIsTestedAgainstTheCameraAndDrawnWhenVisible)
{
    TestObject kObject;
    kObject.Init(1, 1, 0.0f, 0.0f, 0.0f, 0.0f, nullptr);
    TestProperty kAnimation(CsC_Property::ANIMATION);
    kObject.m_pProp[CsC_Property::ANIMATION] = &kAnimation;
    kObject.GetAlphaProp()->SetAlpha(CsC_AlphaProp::FADE_NONE, 1.0f); // shown from the first frame
    // A finished load is staged by hand: the record names its reference block, and the AddRef
    // stands for the reference that the object gives back on reset. The request is registered
    // before its result is set and completed.
    sREF_BLOCK kBlock;
    sLOAD_NIF* pRecord = sLOAD_NIF::FreeList().Take();
    pRecord->pRefBlock = &kBlock;
    pRecord->spRoot = new NiNode;
    kBlock.AddRef();
    kObject.AddLoadRequest();
    kObject.SetLoadResult(pRecord);
    kObject.LoadComplete(1, 1);

    kObject.Update(0.1f);
    EXPECT_EQ(m_kCamera.nVisibleTests, 1);
    EXPECT_EQ(m_kWorld.pLog->Count("ApplyOptionFlags"), 1) << "visible with an animation property";
    EXPECT_EQ(kObject.Render(), 1);
    EXPECT_EQ(m_kWorld.pLog->Count("Render"), 1);

    m_kCamera.bVisible = false;
    kObject.Update(0.1f);
    EXPECT_EQ(kObject.m_bVisible, 0);
    // Still 1 from the first frame: an update that finds the object out of view applies no option
    // flags.
    EXPECT_EQ(m_kWorld.pLog->Count("ApplyOptionFlags"), 1);
    EXPECT_EQ(kObject.Render(), 0);

    // The camera would accept the object again, so the disabled render flag is the only thing left
    // that can keep it invisible.
    m_kCamera.bVisible = true;
    kObject.m_bEnableRender = 0;
    kObject.Update(0.1f);
    EXPECT_EQ(kObject.m_bVisible, 0) << "rendering off: no camera test";
    EXPECT_EQ(kObject.Render(), 0);
    EXPECT_EQ(m_kWorld.pLog->Count("Render"), 1);

    // The stack property is detached before the reset, and the reset runs while kBlock is still in
    // scope because it releases the reference held on it.
    kObject.m_pProp[CsC_Property::ANIMATION] = nullptr;
    kObject.ResetObject();
    EXPECT_EQ(kBlock.GetRefCount(), 0);
    CsC_DestroyLoadRecordPools();
}
