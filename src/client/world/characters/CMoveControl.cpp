// The click-to-move control's life, the movement keys and the camera follow.
#include "client/world/characters/CMoveControl.h"

#include "client/world/characters/CMoveControl_internal.h"

#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_PathFinder.h"
#include "client/object/CsC_PathProp.h"
#include "client/object/CsC_World.h"
#include "client/shell/ClientTick.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/cResist.h"
#include "client/ui/ICameraView.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CTamer.h"
#include "client/world/characters/CharacterPools.h"
#include "client/world/IWorldHost.h"
#include "client/world/ICharacters.h"
#include "client/world/characters/cStateFlags.h"

#include <algorithm>
#include <cmath>

// Turns held movement keys into short walks and keeps the camera on the steered character.
// UpdateCamera copies the camera's axes, UpdateKeyVectors flattens them into four ground
// directions, and ReapplyKeys sends the held keys through SetKeys again, so a walk bends with the
// camera. SetKeys adds up the directions, picks a point ahead, shortens it at a wall and passes it
// to the partner's or the tamer's move call. Only the control g_pMoveControl points at accepts
// keys.
CMoveControl* g_pMoveControl = nullptr;

namespace move_control {

CsC_AvObject* OwnTamer()
{
    return g_pCharMng != nullptr ? g_pCharMng->GetMyTamer() : nullptr;
}

CsC_AvObject* OwnPartner()
{
    return g_pCharMng != nullptr ? g_pCharMng->GetMyPelko(0) : nullptr;
}

bool IsPartnerTarget()
{
    return g_pResist != nullptr && g_pResist->m_Global.nMoveTarget != 0;
}

bool OwnTamerRides()
{
    CsC_AvObject* pTamer = OwnTamer();
    return pTamer != nullptr && GetCharacters().IsRiding(pTamer);
}

bool IsNormalPlay()
{
    return g_nPlayMode == 1 || g_nPlayMode == 3;
}

} // namespace move_control

using namespace move_control;

// ---------------------------------------------------------------- life

void CMoveControl::Init(CsC_AvObject* pOwner)
{
    m_pOwner = pOwner;
    if (pOwner != nullptr) {
        // The cast cuts toward zero, so 120.9 is kept as 120 and -3.7 as -3. Without an owner the
        // last sent point stays as it was.
        m_nLastSentX = static_cast<int32_t>(pOwner->GetPos().x);
        m_nLastSentY = static_cast<int32_t>(pOwner->GetPos().y);
    }
    if (IsNormalPlay()) {
        m_nSendInterval = 300;
        m_nKeyInterval = 200;
    } else if (g_nPlayMode == 2) {
        m_nSendInterval = 200;
        m_nKeyInterval = 200;
    }
    m_nLastSendTick = 0;
    m_nLastKeyTick = GetClientTick();
    m_vKeyDir = NiPoint3::ZERO;
    m_nKeyFlags = 0;
}

void CMoveControl::GetLastSent(int32_t& nX, int32_t& nY) const
{
    nX = m_nLastSentX;
    nY = m_nLastSentY;
}

void CMoveControl::SetLastSent(int32_t nX, int32_t nY)
{
    m_nLastSentX = nX;
    m_nLastSentY = nY;
}

// ---------------------------------------------------------------- keys

void CMoveControl::ResetKeys()
{
    m_vKeyDir = NiPoint3::ZERO;
    m_nKeyFlags = 0;
}

bool CMoveControl::CanKeyMove()
{
    // The flags are read from the own tamer even when the partner is the one that walks. A failed
    // check also forgets the held keys, so this is more than a query.
    constexpr uint32_t kBlocking = 0x4u | 0x8u | 0x40000000u;
    CTamer* pTamer = AsTamer(OwnTamer());
    if (m_pOwner == nullptr || pTamer == nullptr || (pTamer->GetStateFlags()->GetFlags() & kBlocking) != 0) {
        m_nKeyFlags = 0;
        return false;
    }
    return true;
}

