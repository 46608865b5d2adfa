// The attach camera through the game camera: camera files written by the tests under "Data\Camera\" of a
// fresh current folder play for their duration, are read once, move the game camera's view by their
// displacement (or replace it when cinematic) and a file that cannot be used shows the box.
#include "client/map/CsGBAttachCamera.h"
#include "client/map/CsGBCamera.h"

#include "support/MessageBoxRecorder.h"
#include "support/TempDir.h"
#include "support/animation/CameraFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Plays camera files from a temporary current folder through a CsGBCamera without a renderer.
// While a file plays, the active camera differs from the game camera's own, and that is how the
// tests tell the two states apart. Time passes only through Update, so the tests step through a
// file by hand. Failures are caught by the box recorder and counted. The order of the members
// matters: the folder must exist before it becomes the current one, and since destruction runs
// backwards, it is left before it is removed.
class AttachCamera : public testing::Test {
protected:
    AttachCamera() : m_kCurrent(m_kDir.Path())
    {
        std::filesystem::create_directories(m_kDir / "Data" / "Camera");
        // No renderer and no setup are passed; tests that depend on a certain distance call
        // PlaceAt first.
        m_kCamera.Init(nullptr, nullptr);
    }

    void Write(const char* name, const test::CameraFileSpec& spec) const
    {
        // A failed assertion leaves only this helper, not the calling test, which then goes on
        // without the file.
        ASSERT_TRUE(test::WriteCameraFile((m_kDir / "Data" / "Camera" / name).string(), spec));
    }
    // A one-second move of the file's camera from the origin to (10, 0, 0).
    void WriteMove(const char* name) const
    {
        test::CameraFileSpec spec;
        spec.to = NiPoint3(10.0f, 0.0f, 0.0f);
        Write(name, spec);
    }
    // Reset at the distance, with a range that keeps it there.
    void PlaceAt(float distance)
    {
        sCAMERA_SETUP setup;
        setup.s_fDist = distance;
        setup.s_fPitch = -0.3f;
        m_kCamera.Reset(&setup);
        m_kCamera.SetDistanceRange(50.0f, 5000.0f);
    }
    bool PlaysTheFile() const { return m_kCamera.GetActiveNiCamera() != m_kCamera.GetCamera(); }

    test::TempDir m_kDir;
    test::ScopedCurrentDirectory m_kCurrent;
    test::MessageBoxRecorder m_kBoxes;
    CsGBCamera m_kCamera;
};

TEST_F(AttachCamera, AFilePlaysUntilTheElapsedTimeReachesItsDuration)
{
    WriteMove("move.nif");
    m_kCamera.PlayAttachCamera("move.nif", true);
    ASSERT_TRUE(PlaysTheFile());
    // The file's camera hangs below a node of this name; a file whose node is named otherwise is
    // refused, as a later test shows.
    EXPECT_EQ(m_kCamera.GetActiveNiCamera()->GetParent()->GetName().CStr(), std::string("Camera01"));
    m_kCamera.Update(0.5f);
    EXPECT_TRUE(PlaysTheFile());
    EXPECT_NEAR(m_kCamera.GetActiveNiCamera()->GetWorldTranslate().x, 5.0f, 1e-4f) << "cinematic: as animated";
    // 0.5 + 0.5 is exactly 1 in floating point, so this hits the case where the elapsed time
    // equals the duration.
    m_kCamera.Update(0.5f);
    EXPECT_FALSE(PlaysTheFile()) << "duration <= elapsed ends it";
    EXPECT_EQ(m_kCamera.GetActiveNiCamera(), m_kCamera.GetCamera());
    EXPECT_EQ(m_kBoxes.Count(), 0u);
}

TEST_F(AttachCamera, ASecondPlayOfANameReadsNothing)
{
    WriteMove("move.nif");
    m_kCamera.PlayAttachCamera("move.nif", true);
    m_kCamera.Update(1.0f);
    ASSERT_FALSE(PlaysTheFile());
    // With the file gone, a second read would fail and show the box, so playing again proves that
    // the first load was kept.
    std::filesystem::remove(m_kDir / "Data" / "Camera" / "move.nif");
    m_kCamera.PlayAttachCamera("move.nif", true);
    EXPECT_TRUE(PlaysTheFile());
    EXPECT_EQ(m_kBoxes.Count(), 0u);
}

TEST_F(AttachCamera, ADurationOfZeroEndsAtTheFirstUpdate)
{
    test::CameraFileSpec spec;
    spec.duration = 0.0f;
    Write("still.nif", spec);
    m_kCamera.PlayAttachCamera("still.nif", true);
    // Even with no duration the file becomes active at once, because the end is checked only in
    // Update.
    ASSERT_TRUE(PlaysTheFile());
    m_kCamera.Update(0.01f);
    EXPECT_FALSE(PlaysTheFile());
}

