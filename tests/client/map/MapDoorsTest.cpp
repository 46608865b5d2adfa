// The doors of the loaded map: opening and closing one door by its map object id, every door the
// map-object table lists for the map, and the object layer's way to them (CsGBWorld).
#include "MapObjectFixture.h"

#include "client/map/CsGBWorld.h"
#include "client/map/MapDoors.h"
#include "client/table/CsMapObjectMng.h"

#include "support/TableFileWriter.h"
#include "support/map/TestMapBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A map with a box, two doors and a gate is built in memory, and a map-object table naming all
// four is written to disk and loaded. The tests give orders through MapDoors or through CsGBWorld,
// which ends at the same doors, and then read the sequence an actor aims at with Target.
// SetAllDoors takes its candidates from the table entry of the current map id, so the map info and
// the table must agree on kMapID. The last test runs without the fixture, because it needs the
// state in which no terrain root exists.
constexpr uint32_t kMapID = 40;
constexpr int32_t kBox = 20001;
constexpr int32_t kDoorA = 20002;   // named "door"
constexpr int32_t kDoorB = 20003;   // named "DOOR"
constexpr int32_t kGate = 20004;    // an actor named "gate"
constexpr int32_t kClosedSeq = MapDoors::kClosed;
constexpr int32_t kOpeningSeq = MapDoors::kOpening;
constexpr int32_t kOpenSeq = MapDoors::kOpen;

class DoorControl : public map_test::MapObjects
{
protected:
    DoorControl() : m_pSavedTable(g_pMapObjectMng)
    {
        RegisterCsNiNode();
        // Gate gets the same three sequences as the doors, so when it does not move, its name is
        // the reason and not a missing sequence.
        const std::vector<int32_t> kSequences = { kClosedSeq, kOpeningSeq, kOpenSeq };
        const std::string strDoor = WriteActor("Door", kSequences, "actor,door");
        const std::string strUpper = WriteActor("Upper", kSequences, "actor,DOOR");
        const std::string strGate = WriteActor("Gate", kSequences, "actor,gate");
        const std::string strBox = WriteModel("Box", nullptr);
        test::TestMapBuilder kMap(1);
        kMap.Leaf(0, 0).objects = { Object(kBox, strBox, 100), Object(kDoorA, strDoor, 200),
                                    Object(kDoorB, strUpper, 300), Object(kGate, strGate, 400) };
        // Negative on purpose: the placement test expects a size of 4.0 for this box.
        kMap.Leaf(0, 0).objects[0].scale = -4.0f;
        m_kRoot.GetInfo() = kMap.Info();
        // Set after the line above, which replaces the whole info and would overwrite the id.
        m_kRoot.GetInfo().dwMapID = kMapID;
        m_spMapRoot = kMap.Build();
        m_kRoot.SetMapRoot(m_spMapRoot);
        EXPECT_TRUE(m_kRoot.CreateTree());

        // The map-object table lists every object of the map, the box among them.
        test::TableFileWriter kFile;
        // One map, its id, then its four objects; each object id is followed by a count of 0, an
        // empty list of its own.
        kFile.Count(1).I32(static_cast<int32_t>(kMapID)).Count(4);
        for (int32_t nID : { kBox, kDoorA, kDoorB, kGate })
            kFile.I32(nID).Count(0);
        test::TableFileSet().Add("Data\\Bin\\MapObject.bin", kFile.Str()).WriteLoose(m_kDir.Path());
        EXPECT_TRUE(m_kTable.Load("Data\\Bin", FT_FILE));
        g_pMapObjectMng = &m_kTable;
    }
    // The global is restored before the member m_kTable is destroyed, and the tree is released
    // while m_spMapRoot still holds the root node.
    ~DoorControl() override
    {
        g_pMapObjectMng = m_pSavedTable;
        m_kRoot.ReleaseTree();
    }

