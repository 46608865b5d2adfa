// The engine facade and the game camera: Init makes the shared pickers and the camera at the window's
// aspect, a device reset after a resize gives it the new aspect (a zero height keeps the old one), and the
// release leaves neither camera nor pickers behind.
#include "EngineTestSupport.h"

#include "client/map/CsGBCamera.h"
#include "client/map/CsGBSubCamera.h"
#include "client/map/nsCSGBFUNC.h"

#include <gtest/gtest.h>

namespace {

using app_test::EngineTest;

class EngineGameCameraTest : public EngineTest
{
};

TEST_F(EngineGameCameraTest, TheFacadeOwnsTheCameraAndThePickers)
{
    ASSERT_TRUE(CreateEngine()) << NiDX9Renderer::GetLastErrorString();
    {
        test::MessageBoxRecorder kBoxes;
        ASSERT_TRUE(g_pEngine->Init());
    }
    ASSERT_NE(nullptr, g_pCamera);
    EXPECT_NE(nullptr, g_pPick);
    EXPECT_NE(nullptr, g_pPickBound);
    const float fWindowAspect =
        static_cast<float>(m_pApp->GetClientWidth()) / static_cast<float>(m_pApp->GetClientHeight());
    EXPECT_FLOAT_EQ(fWindowAspect, g_pCamera->GetAspect());
    EXPECT_NE(nullptr, g_pCamera->GetSubCamera(1)->GetCamera());

    m_pApp->SetWindowSize(1000, 500, false);
    CEngine::OnDeviceReset(false, nullptr);
    EXPECT_FLOAT_EQ(2.0f, g_pCamera->GetAspect()) << "a resize";
    m_pApp->SetWindowSize(1000, 0, false);
    CEngine::OnDeviceReset(false, nullptr);
    EXPECT_FLOAT_EQ(2.0f, g_pCamera->GetAspect()) << "a minimised window keeps the aspect";

    delete g_pEngine;
    g_pEngine = nullptr;
    EXPECT_EQ(nullptr, g_pCamera);
    EXPECT_EQ(nullptr, g_pPick);
    EXPECT_EQ(nullptr, g_pPickBound);
}

} // namespace
