// The loaded map's named objects (actor names such as "door") and the removals by user-data key that a
// battle uses to open its doors; rays against a closed door and the portals a mover touches.
#include "MapObjectFixture.h"

#include "client/map/CsGBCamera.h"
#include "client/map/CsGBTerrainLeaf.h"
#include "client/map/CsGBTerrainMng.h"
#include "client/map/CsGBWorld.h"
#include "client/map/NiOcclusionCuller.h"
#include "client/map/nsCSGBFUNC.h"

#include "engine/collision/NiPickRecord.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/main/geometry/NiTriShape.h"

#include "support/map/TestMapBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Fixture for a small map built in memory, whose objects load from model files written by the
// test. The terrain root comes from the base class.
class NamedObjects : public map_test::MapObjects {
protected:
    NamedObjects()
    {
        RegisterCsNiNode();
        // The flag is global, so it is cleared here and again in the destructor; a change made by
        // one test must not show up in the next.
        g_bMapChanged = false;
    }
    ~NamedObjects() override
    {
        // The destructor body runs before the members are destroyed, so the tree is released while
        // m_spMapRoot still holds the map's nodes.
        m_kRoot.ReleaseTree();
        g_bMapChanged = false;
    }

    // The bound is a square of 20 units around the position: an object at (100, 100) gets 90 to
    // 110 on both axes.
    test::TestMapObject Object(int32_t nID, const std::string& strPath, float fX, float fY) const
    {
        test::TestMapObject kObject;
        kObject.id = nID;
        kObject.path = strPath;
        kObject.position = {fX, fY, 0.0f};
        kObject.bound = {fX - 10.0f, fY - 10.0f, fX + 10.0f, fY + 10.0f};
        return kObject;
    }

    // Leaf (0, 0): a box (20001), a door acting on the key "door" (20002) and a second door (20003)
    // farther from the origin.
    void Build()
    {
        // The user data holds pairs: "actor,door" gives the object its name and "act,door" the key
        // that removals look for. Both doors share this one model file.
        const std::string strDoor = WriteModel("Door", "actor,door,act,door");
        test::TestMapBuilder kMap(1);
        kMap.Leaf(0, 0).objects = {Object(20001, m_strBox, 100, 100), Object(20002, strDoor, 200, 200),
                                   Object(20003, strDoor, 900, 900)};
        m_kRoot.GetInfo() = kMap.Info();
        m_spMapRoot = kMap.Build();
        m_kRoot.SetMapRoot(m_spMapRoot);
        // A failed ASSERT leaves only Build, not the test that called it, so the test goes on with
        // whatever the root then holds.
        ASSERT_TRUE(m_kRoot.CreateTree());
        // Brings the world transforms of the doors' nodes up to date with their placement before a
        // test asks about positions.
        for (CsGBObject* pObject : m_kRoot.GetNamedObjects())
            pObject->GetNode()->Update(0.0f);
    }

    // Initialised before the constructor body runs, but after the base class is ready, which
    // WriteModel needs. Passing nullptr writes a model without user data, so the box has neither
    // name nor key.
    std::string m_strBox = WriteModel("Box", nullptr);
    NiPointer<CsNiNode> m_spMapRoot;
};

TEST_F(NamedObjects, AnAnimationChangeByNameMarksTheMapChangedWhateverTheCase)
{
    Build();
    // An unknown name must leave the flag alone; otherwise the check after the second call would
    // prove nothing.
    m_kRoot.SetNamedObjectAnimation(3, "gate");
    EXPECT_FALSE(g_bMapChanged) << "no object of that name";
    m_kRoot.SetNamedObjectAnimation(3, "DOOR");
    EXPECT_TRUE(g_bMapChanged);
}

TEST_F(NamedObjects, TheNearestNamedObjectIsFoundAndAnUnknownNameFindsNone)
{
    // From the origin the doors are about 283 and 1273 units away, from (1000, 1000) about 1131
    // and 141, so the answer changes with the point asked from and not with the order of the list.
    Build();
    EXPECT_EQ(m_kRoot.FindNearestNamedObject("gate", 0, 0), nullptr);
    const CsGBObject* pNear = m_kRoot.FindNearestNamedObject("door", 0, 0);
    ASSERT_NE(pNear, nullptr);
    EXPECT_EQ(pNear->GetInfo().nID, 20002);
    const CsGBObject* pFar = m_kRoot.FindNearestNamedObject("door", 1000, 1000);
    ASSERT_NE(pFar, nullptr);
    EXPECT_EQ(pFar->GetInfo().nID, 20003);
}

