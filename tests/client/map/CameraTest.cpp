// The game camera: the orbit rig's eye over a table of headings and pitches, the angle wrap and the pitch
// limits, the view-range table, the zoom and its easing, auto-rotation, the visibility test and the saved
// state.
#include "MapTestSupport.h"

#include "client/map/CsGBCamera.h"
#include "client/map/CsGBSubCamera.h"

#include "engine/main/scene/NiNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace map_test;

namespace {

// Checks the game camera by putting it in a known state, stepping it with fixed time steps and
// comparing the result with values worked out by hand. Google Test builds a new fixture for each
// test, so angles, limits and zoom do not carry over from one test to the next. Place goes through
// Reset, while other tests call the setters on the freshly initialised camera. Results are read
// either from the camera's own fields or from the engine camera at the end of the rig. Motion over
// time comes from Update, so an expected value is speed times step, cut at the goal.
class GameCamera : public testing::Test {
protected:
    // With no setup given, the tests rely on this starting view: yaw 0, pitch -1.5707964 (straight
    // down) and a current distance of 1000.
    void SetUp() override { m_kCamera.Init(nullptr, nullptr); }

    // Reset with a target, heading, pitch and distance.
    void Place(const NiPoint3& target, float yaw, float pitch, float distance)
    {
        sCAMERA_SETUP setup;
        setup.s_fTargetX = target.x;
        setup.s_fTargetY = target.y;
        setup.s_fTargetZ = target.z;
        setup.s_fYaw = yaw;
        setup.s_fPitch = pitch;
        setup.s_fDist = distance;
        // The tests read Eye straight after this call, without an Update, so Reset has to leave
        // the world transforms current.
        m_kCamera.Reset(&setup);
    }
    // This is the world position, which follows only once the rig's transforms are updated.
    // EyeDistance reads the local offset, so the two can disagree right after a jump.
    NiPoint3 Eye() const { return m_kCamera.GetCamera()->GetWorldTranslate(); }
    // The eye's distance from the target along the rig.
    float EyeDistance() const { return -m_kCamera.GetCamera()->GetTranslate().y; }

    CsGBCamera m_kCamera;
};

TEST_F(GameCamera, IsTheGlobalCameraWhileItLives)
{
    EXPECT_EQ(g_pCamera, &m_kCamera);
    {
        CsGBCamera other;
        EXPECT_EQ(g_pCamera, &other);
    }
    // The pointer goes to the camera built last, and destroying that one clears it. It does not
    // fall back to the fixture's camera, although that camera is still alive.
    EXPECT_EQ(g_pCamera, nullptr);
}

TEST_F(GameCamera, TheEyeOrbitsTheTargetAndLooksAtIt)
{
    const struct {
        float yaw, pitch, distance;
    } rows[] = {{0.0f, 0.0f, 1000.0f},  {0.5f, -0.3f, 800.0f},   {-2.0f, -1.2f, 1500.0f},
                {3.0f, 0.4f, 250.0f},   {1.5707964f, -0.7853982f, 2000.0f}, {-0.2f, -1.5707964f, 600.0f}};
    const NiPoint3 target(100.0f, -50.0f, 20.0f);
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "yaw " << row.yaw << " pitch " << row.pitch);
        Place(target, row.yaw, row.pitch, row.distance);
        // The elevation is the negated pitch, so a negative pitch lifts the eye above the target.
        // With yaw 0 and pitch 0 at 1000 the eye is at (100, -1050, 20); in the last row, at pitch
        // -1.5707964 and 600, it is at z = 620, straight above.
        const float e = -row.pitch;
        const float d = row.distance;
        const NiPoint3 expected = target + NiPoint3(-d * std::cos(e) * std::sin(row.yaw),
                                                    -d * std::cos(e) * std::cos(row.yaw), d * std::sin(e));
        const NiPoint3 eye = Eye();
        // The tolerance grows with the distance, because the rounding error of the angles is
        // multiplied by it: 0.8 units at a distance of 800.
        EXPECT_NEAR(eye.x, expected.x, 1e-3f * d);
        EXPECT_NEAR(eye.y, expected.y, 1e-3f * d);
        EXPECT_NEAR(eye.z, expected.z, 1e-3f * d);
        NiPoint3 toTarget = target - eye;
        toTarget.Normalize();
        EXPECT_GT(m_kCamera.GetCamera()->GetWorldDirection().Dot(toTarget), 0.99999f);
    }
}