    // Uses fX for both axes and a bound 10 units to each side: 200 gives a position of (200, 200)
    // and a bound from 190 to 210. At steps of 100 the four bounds do not overlap.
    static test::TestMapObject Object(int32_t nID, const std::string& strPath, float fX)
    {
        test::TestMapObject kObject;
        kObject.id = nID;
        kObject.path = strPath;
        kObject.position = { fX, fX, 0.0f };
        kObject.bound = { fX - 10.0f, fX - 10.0f, fX + 10.0f, fX + 10.0f };
        return kObject;
    }

    // The sequence the object's actor aims at; -1 without an actor.
    int32_t Target(int32_t nID) const
    {
        // Three things can be missing: the object in the map, its actor property, and the actor
        // inside that property. All of them end in -1.
        const CsGBObject* pObject = m_kRoot.FindObject(nID);
        const auto* pActor =
            pObject != nullptr ? static_cast<CsGBObjProp_Actor*>(pObject->FindProperty(CsGBObjProp::ACTOR)) : nullptr;
        return pActor != nullptr && pActor->spActor != nullptr ? pActor->spActor->GetTargetID() : -1;
    }

    CsMapObjectMng m_kTable;
    CsMapObjectMng* m_pSavedTable;
    NiPointer<CsNiNode> m_spMapRoot;
};

} // namespace

// An opening door counts as open: asked to open it keeps its opening sequence, asked to close it
// goes straight to closed. Only a closed door reacts to an open order, and its target is then the
// open sequence, not the opening one.
TEST_F(DoorControl, OpeningAndClosingFollowTheDoorsCurrentTarget)
{
    struct Case {
        const char* pcWhat;
        int32_t nStart;
        bool bOpen;
        int32_t nExpected;
    };
    const Case akCases[] = {
        { "a closed door opens to 3", kClosedSeq, true, kOpenSeq },
        { "an open door asked to open stays", kOpenSeq, true, kOpenSeq },
        { "an opening door asked to open stays", kOpeningSeq, true, kOpeningSeq },
        { "an open door closes", kOpenSeq, false, kClosedSeq },
        { "an opening door closes", kOpeningSeq, false, kClosedSeq },
        { "a closed door asked to close stays", kClosedSeq, false, kClosedSeq },
    };
    for (const Case& c : akCases) {
        MapDoors::SetMapObjectAnimation(kDoorA, c.nStart);
        // Stops the test if the start sequence was not taken, since the expected result would then
        // prove nothing.
        ASSERT_EQ(Target(kDoorA), c.nStart) << c.pcWhat;
        MapDoors::SetDoorState(kDoorA, c.bOpen);
        EXPECT_EQ(Target(kDoorA), c.nExpected) << c.pcWhat;
    }
}

TEST_F(DoorControl, OnlyActorsNamedDoorInAnyCaseAreDoors)
{
    // Nothing has been ordered yet: a freshly loaded actor aims at the closed sequence, which the
    // gate check below relies on too.
    ASSERT_EQ(Target(kDoorB), kClosedSeq);
    MapDoors::SetDoorState(kDoorB, true);
    EXPECT_EQ(Target(kDoorB), kOpenSeq) << "\"DOOR\" is a door";
    MapDoors::SetDoorState(kGate, true);
    EXPECT_EQ(Target(kGate), kClosedSeq) << "\"gate\" is not";
    MapDoors::SetDoorState(kBox, true);
    MapDoors::SetDoorState(99999, true);
    EXPECT_EQ(Target(kBox), -1) << "an object without an actor, and one the map lacks, change nothing";
}