TEST_F(NamedObjects, RemovingByKeyTakesEveryActingObjectAndOnlyWithFlagZero)
{
    Build();
    m_kRoot.RemoveObjectsWithKey(1, "door");
    EXPECT_NE(m_kRoot.FindObject(20002), nullptr) << "a non-zero flag removes nothing";
    EXPECT_FALSE(g_bMapChanged);

    m_kRoot.RemoveObjectsWithKey(0, "door");
    EXPECT_EQ(m_kRoot.FindObject(20002), nullptr);
    EXPECT_EQ(m_kRoot.FindObject(20003), nullptr);
    EXPECT_NE(m_kRoot.FindObject(20001), nullptr) << "the box has no key";
    EXPECT_TRUE(m_kRoot.GetNamedObjects().empty()) << "removed objects are no longer named";
    // No named object is left, and a call that matches no name leaves the flag as it was. The flag
    // seen here was therefore set by the removal.
    m_kRoot.SetNamedObjectAnimation(3, "door");
    EXPECT_TRUE(g_bMapChanged);
}

TEST_F(NamedObjects, AnOccluderModelInTwoLeavesGivesTheCameraItsOccludersOnce)
{
    // The camera registers itself as g_pCamera on construction, which is how the terrain manager
    // reaches it without being given it.
    CsGBCamera kCamera; // g_pCamera
    kCamera.Init(nullptr, nullptr);
    NiPointer<NiNode> spWall = map_test::Node("Scene Root", {map_test::Triangle("PlanarOccluder")});
    const std::string strWall = WriteScene("Wall", nullptr, spWall);
    test::TestMapObject kReference;
    // A reference entry carries only the id; the model path and the placement stand in the full
    // entry of leaf (0, 0).
    kReference.id = 20001;
    kReference.reference = true;
    test::TestMapBuilder kMap(1);
    kMap.Leaf(0, 0).objects = {Object(20001, strWall, 900, 100)};
    kMap.Leaf(1, 0).objects = {kReference};
    m_kRoot.GetInfo() = kMap.Info();
    m_spMapRoot = kMap.Build();
    m_kRoot.SetMapRoot(m_spMapRoot);
    ASSERT_TRUE(m_kRoot.CreateTree());
    // Makes sure that the second leaf really holds the wall. Without this, a count of 1 below
    // could simply mean that the reference was never resolved.
    ASSERT_NE(static_cast<CsGBTerrainLeaf*>(m_kRoot.GetRootNode().GetChild(1))->FindObject(20001), nullptr);

    CsGBTerrainMng kMng;
    kMng.RebuildOccluders();
    kCamera.Update(0.0f);
    EXPECT_EQ(kCamera.GetOcclusionCuller()->GetOccluderCount(), 1u);
    // Rebuilding again must not add to the first result: if the old occluders stayed, the count
    // would now be 2.
    kMng.RebuildOccluders();
    kCamera.Update(0.0f);
    EXPECT_EQ(kCamera.GetOcclusionCuller()->GetOccluderCount(), 1u) << "the old ones are cleared first";
}

// A door panel standing across the x axis: one triangle of both windings in the plane x = 0, 200 wide
// and 200 high, so a level ray along x meets it from either side.
NiTriShape* DoorPanel()
{
    // The shape takes over both arrays and frees them with the engine's allocator, so they must
    // come from NiMemAlloc and not from new or a local array.
    auto* pVertices = static_cast<NiPoint3*>(NiMemAlloc(3 * sizeof(NiPoint3)));
    pVertices[0] = NiPoint3(0, -100, 0);
    pVertices[1] = NiPoint3(0, 100, 0);
    pVertices[2] = NiPoint3(0, 0, 200);
    auto* pTriangles = static_cast<uint16_t*>(NiMemAlloc(6 * sizeof(uint16_t)));
    // Two triangles over the same three vertices, the second in reverse order. A picker that skips
    // back faces still finds one of them from either side.
    const uint16_t aIndices[6] = {0, 1, 2, 0, 2, 1};
    std::copy(std::begin(aIndices), std::end(aIndices), pTriangles);
    auto* pShape = new NiTriShape(3, pVertices, nullptr, nullptr, nullptr, 0, 0, 2, pTriangles);
    pShape->SetName(NiSharedString("Panel"));
    return pShape;
}