TEST_F(GameCamera, AnglesWrapWithTheirOwnConstants)
{
    // The wrap subtracts 6.283184, slightly less than two pi: 3.1415927 - 6.283184 = -3.1415913. A
    // full turn therefore leaves 0.0000014 instead of 0, and the narrow tolerances tell this
    // constant from a more exact one.
    m_kCamera.SetRotation(3.1415927f, 0.0f);
    EXPECT_NEAR(m_kCamera.m_fYaw, -3.1415913f, 1e-6f);
    m_kCamera.SetRotation(6.2831855f, 0.0f);
    EXPECT_NEAR(m_kCamera.m_fYaw, 0.0000014f, 1e-7f);
    m_kCamera.SetRotation(-4.0f, 0.0f);
    EXPECT_NEAR(m_kCamera.m_fYaw, -4.0f + 6.283184f, 1e-6f);
}

TEST_F(GameCamera, AnglesThatCannotWrapAreTakenAsZeroOrReducedFirst)
{
    m_kCamera.SetRotation(std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(m_kCamera.m_fYaw, 0.0f);
    EXPECT_EQ(m_kCamera.m_fPitch, 0.0f);
    // 1e30 is finite, so it is reduced instead of being zeroed. Neighbouring floats of that size
    // lie far more than a turn apart, so only the bound of the result can be checked.
    m_kCamera.SetRotation(std::nanf(""), 1e30f);
    EXPECT_EQ(m_kCamera.m_fYaw, 0.0f);
    EXPECT_LE(std::fabs(m_kCamera.m_fPitch), 3.141592f);
}

TEST_F(GameCamera, PitchLimitsBoundTheElevation)
{
    // The limits apply to the elevation, the negated pitch, so they swap ends: the pitch may run
    // from -1.2217305 to 0.61086524. A pitch of -1.5 is an elevation of 1.5, above the upper
    // limit, and stops at -1.2217305.
    m_kCamera.SetPitchLimit(-0.61086524f, 1.2217305f);
    m_kCamera.SetRotation(0.0f, -1.5f);
    EXPECT_FLOAT_EQ(m_kCamera.m_fPitch, -1.2217305f);
    m_kCamera.SetRotation(0.0f, 0.7f);
    EXPECT_FLOAT_EQ(m_kCamera.m_fPitch, 0.61086524f);
    m_kCamera.SetRotation(0.0f, -0.3f);
    EXPECT_FLOAT_EQ(m_kCamera.m_fPitch, -0.3f);
}

TEST_F(GameCamera, ViewRangeLevelsAndTheirDefault)
{
    const struct {
        int level;
        float distance;
    } rows[] = {{0, 600.0f}, {3, 1500.0f}, {6, 4000.0f}, {12, 10000.0f}, {-1, 1500.0f}, {13, 1500.0f}};
    for (const auto& row : rows)
        EXPECT_EQ(CsGBCamera::GetViewRangeDistance(row.level), row.distance) << "level " << row.level;
}

TEST_F(GameCamera, SetDistanceAlwaysClampsAndZoomOnlyWithTheLimitOn)
{
    EXPECT_EQ(m_kCamera.GetMinDistance(), 250.0f) << "the range before a screen sets one";
    EXPECT_EQ(m_kCamera.GetMaxDistance(), 1500.0f);
    m_kCamera.SetDistance(5000.0f);
    EXPECT_EQ(m_kCamera.GetDesiredDistance(), 1500.0f);
    m_kCamera.SetDistance(10.0f);
    EXPECT_EQ(m_kCamera.GetDesiredDistance(), 250.0f);

    // The zoom adds to the desired distance, 250 + 2000 = 2250, past the maximum of 1500 because
    // the limit is still off. A zoom by 0 does not pull it back either.
    m_kCamera.ZoomBy(2000.0f);
    EXPECT_EQ(m_kCamera.GetDesiredDistance(), 2250.0f) << "limit off";
    m_kCamera.ZoomBy(0.0f);
    EXPECT_EQ(m_kCamera.GetDesiredDistance(), 2250.0f);

    // Setting a range also turns the limit on, so 2250 + 2000 = 4250 is cut to 1200.
    m_kCamera.SetDistanceRange(300.0f, 1200.0f);
    m_kCamera.ZoomBy(2000.0f);
    EXPECT_EQ(m_kCamera.GetDesiredDistance(), 1200.0f) << "limit on";
}

TEST_F(GameCamera, AfterResetAloneTheZoomHeadsForTheMinimum)
{
    EXPECT_EQ(m_kCamera.GetCurrentDistance(), 1000.0f);
    EXPECT_EQ(m_kCamera.GetDesiredDistance(), 0.0f);
    // One step covers 1650 * 0.1 = 165 units, from 1000 to 835. The desired distance is 0, yet the
    // easing ends at the minimum of 250; the remaining 585 units take four steps, so ten are
    // enough.
    m_kCamera.Update(0.1f);
    EXPECT_FLOAT_EQ(m_kCamera.GetCurrentDistance(), 835.0f) << "1650 units per second";
    EXPECT_FLOAT_EQ(EyeDistance(), 835.0f);
    for (int i = 0; i < 10; ++i)
        m_kCamera.Update(0.1f);
    EXPECT_EQ(m_kCamera.GetCurrentDistance(), 250.0f);
}

TEST_F(GameCamera, AJumpToTheViewRangeEasesBackToTheEarlierDistance)
{
    // The jump sets the eye's local offset at once and ignores the maximum of 1500. The distance
    // before the jump, 1000, becomes the goal of the easing.
    m_kCamera.SetDistanceLevel(6, true);
    EXPECT_EQ(EyeDistance(), 4000.0f);
    EXPECT_NEAR((Eye() - m_kCamera.GetTargetNode()->GetWorldTranslate()).Length(), 1000.0f, 0.1f)
        << "the rig moves at the next update";
    m_kCamera.Update(0.1f);
    EXPECT_FLOAT_EQ(EyeDistance(), 3835.0f);
    EXPECT_NEAR((Eye() - m_kCamera.GetTargetNode()->GetWorldTranslate()).Length(), 3835.0f, 0.1f);
    // From 3835 down to 1000 is 2835 units, or 18 steps of 165 with the last one cut short.
    for (int i = 0; i < 30; ++i)
        m_kCamera.Update(0.1f);
    EXPECT_EQ(EyeDistance(), 1000.0f);
    EXPECT_EQ(m_kCamera.GetDesiredDistance(), 1000.0f);
}

TEST_F(GameCamera, AutoRotationWaitsThenTurnsOntoTheHeading)
{
    m_kCamera.StartAutoRotate(0.5f, 0.005f, 4.0f);
    EXPECT_EQ(m_kCamera.GetAutoRotateState(), CsGBCamera::AUTO_ROTATE_IDLE) << "within 0.01 radian";

    m_kCamera.StartAutoRotate(0.5f, 1.0f, 4.0f);
    EXPECT_EQ(m_kCamera.GetAutoRotateState(), CsGBCamera::AUTO_ROTATE_WAIT);
    // Both 0.25 and 0.5 are exact in binary, so the delay lands on exactly 0. The turn needs it
    // below 0 and has not begun.
    m_kCamera.Update(0.25f);
    m_kCamera.Update(0.25f);
    EXPECT_EQ(m_kCamera.m_fYaw, 0.0f) << "the delay is not yet below 0";

    // Each step turns 4 * 0.1 = 0.4 radian. The update that takes the delay below 0 already makes
    // a full step, and the third stops at 1.0 instead of reaching 1.2.
    const float expected[] = {0.4f, 0.8f, 1.0f};
    for (float yaw : expected) {
        m_kCamera.Update(0.1f);
        EXPECT_FLOAT_EQ(m_kCamera.m_fYaw, yaw);
    }
    EXPECT_EQ(m_kCamera.GetAutoRotateState(), CsGBCamera::AUTO_ROTATE_IDLE);
    m_kCamera.Update(0.1f);
    EXPECT_FLOAT_EQ(m_kCamera.m_fYaw, 1.0f);
}

TEST_F(GameCamera, AutoRotationTurnsTheShortWayAcrossTheWrap)
{
    // From 3.0 up to -3.0 across the wrap is about 0.28 radian, against 6 the other way. One
    // second at 0.1 radian per second gives 3.1.
    m_kCamera.SetRotation(3.0f, -0.3f);
    m_kCamera.StartAutoRotate(0.0f, -3.0f, 0.1f);
    m_kCamera.Update(1.0f);
    EXPECT_NEAR(m_kCamera.m_fYaw, 3.1f, 1e-5f) << "up through pi, not down through 0";
}

TEST_F(GameCamera, MouseRotationCancelsAutoRotation)
{
    m_kCamera.StartAutoRotate(0.0f, 1.0f, 4.0f);
    m_kCamera.RotateByMouse(10, 20);
    EXPECT_EQ(m_kCamera.GetAutoRotateState(), CsGBCamera::AUTO_ROTATE_IDLE);
    // Each mouse unit is worth 0.0035 radian here: 10 units add 0.035 to the yaw and 20 units take
    // 0.07 off the pitch. No pitch limit has been set, so the pitch passes straight down.
    EXPECT_FLOAT_EQ(m_kCamera.m_fYaw, 0.035f);
    EXPECT_FLOAT_EQ(m_kCamera.m_fPitch, -1.5707964f - 0.07f);
    m_kCamera.Update(0.1f);
    EXPECT_FLOAT_EQ(m_kCamera.m_fYaw, 0.035f);
}

TEST_F(GameCamera, VisibilityIsTheFrustumTestAfterNullAndAppCull)
{
    // Level with the origin from 1000 along -y: at y = 0 the view is 414 wide on each side.
    Place(NiPoint3(0.0f, 0.0f, 0.0f), 0.0f, 0.0f, 1000.0f);
    // The half width is 1000 * tan(22.5 degrees) = 414.2 at an aspect of 1. A sphere centred on
    // that edge still reaches inside, while one at -600 with radius 10 does not.
    const struct {
        const char* what;
        NiPoint3 centre;
        float radius;
        bool appCulled;
        bool visible;
    } rows[] = {
        {"inside", {0.0f, 0.0f, 0.0f}, 10.0f, false, true},
        {"outside the left plane", {-600.0f, 0.0f, 0.0f}, 10.0f, false, false},
        {"straddling the left plane", {-414.0f, 0.0f, 0.0f}, 50.0f, false, true},
        {"behind the eye", {0.0f, -1200.0f, 0.0f}, 10.0f, false, false},
        {"app-culled inside", {0.0f, 0.0f, 0.0f}, 10.0f, true, false},
    };
    for (const auto& row : rows) {
        NiPointer<NiNode> object = Sphere(row.centre, row.radius, row.appCulled);
        EXPECT_EQ(m_kCamera.IsVisible(object), row.visible) << row.what;
    }
    EXPECT_FALSE(m_kCamera.IsVisible(nullptr));
}

TEST_F(GameCamera, TheCullFarHidesFarObjectsUntilRestored)
{
    Place(NiPoint3(0.0f, 0.0f, 0.0f), 0.0f, 0.0f, 1000.0f);
    NiPointer<NiNode> object = Sphere(NiPoint3(0.0f, -500.0f, 0.0f), 10.0f); // 500 ahead of the eye
    EXPECT_TRUE(m_kCamera.IsVisible(object));
    m_kCamera.SetCullFar(100.0f);
    EXPECT_FALSE(m_kCamera.IsVisible(object));
    // The cull distance is kept apart from the engine camera's frustum, so culling can be
    // shortened without cutting the drawn depth.
    EXPECT_EQ(m_kCamera.GetCamera()->GetViewFrustum().m_fFar, 200000.0f) << "the engine camera keeps its own";
    m_kCamera.RestoreCullFar();
    EXPECT_TRUE(m_kCamera.IsVisible(object));
}

TEST_F(GameCamera, SyncFarPlaneAnswersOnceAfterTheEngineCamerasFarChanged)
{
    EXPECT_FALSE(m_kCamera.SyncFarPlane());
    NiFrustum frustum = m_kCamera.GetCamera()->GetViewFrustum();
    frustum.m_fFar = 5000.0f;
    m_kCamera.GetCamera()->SetViewFrustum(frustum);
    // The call writes the far distance of 200000 back and reports that once; with nothing left to
    // correct, the next call answers false.
    EXPECT_TRUE(m_kCamera.SyncFarPlane());
    EXPECT_EQ(m_kCamera.GetCamera()->GetViewFrustum().m_fFar, 200000.0f);
    EXPECT_FALSE(m_kCamera.SyncFarPlane());
}

TEST_F(GameCamera, AspectRebuildsTheFrustumAndAZeroHeightKeepsIt)
{
    m_kCamera.SetAspect(800.0f, 600.0f);
    EXPECT_FLOAT_EQ(m_kCamera.GetAspect(), 800.0f / 600.0f);
    // The field of view is 45 degrees, and the frustum's right edge is the aspect times the
    // tangent of half of it: 1.3333 * 0.41421 = 0.5523.
    const float t = std::tan(45.0f * 0.017453292f * 0.5f);
    EXPECT_FLOAT_EQ(m_kCamera.GetCamera()->GetViewFrustum().m_fRight, 800.0f / 600.0f * t);
    EXPECT_FLOAT_EQ(m_kCamera.GetSubCamera(5)->GetAspect(), 800.0f / 600.0f) << "every slot follows";
    // A height of 0 has no aspect, so the previous one stays and no infinite value reaches the
    // frustum.
    m_kCamera.SetAspect(800.0f, 0.0f);
    EXPECT_FLOAT_EQ(m_kCamera.GetAspect(), 800.0f / 600.0f);
    EXPECT_TRUE(std::isfinite(m_kCamera.GetCamera()->GetViewFrustum().m_fRight));
}

TEST_F(GameCamera, RestoreStateBringsBackTheSavedViewAndAspect)
{
    m_kCamera.SetAspect(800.0f, 600.0f);
    Place(NiPoint3(10.0f, 20.0f, 30.0f), 0.3f, -0.4f, 800.0f);
    m_kCamera.SaveState();
    const NiPoint3 saved = Eye();

    Place(NiPoint3(-500.0f, 0.0f, 0.0f), 2.0f, -1.0f, 1500.0f);
    m_kCamera.SetAspect(1000.0f, 1000.0f);
    // Makes sure the view really moved; otherwise the checks after RestoreState would pass even if
    // it did nothing.
    ASSERT_GT((Eye() - saved).Length(), 100.0f);

    m_kCamera.RestoreState();
    EXPECT_NEAR((Eye() - saved).Length(), 0.0f, 0.01f);
    // Current and desired distance both return as 800, which leaves no gap for the zoom to ease
    // over.
    EXPECT_EQ(m_kCamera.GetCurrentDistance(), 800.0f);
    EXPECT_EQ(m_kCamera.GetDesiredDistance(), 800.0f);
    EXPECT_FLOAT_EQ(m_kCamera.GetAspect(), 800.0f / 600.0f);
    const float t = std::tan(45.0f * 0.017453292f * 0.5f);
    EXPECT_FLOAT_EQ(m_kCamera.GetCamera()->GetViewFrustum().m_fRight, 800.0f / 600.0f * t);
}

} // namespace
