// CTamerUser's moves and pending actions: walking to a point or a target, the interaction on reaching
// it, following the partner, riding and the camera's auto-turn behind a walking tamer.
#include "client/world/characters/CTamerUser.h"

#include "client/object/CsC_AttackProp.h"
#include "client/object/CsC_PathProp.h"
#include "client/object/CsC_World.h"
#include "client/shell/ClientTick.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/cResist.h"
#include "client/shell/event/GameEventMng.h"
#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/ui/ICursorHost.h"
#include "client/ui/ICameraView.h"
#include "client/ui/cGameInterface.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CPelko.h"
#include "client/world/IWorldHost.h"
#include "client/world/ICharacters.h"

#include <cmath>
#include <string>

namespace {

// The message codes go to PrintMessageByCode as they are, so a changed number shows another text
// or none.
constexpr int32_t kMsgShopOwnerBusy = 30361;
constexpr int32_t kMsgInBattle = 16002;
constexpr int32_t kMsgInventoryLocked = 30490;
constexpr int32_t kEventShopOwner = 293; // the shop owner's name (std::wstring)
constexpr int32_t kShopModeTamer = 4;
constexpr int32_t kShopModeEmployee = 5;
constexpr uint32_t kStateBusyShopOwner = 8;
// Taken off the attack range, so the tamer stops a little inside it rather than on its very edge.
constexpr float kAttackRangeMargin = 20.0f;
constexpr float kUseItemRange = 500.0f;
// Used twice by FollowPoint: as the gap behind the partner and, scaled by the tamer's size, as the
// step to the side.
constexpr float kFollowDistance = 350.0f;
// In radians, about 20 degrees.
constexpr float kTurnThreshold = 0.34906584f;
constexpr float kLongPath = 2000.0f;
constexpr float kPi = 3.1415927f;
constexpr float kWrapPi = 3.141592f;
// The partner's behaviours the tamer hands it (the partner's own states).
constexpr int32_t kPartnerFollow = 1;
constexpr int32_t kPartnerAttack = 2;
constexpr int32_t kPartnerApproach = 3;
// The attack index of the normal attack.
constexpr int32_t kNormalAttack = 5;
// What the partner does after the tamer dismounts.
constexpr int32_t kRideEndWalkOn = 0;
constexpr int32_t kRideEndFollow = 1;
// CommandPartnerAttack and ApproachAndUseItem write this kind as a plain 2, and StartRide and
// EndRide write walk-on as a plain 0. Renumbering these constants means changing those places too.
constexpr int32_t kRideEndAttack = 2;
constexpr int32_t kRideEndApproach = 3;

// Height is ignored, so two points one above the other count as distance zero.
float GroundDistance(const NiPoint3& kA, const NiPoint3& kB)
{
    const float fDX = kA.x - kB.x;
    const float fDY = kA.y - kB.y;
    return std::sqrt(fDX * fDX + fDY * fDY);
}

} // namespace

// --- moves ---

bool CTamerUser::MoveTo(float fX, float fY, float fZ, float fRange, bool bOnGround, bool bKeepAction)
{
    // While riding the partner carries the tamer: the partner walks instead.
    if (IsRide()) {
        CPelko* pPartner = FindPartner();
        if (pPartner == nullptr)
            return false;
        // The result reports whether the partner has a path afterwards. Returning here also leaves
        // m_nAction alone whatever bKeepAction says, which lets an action armed by ArmAfterRide
        // survive the walk.
        GetCharacters().PelkoMoveTo(pPartner, NiPoint3(fX, fY, fZ), fRange, bOnGround ? 1 : 0);
        return CsC_HasPath(pPartner);
    }
    CsC_PathProp* pPath = CsC_GetPathProp(this);
    if (pPath == nullptr)
        return false;
    NiPoint3 kTarget(fX, fY, fZ);
    // A range of zero skips this step and the path leads to the exact point. If no approach point
    // is found the call fails before the path, the action or the marker is touched.
    if (fRange > 0.0f && !pPath->GetApproachPoint(kTarget, fX, fY, fRange))
        return false;
    if (!pPath->SetPath(kTarget.x, kTarget.y))
        return false;
    // Cleared only once the path is accepted, so a refused move leaves the pending action
    // standing.
    if (!bKeepAction)
        m_nAction = ACT_NONE;
    if (bOnGround) {
        // The height is looked up for the marker only; the path itself was set from x and y.
        kTarget.z = CsC_GetWorld().GetHeight(kTarget.x, kTarget.y);
        GetWorldHost().ShowMovePoint(kTarget);
    }
    m_kMoveControl.OnNewPath();
    return true;
}

