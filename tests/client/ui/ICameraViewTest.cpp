// The camera view's answers without an installed implementation, and an installation's lifetime.
#include "client/ui/ICameraView.h"

#include "support/client/FakeCameraView.h"

#include <gtest/gtest.h>

namespace {

// Checks the default view: getters give neutral values, setters have no effect, and functions with
// output parameters return false and leave them alone. Those outputs start with unusual values, so
// that an overwrite with a default would show.
TEST(CameraViewTest, WithoutACameraEverythingAnswersAsIfNoneExisted)
{
    UI::ICameraView& kView = UI::GetCameraView();
    EXPECT_EQ(kView.GetWorldCamera(), nullptr);
    NiMat3 kAxes = NiMat3::IDENTITY;
    // Column 0 of the identity is (1, 0, 0); changing it lets the test tell an untouched matrix
    // from one reset to identity.
    kAxes.SetCol(0, NiPoint3(0.0f, 0.0f, 1.0f));
    EXPECT_FALSE(kView.GetActiveCameraAxes(kAxes));
    EXPECT_EQ(kAxes.GetCol(0), NiPoint3(0.0f, 0.0f, 1.0f)) << "the matrix untouched";
    EXPECT_EQ(kView.GetActiveCameraPos(), NiPoint3(0.0f, 0.0f, 0.0f));
    // Pi / 4 radians, which is 45 degrees.
    EXPECT_FLOAT_EQ(kView.GetCameraFov(), 3.14159265f / 4.0f);
    EXPECT_TRUE(kView.GetCameraRotation() == NiMat3::IDENTITY);
    kView.SetCameraTarget(NiPoint3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(kView.GetCameraTarget(), NiPoint3(0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(kView.IsVisible(nullptr)) << "nothing is culled without a camera";
    float fMin = 7.0f;
    float fMax = 8.0f;
    EXPECT_FALSE(kView.GetCameraDistanceRange(fMin, fMax));
    EXPECT_EQ(fMin, 7.0f);
    EXPECT_EQ(kView.GetSubCamera(9), nullptr);
    NiPoint3 kDir(1.0f, 2.0f, 3.0f);
    EXPECT_FALSE(kView.TurnSlotCamera(9, 0.5f, 0.0f, kDir));
    EXPECT_EQ(kDir, NiPoint3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(kView.PlaceSlotCamera(9, 100.0f, NiPoint3(0.0f, 0.0f, 0.0f)), nullptr);
}

TEST(CameraViewTest, AnInstalledViewAnswersUntilItIsRemoved)
{
    UI::ICameraView* pBefore = nullptr;
    {
        // The fake installs itself when constructed and is removed at the end of this scope.
        test::FakeCameraView kView;
        kView.fCameraHeading = 1.5f;
        EXPECT_EQ(&UI::GetCameraView(), &kView);
        EXPECT_FLOAT_EQ(UI::GetCameraView().GetCameraHeading(), 1.5f);
        // Kept only to compare addresses; the object is gone when the pointer is used below.
        pBefore = &kView;
    }
    EXPECT_NE(&UI::GetCameraView(), pBefore);
    EXPECT_FLOAT_EQ(UI::GetCameraView().GetCameraHeading(), 0.0f);
}

} // namespace
