// The loaded map's named objects (actor names such as "door") and the removals by user-data key that a
// battle uses to open its doors.
#include "MapObjectFixture.h"

#include "client/map/CsGBCamera.h"
#include "client/map/CsGBTerrainLeaf.h"
#include "client/map/NiOcclusionCuller.h"
#include "client/map/CsGBTerrainMng.h"

#include "support/map/TestMapBuilder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class NamedObjects : public map_test::MapObjects {
protected:
    NamedObjects()
    {
        RegisterCsNiNode();
        g_bMapChanged = false;
    }
    ~NamedObjects() override
    {
        m_kRoot.ReleaseTree();
        g_bMapChanged = false;
    }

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
        const std::string strDoor = WriteModel("Door", "actor,door,act,door");
        test::TestMapBuilder kMap(1);
        kMap.Leaf(0, 0).objects = {Object(20001, m_strBox, 100, 100), Object(20002, strDoor, 200, 200),
                                   Object(20003, strDoor, 900, 900)};
        m_kRoot.GetInfo() = kMap.Info();
        m_spMapRoot = kMap.Build();
        m_kRoot.SetMapRoot(m_spMapRoot);
        ASSERT_TRUE(m_kRoot.CreateTree());
        for (CsGBObject* pObject : m_kRoot.GetNamedObjects())
            pObject->GetNode()->Update(0.0f);
    }

    std::string m_strBox = WriteModel("Box", nullptr);
    NiPointer<CsNiNode> m_spMapRoot;
};

TEST_F(NamedObjects, AnAnimationChangeByNameMarksTheMapChangedWhateverTheCase)
{
    Build();
    m_kRoot.SetNamedObjectAnimation(3, "gate");
    EXPECT_FALSE(g_bMapChanged) << "no object of that name";
    m_kRoot.SetNamedObjectAnimation(3, "DOOR");
    EXPECT_TRUE(g_bMapChanged);
}

TEST_F(NamedObjects, TheNearestNamedObjectIsFoundAndAnUnknownNameFindsNone)
{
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
    m_kRoot.SetNamedObjectAnimation(3, "door");
    EXPECT_TRUE(g_bMapChanged);
}

TEST_F(NamedObjects, AnOccluderModelInTwoLeavesGivesTheCameraItsOccludersOnce)
{
    CsGBCamera kCamera; // g_pCamera
    kCamera.Init(nullptr, nullptr);
    NiPointer<NiNode> spWall = map_test::Node("Scene Root", {map_test::Triangle("PlanarOccluder")});
    const std::string strWall = WriteScene("Wall", nullptr, spWall);
    test::TestMapObject kReference;
    kReference.id = 20001;
    kReference.reference = true;
    test::TestMapBuilder kMap(1);
    kMap.Leaf(0, 0).objects = {Object(20001, strWall, 900, 100)};
    kMap.Leaf(1, 0).objects = {kReference};
    m_kRoot.GetInfo() = kMap.Info();
    m_spMapRoot = kMap.Build();
    m_kRoot.SetMapRoot(m_spMapRoot);
    ASSERT_TRUE(m_kRoot.CreateTree());
    ASSERT_NE(static_cast<CsGBTerrainLeaf*>(m_kRoot.GetRootNode().GetChild(1))->FindObject(20001), nullptr);

    CsGBTerrainMng kMng;
    kMng.RebuildOccluders();
    kCamera.Update(0.0f);
    EXPECT_EQ(kCamera.GetOcclusionCuller()->GetOccluderCount(), 1u);
    kMng.RebuildOccluders();
    kCamera.Update(0.0f);
    EXPECT_EQ(kCamera.GetOcclusionCuller()->GetOccluderCount(), 1u) << "the old ones are cleared first";
}

} // namespace