// Runs each object's actor for two seconds from the clock on, so that it settles on its target animation
// (a cross-fade takes a quarter of a second).
void SettleActors(const std::vector<CsGBObject*>& kObjects, float& fClock)
{
    // Updates at 0, 0.5, 1.0 and 1.5 seconds after the clock's value, which is then left 2 seconds
    // further on. The clock is passed by reference so that the next call continues from there and
    // the actors never see time run backwards.
    for (int i = 0; i < 4; ++i) {
        for (CsGBObject* pObject : kObjects) {
            auto* pActor = static_cast<CsGBObjProp_Actor*>(pObject->FindProperty(CsGBObjProp::ACTOR));
            // Objects without an actor property, or whose property has no actor loaded, are passed
            // over.
            if (pActor != nullptr && pActor->spActor != nullptr)
                pActor->spActor->Update(fClock);
        }
        fClock += 0.5f;
    }
}

// A closed door (its actor plays animation 1) 500 units along x from the origin of the rays, at y 250.
class ClosedDoor : public NamedObjects
{
protected:
    ClosedDoor() { nsCSGBFUNC::CreatePickers(0, 1, true, false); }
    // Runs before the base destructor, so the pickers are gone before the tree they search is
    // released.
    ~ClosedDoor() override { nsCSGBFUNC::DeletePickers(); }

    // The list gives the animation ids that the model file offers; a door can be switched to
    // animation 3 only if 3 is among them.
    void BuildDoor(const std::vector<int32_t>& kSequences)
    {
        const std::string strDoor = WriteActor("Door", kSequences, "actor,door", DoorPanel());
        test::TestMapBuilder kMap(1);
        kMap.Leaf(0, 0).objects = {Object(20002, strDoor, 500, 250)};
        m_kRoot.GetInfo() = kMap.Info();
        m_spMapRoot = kMap.Build();
        m_kRoot.SetMapRoot(m_spMapRoot);
        ASSERT_TRUE(m_kRoot.CreateTree());
        m_kRoot.UpdateScales();
        // Guards the index on the next line, as an empty list has no first element.
        ASSERT_EQ(m_kRoot.GetNamedObjects().size(), 1u);
        m_pDoor = m_kRoot.GetNamedObjects()[0];
        m_pDoor->GetNode()->Update(0.0f);
        // The door counts as closed only once its actor plays animation 1, so the actors are run
        // until they settle.
        SettleActors(m_kRoot.GetNamedObjects(), m_fClock);
    }

    CsGBObject* m_pDoor = nullptr;
    float m_fClock = 0.0f;
};

TEST_F(ClosedDoor, APickWithinReachHitsItAndOneShorterThanTheDoorDoesNot)
{
    BuildDoor({0, 1});
    ASSERT_TRUE(CsGBObjProp_Actor::Plays(*m_pDoor, 1)) << "the door stands closed";
    // The panel narrows towards its top: at height 50 it still reaches 100 x (1 - 50 / 200) = 75
    // units to each side of its centre at y 250. The ray at y 250 meets it in the middle, at x
    // 500.
    const NiPoint3 kOrigin(0, 250, 50);
    // A direction of length 1, so the distance in the pick record is in map units and can be
    // compared with the reach.
    const NiPoint3 kAlong(1, 0, 0);
    const NiPickRecord* pHit = m_kRoot.PickNamedObjectWithin("DOOR", kOrigin, kAlong, 600.0f);
    ASSERT_NE(pHit, nullptr);
    EXPECT_NEAR(pHit->m_fDistance, 500.0f, 0.01f);
    EXPECT_EQ(m_kRoot.PickNamedObjectWithin("door", kOrigin, kAlong, 400.0f), nullptr) << "beyond the reach";
    EXPECT_EQ(m_kRoot.PickNamedObjectWithin("gate", kOrigin, kAlong, 600.0f), nullptr) << "another name";
}

