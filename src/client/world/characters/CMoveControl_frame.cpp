// The click-to-move control's path reporting: a new path's first points, each reached waypoint's next
// one, and a position change without a path; after the frame, held keys and the waiting packet.
#include "client/world/characters/CMoveControl.h"

#include "client/world/characters/CMoveControl_internal.h"

#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_PathFinder.h"
#include "client/object/CsC_PathProp.h"
#include "client/object/CsC_World.h"
#include "client/shell/ClientTick.h"
#include "client/world/ICharacters.h"

using namespace move_control;

namespace {

// Node nIndex of a path as a point; false when the path has no such node.
bool GetNode(const CsPathRoute* pPath, int32_t nIndex, NiPoint3& kOut)
{
    int32_t nX = 0;
    int32_t nY = 0;
    if (!CsC_GetWorld().GetPathFinder().GetPoint(pPath, nIndex, nX, nY))
        return false;
    kOut = NiPoint3(static_cast<float>(nX), static_cast<float>(nY), 0.0f);
    return true;
}

// The partner's control while the own tamer rides under tamer control (the partner walks then).
CMoveControl* RiddenPartnerControl()
{
    if (IsPartnerTarget() || !OwnTamerRides())
        return nullptr;
    return GetCharacters().GetMoveControl(OwnPartner());
}

} // namespace

CMoveControl& CMoveControl::PathFlagHolder()
{
    CMoveControl* pPartnerControl = RiddenPartnerControl();
    return pPartnerControl != nullptr ? *pPartnerControl : *this;
}

void CMoveControl::OnNewPath()
{
    if (m_pOwner == nullptr || CsC_GetPathProp(m_pOwner) == nullptr)
        return;
    // While the tamer rides under tamer control the partner walks: its path is the one to report.
    CsC_AvObject* pHolder = m_pOwner;
    if (!IsPartnerTarget() && OwnTamerRides()) {
        pHolder = OwnPartner();
        if (CMoveControl* pPartnerControl = GetCharacters().GetMoveControl(pHolder))
            pPartnerControl->m_bPathChanged = 1;
    }
    CsC_PathProp* pPath = CsC_GetPathProp(pHolder);
    if (pPath == nullptr || !pPath->HasPath())
        return;
    m_nPathNodeCount = CsC_GetWorld().GetPathFinder().GetPointCount(pPath->GetRoute().pPath);
    m_bPathChanged = 1;
}

void CMoveControl::Update(uint16_t nID, float fX, float fY, float fHeading, const CsPathRoute* pPath)
{
    if (pPath == nullptr) {
        if (static_cast<int32_t>(fX) == m_nLastSentX && static_cast<int32_t>(fY) == m_nLastSentY)
            return;
        SendMoveValidated(nID, static_cast<float>(m_nLastSentX), static_cast<float>(m_nLastSentY), fX, fY, fHeading,
                          0);
        // A character that came to stand on a blocked cell goes back to the point just reported.
        if (m_pOwner != nullptr)
            m_pOwner->SetPosOnTerrain(static_cast<float>(m_nLastSentX), static_cast<float>(m_nLastSentY));
        return;
    }

    CMoveControl& kFlag = PathFlagHolder();
    const int32_t nCount = CsC_GetWorld().GetPathFinder().GetPointCount(pPath);
    NiPoint3 kNode0;
    NiPoint3 kNode1;
    if (kFlag.m_bPathChanged == 0 && nCount > 1) {
        // Each waypoint reached since the last frame sends the then next one.
        while (m_nPathNodeCount != nCount) {
            if (m_nPathNodeCount < nCount || nCount < 2)
                break;
            --m_nPathNodeCount;
            if (GetNode(pPath, 1, kNode1))
                SendMoveValidated(nID, kNode1.x, kNode1.y, kNode1.x, kNode1.y, fHeading, 0);
        }
        return;
    }
    kFlag.m_bPathChanged = 0;
    if (nCount < 2) {
        if (GetNode(pPath, 0, kNode0))
            SendMoveValidated(nID, kNode0.x, kNode0.y, kNode0.x, kNode0.y, fHeading, 0);
        return;
    }
    if (GetNode(pPath, 0, kNode0) && GetNode(pPath, 1, kNode1))
        SendTwoPointValidated(nID, kNode0.x, kNode0.y, kNode1.x, kNode1.y, fHeading);
}

void CMoveControl::PostUpdate()
{
    const uint32_t nNow = GetClientTick();
    if (m_nKeyFlags != 0 && nNow - m_nLastKeyTick >= m_nKeyInterval) {
        m_nLastKeyTick = nNow;
        ReapplyKeys();
    }
    if (m_nSendPending != 0 && nNow - m_nLastSendTick >= m_nSendInterval) {
        m_nLastSendTick = nNow;
        SendNow(m_nPendingID, m_nPendingX, m_nPendingY, m_fPendingHeading);
        m_nSendPending = 0;
    }
}
