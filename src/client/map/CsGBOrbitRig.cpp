/*
 * Turns and places the target node an orbiting camera hangs on. Matrices and directions are first
 * reduced to yaw and pitch and then go through SetRotation, so wrapping and limits apply to them
 * as well.
 */
#include "client/map/CsGBOrbitRig.h"

#include "client/map/CsGBCameraMath.h"

void CsGBOrbitRig::SetRotation(float fYaw, float fPitch)
{
    m_fYaw = CsGBCameraMath::WrapAngle(fYaw);
    m_fPitch = CsGBCameraMath::WrapAngle(fPitch);
    // Limited after wrapping, so the limits meet an angle already in the wrapped range.
    if (m_bPitchLimit)
        m_fPitch = CsGBCameraMath::LimitPitch(m_fPitch, m_fPitchLimitMin, m_fPitchLimitMax);
    if (m_spTargetNode != nullptr)
        m_spTargetNode->SetRotate(CsGBCameraMath::OrbitRotation(m_fYaw, m_fPitch));
}

void CsGBOrbitRig::SetRotationFromMatrix(const NiMat3& kRotation)
{
    const CsGBCameraMath::sYAW_PITCH kAngles = CsGBCameraMath::YawPitchOf(kRotation);
    SetRotation(kAngles.fYaw, kAngles.fPitch);
}

void CsGBOrbitRig::LookAlong(const NiPoint3& kDirection)
{
    CsGBCameraMath::sYAW_PITCH kAngles;
    if (CsGBCameraMath::YawPitchAlong(kDirection, kAngles))
        SetRotation(kAngles.fYaw, kAngles.fPitch);
}

void CsGBOrbitRig::SetTargetPos(float fX, float fY, float fZ)
{
    if (m_spTargetNode == nullptr)
        return;
    // The offset raises the target only: z 100 with offset 15 puts the node at 115.
    const NiPoint3 kTarget(fX, fY, fZ + m_fHeightOffset);
    if (m_spTargetNode->GetTranslate() != kTarget)
        m_spTargetNode->SetTranslate(kTarget);
}

void CsGBOrbitRig::SetPitchLimit(float fMin, float fMax)
{
    m_fPitchLimitMin = fMin;
    m_fPitchLimitMax = fMax;
    m_bPitchLimit = true;
}