TEST_F(ClosedDoor, TheObjectLayerStopsAtItAndAWalkEndsEightyUnitsShort)
{
    BuildDoor({0, 1});
    NiPoint3 kHit;
    ASSERT_TRUE(CsGBWorld().PickDoor(NiPoint3(0, 250, 0), NiPoint3(900, 250, 0), kHit));
    EXPECT_NEAR(kHit.x, 500.0f, 0.01f);
    EXPECT_NEAR(kHit.z, 50.0f, 0.01f) << "the ray runs 50 above the door's node";

    NiPoint3 kStop;
    // The walk meets the door at x 500 and is cut 80 units before it: 500 - 80 = 420. The third
    // argument is where the walk starts and the last where it would end.
    ASSERT_TRUE(m_kRoot.GetNamedObjectApproach(kStop, "door", NiPoint3(0, 250, 0), NiPoint3(900, 250, 0)));
    EXPECT_FLOAT_EQ(kStop.x, 420.0f);
    EXPECT_FLOAT_EQ(kStop.y, 250.0f);
    EXPECT_FALSE(m_kRoot.GetNamedObjectApproach(kStop, "door", NiPoint3(0, 250, 0), NiPoint3(300, 250, 0)))
        << "a walk that ends before the door";
}

TEST_F(ClosedDoor, TheCursorRayAgainstListedDoorsLowersTheNearestDistanceOnlyForANearerListedDoor)
{
    BuildDoor({0, 1});
    const NiPoint3 kOrigin(0, 250, 50);
    const NiPoint3 kAlong(1, 0, 0);
    // fNearest goes in as the nearest distance found so far, with 1e30 standing for no hit yet,
    // and fExpected is what it must hold afterwards.
    struct Case {
        const char* pcWhat;
        std::vector<uint32_t> kIDs;
        const char* pcName;
        float fNearest;
        float fExpected;
    };
    const Case akCases[] = {
        {"a listed door, named in other case", {99, 20002}, "DOOR", 1e30f, 500.0f},
        {"a nearer hit already found", {20002}, "door", 300.0f, 300.0f},
        {"the door not listed", {99, 20001}, "door", 1e30f, 1e30f},
        {"another name", {20002}, "gate", 1e30f, 1e30f},
    };
    for (const Case& c : akCases) {
        float fNearest = c.fNearest;
        // The return value must be true exactly when the distance was lowered. In the second case
        // the door at 500 lies behind the hit at 300, so the call returns false and 300 stays.
        EXPECT_EQ(m_kRoot.PickClosedNamedObjects(c.kIDs, c.pcName, kOrigin, kAlong, fNearest),
                  c.fExpected != c.fNearest)
            << c.pcWhat;
        EXPECT_NEAR(fNearest, c.fExpected, 0.01f) << c.pcWhat;
    }
}

TEST_F(ClosedDoor, AnOpenDoorIsNotHit)
{
    BuildDoor({0, 1, 3});
    auto* pActor = static_cast<CsGBObjProp_Actor*>(m_pDoor->FindProperty(CsGBObjProp::ACTOR));
    ASSERT_NE(pActor, nullptr);
    // This only sets the target; the actor reaches animation 3 through the updates that follow, so
    // the door is settled again before it is asked.
    pActor->SetTargetAnimation(3);
    SettleActors(m_kRoot.GetNamedObjects(), m_fClock);
    ASSERT_TRUE(CsGBObjProp_Actor::Plays(*m_pDoor, 3));
    // The same rays that hit the closed door in the tests above now pass, for each of the three
    // ways of picking, although the panel's triangles have not moved.
    EXPECT_EQ(m_kRoot.PickNamedObjectWithin("door", NiPoint3(0, 250, 50), NiPoint3(1, 0, 0), 600.0f), nullptr);
    NiPoint3 kHit;
    EXPECT_FALSE(CsGBWorld().PickDoor(NiPoint3(0, 250, 0), NiPoint3(900, 250, 0), kHit));
    float fNearest = 1e30f;
    EXPECT_FALSE(m_kRoot.PickClosedNamedObjects({20002}, "door", NiPoint3(0, 250, 50), NiPoint3(1, 0, 0), fNearest));
    EXPECT_FLOAT_EQ(fNearest, 1e30f);
}

