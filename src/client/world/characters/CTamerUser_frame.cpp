// CTamerUser's frame: the update order, the skill time-out, the approach to an attack target, the armed
// item-use request, portal entry and the partner's comments on the tamer's condition value.
#include "client/world/characters/CTamerUser.h"

#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/network/port/IGameWindows.h"
#include "client/object/CsC_AniProp.h"
#include "client/object/CsC_AttackProp.h"
#include "client/object/CsC_PathProp.h"
#include "client/object/CsC_World.h"
#include "client/shell/ClientTick.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/cResist.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"
#include "client/ui/cHpBarMng.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CPelko.h"

namespace {

constexpr int32_t kAniIdle = 901101;
constexpr int32_t kAniMove = 901202;
constexpr int32_t kAniChargeSpirit = 901602;
constexpr int32_t kAniPartnerDown = 901509;
constexpr int32_t kMsgTargetNotInSight = 17003;

constexpr int32_t kLineLow = 50015;
constexpr int32_t kLineMiddle = 50016;
constexpr int32_t kLineHigh = 50017;
constexpr int32_t kLineBattle = 50018;
constexpr int32_t kLineFell = 50019;
// RiseState calls a rate below 0.4 low, from 0.4 up to 0.8 middle, and from 0.8 high.
constexpr float kLowRate = 0.4f;
constexpr float kHighRate = 0.8f;

// Saves the animation switch, turns it on, and puts it back when it goes: the player's tamer always
// animates, even while the manager walks its table in simplified mode.
class cAnimationOn
{
public:
    cAnimationOn() : m_bSaved(g_bAniUpdateVisible) { g_bAniUpdateVisible = 1; }
    ~cAnimationOn() { g_bAniUpdateVisible = m_bSaved; }
    // A copy would put the switch back a second time, so copying is ruled out.
    cAnimationOn(const cAnimationOn&) = delete;
    cAnimationOn& operator=(const cAnimationOn&) = delete;

private:
    uint8_t m_bSaved;
};

} // namespace

// Orders are worked out first, then the base update moves and animates, and only after that are
// the move control, the item request, the region and the portal served, so these see the position
// of this frame.
void CTamerUser::Update(float fDeltaTime, int32_t nFull)
{
    // It has to be a named local: it lives to the end of the method and so covers the base update
    // as well.
    cAnimationOn kAnimate;
    CheckSkillTimeout();
    if (!IsDead() && m_bDie == 0) {
        // Riding keeps lock 0 set. It is put back here if something released it during the ride.
        if (IsRide() && !IsControlLocked(0))
            SetControlLock(0, 1);
        if (g_bInGameMoveBlock || CurrentAniID() == kAniChargeSpirit)
            if (IsPathMoving())
                DeletePath();
        // Without this the walking animation would run on after the path is gone.
        if (!IsPathMoving() && CurrentAniID() == kAniMove)
            SetAnimation(kAniIdle, 1.0f);
        if (m_nAction == ACT_ATTACK) {
            UpdateApproach();
        } else if (m_nAction == ACT_KEYBOARD) {
            UpdateKeyboardMove();
        } else if (m_nAction == ACT_FOLLOW) {
            if (m_bFollowOffset == 0)
                FollowPartner();
            else
                WalkToPartner();
        }
    }
    CTamer::Update(fDeltaTime, nFull);
    // A rider or a locked tamer reports no movement of its own; PostUpdate below runs regardless.
    if (!IsControlLocked(0) && !IsRide()) {
        CsC_PathProp* pPath = CsC_GetPathProp(this);
        m_kMoveControl.Update(static_cast<uint16_t>(GetID()), m_vPos.x, m_vPos.y, m_fRot,
                              pPath != nullptr ? pPath->GetRoute().pPath : nullptr);
    }
    m_kMoveControl.PostUpdate();
    CheckItemUseRequest();
    UpdateRegion();
    CheckPortal();
    UpdateWeather();
    UpdateComments();
    // The tamer kneels by its fallen partner and takes no orders (the pose is not restarted each frame).
    const CPelko* pPartner = g_pCharMng != nullptr ? AsPelko(g_pCharMng->GetMyPelko(0)) : nullptr;
    if (pPartner != nullptr && pPartner->IsDead()) {
        if (CurrentAniID() != kAniPartnerDown)
            SetAnimation(kAniPartnerDown, 1.0f);
        // Repeated each frame while the partner is down, so a lock released elsewhere is set
        // again.
        SetAllControlLocks(1);
    }
    if ((g_nPlayMode == 1 || g_nPlayMode == 3) && g_pHpBarMng != nullptr)
        g_pHpBarMng->Add(sHP_BAR::TYPE_TAMER, GetID());
}