void CTamerUser::DeletePath()
{
    CTamer::DeletePath();
    // The base call removes the path, and the move control is then told that the tamer stopped.
    m_kMoveControl.SendStop();
}

void CTamerUser::OnPathEnd()
{
    m_kMoveControl.OnNewPath();
}

void CTamerUser::MoveToAttack(CsC_AvObject* pTarget)
{
    if (pTarget == nullptr)
        return;
    // An attack range of 120 gives a stop at 100, while a range of 10 would give -10 and is raised
    // to 0, which MoveTo takes as the exact point.
    const float fRange = std::fmax(GetAttackRange() - kAttackRangeMargin, 0.0f);
    const NiPoint3& kAt = pTarget->GetPos();
    // Keeping the action matters: UpdateApproach runs only while m_nAction is ACT_ATTACK, and it
    // calls this method again when a new path is needed.
    MoveTo(kAt.x, kAt.y, kAt.z, fRange, false, true);
    // The target of an attack is held by the attack property. With this pointer null,
    // OnPathDropped returns at once and does not treat the end of the approach as an interaction.
    m_pActionTarget = nullptr;
}

float CTamerUser::RemainingPath() const
{
    const CsC_PathProp* pPath = CsC_GetPathProp(this);
    if (pPath == nullptr || !pPath->HasPath())
        return 0.0f;
    return CsC_GetWorld().GetPathFinder().GetRemainingLength(const_cast<CsC_PathProp*>(pPath)->GetRoute().pPath);
}

// --- pending actions ---

void CTamerUser::ArmAfterRide(CsC_AvObject* pTarget)
{
    if (IsDead() || IsBusy())
        m_nAction = ACT_NONE;
    else
        m_pActionTarget = pTarget;
    m_nAction = ACT_AFTER_RIDE;
}

// Stores what EndRide is to do with the partner once the tamer is off it. When pData is given it
// must point to at least three values; without it the three slots become 0. EndRide reads them
// only for the approach kind.
void CTamerUser::SetRideEndAction(int32_t nKind, CsC_AvObject* pTarget, const int32_t* pData)
{
    m_nRideEndAction = nKind;
    m_pRideEndTarget = pTarget;
    for (int i = 0; i < 3; ++i)
        m_anRideEndData[i] = pData != nullptr ? pData[i] : 0;
    ArmAfterRide(pTarget);
}

void CTamerUser::SetPendingAction(int32_t nKind, CsC_AvObject* pTarget)
{
    // A dead or busy tamer starts no walk of its own here. The kind is still recorded, and an
    // attack is handed to the partner instead.
    if (IsDead() || IsBusy()) {
        if (nKind == ACT_ATTACK) {
            // The partner takes the target over with its normal attack.
            CPelko* pPartner = FindPartner();
            if (CsC_AttackProp* pAttack = pPartner != nullptr ? CsC_GetAttackProp(pPartner) : nullptr)
                pAttack->SetTarget(pTarget, pPartner->GetAttackRange(), kNormalAttack,
                                   pPartner->IsAttackType2() ? 1 : 0);
        } else if (nKind == ACT_USE_ITEM || nKind == ACT_AFTER_RIDE)
            m_nAction = ACT_NONE;
        else if (nKind == ACT_SKILL) {
            // The tick and the flag belong together: CheckSkillTimeout measures from this tick and
            // ends the request itself if no result has cleared the flag in time.
            m_nSkillRequestTick = GetClientTick();
            m_bSkillPending = 1;
        }
        m_nAction = nKind;
        return;
    }
    switch (nKind) {
    case ACT_ATTACK:
        // This walks and also clears m_pActionTarget; from then on UpdateApproach drives the
        // attack frame by frame.
        MoveToAttack(pTarget);
        break;
    case ACT_SKILL:
        m_nSkillRequestTick = GetClientTick();
        m_bSkillPending = 1;
        break;
    case ACT_USE_ITEM:
        // The target is stored even if no path can be found. OnPathDropped uses the item when the
        // walk is over and needs this pointer to be set.
        m_pActionTarget = pTarget;
        if (pTarget != nullptr)
            MoveTo(pTarget->GetPos().x, pTarget->GetPos().y, pTarget->GetPos().z, kUseItemRange, false, true);
        break;
    case ACT_AFTER_RIDE:
        m_pActionTarget = pTarget;
        break;
    default:
        break;
    }
    // Set last and whether or not MoveTo succeeded, so the kind is pending even when the tamer has
    // not moved.
    m_nAction = nKind;
}

