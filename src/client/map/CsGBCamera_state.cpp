/*
 * Copies the camera rig's pose, lens and limits into m_kSaved and later puts them back. Both
 * directions do nothing without a rig. The target node is updated before its world position is
 * read, and again after a restore has moved it.
 */
#include "client/map/CsGBCamera.h"

void CsGBCamera::SaveState()
{
    if (!HasRig())
        return;
    m_spTargetNode->Update(0.0f, false);
    sCAMERA_SETUP& kSetup = m_kSaved.s_kSetup;
    // The eye sits on the negative y axis, so a translation of -300 is stored as distance 300.
    kSetup.s_fDist = -m_spCamera->GetTranslate().y;
    kSetup.s_fYaw = m_fYaw;
    kSetup.s_fPitch = m_fPitch;
    const NiPoint3& kTarget = m_spTargetNode->GetWorldTranslate();
    kSetup.s_fTargetX = kTarget.x;
    kSetup.s_fTargetY = kTarget.y;
    kSetup.s_fTargetZ = kTarget.z;
    kSetup.s_fFOV = m_kSetup.s_fFOV;
    m_kSaved.s_fHeightOffset = m_fHeightOffset;
    m_kSaved.s_bPitchLimit = m_bPitchLimit;
    m_kSaved.s_bDistanceLimit = m_bDistanceLimit;
    m_kSaved.s_fAspect = m_fAspect;
}

void CsGBCamera::RestoreState()
{
    if (!HasRig())
        return;
    const sCAMERA_SETUP& kSetup = m_kSaved.s_kSetup;
    m_fHeightOffset = m_kSaved.s_fHeightOffset;
    m_bPitchLimit = m_kSaved.s_bPitchLimit;
    m_bDistanceLimit = m_kSaved.s_bDistanceLimit;
    m_fCurrentDistance = m_fDesiredDistance = kSetup.s_fDist;
    MoveEye();
    SetRotation(kSetup.s_fYaw, kSetup.s_fPitch);
    m_spTargetNode->SetTranslate(NiPoint3(kSetup.s_fTargetX, kSetup.s_fTargetY, kSetup.s_fTargetZ));
    // A changed aspect calls SetFOV even when the angle is the same; if neither differs, the call
    // is skipped.
    if (m_kSaved.s_fAspect != m_fAspect) {
        m_fAspect = m_kSaved.s_fAspect;
        SetFOV(kSetup.s_fFOV);
    } else if (kSetup.s_fFOV != m_kSetup.s_fFOV) {
        SetFOV(kSetup.s_fFOV);
    }
    m_spTargetNode->Update(0.0f, false);
}
