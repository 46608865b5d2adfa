// The map object a character stands in: the world engine answers a character's bounding sphere with the
// fading ("ca") object whose collision volume it touches.
#include "MapObjectFixture.h"

#include "client/map/CsGBTerrainLeaf.h"
#include "client/map/CsGBWorld.h"

#include "engine/collision/NiSphereBV.h"

#include "support/map/TestMapBuilder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class FloorObjects : public map_test::MapObjects
{
protected:
    FloorObjects()
    {
        RegisterCsNiNode();
        test::TestMapBuilder kMap(1);
        m_kRoot.GetInfo() = kMap.Info();
        m_spMapRoot = kMap.Build();
        m_kRoot.SetMapRoot(m_spMapRoot);
        EXPECT_TRUE(m_kRoot.CreateTree());
        m_kRoot.UpdateScales();
    }
    ~FloorObjects() override { m_kRoot.ReleaseTree(); }

    // An object of the model (id above the map tools' bound: no table record is asked for) at (x, y),
    // added to the leaf there.
    CsGBObject* Place(int32_t nID, const std::string& strPath, float fX, float fY)
    {
        CsGBObject* pObject = Make(nID, strPath);
        EXPECT_NE(pObject, nullptr);
        if (pObject == nullptr)
            return nullptr;
        pObject->GetNode()->SetTranslate(NiPoint3(fX, fY, 0));
        pObject->GetNode()->Update(0.0f);
        m_kRoot.GetLeafAt(fX, fY)->AddObject(pObject);
        return pObject;
    }

    NiPointer<CsNiNode> m_spMapRoot;
};

TEST_F(FloorObjects, ACharactersSphereTouchingAFadingObjectStandsInIt)
{
    CsGBObject* pHouse =
        Place(2000000001, WriteModel("House", "ca", new NiSphereBV(NiPoint3(0, 0, 0), 50.0f)), 300, 300);
    Place(2000000002, WriteModel("Crate", nullptr, new NiSphereBV(NiPoint3(0, 0, 0), 50.0f)), 600, 300);
    ASSERT_NE(pHouse, nullptr);
    CsGBWorld kWorld;

    struct sCASE
    {
        const char* szWhat;
        NiPoint3 kCenter;
        float fRadius;
        bool bInHouse;
    };
    const sCASE aCases[] = {
        { "touching the house's volume", NiPoint3(340, 300, 0), 10.0f, true },
        { "40 apart from it", NiPoint3(400, 300, 0), 10.0f, false },
        { "a larger sphere reaches it", NiPoint3(400, 300, 0), 55.0f, true },
        { "an object that does not fade is no floor", NiPoint3(640, 300, 0), 10.0f, false },
    };
    for (const sCASE& kCase : aCases) {
        SCOPED_TRACE(kCase.szWhat);
        const void* pFound = kWorld.PickFloorObject(kCase.kCenter, kCase.fRadius);
        EXPECT_EQ(pFound, kCase.bInHouse ? static_cast<const void*>(pHouse) : nullptr);
    }
}

TEST_F(FloorObjects, WithoutAMapNothingIsStoodIn)
{
    Place(2000000001, WriteModel("House", "ca", new NiSphereBV(NiPoint3(0, 0, 0), 50.0f)), 300, 300);
    CsGBTerrainRoot* pLoaded = g_pTerrainRoot;
    g_pTerrainRoot = nullptr;
    EXPECT_EQ(CsGBWorld().PickFloorObject(NiPoint3(300, 300, 0), 10.0f), nullptr);
    g_pTerrainRoot = pLoaded;
}

} // namespace