// On foot the partner gets its attack order at once. While riding the order has to wait for the
// dismount: the partner carries the tamer near, OnPathDropped asks for the evolution change, and
// EndRide then gives the attack order with the saved target.
void CTamerUser::CommandPartnerAttack(CsC_AvObject* pObject)
{
    if (pObject == nullptr)
        return;
    const NiPoint3& kAt = pObject->GetPos();
    if (IsRide()) {
        // The same value as kRideEndAttack, which EndRide switches on.
        m_nRideEndAction = 2;
        ArmAfterRide(pObject);
        MoveTo(kAt.x, kAt.y, kAt.z, 1500.0f, false, false);
        return;
    }
    // The tamer walks along only if it has no interaction target of its own. The move drops the
    // pending action, and the partner is sent to attack in either case.
    if (m_pActionTarget == nullptr)
        MoveTo(kAt.x, kAt.y, kAt.z, 1500.0f, false, false);
    if (CPelko* pPartner = FindPartner())
        GetCharacters().SetBehaviourByMode(pPartner, kPartnerAttack, pObject);
}

void CTamerUser::ApproachAndUseItem(CsC_AvObject* pObject, float fRange, int32_t nItemPos)
{
    if (pObject == nullptr)
        return;
    // The request is kept in four fields until CheckItemUseRequest sends or drops it, so a second
    // call replaces the first. The item position is cut to 16 bits here.
    m_nPortalRequestID = static_cast<uint16_t>(nItemPos);
    m_fPortalRange = fRange;
    m_pPortalObject = pObject;
    // The spot is saved besides the object, because the object may move while the tamer walks.
    // CheckItemUseRequest measures against both.
    m_vPortalPos = pObject->GetPos();
    const NiPoint3& kAt = pObject->GetPos();
    if (IsRide()) {
        m_nRideEndAction = 2;
        ArmAfterRide(pObject);
        MoveTo(kAt.x, kAt.y, kAt.z, fRange, false, false);
        return;
    }
    if (m_pActionTarget == nullptr)
        MoveTo(kAt.x, kAt.y, kAt.z, fRange, false, false);
}

// --- the end of a path ---

void CTamerUser::OnPathDropped()
{
    // With a modal window open the target is kept, so a later call can still carry out the action.
    if (m_pActionTarget == nullptr || cGameInterface::IsModalOpen())
        return;
    switch (m_nAction) {
    case ACT_USE_ITEM:
        UI::GetCursorHost().UseItem(m_nUseItemPos);
        // Dropping the path reports here again: without a target that call returns at once.
        m_pActionTarget = nullptr;
        DeletePath();
        return;
    case ACT_AFTER_RIDE:
        // The target must move over before the pointer is cleared below, since EndRide turns an
        // attack or approach without a target into plain following.
        m_pRideEndTarget = m_pActionTarget;
        GetWorldHost().ActQuickEvolution();
        break;
    default:
        // The path may have ended short of the target. Out of reach nothing happens, and the
        // target is forgotten below.
        if (GroundDistance(m_vPos, m_pActionTarget->GetPos()) > kInteractRange)
            break;
        // Kind 3 is what InteractWith picks up, so a locked inventory is caught before a request
        // goes out.
        if (m_pActionTarget->GetKind() == 3 && IsInventoryLocked()) {
            PrintMessageByCode(kMsgInventoryLocked);
            return; // the target stays for the next try
        }
        InteractWith(m_pActionTarget);
        break;
    }
    m_pActionTarget = nullptr;
}

