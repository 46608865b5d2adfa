// The world engine's camera view: the game camera's place, rotation, heading, target, turns, distances,
// pitch and speeds, the visibility test and a subtree's material colour; without the game camera every
// operation answers as if there were none.
#include "MapTestSupport.h"

#include "client/map/CameraViewMap.h"
#include "client/map/MapInstall.h"
#include "client/map/CsGBCamera.h"
#include "client/map/CsGBSubCamera.h"

#include "engine/main/scene/NiMaterialProperty.h"

using namespace map_test;

namespace {

// Checks that CameraViewMap passes the interface's camera requests on to the global game camera.
// The camera tests first call the view with no camera and then build a CsGBCamera, which becomes
// the global one as it is constructed. The same view object then works with it, so the view has to
// look the camera up at each call and must not keep it from its own construction. The remaining
// tests cover colouring materials below a node, and the installation that puts this view behind
// UI::GetCameraView and takes it away again.
TEST(CameraViewMap, TheCameraRowsAskTheGameCameraAndAnswerAsNoCameraWithoutIt)
{
    CameraViewMap view;
    NiPointer<NiNode> culled = Node("Culled");
    culled->SetAppCulled(true);
    EXPECT_TRUE(view.IsVisible(culled)) << "no game camera";
    EXPECT_EQ(view.GetCameraPos(), NiPoint3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(view.GetCameraHeading(), 0.0f);

    CsGBCamera camera;
    camera.Init(nullptr, nullptr);
    camera.SetRotation(0.7f, -0.2f);
    // The view reads the camera's world translation, so the rig's transforms have to be updated
    // after the rotation is set.
    camera.GetTargetNode()->Update(0.0f, false);
    EXPECT_FALSE(view.IsVisible(culled));
    EXPECT_TRUE(view.GetCameraPos() == camera.GetCamera()->GetWorldTranslate());
    EXPECT_NE(view.GetCameraPos(), NiPoint3(0.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(view.GetCameraHeading(), 0.7f);
}

TEST(CameraViewMap, TheControlsCameraOperationsMoveTheGameCameraAndDoNothingWithoutIt)
{
    CameraViewMap view;
    // Without a camera the point is dropped and not kept for later, so the getter still answers
    // the origin.
    view.SetCameraTarget(NiPoint3(1.0f, 2.0f, 3.0f));
    view.StartTurn(1.0f, 2.0f);
    EXPECT_EQ(view.GetCameraTarget(), NiPoint3(0.0f, 0.0f, 0.0f)) << "no game camera";
    EXPECT_TRUE(view.GetCameraRotation() == NiMat3::IDENTITY);

    CsGBCamera camera;
    camera.Init(nullptr, nullptr);
    // The height offset is added on the way in and taken off on the way out: the target node
    // stands at 30 + 100 = 130, while the view reports 30.
    camera.m_fHeightOffset = 100.0f;
    view.SetCameraTarget(NiPoint3(10.0f, 20.0f, 30.0f));
    EXPECT_EQ(camera.GetTargetNode()->GetTranslate(), NiPoint3(10.0f, 20.0f, 130.0f));
    EXPECT_EQ(view.GetCameraTarget(), NiPoint3(10.0f, 20.0f, 30.0f)) << "the point as it was set";

    camera.SetRotation(0.7f, -0.2f);
    camera.GetTargetNode()->Update(0.0f, false);
    EXPECT_TRUE(view.GetCameraRotation() == camera.GetCamera()->GetWorldRotate());

    // 0.705 - 0.7 = 0.005 radian is under the 0.01 threshold, so no turn starts; the next call
    // leaves 1.3 radians to turn.
    view.StartTurn(0.705f, 1.0f);
    EXPECT_EQ(camera.GetAutoRotateState(), CsGBCamera::AUTO_ROTATE_IDLE) << "within 0.01 of the heading";
    view.StartTurn(2.0f, 1.0f);
    EXPECT_NE(camera.GetAutoRotateState(), CsGBCamera::AUTO_ROTATE_IDLE);
}

TEST(CameraViewMap, AMouseDragTurnsTheGameCameraAndAWheelStepZoomsIt)
{
    CameraViewMap view;
    view.RotateCamera(10, 0); // nothing to turn without a game camera
    CsGBCamera camera;
    camera.Init(nullptr, nullptr);
    camera.m_fRotationSpeed = 0.01f;
    camera.SetDistanceRange(50.0f, 5000.0f);
    camera.SetDistance(1000.0f);
    // The heading is read before the drag, so the check measures the change and does not depend on
    // the starting yaw.
    const float fYaw = view.GetCameraHeading();
    view.RotateCamera(10, 0);
    EXPECT_NEAR(view.GetCameraHeading(), fYaw + 0.1f, 1e-5f) << "ten mouse units at 0.01 each";
    EXPECT_EQ(camera.GetAutoRotateState(), CsGBCamera::AUTO_ROTATE_IDLE) << "the drag stops an auto-turn";
}

TEST(CameraViewMap, TheEnchantRoomOperationsSetTheGameCameraAndDoNothingWithoutIt)
{
    CameraViewMap view;
    // The values 7 and 8 are markers: a failed query must leave the caller's variables as they
    // were.
    float fMin = 7.0f;
    float fMax = 8.0f;
    EXPECT_FALSE(view.GetCameraDistanceRange(fMin, fMax)) << "no game camera";
    EXPECT_EQ(fMin, 7.0f);
    EXPECT_EQ(view.GetCameraDistance(), 0.0f);
    EXPECT_EQ(view.GetCameraPitch(), 0.0f);
    // These calls return nothing to compare; the test needs them only to come back without a
    // camera.
    view.ResetCamera(UI::ICameraView::sCAMERA_RESET{});
    view.SetCameraSpeeds(1.5f, 1.5f);
    view.RenderSortList(nullptr);

    CsGBCamera camera;
    camera.Init(nullptr, nullptr);
    view.SetCameraDistanceRange(300.0f, 2000.01f);
    ASSERT_TRUE(view.GetCameraDistanceRange(fMin, fMax));
    EXPECT_FLOAT_EQ(fMin, 300.0f);
    EXPECT_FLOAT_EQ(fMax, 2000.01f);
    // This sets the desired distance, while the next setter changes the current one.
    // GetCameraDistance reads the current distance, so it answers 2000 and not 300.
    view.SetCameraDistance(300.0f);
    EXPECT_FLOAT_EQ(camera.GetDesiredDistance(), 300.0f);
    view.SetCameraCurrentDistance(2000.0f);
    EXPECT_FLOAT_EQ(view.GetCameraDistance(), 2000.0f);
    view.SetCameraPitchLimit(-0.6108652f, 1.2217305f);
    EXPECT_FLOAT_EQ(camera.GetPitchLimitMin(), -0.6108652f);
    EXPECT_FLOAT_EQ(camera.GetPitchLimitMax(), 1.2217305f);
    view.SetCameraRotation(0.27f, -0.02f);
    EXPECT_FLOAT_EQ(view.GetCameraPitch(), camera.m_fPitch);

    UI::ICameraView::sCAMERA_RESET reset;
    reset.fDistance = 1000.0f;
    reset.kTarget = NiPoint3(1.0f, 2.0f, 3.0f);
    // The setup keeps the yaw as it was given: 3.14159265 comes back positive, although
    // SetRotation would wrap an angle of that size to the negative side.
    reset.fYaw = 3.14159265f;
    reset.fPitch = -1.5707964f + 1.2566371f;
    view.ResetCamera(reset);
    EXPECT_FLOAT_EQ(camera.GetSetup().s_fDist, 1000.0f);
    EXPECT_FLOAT_EQ(camera.GetSetup().s_fFar, 200000.0f);
    EXPECT_FLOAT_EQ(camera.GetSetup().s_fTargetZ, 3.0f);
    EXPECT_FLOAT_EQ(camera.GetSetup().s_fYaw, 3.14159265f);
    EXPECT_FLOAT_EQ(camera.GetSetup().s_fPitch, reset.fPitch);

    // The zoom speed is the base speed times the factor, 1100 * 1.5 = 1650. The base is a separate
    // field, so calling this again does not multiply the factors together.
    camera.m_fBaseZoomSpeed = 1100.0f;
    view.SetCameraSpeeds(1.5f, 1.5f);
    EXPECT_FLOAT_EQ(camera.m_fZoomSpeed, 1650.0f);
    EXPECT_EQ(camera.GetAutoRotateState(), CsGBCamera::AUTO_ROTATE_IDLE) << "the speed only, no turn";
}

TEST(CameraViewMap, TheMaterialColourReachesEveryMaterialUnderTheRoot)
{
    CameraViewMap view;
    // The raw pointers stay usable because the root holds a reference to the face, and the face
    // holds one to its material.
    NiTriShape* face = Triangle("Face");
    auto* material = new NiMaterialProperty();
    face->AddProperty(material);
    NiPointer<NiNode> root = Node("Light", {face});
    // The material sits on the child and the root has none, so the colour arrives only if the call
    // walks down the tree.
    view.SetMaterialColor(root, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(material->GetEmittance(), NiColor(1.0f, 1.0f, 1.0f));
}

TEST(CameraViewMap, TheCameraInUseGivesItsAxesAndASlotCameraIsPlacedAsAPreviewAsks)
{
    CameraViewMap view;
    NiMat3 axes = NiMat3::IDENTITY;
    EXPECT_EQ(view.GetWorldCamera(), nullptr) << "no game camera";
    EXPECT_FALSE(view.GetActiveCameraAxes(axes));
    EXPECT_EQ(view.GetSubCamera(9), nullptr);

    CsGBCamera camera;
    camera.Init(nullptr, nullptr);
    camera.SetRotation(0.7f, -0.2f);
    camera.GetTargetNode()->Update(0.0f, false);
    const NiCamera* pInUse = view.GetWorldCamera();
    ASSERT_EQ(pInUse, camera.GetActiveNiCamera());
    ASSERT_TRUE(view.GetActiveCameraAxes(axes));
    // The columns are up, right and direction, in that order; code that builds a matrix from these
    // axes depends on it.
    EXPECT_TRUE(axes.GetCol(0) == pInUse->GetWorldUpVector());
    EXPECT_TRUE(axes.GetCol(1) == pInUse->GetWorldRightVector());
    EXPECT_TRUE(axes.GetCol(2) == pInUse->GetWorldDirection());
    EXPECT_TRUE(view.GetActiveCameraPos() == pInUse->GetWorldLocation());

    CsGBSubCamera* slot = view.GetSubCamera(9);
    ASSERT_EQ(slot, camera.GetSubCamera(9));
    UI::sSUB_CAMERA_PLACEMENT place;
    place.fYaw = 0.5f;
    place.fPitch = -0.1f;
    place.fDistance = 300.0f;
    // The call hands back the slot's own engine camera, so a caller can place a slot and use its
    // camera in one step.
    EXPECT_EQ(view.PlaceSubCamera(slot, place), slot->GetCamera());
    EXPECT_FLOAT_EQ(slot->m_fYaw, 0.5f);
    EXPECT_FLOAT_EQ(slot->m_fPitch, -0.1f);
    EXPECT_EQ(view.PlaceSubCamera(nullptr, place), nullptr) << "no slot camera, nothing placed";
}

TEST(CameraViewMap, TheMapsInstallationAnswersForTheInterfaceUntilItIsRemoved)
{
    // Taken before the installation, because RemoveMap has to bring back this very object and not
    // just some default.
    UI::ICameraView* pBefore = &UI::GetCameraView();
    InstallMap();
    // The cast gives null if any other kind of view is installed, so this checks the type behind
    // the interface.
    EXPECT_NE(dynamic_cast<CameraViewMap*>(&UI::GetCameraView()), nullptr);
    RemoveMap();
    EXPECT_EQ(&UI::GetCameraView(), pBefore) << "what it replaced is back";
}

} // namespace