void CMoveControl::ReapplyKeys()
{
    if (m_nKeyFlags == 0)
        return;
    if (HasMessageBox()) {
        m_nKeyFlags = 0;
        return;
    }
    const int32_t nFlags = m_nKeyFlags;
    // SetKeys ignores flags equal to the stored ones. Storing -1 first makes the same keys count
    // as a change, so the walk is planned again.
    m_nKeyFlags = kForceReplan;
    SetKeys(nFlags);
}

CsC_AvObject* CMoveControl::GetKeyMover() const
{
    if (m_pOwner == nullptr)
        return nullptr;
    switch (m_pOwner->GetClassID()) {
    case CHAR_CLASS_PELKO_USER:
        return m_pOwner;
    case CHAR_CLASS_TAMER_USER:
        // While the tamer rides, the partner carries it and is the one to move. The result can be
        // null if there is no partner.
        return GetCharacters().IsRiding(m_pOwner) ? OwnPartner() : m_pOwner;
    default:
        return nullptr;
    }
}

void CMoveControl::SetKeys(int32_t nFlags)
{
    if (this != g_pMoveControl || nFlags == m_nKeyFlags || !CanKeyMove())
        return;
    // Stored before the mover is looked up, so the keys count as held even when there is nobody to
    // move yet.
    m_nKeyFlags = nFlags;
    m_vKeyDir = NiPoint3::ZERO;

    CsC_AvObject* pMover = GetKeyMover();
    if (pMover == nullptr)
        return;
    // The marker of an earlier ground click no longer shows where the character is going.
    GetWorldHost().HideMovePoint();
    // Releasing the last key stops the mover at once instead of letting it finish the planned
    // stretch.
    if (nFlags == 0) {
        pMover->DeletePath();
        return;
    }

    if ((nFlags & KEY_LEFT) != 0)
        m_vKeyDir += m_vKeyVecLeft;
    if ((nFlags & KEY_RIGHT) != 0)
        m_vKeyDir += m_vKeyVecRight;
    if ((nFlags & KEY_FORWARD) != 0)
        m_vKeyDir += m_vKeyVecForward;
    if ((nFlags & KEY_BACK) != 0)
        m_vKeyDir += m_vKeyVecBack;
    // Two keys together give a longer sum, about 1.41 for forward and right. Normalising keeps a
    // diagonal target as far away as a straight one.
    m_vKeyDir.Normalize();

    const CsC_AvObject::sBASE_STAT* pStat = pMover->GetBaseStat();
    const float fSpeed = pStat != nullptr ? pStat->GetMoveSpeed() : 0.0f;
    // A speed of 800 looks 600 ahead; a speed of 400 would give 300 and is raised to
    // kMinKeyDistance. Without a base stat the minimum applies as well.
    const float fDistance = std::max(fSpeed * 0.75f, kMinKeyDistance);
    const NiPoint3& kFrom = pMover->GetPos();
    NiPoint3 kTarget(kFrom.x + m_vKeyDir.x * fDistance, kFrom.y + m_vKeyDir.y * fDistance, 0.0f);
    m_nLastKeyTick = GetClientTick();

    // A wall on the way: walk only up to it.
    CsC_PathProp* pPath = CsC_GetPathProp(pMover);
    CsC_PathFinder& kFinder = CsC_GetWorld().GetPathFinder();
    int32_t nHitX = 0;
    int32_t nHitY = 0;
    if (pPath != nullptr && !kFinder.CanMoveTo(pPath->GetRoute(), kTarget.x, kTarget.y) &&
        kFinder.FirstCollision(pPath->GetRoute(), kTarget.x, kTarget.y, nHitX, nHitY)) {
        // Only the distance to the hit is used, not its coordinates: a hit 30 and 40 away gives 50
        // along the key direction, so the character keeps its heading.
        const float fHit = std::hypot(static_cast<float>(nHitX) - kFrom.x, static_cast<float>(nHitY) - kFrom.y);
        kTarget = NiPoint3(kFrom.x + m_vKeyDir.x * fHit, kFrom.y + m_vKeyDir.y * fHit, 0.0f);
    }
    // Taken last, because the wall check may have moved x and y.
    kTarget.z = CsC_GetWorld().GetHeight(kTarget.x, kTarget.y);

    ICharacters& kSeam = GetCharacters();
    if (pMover->GetClassID() == CHAR_CLASS_PELKO_USER) {
        // The partner must be in direct behaviour before the move is given. The check avoids
        // setting it again on each re-plan.
        if (kSeam.GetBehaviourState(pMover) != kBehaviourDirect)
            kSeam.SetBehaviourByMode(pMover, kBehaviourDirect, nullptr);
        kSeam.PelkoMoveTo(pMover, kTarget, 0.0f, 0);
        kSeam.StandStep(pMover);
        return;
    }
    // Marks the tamer's walk as a key move before it starts, and only when another action was
    // pending.
    if (kSeam.GetPendingAction(pMover) != kActionKeyMove)
        kSeam.SetPendingAction(pMover, kActionKeyMove);
    kSeam.TamerMoveTo(pMover, kTarget, 0.0f, false, false);
}