// The target's kind picks the interaction: 2 is a tamer with a personal shop, 3 an item to pick
// up, 5 an NPC and 7 a shop opened in employee mode. Other kinds do nothing. The caller must pass
// a target that is not null and has checked the distance.
void CTamerUser::InteractWith(CsC_AvObject* pTarget)
{
    switch (pTarget->GetKind()) {
    case 2: {
        CTamer* pOwner = AsTamer(pTarget);
        if (pOwner == nullptr)
            return;
        // Tested before the open flag, so a busy owner gives a message, while a tamer without an
        // open shop is passed over silently.
        if (pOwner->GetStateFlags()->Has(kStateBusyShopOwner)) {
            PrintMessageByCode(kMsgShopOwnerBusy);
            return;
        }
        if (!pOwner->GetStateFlags()->Has(cStateFlags::SHOP_OPEN))
            return;
        if (IsBattle()) {
            PrintMessageByCode(kMsgInBattle);
            return;
        }
        // A store window that is already showing is left as it is.
        if (cGameInterface::IsShowWindowSafe(WT_PERSON_STORE))
            return;
        GetWorldHost().OpenPersonalShop(kShopModeTamer, pOwner);
        // A wstring cannot be built from a null pointer, so a missing name becomes an empty text.
        std::wstring strOwner = pOwner->GetName() != nullptr ? pOwner->GetName() : L"";
        // The event receives the address of a local string, which is gone when this block ends. A
        // handler that needs the name later has to copy it.
        FireGameEvent(kEventShopOwner, &strOwner);
        return;
    }
    case 3:
        PickUp(pTarget);
        return;
    case 5:
        // Not while the NPC, a trade or a storage window is open, nor while the player data waits.
        if ((g_pGameIF != nullptr && g_pGameIF->IsOpenNpcWindow(true)) || (g_pDataMng != nullptr && g_pDataMng->IsBusy()))
            return;
        GetWorldHost().OpenNpcWindow(pTarget);
        return;
    case 7:
        if (IsBattle()) {
            PrintMessageByCode(kMsgInBattle);
            return;
        }
        GetWorldHost().OpenPersonalShop(kShopModeEmployee, pTarget);
        return;
    default:
        return;
    }
}

void CTamerUser::PickUp(CsC_AvObject* pItem)
{
    // The target is remembered and the controls are locked before the request is sent, so the
    // tamer stands still while it waits.
    m_pPickTarget = pItem;
    SetIdleAni();
    SetAllControlLocks(1);
    if (net::g_pGame != nullptr) {
        net::g_pGame->SendPickUp_3912(static_cast<uint16_t>(pItem->GetID()));
        return; // the server's answer ends the pick-up
    }
    // Without a connection no answer can come, so both steps are undone; otherwise the tamer would
    // stay locked.
    m_pPickTarget = nullptr;
    SetAllControlLocks(0);
}

// --- following the partner ---

bool CTamerUser::IsFarFromPartner()
{
    const CPelko* pPartner = FindPartner();
    if (pPartner == nullptr)
        return false;
    // The reach grows with the partner's size: the factors come to 12, so a height of 15 at scale
    // 1 gives 15 * 12 + 20 = 200. At exactly 200 the tamer is not yet far.
    const float fReach = pPartner->m_fModelHeight * pPartner->GetScale() * 1200.0f * 0.01f + 20.0f;
    return GroundDistance(m_vPos, pPartner->GetPos()) > fReach;
}

