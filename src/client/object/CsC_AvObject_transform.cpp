// CsC_AvObject's transform: position, scale, heading, turning toward the target heading and looking at
// a point. The node is touched only when the object is fully loaded; otherwise the values wait for
// ApplyLoadedModel. The z rotation by a is the matrix with rows (cos a, sin a, 0), (-sin a, cos a, 0),
// (0, 0, 1), so the facing vector of heading a is (-sin a, -cos a, 0).
#include "client/object/CsC_AvObject.h"

#include "client/object/CsC_World.h"

#include "engine/main/math/NiQuaternion.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;

// acos of a dot product, pi at -1 or less and 0 at 1 or more.
float SafeAcos(float fDot)
{
    if (fDot <= -1.0f)
        return kPi;
    if (fDot >= 1.0f)
        return 0.0f;
    return std::acos(fDot);
}

} // namespace

NiPoint3 CsC_FacingOfHeading(float fHeading)
{
    NiMat3 kRotation;
    kRotation.MakeZRotation(fHeading);
    return kRotation * NiPoint3(0.0f, -1.0f, 0.0f);
}

float CsC_HeadingOfDir(float fDX, float fDY)
{
    NiPoint3 kDir(fDX, fDY, 0.0f);
    kDir.Normalize();
    float fAngle = SafeAcos(-kDir.y);
    if (kDir.x > 0.0f)
        fAngle = -fAngle;
    return fAngle;
}

void CsC_AvObject::SetPos(float fX, float fY, float fZ)
{
    m_vPos = NiPoint3(fX, fY, fZ + m_fHeightOffset);
    if (IsLoaded() && GetRoot() != nullptr)
        GetRoot()->SetTranslate(m_vPos);
}

void CsC_AvObject::SetPosOnTerrain(float fX, float fY)
{
    SetPos(fX, fY, CsC_GetWorld().GetHeight(fX, fY));
}

NiPoint3 CsC_AvObject::GetCenterPos()
{
    NiNode* pRoot = GetNodeIfLoaded();
    if (pRoot != nullptr) {
        pRoot->UpdateWorldBound();
        return pRoot->GetWorldBound().GetCenter();
    }
    return NiPoint3(m_vPos.x, m_vPos.y, m_vPos.z + GetToolHeight() * 0.5f);
}

void CsC_AvObject::SetScale(float fScale, bool bKeep)
{
    if (bKeep)
        m_fOrgScale = fScale;
    m_fUserScale = fScale;
    m_fScale = fScale * m_fClassScale * m_fModelScale;
    m_fScaleSqrt = std::sqrt(m_fScale);
    if (IsLoaded() && GetRoot() != nullptr)
        GetRoot()->SetScale(std::fabs(m_fScale));
}

void CsC_AvObject::SetRotation(float fAngle, bool bSetDest)
{
    // Wrapped step by step, as a heading only ever moves a little past the range. A value that is not
    // finite cannot be wrapped and is taken as 0; one so large that a step of 2 pi no longer changes it
    // is brought near the range first, or the steps would never end.
    if (!std::isfinite(fAngle))
        fAngle = 0.0f;
    if (std::fabs(fAngle) > 64.0f * kTwoPi)
        fAngle = std::remainder(fAngle, kTwoPi);
    while (fAngle > kPi)
        fAngle -= kTwoPi;
    while (fAngle < -kPi)
        fAngle += kTwoPi;
    m_fRot = fAngle;
    if (bSetDest)
        m_fDestRot = fAngle;
    BuildRotation();
}

void CsC_AvObject::BuildRotation()
{
    NiMat3 kRotation;
    if (m_fPitch == 0.0f)
        kRotation.MakeZRotation(m_fRot);
    else
        kRotation.FromEulerAnglesZXY(m_fRot, m_fPitch, 0.0f);
    m_vDir = CsC_FacingOfHeading(m_fRot);
    ApplyRootRotation(kRotation);
}

void CsC_AvObject::ApplyRootRotation(const NiMat3& kRotation)
{
    if (IsLoaded() && GetRoot() != nullptr)
        GetRoot()->SetRotate(kRotation);
}

void CsC_AvObject::SetRotationToward(float fX, float fY, float, bool bSetDest)
{
    SetRotation(CsC_HeadingOfDir(fX - m_vPos.x, fY - m_vPos.y), bSetDest);
}

void CsC_AvObject::SetDestRotByDir(float fDX, float fDY, float)
{
    m_fDestRot = CsC_HeadingOfDir(fDX, fDY);
}

void CsC_AvObject::SetDestRotToward(const CsC_AvObject* pTarget)
{
    if (pTarget == nullptr)
        return;
    const NiPoint3 kDelta = pTarget->GetPos() - m_vPos;
    SetDestRotByDir(kDelta.x, kDelta.y, kDelta.z);
}

void CsC_AvObject::SetDestRotTowardPos(float fX, float fY, float fZ)
{
    SetDestRotByDir(fX - m_vPos.x, fY - m_vPos.y, fZ - m_vPos.z);
}

void CsC_AvObject::UpdateTurn(float fDeltaTime)
{
    if (m_Control[2].bLock != 0)
        return;
    if (std::fabs(m_fDestRot - m_fRot) < 0.01f && m_fPitch == 0.0f)
        return;
    const NiPoint3 kTarget = CsC_FacingOfHeading(m_fDestRot);
    float fAngle = SafeAcos(m_vDir.Dot(kTarget));
    if (m_vDir.x * kTarget.y - m_vDir.y * kTarget.x > 0.0f)
        fAngle = -fAngle;
    const float fMoveSpeed = m_pBaseStat != nullptr ? m_pBaseStat->GetMoveSpeed() : 0.0f;
    const float fRate = (fMoveSpeed * 0.002f + 11.0f) * fDeltaTime;
    const float fStep = std::min(fRate, std::fabs(fAngle));
    SetRotation(m_fRot + (fAngle < 0.0f ? -fStep : fStep), false);
}

NiMat3 CsC_AvObject::TurnFrontToward(const NiPoint3& kDirection)
{
    NiPoint3 kDir = kDirection;
    kDir.Normalize();
    const NiPoint3 kFront(0.0f, -1.0f, 0.0f);
    NiMat3 kRotation;
    if (std::fabs(kDir.y) < 0.9998f) {
        const float fT = std::sqrt(2.0f * (1.0f + kFront.Dot(kDir)));
        const NiPoint3 kAxis = kFront.Cross(kDir);
        const NiQuaternion kTurn(fT * 0.5f, kAxis.x / fT, kAxis.y / fT, kAxis.z / fT);
        kTurn.ToMatrix(kRotation);
    } else if (kDir.y >= 0.9998f) {
        kRotation.MakeZRotation(-kPi);
    } else {
        kRotation.MakeIdentity();
    }
    return kRotation;
}

void CsC_AvObject::LookAtPoint(const NiPoint3& kPoint)
{
    m_fDestRot = m_fRot;
    const NiMat3 kRotation = TurnFrontToward(kPoint - m_vPos);
    m_vDir = kRotation * NiPoint3(0.0f, -1.0f, 0.0f);
    ApplyRootRotation(kRotation);
}
