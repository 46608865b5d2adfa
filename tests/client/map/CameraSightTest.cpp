// The game camera fades a "ca" map object standing between the eye and the target, and fades it back in
// once the view is clear again.
#include "MapObjectFixture.h"

#include "client/map/CsGBCamera.h"
#include "client/map/CsGBTerrainLeaf.h"

#include "engine/collision/NiBoxBV.h"

#include "support/map/TestMapBuilder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class CameraSight : public map_test::MapObjects {
protected:
    CameraSight() { RegisterCsNiNode(); }
    ~CameraSight() override { m_kRoot.ReleaseTree(); }

    // Leaf (0, 0) holds a "ca" wall with a box volume at (450, 250).
    void Build()
    {
        const float afExtents[3] = {10.0f, 20.0f, 30.0f};
        auto* pBox = new NiBoxBV(afExtents, NiPoint3(0, 0, 0), NiPoint3(1, 0, 0), NiPoint3(0, 1, 0),
                                 NiPoint3(0, 0, 1));
        test::TestMapObject kWall;
        kWall.id = 20001;
        kWall.path = WriteModel("Wall", "ca", pBox);
        kWall.position = {450.0f, 250.0f, 0.0f};
        kWall.bound = {440.0f, 230.0f, 460.0f, 270.0f};
        test::TestMapBuilder kMap(1);
        kMap.Leaf(0, 0).objects = {kWall};
        m_kRoot.GetInfo() = kMap.Info();
        m_spMapRoot = kMap.Build();
        m_kRoot.SetMapRoot(m_spMapRoot);
        ASSERT_TRUE(m_kRoot.CreateTree());
        m_pWall = m_kRoot.FindObject(20001);
        ASSERT_NE(m_pWall, nullptr);
        m_pWall->GetNode()->Update(0.0f);
        m_pAlpha = static_cast<CsGBObjProp_Alpha*>(m_pWall->FindProperty(CsGBObjProp::ALPHA));
        ASSERT_NE(m_pAlpha, nullptr);
        m_kCamera.Init(nullptr, nullptr);
        m_kCamera.SetDistanceRange(10.0f, 2000.0f);
    }

    // The eye 700 units behind a target at (X, Y, 0), looking along +x.
    void Look(float fX, float fY)
    {
        m_kCamera.SetTargetPos(fX, fY, 0.0f);
        m_kCamera.LookAlong(NiPoint3(1.0f, 0.0f, 0.0f));
        m_kCamera.SetDistance(700.0f);
        m_kCamera.SetCurrentDistance(700.0f);
        m_kCamera.GetTargetNode()->Update(0.0f);
        m_kCamera.Update(0.0f);
    }

    CsGBCamera m_kCamera;
    NiPointer<CsNiNode> m_spMapRoot;
    CsGBObject* m_pWall = nullptr;
    CsGBObjProp_Alpha* m_pAlpha = nullptr;
};

TEST_F(CameraSight, AWallBetweenEyeAndTargetFadesOutAndBackInOnceTheViewIsClear)
{
    Build();
    ASSERT_FALSE(static_cast<CsGBTerrainLeaf*>(m_kRoot.GetRootNode().GetChild(0))
                     ->GetObjectMap(CsGBTerrainLeaf::MAP_CAMERA_FADE)
                     .empty());
    Look(200.0f, 250.0f); // eye at x = -500: the wall lies beyond the target
    EXPECT_EQ(m_pAlpha->m_nFade, CsGBObjProp_Alpha::FADE_NONE) << "never faded, so nothing to bring back";

    Look(800.0f, 250.0f); // eye at x = 100, the wall at 450 between
    EXPECT_EQ(m_pAlpha->m_nFade, CsGBObjProp_Alpha::FADE_OUT);
    m_pAlpha->Update(0.1f, 0.1f); // saves the materials and starts the fade
    ASSERT_NE(m_pAlpha->m_Backup.GetCount(), 0u);

    Look(800.0f, 600.0f); // the sight line passes 350 units beside the wall
    EXPECT_EQ(m_pAlpha->m_nFade, CsGBObjProp_Alpha::FADE_IN);
}

} // namespace