// Picks the place to walk to relative to where the partner will end up. For a partner at (0, 0)
// heading to (1000, 0) the direction is (1, 0) and the point behind is (650, 0). With a tamer
// height of 20 at scale 1 the side step is 70, which gives (650, -70). The partner must not be
// null.
NiPoint3 CTamerUser::FollowPoint(const CsC_AvObject* pPartner) const
{
    const CsC_PathProp* pPartnerPath = CsC_GetPathProp(pPartner);
    const NiPoint3 kTarget = pPartnerPath != nullptr && pPartnerPath->HasPath() ? pPartnerPath->GetLastPoint()
                                                                                : pPartner->GetPos();
    NiPoint3 kDir(kTarget.x - pPartner->GetPos().x, kTarget.y - pPartner->GetPos().y, 0.0f);
    // A partner that stands still or has almost arrived gives no usable direction, so the way it
    // faces is taken.
    if (std::sqrt(kDir.x * kDir.x + kDir.y * kDir.y) < 1.0f)
        kDir = NiPoint3(pPartner->GetDir().x, pPartner->GetDir().y, 0.0f);
    const float fLength = std::sqrt(kDir.x * kDir.x + kDir.y * kDir.y);
    // A zero vector is left as it is instead of being divided by zero; all three candidates then
    // fall on the target.
    if (fLength > 0.0f)
        kDir = NiPoint3(kDir.x / fLength, kDir.y / fLength, 0.0f);
    const NiPoint3 kBehind(kTarget.x - kDir.x * kFollowDistance, kTarget.y - kDir.y * kFollowDistance, kTarget.z);
    const float fSide = kFollowDistance * m_fModelHeight * m_fScale * 0.01f;
    const NiPoint3 kBeside(kBehind.x + kDir.y * fSide, kBehind.y - kDir.x * fSide, kTarget.z);
    CsC_PathProp* pOwnPath = CsC_GetPathProp(this);
    if (pOwnPath == nullptr)
        return kTarget;
    CsC_PathFinder& kFinder = CsC_GetWorld().GetPathFinder();
    // Tried from best to worst: beside, straight behind, and at last the target itself, which is
    // returned without a test.
    if (kFinder.IsMovablePosition(pOwnPath->GetRoute(), kBeside.x, kBeside.y))
        return kBeside;
    if (kFinder.IsMovablePosition(pOwnPath->GetRoute(), kBehind.x, kBehind.y))
        return kBehind;
    return kTarget;
}

void CTamerUser::FollowPartner()
{
    const CPelko* pPartner = FindPartner();
    CsC_PathProp* pPath = CsC_GetPathProp(this);
    if (pPartner == nullptr || pPath == nullptr)
        return;
    const NiPoint3 kPoint = FollowPoint(pPartner);
    if (IsPathMoving() && CsC_HasPath(pPartner)) {
        const CsC_PathProp* pPartnerPath = CsC_GetPathProp(pPartner);
        const float fLeft = CsC_GetWorld().GetPathFinder().GetRemainingLength(
            const_cast<CsC_PathProp*>(pPartnerPath)->GetRoute().pPath);
        // When the tamer has further to go than the partner has path left, its old path is dropped
        // and a fresh one may be set below. This calls the path property directly, so it neither
        // sends a stop nor sets the idle pose as CTamerUser::DeletePath would.
        if (GroundDistance(m_vPos, kPoint) > fLeft)
            pPath->DeletePath();
    }
    // The distance is tested first, so a tamer that is close enough gets no new path.
    if (IsFarFromPartner() && pPath->SetPath(kPoint.x, kPoint.y))
        m_kMoveControl.OnNewPath();
}

// Unlike FollowPartner this aims at the partner's present position, with no gap, no side step and
// no distance test.
void CTamerUser::WalkToPartner()
{
    const CPelko* pPartner = FindPartner();
    CsC_PathProp* pPath = CsC_GetPathProp(this);
    if (pPartner == nullptr || pPath == nullptr)
        return;
    if (pPath->SetPath(pPartner->GetPos().x, pPartner->GetPos().y))
        m_kMoveControl.OnNewPath();
}

// --- riding ---

bool CTamerUser::StartRide()
{
    // The base refuses a dead or already riding tamer and a partner without a ride record. The
    // pending orders are left untouched then.
    if (!CTamer::StartRide())
        return false;
    m_pActionTarget = nullptr;
    m_pRideEndTarget = nullptr;
    // Zero is kRideEndWalkOn, so a ride that gets no further order ends with the tamer walking on.
    m_nRideEndAction = 0;
    return true;
}