TEST_F(AttachCamera, AnOffsetFileMovesTheViewByItsDisplacementScaledWithTheDistance)
{
    WriteMove("shake.nif");
    // Half a second into the move the displacement is 5. At distance 100 the scale is 10 * 0.1 = 1
    // and the view moves by 5; at 400 it is 20 * 0.1 = 2 and the view moves by 10.
    const struct {
        float distance;
        float scale; // sqrt(distance) * 0.1
    } rows[] = {{100.0f, 1.0f}, {400.0f, 2.0f}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "distance " << row.distance);
        PlaceAt(row.distance);
        m_kCamera.PlayAttachCamera("shake.nif", false);
        m_kCamera.Update(0.5f);
        ASSERT_TRUE(PlaysTheFile());
        const NiCamera& game = *m_kCamera.GetCamera();
        const NiCamera& shown = *m_kCamera.GetActiveNiCamera();
        const NiPoint3 moved = shown.GetWorldTranslate() - game.GetWorldTranslate();
        EXPECT_NEAR(moved.x, 5.0f * row.scale, 1e-3f);
        EXPECT_NEAR(moved.y, 0.0f, 1e-3f);
        EXPECT_NEAR(moved.z, 0.0f, 1e-3f);
        // An offset file adds only its displacement: direction and frustum stay those of the game
        // camera.
        EXPECT_TRUE(shown.GetWorldRotate() == game.GetWorldRotate());
        EXPECT_TRUE(shown.GetViewFrustum() == game.GetViewFrustum());
        // The scaled result goes into the world transform only. The local x stays 5 in the second
        // row too, where the view has moved by 10.
        EXPECT_EQ(shown.GetTranslate().x, 5.0f) << "the animation keeps its own local transform";
        m_kCamera.Update(0.5f);
        EXPECT_FALSE(PlaysTheFile());
    }
}

TEST_F(AttachCamera, ACinematicFilePausesTheZoomEasing)
{
    WriteMove("close.nif");
    PlaceAt(1000.0f);
    // Sets a new goal for the zoom while the current distance is still 1000, so there is easing
    // for the file to pause.
    m_kCamera.SetDistance(500.0f);
    m_kCamera.PlayAttachCamera("close.nif", true);
    m_kCamera.Update(0.1f);
    EXPECT_EQ(m_kCamera.GetCurrentDistance(), 1000.0f);
    m_kCamera.Update(0.9f);
    ASSERT_FALSE(PlaysTheFile());
    // This is the first step that eases, from 1000 to 835, or 165 units in 0.1 seconds. The update
    // of 0.9 seconds that ended the file did not move the distance, or it would be lower by now.
    m_kCamera.Update(0.1f);
    EXPECT_FLOAT_EQ(m_kCamera.GetCurrentDistance(), 835.0f);

    m_kCamera.SetDistance(1000.0f);
    m_kCamera.PlayAttachCamera("close.nif", false);
    m_kCamera.Update(0.1f);
    EXPECT_FLOAT_EQ(m_kCamera.GetCurrentDistance(), 835.0f) << "a cached file keeps its first play's flag";

    WriteMove("shake.nif");
    // This takes over from close.nif, which has run for only 0.1 of its one second, and so lifts
    // the pause. The next step covers the 165 units from 835 back to 1000.
    m_kCamera.PlayAttachCamera("shake.nif", false);
    m_kCamera.Update(0.1f);
    EXPECT_FLOAT_EQ(m_kCamera.GetCurrentDistance(), 1000.0f) << "an offset file lets it go on";
}

TEST_F(AttachCamera, AFileThatCannotBeUsedShowsTheBoxAndPlaysNothing)
{
    test::CameraFileSpec otherName;
    otherName.nodeName = "Camera02";
    Write("renamed.nif", otherName);
    test::CameraFileSpec noCamera;
    noCamera.withCamera = false;
    Write("empty.nif", noCamera);
    // Longer than the 260 characters of MAX_PATH even without the folder in front.
    const std::string tooLong(300, 'a');

    // Three causes lead to the same text: no file, a node with another name, and a node without a
    // camera. The path shown is relative to the current folder.
    const struct {
        std::string name;
        std::wstring box;
    } rows[] = {
        {"none.nif", L"\nCamera load failed\n\n\nObject Path = Data\\Camera\\none.nif\n"},
        {"renamed.nif", L"\nCamera load failed\n\n\nObject Path = Data\\Camera\\renamed.nif\n"},
        {"empty.nif", L"\nCamera load failed\n\n\nObject Path = Data\\Camera\\empty.nif\n"},
    };
    for (const auto& row : rows) {
        // Counting from here shows that each failure adds exactly one box.
        const size_t before = m_kBoxes.Count();
        m_kCamera.PlayAttachCamera(row.name.c_str(), false);
        EXPECT_FALSE(PlaysTheFile()) << row.name;
        ASSERT_EQ(m_kBoxes.Count(), before + 1) << row.name;
        EXPECT_EQ(m_kBoxes.Boxes().back().text, row.box);
    }
    const size_t before = m_kBoxes.Count();
    m_kCamera.PlayAttachCamera(tooLong.c_str(), false);
    EXPECT_FALSE(PlaysTheFile());
    EXPECT_EQ(m_kBoxes.Count(), before + 1) << "a name that does not fit the path";
}

TEST_F(AttachCamera, AFailedPlayLeavesTheRunningOneAlone)
{
    WriteMove("move.nif");
    m_kCamera.PlayAttachCamera("move.nif", true);
    NiCamera* playing = m_kCamera.GetActiveNiCamera();
    // The load fails before the active camera is replaced, so the pointer taken above is still the
    // one in use.
    m_kCamera.PlayAttachCamera("none.nif", true);
    EXPECT_EQ(m_kCamera.GetActiveNiCamera(), playing);
}

} // namespace

#include "client/map/CameraViewMap.h"

namespace {

TEST_F(AttachCamera, ACameraEffectOfTheViewPlaysItsFileThroughTheGameCamera)
{
    WriteMove("Critical.nif");
    // The view is handed no camera, yet the fixture's camera plays the file, so the view reaches
    // it through shared state. The fixture's camera must therefore exist before the effect is
    // played.
    CameraViewMap view;
    view.PlayCameraEffect("Critical.nif");
    EXPECT_TRUE(PlaysTheFile());
    EXPECT_EQ(m_kBoxes.Count(), 0u);
}

} // namespace
