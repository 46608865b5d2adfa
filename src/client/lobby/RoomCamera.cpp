/*
 * Switches the shared game camera between a fixed room view and the world view. SetRoomCamera puts
 * the distance range into the caller's two floats, and RestoreWorldCamera reads it back, so both
 * calls need the same pair. A zero in either float counts as nothing saved.
 */
#include "client/lobby/RoomCamera.h"

#include "client/map/CsGBCamera.h"
#include "client/map/sCAMERA_SETUP.h"

namespace Lobby {

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kWorldDistance = 1000.0f;
constexpr float kWorldFar = 200000.0f;
// -90 plus 72 degrees gives -18 degrees (about -0.314), which lies within the pitch limits below.
constexpr float kWorldPitch = -kPi / 2.0f + 1.2566371f;
constexpr float kPitchMin = -0.61086524f;
constexpr float kPitchMax = 1.2217305f;
constexpr float kZoomFactor = 1.5f;

sCAMERA_SETUP MakeSetup(float fDistance, float fFar, float fYaw, float fPitch)
{
    sCAMERA_SETUP kSetup;
    kSetup.s_fDist = fDistance;
    kSetup.s_fNear = 1.0f;
    kSetup.s_fFar = fFar;
    kSetup.s_fFOV = 45.0f;
    kSetup.s_fTargetX = kSetup.s_fTargetY = kSetup.s_fTargetZ = 0.0f;
    kSetup.s_fYaw = fYaw;
    kSetup.s_fPitch = fPitch;
    return kSetup;
}

} // namespace

void ViewRoom(float fDistance, float fFar)
{
    if (g_pCamera == nullptr)
        return;
    const sCAMERA_SETUP kSetup = MakeSetup(fDistance, fFar, 0.0f, 0.0f);
    g_pCamera->Reset(&kSetup); // also turns both limits off
    g_pCamera->m_fHeightOffset = 0.0f;
    if (NiNode* pTarget = g_pCamera->GetTargetNode())
        pTarget->Update(0.0f, false);
}

void SetRoomCamera(float fDistance, float fFar, float& fSavedMin, float& fSavedMax)
{
    if (g_pCamera == nullptr)
        return;
    // The range must be read before ViewRoom, whose Reset turns the limits off.
    fSavedMin = g_pCamera->GetMinDistance();
    fSavedMax = g_pCamera->GetMaxDistance();
    ViewRoom(fDistance, fFar);
    g_pCamera->SetCollisionCheck(false);
}

void RestoreWorldCamera(float& fSavedMin, float& fSavedMax)
{
    // Only a range that was really saved is given back; otherwise the camera stays as the room left it.
    if (g_pCamera != nullptr && fSavedMin != 0.0f && fSavedMax != 0.0f) {
        const sCAMERA_SETUP kSetup = MakeSetup(kWorldDistance, kWorldFar, kPi, kWorldPitch);
        // Reset comes first because it drops the limits; a range or pitch limit set before it
        // would be lost.
        g_pCamera->Reset(&kSetup);
        g_pCamera->SetCollisionCheck(true);
        g_pCamera->SetDistanceRange(fSavedMin, fSavedMax);
        g_pCamera->SetPitchLimit(kPitchMin, kPitchMax);
        g_pCamera->m_fZoomSpeed = g_pCamera->m_fBaseZoomSpeed * kZoomFactor;
    }
    fSavedMin = 0.0f;
    fSavedMax = 0.0f;
}

} // namespace Lobby
