// The fixed camera of the character screens.
#include "LobbyTestSupport.h"

#include "client/lobby/LobbyCamera.h"
#include "client/map/CsGBCamera.h"

#include <memory>

namespace lobbytest {
namespace {

using LobbyCameraTest = LobbyTest;

// The camera is never passed to SetLobbyCamera, so the second call has to find the one that exists
// by then.
TEST_F(LobbyCameraTest, TheLobbyCameraLooksFrom380AtTheOriginWithoutLimitsOrHeightOffset)
{
    SetLobbyCamera(); // no camera: nothing happens
    auto pCamera = std::make_unique<CsGBCamera>();
    // A starting offset of 40 makes the final check for 0 meaningful: only a reset during
    // SetLobbyCamera can bring it there.
    pCamera->m_fHeightOffset = 40.0f;
    pCamera->SetPitchLimit(-1.0f, 1.0f);
    SetLobbyCamera();
    // This refers to the camera's own setup, so pCamera must outlive the checks.
    const sCAMERA_SETUP& kSetup = pCamera->GetSetup();
    EXPECT_FLOAT_EQ(380.0f, kSetup.s_fDist);
    EXPECT_FLOAT_EQ(1.0f, kSetup.s_fNear);
    EXPECT_FLOAT_EQ(100000.0f, kSetup.s_fFar);
    EXPECT_FLOAT_EQ(45.0f, kSetup.s_fFOV);
    EXPECT_FLOAT_EQ(0.0f, kSetup.s_fTargetX);
    EXPECT_FLOAT_EQ(0.0f, kSetup.s_fTargetY);
    EXPECT_FLOAT_EQ(0.0f, kSetup.s_fTargetZ);
    EXPECT_FLOAT_EQ(0.0f, kSetup.s_fYaw);
    EXPECT_FLOAT_EQ(0.0f, kSetup.s_fPitch);
    EXPECT_FLOAT_EQ(0.0f, pCamera->m_fHeightOffset);
}

} // namespace
} // namespace lobbytest