bool CTamerUser::EndRide()
{
    // The base call must come first: it ends the ride state, puts the tamer where the partner
    // stands and resets its path. MoveTo below then moves the tamer and not the partner.
    if (!CTamer::EndRide())
        return false;
    // A kind that needs a target falls back to following without one.
    if (m_nRideEndAction != kRideEndWalkOn && m_pRideEndTarget == nullptr)
        m_nRideEndAction = kRideEndFollow;
    CPelko* pPartner = FindPartner();
    ICharacters& kSeam = GetCharacters();
    switch (m_nRideEndAction) {
    case kRideEndWalkOn:
        // The tamer walks on to where the partner was heading.
        if (pPartner != nullptr && CsC_HasPath(pPartner)) {
            const NiPoint3& kTo = CsC_GetPathProp(pPartner)->GetLastPoint();
            MoveTo(kTo.x, kTo.y, kTo.z, 0.0f, true, false);
        }
        break;
    case kRideEndFollow:
        DeletePath();
        if (pPartner != nullptr)
            kSeam.SetBehaviourByMode(pPartner, kPartnerFollow, nullptr);
        break;
    case kRideEndAttack:
        if (pPartner != nullptr)
            kSeam.SetBehaviourByMode(pPartner, kPartnerAttack, m_pRideEndTarget);
        break;
    case kRideEndApproach:
        // The stored data are the attack's range, index and in-range flag.
        if (CsC_AttackProp* pAttack = pPartner != nullptr ? CsC_GetAttackProp(pPartner) : nullptr) {
            // The attack target is set before the behaviour changes. The range was stored as an
            // integer and is turned back into a float.
            pAttack->SetTarget(m_pRideEndTarget, static_cast<float>(m_anRideEndData[0]), m_anRideEndData[1],
                               static_cast<uint8_t>(m_anRideEndData[2]));
            kSeam.SetBehaviourByMode(pPartner, kPartnerApproach, m_pRideEndTarget);
        }
        break;
    default:
        break;
    }
    // Cleared after use, so the next dismount does not repeat this order.
    m_pRideEndTarget = nullptr;
    m_nRideEndAction = 0;
    return true;
}

// --- the camera's auto-turn ---

void CTamerUser::SetDestRotByDir(float fDX, float fDY, float fDZ)
{
    // The base call comes first because the camera turn works from m_fDestRot.
    CTamer::SetDestRotByDir(fDX, fDY, fDZ);
    AutoTurnCamera(m_fDestRot);
}

// Turns the camera behind the tamer when the player's setting is exactly 1 and the walk is long
// enough to be worth it. It only starts the turn.
void CTamerUser::AutoTurnCamera(float fHeading)
{
    if (g_pResist == nullptr || g_pResist->m_AccountC.nCameraFixed != 1)
        return;
    UI::ICameraView& kCamera = UI::GetCameraView();
    // The camera's goal is the heading plus half a turn. The loops below bring the difference into
    // one turn, so that its size is the shorter way round.
    float fAngle = fHeading + kPi - kCamera.GetCameraHeading();
    while (fAngle > kWrapPi)
        fAngle -= 2.0f * kPi;
    while (fAngle < -kWrapPi)
        fAngle += 2.0f * kPi;
    const float fTurn = std::fabs(fAngle);
    const float fLeft = RemainingPath();
    // A small turn alone is not worth it, but on a path longer than 2000 even a small one is made.
    if (!(fTurn > kTurnThreshold || fLeft > kLongPath))
        return;
    // The path needed shrinks as the turn grows: 1300 for no turn, 900 for a quarter turn and 500
    // for a half turn. At or below that length the camera stays.
    if (fLeft <= (kPi - fTurn) * 800.0f / kPi + 500.0f)
        return;
    // A wider turn also runs faster, by half its angle in radians on top of the player's rotation
    // speed.
    kCamera.StartTurn(fHeading + kPi, g_pResist->m_AccountC.fCameraRotationSpeed + fTurn * 0.5f);
}
