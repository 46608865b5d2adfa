/*
 * Fills one camera set-up from the view-range level and the map id, resets the game camera with
 * it, then applies the distance level and the pitch limits.
 */
#include "client/lobby/InGameCamera.h"

#include "client/map/CsGBCamera.h"
#include "client/map/sCAMERA_SETUP.h"

namespace {
constexpr float kPi = 3.1415927f;
constexpr uint32_t kTurnedMap = 4;
// -1.5708 + 1.2566 = -0.3142 rad, or -18 degrees, which lies inside the limits of -35 and 70.
constexpr float kPitch = -kPi / 2.0f + 1.2566371f;
constexpr float kPitchMin = -0.61086524f;
constexpr float kPitchMax = 1.2217305f;
} // namespace

void SetInGameCamera(int nViewRangeLevel, uint32_t nMapID)
{
    if (g_pCamera == nullptr)
        return;
    sCAMERA_SETUP kSetup;
    kSetup.s_fDist = CsGBCamera::GetViewRangeDistance(nViewRangeLevel);
    kSetup.s_fNear = 1.0f;
    kSetup.s_fFar = 200000.0f;
    kSetup.s_fFOV = 45.0f;
    kSetup.s_fYaw = nMapID == kTurnedMap ? 2.0f * kPi : kPi;
    kSetup.s_fPitch = kPitch;
    g_pCamera->Reset(&kSetup);
    g_pCamera->SetDistanceLevel(nViewRangeLevel, false);
    g_pCamera->SetPitchLimit(kPitchMin, kPitchMax);
}
