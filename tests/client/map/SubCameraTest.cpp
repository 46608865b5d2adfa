// The slot cameras: which slots the game camera initialises, the index guard, the distance limit, the
// orthographic frustum of the shadow slot and a visibility test without app-cull.
#include "MapTestSupport.h"

#include "client/map/CsGBCamera.h"
#include "client/map/CsGBSubCamera.h"

#include "engine/main/scene/NiNode.h"

#include <gtest/gtest.h>

using namespace map_test;

namespace {

// One game camera is initialised per test, and the tests reach its slot cameras through
// GetSubCamera. A slot hangs its camera under a target node, so distance and direction place the
// eye relative to that node. SetDistance shows at once in the local translation, but world
// positions are read after UpdateNode. Visibility is tested against stored planes, so
// UpdateFrustumPlanes follows a change of the frustum.
class SlotCameras : public testing::Test {
protected:
    void SetUp() override { m_kCamera.Init(nullptr, nullptr); }
    CsGBCamera m_kCamera;
};

TEST_F(SlotCameras, SlotsOneToThirteenAreInitialisedAndSlotZeroIsLeftToItsUser)
{
    ASSERT_NE(m_kCamera.GetSubCamera(0), nullptr);
    EXPECT_FALSE(m_kCamera.GetSubCamera(0)->IsInitialised());
    for (int i = 1; i < CsGBCamera::kSubCameraCount; ++i) {
        ASSERT_NE(m_kCamera.GetSubCamera(i), nullptr) << i;
        EXPECT_TRUE(m_kCamera.GetSubCamera(i)->IsInitialised()) << i;
        EXPECT_EQ(m_kCamera.GetSubCamera(i)->GetCamera()->GetParent(), m_kCamera.GetSubCamera(i)->GetTargetNode());
    }
    // Valid indexes run from 0 to 13, so 14 and -1 are the nearest ones outside and give null.
    EXPECT_EQ(m_kCamera.GetSubCamera(14), nullptr);
    EXPECT_EQ(m_kCamera.GetSubCamera(-1), nullptr);
}

TEST_F(SlotCameras, ASlotClampsItsDistanceOnlyAfterItsLimitIsOn)
{
    CsGBSubCamera& slot = *m_kCamera.GetSubCamera(2);
    // No limit is on yet, so even this distance is taken as given and the camera moves to -100000
    // on its local y axis.
    slot.SetDistance(100000.0f);
    EXPECT_EQ(slot.GetDistance(), 100000.0f);
    EXPECT_EQ(slot.GetCamera()->GetTranslate().y, -100000.0f) << "at once";
    // Setting the range also switches the limit on; the same request for 100000 then ends at 500.
    slot.SetDistanceRange(10.0f, 500.0f);
    slot.SetDistance(100000.0f);
    EXPECT_EQ(slot.GetDistance(), 500.0f);
}

TEST_F(SlotCameras, TheOrthographicFrustumBoundsTheSidesByItsHalfExtents)
{
    CsGBSubCamera& shadow = *m_kCamera.GetSubCamera(0);
    // The game camera leaves slot 0 uninitialised, so the test has to do it before using the slot.
    shadow.Init(nullptr, nullptr); // straight above the origin, right along +x
    shadow.SetOrthoFrustum(3000.0f, 3000.0f);
    EXPECT_TRUE(shadow.GetCamera()->GetViewFrustum().m_bOrtho);
    shadow.UpdateFrustumPlanes(true);
    const float radius = 5.0f;
    EXPECT_TRUE(shadow.IsVisible(Sphere(NiPoint3(2999.0f, 0.0f, 0.0f), radius)));
    // The centre at 3006 with radius 5 reaches in to 3001, one unit beyond the side at 3000. The
    // sphere at 2999 above lies across that side and counts as visible.
    EXPECT_FALSE(shadow.IsVisible(Sphere(NiPoint3(3001.0f + radius, 0.0f, 0.0f), radius)));
    EXPECT_FALSE(shadow.IsVisible(Sphere(NiPoint3(0.0f, -3001.0f - radius, 0.0f), radius)));
    EXPECT_TRUE(shadow.IsVisible(Sphere(NiPoint3(-2999.0f, 2999.0f, 0.0f), radius)));

    // The same sphere that passed above now fails, which shows that the argument chooses the
    // planes.
    shadow.UpdateFrustumPlanes(false);
    EXPECT_FALSE(shadow.IsVisible(Sphere(NiPoint3(2999.0f, 0.0f, 0.0f), radius))) << "the perspective planes";
}

TEST_F(SlotCameras, ASlotsVisibilityIgnoresTheAppCullFlag)
{
    CsGBSubCamera& slot = *m_kCamera.GetSubCamera(3);
    EXPECT_TRUE(slot.IsVisible(Sphere(NiPoint3(0.0f, 0.0f, 0.0f), 10.0f, true)));
    EXPECT_FALSE(m_kCamera.IsVisible(Sphere(NiPoint3(0.0f, 0.0f, 0.0f), 10.0f, true)));
    EXPECT_FALSE(slot.IsVisible(nullptr));
}

TEST_F(SlotCameras, LookingAlongADirectionPutsTheEyeBehindTheTarget)
{
    CsGBSubCamera& slot = *m_kCamera.GetSubCamera(4);
    slot.SetDistance(100.0f);
    // The last direction has a length of about 0.99, so LookAlong is also tried with a vector that
    // is not of unit length.
    const NiPoint3 directions[] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.3f, -0.5f, -0.8f}};
    for (NiPoint3 direction : directions) {
        slot.LookAlong(direction);
        slot.UpdateNode();
        direction.Normalize();
        const NiPoint3 eye = slot.GetCamera()->GetWorldTranslate();
        // Going 100 units from the eye along the direction must end at the target; the tolerance
        // covers float rounding.
        EXPECT_NEAR((eye + direction * 100.0f - slot.GetTargetNode()->GetWorldTranslate()).Length(), 0.0f, 0.05f);
    }
    const float yaw = slot.m_fYaw;
    slot.LookAlong(NiPoint3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(slot.m_fYaw, yaw) << "a zero direction changes nothing";
}

} // namespace