TEST_F(DoorControl, AllDoorsOfTheListedMapCloseAndOpenTogether)
{
    MapDoors::SetAllDoors(true);
    EXPECT_EQ(Target(kDoorA), kOpenSeq);
    EXPECT_EQ(Target(kDoorB), kOpenSeq);
    EXPECT_EQ(Target(kGate), kClosedSeq);
    // Each of these calls makes a new CsGBWorld and still reaches the doors moved before, so the
    // world object keeps no door state of its own.
    CsGBWorld().SetAllDoors(false);
    EXPECT_EQ(Target(kDoorA), kClosedSeq);
    EXPECT_EQ(Target(kDoorB), kClosedSeq);
    CsGBWorld().SetDoorState(kDoorB, true);
    EXPECT_EQ(Target(kDoorB), kOpenSeq) << "one door through the object layer's world";
}

TEST_F(DoorControl, AnObjectsPlaceSizeAndSequenceReachTheObjectLayer)
{
    float fX = 0.0f;
    float fY = 0.0f;
    float fSize = 0.0f;
    ASSERT_TRUE(CsGBWorld().GetMapObjectPlacement(kBox, fX, fY, fSize));
    EXPECT_FLOAT_EQ(fX, 100.0f);
    EXPECT_FLOAT_EQ(fY, 100.0f);
    EXPECT_FLOAT_EQ(fSize, 4.0f) << "the scale as it is applied";
    // Id 20101 is not in the map, and the lookup reports that by returning false.
    EXPECT_FALSE(CsGBWorld().GetMapObjectPlacement(kBox + 100, fX, fY, fSize));
    CsGBWorld().SetMapObjectAnimation(kGate, kOpeningSeq);
    EXPECT_EQ(Target(kGate), kOpeningSeq) << "any actor, not only doors";
}

TEST_F(DoorControl, AMapTheTableDoesNotListKeepsItsDoors)
{
    // Id 41 has no entry in the table. The doors are still in the tree, but without a list for the
    // map SetAllDoors has nothing to go through.
    m_kRoot.GetInfo().dwMapID = kMapID + 1;
    MapDoors::SetAllDoors(true);
    EXPECT_EQ(Target(kDoorA), kClosedSeq);
}

// Unlike SetDoorState, this call does not ask for the name "door". It does need a sequence the
// actor has: 77 is none of the three, so the earlier target stays.
TEST_F(DoorControl, AnUnknownObjectsAnimationChangesNothing)
{
    MapDoors::SetMapObjectAnimation(99999, kOpenSeq);
    MapDoors::SetMapObjectAnimation(kGate, kOpenSeq);
    EXPECT_EQ(Target(kGate), kOpenSeq) << "any actor takes an animation it knows";
    MapDoors::SetMapObjectAnimation(kGate, 77);
    EXPECT_EQ(Target(kGate), kOpenSeq) << "an id the actor lacks";
}

TEST_F(DoorControl, TheNearestDoorIsFoundForTheCamera)
{
    // Updating the nodes brings their world positions up to date before the search.
    for (CsGBObject* pObject : m_kRoot.GetNamedObjects())
        pObject->GetNode()->Update(0.0f);
    NiPoint3 kDoor;
    // The door at (300, 300) is about 14 units from the point, the one at (200, 200) about 142.
    // The gate at (400, 400) is no door and does not compete.
    ASSERT_TRUE(CsGBWorld().FindDoorNear(310.0f, 290.0f, kDoor));
    EXPECT_FLOAT_EQ(kDoor.x, 300.0f);
    EXPECT_FLOAT_EQ(kDoor.y, 300.0f);
}

// Without a loaded map there are no doors to walk (the world engine's own answer).
TEST(MapDoorsWithoutMap, SetAllDoorsDoesNothing)
{
    // The test depends on no other test having left a terrain root behind, so that is checked
    // first.
    ASSERT_EQ(g_pTerrainRoot, nullptr);
    MapDoors::SetAllDoors(false);
    NiPoint3 kDoor(1.0f, 2.0f, 3.0f);
    EXPECT_FALSE(CsGBWorld().FindDoorNear(0.0f, 0.0f, kDoor));
    // When no door is found, the caller's point keeps its old value.
    EXPECT_FLOAT_EQ(kDoor.x, 1.0f);
}
