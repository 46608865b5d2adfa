/*
 * Keeps a time within a looping path, seeded from the server clock and advanced by each frame's
 * delta, and turns it into the owner's rotation, animation and terrain position.
 */
#include "client/object/CsC_MoveControlProp.h"

#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_World.h"

#include "client/table/CsMoveObject.h"

#include <cmath>

namespace {

constexpr int32_t kSecondsPerDay = 86400;

} // namespace

float GetLoopTimeAtServerTime(float fPeriod)
{
    // A period of 0 or less has no place in it (and would divide by zero).
    if (!(fPeriod > 0.0f))
        return 0.0f;
    const float fSeconds = static_cast<float>(CsC_GetWorld().GetFrameServerTime() % kSecondsPerDay);
    // At 100000 s the time of day is 13600; a period of 7 fits 1942 whole times (13594), which
    // leaves 6.
    return fSeconds - fPeriod * std::trunc(fSeconds / fPeriod);
}

CsC_MoveControlProp::CsC_MoveControlProp() : CsC_Property(MOVE_CONTROL) {}

void CsC_MoveControlProp::Reset()
{
    m_pOwner = nullptr;
    m_pMoveObject = nullptr;
}

void CsC_MoveControlProp::SetOwner(CsC_AvObject* pOwner)
{
    // Clears the loop time, so SetMoveObject has to come after this for the server's position to
    // hold.
    m_fTime = 0.0f;
    m_pOwner = pOwner;
}

void CsC_MoveControlProp::SetMoveObject(const CsMoveObject* pMoveObject)
{
    m_pMoveObject = pMoveObject;
    m_fTime = pMoveObject != nullptr ? GetLoopTimeAtServerTime(pMoveObject->GetLoopTime()) : 0.0f;
}

void CsC_MoveControlProp::Update(float fDeltaTime)
{
    if (m_pMoveObject == nullptr || m_pOwner == nullptr)
        return;
    const float fLoop = m_pMoveObject->GetLoopTime();
    if (!(fLoop > 0.0f))
        return;
    m_fTime += fDeltaTime;
    // A delta longer than the loop wraps several times, which keeps the time below the loop
    // length.
    while (m_fTime >= fLoop)
        m_fTime -= fLoop;

    float fX = 0.0f, fY = 0.0f, fDirX = 0.0f, fDirY = 0.0f, fSpeed = 0.0f;
    int32_t nAni = kPresetAni;
    if (m_pMoveObject->CalcPos(m_fTime, fX, fY, fDirX, fDirY, nAni, fSpeed)) {
        m_pOwner->SetDestRotByDir(fDirX, fDirY, 0.0f);
        m_bMoving = 1;
    } else {
        m_bMoving = 0;
    }
    // An animation of -1 leaves the current one running.
    if (nAni != -1)
        m_pOwner->SetAnimation(nAni, 1.0f);
    m_pOwner->SetPosOnTerrain(fX, fY);
}