TEST_F(ClosedDoor, TheCameraPullsItsEyeInFrontOfItUnlessTheDoorLiesBeyondTheWantedDistance)
{
    BuildDoor({0, 1});
    CsGBCamera kCamera; // g_pCamera
    kCamera.Init(nullptr, nullptr);
    // Both distances used below, 700 and 200, lie inside this range, so the range cannot be what
    // shortens them.
    kCamera.SetDistanceRange(10.0f, 2000.0f);
    // Sets the wanted and the current distance together, so the camera starts at its goal and does
    // not glide there from the last position. The target node is updated first, since the camera
    // works from its world position.
    const auto aim = [&](float fDistance) {
        kCamera.SetTargetPos(800.0f, 250.0f, 100.0f);
        kCamera.LookAlong(NiPoint3(1.0f, 0.0f, 0.0f));
        kCamera.SetDistance(fDistance);
        kCamera.SetCurrentDistance(fDistance);
        kCamera.GetTargetNode()->Update(0.0f);
        kCamera.Update(0.0f);
    };
    // Looking along +x at a target at x 800, the eye would stand at 800 - 700 = 100. The door at x
    // 500 lies between, 800 - 500 = 300 from the target. At a distance of 200 the eye stands at x
    // 600, on the target's side.
    aim(700.0f); // the eye behind the door, which stands 300 from the target
    EXPECT_TRUE(kCamera.IsCollisionActive());
    EXPECT_NEAR(kCamera.GetCurrentDistance(), 300.0f, 2.0f);

    aim(200.0f); // the eye in front of it
    EXPECT_FALSE(kCamera.IsCollisionActive());
    EXPECT_FLOAT_EQ(kCamera.GetCurrentDistance(), 200.0f);
}

// A portal of leaf (0, 0) with a sphere of radius 50 at (300, 300), and a mover with a sphere of radius 10.
class Portals : public NamedObjects
{
protected:
    Portals()
    {
        test::TestMapBuilder kMap(1);
        m_kRoot.GetInfo() = kMap.Info();
        m_spMapRoot = kMap.Build();
        m_kRoot.SetMapRoot(m_spMapRoot);
        // EXPECT and not ASSERT, because ASSERT returns from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(m_kRoot.CreateTree());
        m_kRoot.UpdateScales();
        m_spMover = map_test::Node("Mover", {});
        auto* pData = new NiCollisionData(m_spMover);
        // The mover has no geometry, so its collision is tested with the sphere alone. The sphere
        // is given in model space and follows the node wherever a test puts it.
        pData->SetCollisionMode(NiCollisionData::USE_ABV);
        pData->SetModelSpaceABV(new NiSphereBV(NiPoint3(0, 0, 0), 10.0f));
    }

    // The portal object (id above the map tools' bound: no table record is asked for), placed and added.
    CsGBObj_Portal* AddPortal(const std::string& strPath)
    {
        // The cast itself checks nothing; the type test below confirms that the user data really
        // produced a portal.
        auto* pPortal = static_cast<CsGBObj_Portal*>(Make(2000000001, strPath));
        EXPECT_NE(pPortal, nullptr);
        if (pPortal == nullptr)
            return nullptr;
        EXPECT_EQ(pPortal->GetType(), CsGBObject::PORTAL);
        // The node is placed before the object joins its leaf, and the leaf is looked up at the
        // same point.
        pPortal->GetNode()->SetTranslate(NiPoint3(300, 300, 0));
        pPortal->GetNode()->Update(0.0f);
        pPortal->m_nDestMapID = 40;
        LeafAt(300, 300)->AddObject(pPortal);
        return pPortal;
    }
    CsGBTerrainLeaf* LeafAt(float fX, float fY) { return m_kRoot.GetLeafAt(fX, fY); }

