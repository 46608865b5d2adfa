// The engine facade's frame services: the frame timer and the game clock, the screen position of a
// world point, and the debug text as the Direct3D font receives it.
#include "EngineTestSupport.h"

#include "client/map/CsGBCamera.h"
#include "client/shell/ShellGlobals.h"

#include "engine/main/scene/NiCamera.h"
#include "engine/main/scene/NiNode.h"
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The reading DrivenClock hands to the engine, in seconds. A test sets it before each UpdateTime,
// so the frame steps are exact and no real time has to pass.
float g_fClock = 0.0f;

float DrivenClock()
{
    return g_fClock;
}

// Walks one engine through a start, a full frame, a frame that comes too soon and a clock that
// jumps back. The inner scope ends the engine's life before the previous clock function is put
// back, because SetClock is static and its setting outlasts any one engine.
TEST(CEngineTime, FramesCloserThanTheTimersPeriodKeepTheGameClock)
{
    const CEngine::ClockFunction pfnPrevious = CEngine::SetClock(&DrivenClock);
    {
        CEngine kEngine;
        g_fClock = 10.0f;
        EXPECT_FALSE(kEngine.UpdateTime()) << "the first reading starts the timer";
        g_fClock = 10.5f;
        ASSERT_TRUE(kEngine.UpdateTime());
        EXPECT_DOUBLE_EQ(0.5, g_dGameTime);
        EXPECT_FLOAT_EQ(0.5f, g_fDeltaTime);
        EXPECT_FLOAT_EQ(0.0f, g_fPrevGameTime);

        g_fClock = 10.501f; // 1 ms later: no new frame
        EXPECT_FALSE(kEngine.UpdateTime());
        EXPECT_DOUBLE_EQ(0.5, g_dGameTime);
        EXPECT_FLOAT_EQ(0.5f, g_fDeltaTime);

        g_fClock = 9.0f; // a clock going back adds nothing
        EXPECT_FALSE(kEngine.UpdateTime());
        g_fClock = 9.25f;
        ASSERT_TRUE(kEngine.UpdateTime());
        // The 1 ms turned away at 10.501 is not lost: 0.5 + 0.001 + 0.25 = 0.751. The reading of
        // 9.0 adds nothing but becomes the new base, so 9.25 counts as a step of 0.25 and not as a
        // negative one from 10.501.
        EXPECT_NEAR(0.751, g_dGameTime, 1e-5);
        EXPECT_NEAR(0.25f, g_fDeltaTime, 1e-5f) << "the step since the last measurement";
    }
    CEngine::SetClock(pfnPrevious);
}

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The recorder is declared outside the inner scope because the engine holds a reference to it
// until its destructor runs. The count goes from 1 to 2 at ReplaceDebugFont and back to 1 at the
// end. Five calls are expected: one for the plain text and two, shadow then text, for each of the
// shadowed ones.
TEST(CEngineText, TheFontGetsTheRectanglesFlagsAndShadowColours)
{
    app_test::RecordingFont kFont;
    {
        CEngine kEngine;
        kEngine.ReplaceDebugFont(&kFont);
        EXPECT_EQ(2u, kFont.Refs());

        kEngine.DrawText(100, 20, 0x80FF0000u, L"centred", DT_CENTER);
        kEngine.DrawTextShadow(10, 30, 0x80FF0000u, L"shadow", DT_LEFT);
        kEngine.DrawTextRectShadow(5, 6, 70, 80, 0xFF00FF00u, DT_RIGHT, L"box");

        ASSERT_EQ(5u, kFont.kCalls.size());
        const auto& c = kFont.kCalls;
        // For centred text the left edge is doubled and the right edge stays 0, so the middle is
        // (200 + 0) / 2 = 100. The rectangle is inside out, which works because DT_NOCLIP keeps it
        // from cutting the text.
        EXPECT_TRUE(SameRect(RECT{200, 20, 0, 0}, c[0].kRect)) << "centred on x = 100";
        EXPECT_EQ(static_cast<DWORD>(DT_CENTER | DT_NOCLIP), c[0].dwFormat);
        EXPECT_EQ(0x80FF0000u, c[0].uColor);

        EXPECT_TRUE(SameRect(RECT{11, 31, 0, 0}, c[1].kRect)) << "the shadow first, one pixel right and down";
        EXPECT_EQ(0x80000000u, c[1].uColor) << "black with the colour's alpha";
        EXPECT_TRUE(SameRect(RECT{10, 30, 0, 0}, c[2].kRect));
        EXPECT_EQ(0x80FF0000u, c[2].uColor);
        // DT_LEFT is zero, so only the no-clip flag is left to see.
        EXPECT_EQ(static_cast<DWORD>(DT_NOCLIP), c[2].dwFormat);

        // The box is given as position and size: 5 + 70 = 75 and 6 + 80 = 86 for the text, and one
        // more on all four edges for the shadow.
        EXPECT_TRUE(SameRect(RECT{6, 7, 76, 87}, c[3].kRect));
        EXPECT_EQ(0xFF000000u, c[3].uColor);
        EXPECT_TRUE(SameRect(RECT{5, 6, 75, 86}, c[4].kRect));
        EXPECT_EQ(static_cast<DWORD>(DT_RIGHT | DT_NOCLIP), c[4].dwFormat);
        EXPECT_EQ(L"box", c[4].strText);
    }
    EXPECT_EQ(1u, kFont.Refs()) << "the facade released its reference";
}