// Asks the attack property each frame how the target lies and acts on the answer: use the skill,
// report a blocked view, walk again, or just keep facing the target.
void CTamerUser::UpdateApproach()
{
    CsC_AttackProp* pAttack = CsC_GetAttackProp(this);
    if (pAttack == nullptr)
        return;
    CsC_AvObject* pTarget = pAttack->GetAttackTarget();
    int32_t nIndex = 0;
    switch (pAttack->CheckAttackRange(nIndex)) {
    case CsC_AttackProp::RANGE_START:
        if (pTarget == nullptr)
            return;
        SetDestRotToward(pTarget);
        if (net::g_pGame != nullptr)
            UseSkill(m_nAttackSkill, pTarget->GetID());
        return;
    case CsC_AttackProp::RANGE_BLOCKED:
        PrintMessageByCode(kMsgTargetNotInSight);
        return;
    case CsC_AttackProp::RANGE_REPATH:
        // MoveToAttack accepts a null target and keeps ACT_ATTACK, so this check runs again next
        // frame.
        MoveToAttack(pTarget);
        return;
    case CsC_AttackProp::RANGE_WAIT:
        if (pTarget != nullptr)
            SetDestRotToward(pTarget);
        return;
    default:
        return;
    }
}

void CTamerUser::UpdateKeyboardMove()
{
    if (IsControlLocked(0))
        SetControlLock(0, 0);
    const CMoveControl* pInUse = g_pMoveControl;
    // A gliding camera comes before a held key: the tamer stands idle until the glide is over.
    if (pInUse != nullptr && pInUse->IsCameraGliding()) {
        if (CurrentAniID() == kAniMove)
            SetAnimation(kAniIdle, 1.0f);
        return;
    }
    if (pInUse != nullptr && pInUse->IsKeyHeld()) {
        // The animation is set only on a change; setting it every frame would keep restarting it.
        if (CurrentAniID() != kAniMove)
            SetAnimation(kAniMove, 1.0f);
        return;
    }
    // Neither gliding nor a held key means the keyboard move is over, and Update stops calling
    // this method.
    m_nAction = ACT_NONE;
    SetAnimation(kAniIdle, 1.0f);
}

void CTamerUser::CheckSkillTimeout()
{
    // With a request at tick 1000 and a time-out of 5000, nothing happens up to 5999 and the
    // request is ended at 6000.
    if (m_bSkillPending == 0 || GetClientTick() - m_nSkillRequestTick < m_nSkillTimeout)
        return;
    // Cleared before the call, so that a new request made while the result is handled would not be
    // wiped.
    m_bSkillPending = 0;
    OnSkillResult(0, 0);
}

void CTamerUser::CheckItemUseRequest()
{
    if (m_pPortalObject == nullptr)
        return;
    // Still on the way to the saved spot, so the request stays armed. This length includes height,
    // unlike GroundDistance.
    if ((m_vPos - m_vPortalPos).Length() > m_fPortalRange)
        return;
    // The object itself must be in range too. With a range of 300, a tamer 280 from the saved spot
    // sends nothing if the object has moved 400 away.
    if ((m_vPos - m_pPortalObject->GetPos()).Length() <= m_fPortalRange && net::g_pGame != nullptr)
        net::g_pGame->SendItemUse_1057(static_cast<uint16_t>(GetID()), m_nPortalRequestID);
    // One try only: the request ends here whether or not it was sent.
    m_pPortalObject = nullptr;
}

bool CTamerUser::CanInteract()
{
    if (IsRide()) {
        // The ride-follow option has no setting yet and reads as off: the partner must be walking.
        const CPelko* pPartner = FindPartner();
        if (pPartner == nullptr || !CsC_HasPath(pPartner))
            return false;
    } else if (!IsPathMoving()) {
        return false;
    }
    if (IsInventoryLocked())
        return false;
    // A portal move under way already takes the tamer elsewhere.
    if (g_pResist != nullptr && g_pResist->IsPortalState())
        return false;
    return IsLoaded();
}