    // Where the mover stands, asked at (X, Y).
    const CsGBObj_Portal* At(float fX, float fY)
    {
        // Moving the node changes only its local transform; the update carries the sphere to the
        // new place before the portal is searched.
        m_spMover->SetTranslate(NiPoint3(fX, fY, 0));
        m_spMover->Update(0.0f);
        return m_kRoot.FindPortalAt({0.0f, fX, fY, m_spMover});
    }

    NiPointer<NiNode> m_spMover;
    float m_fClock = 0.0f;
};

TEST_F(Portals, AMoverTouchingThePortalGetsItsDataAndOneApartGetsNone)
{
    const CsGBObj_Portal* pPortal = AddPortal(WriteModel("Gate", "pt", new NiSphereBV(NiPoint3(0, 0, 0), 50.0f)));
    ASSERT_NE(pPortal, nullptr);
    ASSERT_EQ(LeafAt(300, 300)->GetObjectMap(CsGBTerrainLeaf::MAP_PORTAL).size(), 1u);
    // The radii add up to 50 + 10 = 60. At x 340 the centres are 40 apart and the spheres overlap;
    // at x 400 they are 100 apart, which leaves a gap of 40.
    EXPECT_EQ(At(340, 300), pPortal);
    EXPECT_EQ(At(340, 300)->m_nDestMapID, 40);
    EXPECT_EQ(At(400, 300), nullptr) << "the spheres are 40 apart";
    EXPECT_EQ(m_kRoot.FindPortalAt({0.0f, 340, 300, nullptr}), nullptr) << "no mover";
}

TEST_F(Portals, TheWorldEngineAnswersACharactersSphereWithThePortalsId)
{
    CsGBObj_Portal* pPortal = AddPortal(WriteModel("Gate", "pt", new NiSphereBV(NiPoint3(0, 0, 0), 50.0f)));
    ASSERT_NE(pPortal, nullptr);
    pPortal->m_nPortalID = 1007;
    CsGBWorld kWorld;
    // No mover node is needed here: the position and a radius describe the character's sphere. The
    // result points at the portal's id, so it can be read as an int32_t and compared as a pointer
    // to tell whether the portal is still the same one.
    const void* pFound = kWorld.PickPortal(NiPoint3(340, 300, 0), 10.0f);
    ASSERT_NE(pFound, nullptr);
    EXPECT_EQ(*static_cast<const int32_t*>(pFound), 1007) << "the portal event carries the id";
    EXPECT_EQ(kWorld.PickPortal(NiPoint3(340, 300, 0), 10.0f), pFound) << "the same portal compares equal";
    EXPECT_EQ(kWorld.PickPortal(NiPoint3(400, 300, 0), 10.0f), nullptr) << "the spheres are 40 apart";
    // The centres are 100 apart and the radii now add up to 50 + 55 = 105, so the spheres meet.
    EXPECT_NE(kWorld.PickPortal(NiPoint3(400, 300, 0), 55.0f), nullptr) << "a larger bound reaches it";
}

TEST_F(Portals, APortalWithAnActorLetsThroughOnlyWhileItPlaysAnimationThree)
{
    // The model offers animations 1 and 3, and with no target set the actor settles on 1.
    CsGBObj_Portal* pPortal =
        AddPortal(WriteActor("Gate", {1, 3}, "pt,actor,gate", nullptr, new NiSphereBV(NiPoint3(0, 0, 0), 50.0f)));
    ASSERT_NE(pPortal, nullptr);
    SettleActors({pPortal}, m_fClock);
    ASSERT_TRUE(CsGBObjProp_Actor::Plays(*pPortal, 1));
    EXPECT_EQ(At(340, 300), nullptr) << "closed";

    static_cast<CsGBObjProp_Actor*>(pPortal->FindProperty(CsGBObjProp::ACTOR))->SetTargetAnimation(3);
    SettleActors({pPortal}, m_fClock);
    ASSERT_TRUE(CsGBObjProp_Actor::Plays(*pPortal, 3));
    // The mover stands at the same point as before, so the animation alone decides the answer.
    EXPECT_EQ(At(340, 300), pPortal) << "open";
}

} // namespace
