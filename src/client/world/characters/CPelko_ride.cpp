// CPelko's riding: the ride start and end, the display model a ride may show, and the pitch that follows
// the ground under a partner of ride kind 5.
#include "client/world/characters/CPelko.h"

#include "client/object/CsC_PathProp.h"
#include "client/object/CsC_World.h"
#include "client/object/sTCUnit.h"
#include "client/table/CsPelkoMng_records.h"
#include "client/world/characters/CharacterLoad.h"

#include <cmath>

namespace {

// Switches the partner between walking and being ridden. StartRide binds the ride record and sets
// the ride state, on which the pose and tilt code depend; EndRide undoes both. Either may show
// another model through ChangeDisplayModel, which queues itself if the partner is still loading.
constexpr int32_t kTiltingRideKind = 5;
constexpr float kTiltReach = 101.0f;

} // namespace

bool CPelko::StartRide()
{
    if (IsDead() || IsRide() || g_pPelkoMng == nullptr || !g_pPelkoMng->HasRide(m_nModelID))
        return false;
    m_pRideRecord = FindRecord(g_pPelkoMng->GetRideMap(), m_nModelID);
    // Set before any animation is chosen, because SetIdleAni picks the ride pose from this state
    // and from the record bound above.
    m_nRideState = RIDE_ON;
    if (m_pRideRecord->GetRideModelId() != 0)
        ChangeDisplayModel(static_cast<uint32_t>(m_pRideRecord->GetRideModelId()), true);
    else
        SetIdleAni();
    if (const CsC_AvObject* pTamer = GetOwnerTamer())
        SetPos(pTamer->GetPos());
    if (CsC_PathProp* pPath = CsC_GetPathProp(this))
        pPath->ResetPath();
    return true;
}

bool CPelko::EndRide()
{
    if (IsDead() || !IsRide())
        return false;
    m_fPitch = 0.0f;
    // Cleared before the own model is shown again, so that SetIdleAni inside ChangeDisplayModel no
    // longer picks a ride pose. The record is dropped later, as its model id is still needed.
    m_nRideState = RIDE_OFF;
    if (m_pRideRecord != nullptr && m_pRideRecord->GetRideModelId() != 0)
        ChangeDisplayModel(GetModelID(), false);
    if (CsC_AvObject* pTamer = GetOwnerTamer())
        pTamer->SetControlLock(1, 0);
    m_pRideRecord = nullptr;
    SetDefaultAni();
    return true;
}

bool CPelko::ChangeDisplayModel(uint32_t nModelID, bool bKeep)
{
    if (!IsFullyLoaded()) {
        PushRequest(REQ_DISPLAY_MODEL, nModelID)->nDisplayFlag = bKeep ? nModelID : 0;
        return false;
    }
    // The base change keeps the creature id, so the table binding stays while another model shows.
    CsC_AvObject::ChangeModel(m_nModelID);
    QueueCharacterLoad(this, sTCUnit::KIND_KFM, CharacterModelPath(nModelID), bKeep ? nModelID : 0);
    SetIdleAni();
    return true;
}

// Takes the slope from ground heights 101 units ahead and behind, which presumes a direction of
// length 1. Ground 20.2 higher in front than behind gives 20.2 / 202 = 0.1, a pitch of about
// 0.0997 radians. The tamer gets the same pitch, so rider and mount lean together.
void CPelko::UpdateRideTilt()
{
    if (IsDead() || !IsRide() || m_pRideRecord == nullptr || m_pRideRecord->GetRideKind() != kTiltingRideKind)
        return;
    CsC_World& kWorld = CsC_GetWorld();
    const float fDX = m_vDir.x * kTiltReach;
    const float fDY = m_vDir.y * kTiltReach;
    const float fFront = kWorld.GetHeight(m_vPos.x + fDX, m_vPos.y + fDY);
    const float fBack = kWorld.GetHeight(m_vPos.x - fDX, m_vPos.y - fDY);
    const float fPitch = std::atan((fFront - fBack) / (2.0f * kTiltReach));
    m_fPitch = fPitch;
    if (CsC_AvObject* pTamer = GetOwnerTamer())
        pTamer->m_fPitch = fPitch;
}