// Fires the portal event once on entering. m_pPortal remembers the portal the tamer is in, and it
// is cleared when a later check finds none. Standing still returns before that, so stopping inside
// a portal and walking on does not fire again.
void CTamerUser::CheckPortal()
{
    if (!CanInteract())
        return;
    const void* pFound = CsC_GetWorld().PickPortal(m_vPos, m_fBoundRadius);
    if (pFound == nullptr) {
        m_pPortal = nullptr;
        return;
    }
    if (m_pPortal != nullptr)
        return;
    m_pPortal = pFound;
    FireGameEvent(GE_PORTAL_MOVE, const_cast<void*>(pFound));
}

// Locked while item moves are still pending or the lock list has entries. CanInteract and
// OnPathDropped both rely on it.
bool CTamerUser::IsInventoryLocked()
{
    return g_pDataMng != nullptr && (g_pDataMng->GetPendingMoveCount() != 0 || g_pDataMng->GetLockList().GetSize() != 0);
}

// --- the partner's comments ---

void CTamerUser::SayComment(int32_t nState, int32_t nLine)
{
    m_nCommentState = nState;
    net::GetGameWindows().ShowPelkoTalk(nLine, nullptr);
}

int32_t CTamerUser::RiseState() const
{
    const sUSER_STAT* pStat = GetUserStat();
    // A maximum of zero gives rate 0, and so CS_LOW, instead of a division by zero. The stat block
    // must exist; UpdateComments has checked that.
    const float fRate = pStat->GetMaxHP() > 0 ? pStat->GetValue3Rate() : 0.0f;
    if (fRate < kLowRate)
        return CS_LOW;
    return fRate < kHighRate ? CS_MIDDLE : CS_HIGH;
}

// A small state machine that speaks when the value crosses into another state, not on each change.
// Battle overrides the other states, a drop leads to CS_FELL, and a rise climbs through low,
// middle and high.
void CTamerUser::UpdateComments()
{
    const sUSER_STAT* pStat = GetUserStat();
    if (pStat == nullptr)
        return;
    const int32_t nValue = pStat->GetValue3();
    if (m_nCommentState != CS_BATTLE && pStat->IsBattle()) {
        SayComment(CS_BATTLE, kLineBattle);
        m_kCommentTimer.Restart();
        m_nCommentValue = nValue;
        return;
    }
    // The battle line repeats while the flag stays, whether or not the value moved.
    if (m_nCommentState == CS_BATTLE) {
        if (!pStat->IsBattle())
            SayComment(CS_FELL, kLineFell);
        else if (m_kCommentTimer.IsElapsed())
            SayComment(CS_BATTLE, kLineBattle);
        // The value is tracked during battle too, so changes made there bring no late comment
        // afterwards.
        m_nCommentValue = nValue;
        return;
    }
    if (nValue == m_nCommentValue)
        return;
    const bool bFell = nValue < m_nCommentValue;
    const float fRate = pStat->GetMaxHP() > 0 ? pStat->GetValue3Rate() : 0.0f;
    // Indexed by the comment state, so the order must match the CS_ values.
    static constexpr int32_t kLines[] = { 0, kLineFell, kLineLow, kLineMiddle, kLineHigh };
    switch (m_nCommentState) {
    case CS_START:
        if (bFell)
            SayComment(CS_FELL, kLineFell);
        else
            SayComment(RiseState(), kLines[RiseState()]);
        break;
    // Further drops stay silent here; the next rise picks its state straight from the rate.
    case CS_FELL:
        if (!bFell)
            SayComment(RiseState(), kLines[RiseState()]);
        break;
    // A rise climbs one state per change. From low, a jump to a rate of 0.9 gives the middle line
    // first, and the high line waits for the next rise.
    case CS_LOW:
        if (bFell)
            SayComment(CS_FELL, kLineFell);
        else if (fRate > kLowRate)
            SayComment(CS_MIDDLE, kLineMiddle);
        break;
    case CS_MIDDLE:
        if (bFell)
            SayComment(CS_FELL, kLineFell);
        else if (fRate > kHighRate)
            SayComment(CS_HIGH, kLineHigh);
        break;
    case CS_HIGH:
        if (bFell)
            SayComment(CS_FELL, kLineFell);
        break;
    default:
        break;
    }
    // Stored even when nothing was said, so the next frame compares with the latest value.
    m_nCommentValue = nValue;
}