class EngineCameraTest : public app_test::EngineTest
{
};

// The camera stands at (1, 2, 3) with its near plane 1 unit ahead along x, so (2, 2, 3) lies on
// that plane in the middle of the view. Its depth must then be the viewport's MinZ.
TEST_F(EngineCameraTest, APointOnTheAxisAtTheNearPlaneIsTheViewportCentre)
{
    ASSERT_TRUE(CreateEngine()) << NiDX9Renderer::GetLastErrorString();
    CEngine& kEngine = *g_pEngine;
    NiDX9Renderer* pRenderer = kEngine.GetRenderer();
    ASSERT_TRUE(kEngine.BeginFrame());
    ASSERT_TRUE(kEngine.BeginDefaultRenderTarget(CEngine::kClearAll));
    const NiPoint3 kLocation(1.0f, 2.0f, 3.0f);
    const NiFrustum kFrustum(-0.5f, 0.5f, 0.375f, -0.375f, 1.0f, 100.0f, false);
    // Direction, up and right: the camera looks along x.
    pRenderer->SetCameraData(kLocation, NiPoint3(1.0f, 0.0f, 0.0f), NiPoint3(0.0f, 0.0f, 1.0f),
                             NiPoint3(0.0f, -1.0f, 0.0f), kFrustum, NiRect<float>(0.0f, 1.0f, 1.0f, 0.0f));
    // The camera was set while a target was open, so the target is closed and begun again before
    // WorldToScreen is asked.
    ASSERT_TRUE(kEngine.EndRenderTarget());
    ASSERT_TRUE(kEngine.BeginDefaultRenderTarget(CEngine::kClearAll)) << "takes the camera's matrices";

    const D3DVIEWPORT9& kViewport = kEngine.GetViewport();
    ASSERT_GT(kViewport.Width, 0u);
    const NiPoint3 kScreen = kEngine.WorldToScreen(NiPoint3(2.0f, 2.0f, 3.0f));
    // The expected place is half a pixel past the middle: 512.5 for a viewport 1024 wide that
    // starts at 0.
    EXPECT_NEAR(static_cast<float>(kViewport.X) + kViewport.Width * 0.5f + 0.5f, kScreen.x, 1e-3f);
    EXPECT_NEAR(static_cast<float>(kViewport.Y) + kViewport.Height * 0.5f + 0.5f, kScreen.y, 1e-3f);
    EXPECT_NEAR(kViewport.MinZ, kScreen.z, 1e-5f);

    EXPECT_TRUE(kEngine.EndRenderTarget());
    EXPECT_TRUE(kEngine.EndFrame());
    EXPECT_TRUE(kEngine.DisplayFrame());
}

TEST_F(EngineCameraTest, EachFramesTargetSeesTheWorldThroughTheGameCamera)
{
    ASSERT_TRUE(CreateEngine()) << NiDX9Renderer::GetLastErrorString();
    {
        test::MessageBoxRecorder kBoxes;
        ASSERT_TRUE(g_pEngine->Init());
    }
    ASSERT_NE(nullptr, g_pCamera);
    // Update works out world transforms in the scene graph, so it runs before the camera's world
    // location and direction are read below.
    g_pCamera->GetTargetNode()->Update(0.0f, false);
    const NiCamera* pCamera = g_pCamera->GetActiveNiCamera();
    ASSERT_NE(nullptr, pCamera);
    CEngine& kEngine = *g_pEngine;
    ASSERT_TRUE(kEngine.BeginFrame());
    ASSERT_TRUE(kEngine.BeginDefaultRenderTarget(CEngine::kClearAll));
    // With this camera still in force the point below would be projected through the wrong
    // matrices, so the test passes only if the next BeginDefaultRenderTarget sets the game camera
    // again.
    kEngine.SetScreenSpaceCamera(); // what the screen pass of the frame before leaves on the renderer
    ASSERT_TRUE(kEngine.EndRenderTarget());

    ASSERT_TRUE(kEngine.BeginDefaultRenderTarget(CEngine::kClearAll));
    // A point ahead of the game camera, on its axis, is the viewport's centre.
    const D3DVIEWPORT9& kViewport = kEngine.GetViewport();
    ASSERT_GT(kViewport.Width, 0u);
    const NiPoint3 kAhead = pCamera->GetWorldLocation() + pCamera->GetWorldDirection() * 500.0f;
    const NiPoint3 kScreen = kEngine.WorldToScreen(kAhead);
    EXPECT_NEAR(static_cast<float>(kViewport.X) + kViewport.Width * 0.5f + 0.5f, kScreen.x, 1e-2f);
    EXPECT_NEAR(static_cast<float>(kViewport.Y) + kViewport.Height * 0.5f + 0.5f, kScreen.y, 1e-2f);

    EXPECT_TRUE(kEngine.EndRenderTarget());
    EXPECT_TRUE(kEngine.EndFrame());
    EXPECT_TRUE(kEngine.DisplayFrame());
}

} // namespace