// ---------------------------------------------------------------- camera

void CMoveControl::CopyCameraAxes()
{
    const NiMat3 kRotation = UI::GetCameraView().GetCameraRotation();
    m_vCamDir = kRotation.GetCol(0);
    m_vCamRight = kRotation.GetCol(2);
}

void CMoveControl::UpdateKeyVectors()
{
    // Dropping z before normalising keeps a tilted camera from weakening the direction: (0.6, 0,
    // -0.8) becomes (1, 0, 0).
    NiPoint3 kForward(m_vCamDir.x, m_vCamDir.y, 0.0f);
    NiPoint3 kRight(m_vCamRight.x, m_vCamRight.y, 0.0f);
    kForward.Normalize();
    kRight.Normalize();
    m_vKeyVecLeft = -kRight;
    m_vKeyVecRight = kRight;
    m_vKeyVecForward = kForward;
    m_vKeyVecBack = -kForward;
    ReapplyKeys();
}

void CMoveControl::CameraTurnBehind()
{
    if (m_pOwner == nullptr)
        return;
    constexpr float kPi = 3.1415927f;
    const float fTarget = m_pOwner->GetRotation() + kPi;
    float fDelta = fTarget - UI::GetCameraView().GetCameraHeading();
    // Brings the difference into about -pi to pi, so the speed follows the shorter way round. A
    // target of 6.14 and a heading of 0 give about -0.14, which adds 0.07 to the speed.
    while (fDelta > 3.141592f)
        fDelta -= 6.283184f;
    while (fDelta < -3.141592f)
        fDelta += 6.283184f;
    const float fSpeed = g_pResist != nullptr ? g_pResist->m_AccountC.fCameraRotationSpeed : 0.0f;
    // The target goes in unwrapped; only the speed depends on the wrapped difference. A wider turn
    // runs faster, so it does not take much longer.
    UI::GetCameraView().StartTurn(fTarget, fSpeed + std::fabs(fDelta) * 0.5f);
}

void CMoveControl::UpdateCamera()
{
    if (m_pOwner == nullptr)
        return;
    UI::ICameraView& kCamera = UI::GetCameraView();
    NiPoint3 kFocus = m_pOwner->GetPos();
    kFocus.z += m_pOwner->GetToolHeight() * kCameraFocusRaise;

    if (IsCameraGliding()) {
        const NiPoint3 kCurrent = kCamera.GetCameraTarget();
        NiPoint3 kStep = kFocus - kCurrent;
        // Close enough to finish: the focus stays on the character and equal modes end the glide.
        // For a standing character 120 away on level ground the distances are 120, 70 and 20, and
        // the third frame lands on it.
        if (kStep.Length() < kCameraGlideStep) {
            m_bShownMode = m_bPartnerMode;
        } else {
            kStep.Normalize();
            // Only x and y glide. The height is already that of the new character, so it changes
            // in the first frame.
            kFocus.x = kCurrent.x + kStep.x * kCameraGlideStep;
            kFocus.y = kCurrent.y + kStep.y * kCameraGlideStep;
        }
    }

    // The axes must be fresh before the key vectors are built, since UpdateKeyVectors plans the
    // held keys with them straight away.
    CopyCameraAxes();
    UpdateKeyVectors();
    // The map's view centre gets the same point as the camera, so both glide together after a
    // switch.
    CsC_GetWorld().SetViewCenter(kFocus);
    kCamera.SetCameraTarget(kFocus);
}
