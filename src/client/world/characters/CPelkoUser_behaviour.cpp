// CPelkoUser's behaviour: its states, how they are entered (by play mode), and the stand, attack, NPC
// and direct-control steps. Following and approaching are in CPelkoUser_follow.cpp.
#include "client/world/characters/CPelkoUser.h"

#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/object/CsC_AniProp.h"
#include "client/object/CsC_AttackProp.h"
#include "client/object/CsC_PathProp.h"
#include "client/object/CsC_World.h"
#include "client/shell/ClientTick.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/cResist.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CNpc.h"
#include "client/world/characters/CNpcMng.h"
#include "client/world/characters/CTamerUser.h"
#include "client/world/IWorldHost.h"
#include "client/shell/formula/GameFormula.h"

#include "engine/main/scene/NiNode.h"

#include <cmath>

namespace {

constexpr int32_t kAniIdle = 901101;
constexpr int32_t kAniWalk = 901202;
// Also the upper bound for skills: an index from 0 to 4 goes to UseSkill, while 5 stands for the
// plain attack.
constexpr int32_t kNormalAttack = 5;
constexpr uint32_t kRestrictAttack = 0x1000;
constexpr int32_t kMsgViewBlocked = 17003;
constexpr int32_t kMsgNoBattleArea = 11101;
constexpr int32_t kMsgNpcInBattle = 30027;
// Serves twice: how near the NPC the partner's path ends, and how near the tamer must come before
// the visit is over.
constexpr float kNpcRange = 500.0f;
constexpr float kNpcLeaveRange = 2000.0f;
constexpr float kNpcReturnRange = 1000.0f;

// Without g_pResist the option counts as off, so the partner walks to the tamer and not the
// reverse.
bool IsPartnerMoveTarget()
{
    return g_pResist != nullptr && g_pResist->m_Global.nMoveTarget != 0;
}

// The tamer takes its own follow-the-partner action.
void TamerFollowsPartner(CsC_AvObject* pTamer)
{
    if (CTamerUser* pOwn = AsTamerUser(pTamer))
        pOwn->SetPendingAction(CTamerUser::ACT_FOLLOW, nullptr);
}

// Relies on the order of the battle states: every value from BS_EVOLUTION to BS_DEGENERATION
// counts as a transition, so a state added between them is caught here too.
bool IsTransitionOrDead(int32_t nState)
{
    return (nState >= CPelko::BS_EVOLUTION && nState <= CPelko::BS_DEGENERATION) || nState == CPelko::BS_DEAD;
}

} // namespace

// --- may it act ---

bool CPelkoUser::CanAct(int32_t nKind)
{
    // A transition or death refuses every kind, standing included.
    if (IsTransitionOrDead(m_nBattleState))
        return false;
    // With no hold flags, m_bDie alone decides. With some, the answer depends on the kind asked
    // for.
    const uint32_t nFlags = m_kBuffList.GetHoldFlags();
    if (nFlags == 0)
        return m_bDie == 0;
    if (nKind == BH_STAND)
        return true;
    // A range test on the enum, so the kinds from BH_ATTACK to BH_SKILL_WAIT must stay next to
    // each other. They are refused only if the restrict bit is among the hold flags.
    if (nKind >= BH_ATTACK && nKind <= BH_SKILL_WAIT)
        return (nFlags & kRestrictAttack) == 0;
    // The remaining kinds, such as following or going to an NPC, are refused under any hold flag.
    return false;
}

// --- setting the behaviour ---

void CPelkoUser::SetBehaviourByMode(int32_t nKind, CsC_AvObject* pTarget)
{
    // In any play mode other than these the request is dropped and the state stays as it was.
    if (IsPlayMode13())
        SetBehaviour(nKind, pTarget);
    else if (g_nPlayMode == 2)
        SetBehaviourBattle(nKind, pTarget);
}

// Does the entry work for a state and then records it. A refusal by CanAct doesn't keep the state
// from being recorded: that branch only adjusts the target, and the tail still stores nKind. Only
// the fallback and the handover to the tamer return before the tail.
void CPelkoUser::SetBehaviour(int32_t nKind, CsC_AvObject* pTarget)
{
    CsC_AttackProp* pAttack = CsC_GetAttackProp(this);
    bool bFallBack = false;
    if (CanAct(nKind)) {
        switch (nKind) {
        case BH_STAND:
            // Asking to stand while already standing changes neither target nor path.
            if (m_nBehaviour != BH_STAND) {
                StopAttack(0);
                ClearTarget();
                DeletePath();
            }
            break;
        case BH_FOLLOW:
            StopAttack(0);
            ClearTarget();
            // No path is made here. FollowStep makes it once the delay has passed or the tamer is
            // far away.
            ScheduleRepath();
            break;
        case BH_ATTACK:
            if (pTarget != nullptr && pTarget->m_bDie == 0) {
                // The target is already set, so the attack isn't stopped. The partner approaches
                // again only if it comes from another state, such as BH_APPROACH.
                if (pAttack != nullptr && pAttack->GetAttackTarget() == pTarget) {
                    if (m_nBehaviour != BH_ATTACK)
                        AttackTarget(pTarget);
                } else {
                    StopAttack(0);
                    AttackTarget(pTarget);
                    TalkOnTarget();
                }
            } else if (IsPartnerMoveTarget()) {
                StopAttack(0);
                ClearTarget();
                // The nested call records the standing state itself, hence the return below:
                // running on to the tail would overwrite it with BH_ATTACK.
                SetBehaviourByMode(BH_STAND, nullptr);
                TamerFollowsPartner(PlayerTamer());
                return;
            } else {
                bFallBack = true;
            }
            break;
        case BH_APPROACH:
            // Ends the running attack but keeps the target, which Approach needs to find its way.
            StopAttack(1);
            if (pAttack != nullptr && pAttack->GetAttackTarget() != nullptr)
                Approach();
            break;
        case BH_SKILL_WAIT:
            StartSkillWait();
            break;
        case BH_NPC:
            // Anything that isn't an NPC, null included, turns the request into following.
            if (AsNpc(pTarget) == nullptr)
                bFallBack = true;
            else
                GoToNpc(AsNpc(pTarget)->GetNpcID());
            break;
        case BH_DIRECT:
            StopAttack(0);
            ClearTarget();
            // The nested stand deletes the path if the partner wasn't standing yet. Its recorded
            // state doesn't last, because the tail then stores BH_DIRECT.
            SetBehaviourByMode(BH_STAND, nullptr);
            break;
        default:
            break;
        }
    } else {
        switch (nKind) {
        case BH_STAND:
        case BH_FOLLOW:
            ClearTarget();
            break;
        case BH_ATTACK:
        case BH_APPROACH:
            // The partner is held, so the target is stored without making a path. AttackStep then
            // works from it.
            if (pTarget != nullptr && pAttack != nullptr)
                pAttack->SetTarget(pTarget, GetAttackRange(), kNormalAttack, IsAttackType2() ? 1 : 0);
            break;
        case BH_SKILL_WAIT:
            StartSkillWait();
            break;
        case BH_NPC:
            bFallBack = AsNpc(pTarget) == nullptr;
            break;
        case BH_DIRECT:
            StopAttack(0);
            ClearTarget();
            break;
        default:
            break;
        }
    }
    // BH_FOLLOW never sets bFallBack, so this recursion goes one level deep at most. The inner
    // call records the state, and the return keeps nKind from replacing it.
    if (bFallBack) {
        if (IsPlayMode13())
            SetBehaviour(BH_FOLLOW, nullptr);
        else if (g_nPlayMode == 2)
            SetBehaviourBattle(BH_FOLLOW, nullptr);
        return;
    }
    // Approaching and waiting for a skill are passing states. Following and then BH_SKILL_WAIT
    // leaves BH_FOLLOW in m_nResume, which is where ResumeBehaviour goes back to.
    if (nKind != BH_APPROACH && nKind != BH_SKILL_WAIT)
        m_nResume = nKind;
    m_nBehaviour = nKind;
    m_nLastActionTick = GetClientTick();
    // An approach goes back to attacking, whatever the partner did before it.
    if (m_nBehaviour == BH_APPROACH)
        m_nResume = BH_ATTACK;
}

// The play mode 2 counterpart of SetBehaviour. A refused request changes nothing at all, and
// m_nResume isn't touched here.
void CPelkoUser::SetBehaviourBattle(int32_t nKind, CsC_AvObject* pTarget)
{
    if (!CanAct(nKind))
        return;
    CsC_AttackProp* pAttack = CsC_GetAttackProp(this);
    switch (nKind) {
    // The partner neither stands by the tamer nor follows it in this mode, so the current state
    // goes on.
    case BH_STAND:
    case BH_FOLLOW:
        return;
    case BH_ATTACK:
        // With a dead or null target nothing is started, but BH_ATTACK is still recorded below.
        // AttackStepBattle moves on to BH_HOLD when it finds no target.
        if (pTarget != nullptr && pTarget->m_bDie == 0) {
            const bool bSame = pAttack != nullptr && pAttack->GetAttackTarget() == pTarget;
            if (!bSame) {
                StopAttack(0);
                AttackTarget(pTarget);
            } else if (m_nBehaviour != BH_ATTACK) {
                AttackTarget(pTarget);
            }
        }
        break;
    case BH_APPROACH:
        // Cleared directly and not through StopAttack, so no stop message goes to the server.
        if (pAttack != nullptr)
            pAttack->m_bAttacking = 0;
        Approach();
        break;
    case BH_SKILL_WAIT:
        StartSkillWait();
        break;
    case BH_HOLD:
    case BH_DIRECT:
        ClearTarget();
        break;
    default:
        break;
    }
    // Another range test on the enum order: kinds outside BH_ATTACK to BH_DIRECT leave
    // m_nBehaviour alone.
    if (nKind >= BH_ATTACK && nKind <= BH_DIRECT)
        m_nBehaviour = nKind;
}

// Goes back to the state kept in m_nResume with the present attack target. If that state is
// BH_ATTACK and the target is gone, SetBehaviour chooses between following and handing over to the
// tamer.
void CPelkoUser::ResumeBehaviour()
{
    const CsC_AttackProp* pAttack = CsC_GetAttackProp(this);
    SetBehaviourByMode(m_nResume, pAttack != nullptr ? pAttack->GetAttackTarget() : nullptr);
}

// --- attacking ---

void CPelkoUser::ClearTarget()
{
    // Forgets the target but keeps the range. It sends nothing, and it clears the flag StopAttack
    // tests, so StopAttack has to come first wherever the server must hear of the stop.
    if (CsC_AttackProp* pAttack = CsC_GetAttackProp(this)) {
        pAttack->SetTarget(nullptr, pAttack->GetRange(), kNormalAttack, 0);
        pAttack->m_bAttacking = 0;
    }
}

void CPelkoUser::StopAttack(int32_t /*nFlag*/)
{
    CsC_AttackProp* pAttack = CsC_GetAttackProp(this);
    // The stop message goes out only for an attack that is running, so repeated calls send it
    // once.
    if (net::g_pGame == nullptr || pAttack == nullptr || pAttack->m_bAttacking == 0)
        return;
    net::g_pGame->SendCharacter_1033(static_cast<uint16_t>(GetID()));
    pAttack->m_bAttacking = 0;
}

bool CPelkoUser::AttackTarget(CsC_AvObject* pTarget)
{
    CsC_AttackProp* pAttack = CsC_GetAttackProp(this);
    if (pAttack == nullptr || IsTransitionOrDead(m_nBattleState) || IsRestricted())
        return false;
    // For attack type 1 the range grows with the model: 200 at an m_fOrgScale of 1.5 becomes 300.
    float fRange = GetAttackRange();
    // The model table names no range factor for partners: it is 1.
    if (GetAttackType() == 1)
        fRange *= m_fOrgScale;
    // Must come before Approach, which reads the target back from the attack property.
    pAttack->SetTarget(pTarget, fRange, kNormalAttack, IsAttackType2() ? 1 : 0);
    Approach();
    return true;
}

// Drops the pointers to an object that is going away. pObject is only compared, never read
// through.
void CPelkoUser::OnTargetRemoved(CsC_AvObject* pObject)
{
    CsC_AttackProp* pAttack = CsC_GetAttackProp(this);
    if (pAttack == nullptr || pObject == nullptr)
        return;
    // The hit target and the attack target are held separately and may differ, so each is checked
    // on its own.
    if (pAttack->GetHitTargetRaw() == pObject) {
        pAttack->ClearHitTarget();
        pAttack->m_bAttacking = 0;
    }
    if (pAttack->GetAttackTarget() == pObject) {
        ClearTarget();
        // In play mode 2 the state stays, and the next AttackStepBattle finds no target and
        // changes to BH_HOLD.
        if (IsPlayMode13())
            SwitchToFollow();
    }
}

void CPelkoUser::TurnToAttackTarget()
{
    CsC_AttackProp* pAttack = CsC_GetAttackProp(this);
    if (pAttack == nullptr)
        return;
    // The current target comes first; the attack target is used only when there is none.
    CsC_AvObject* pTarget = pAttack->GetTarget();
    if (pTarget == nullptr)
        pTarget = pAttack->GetAttackTarget();
    if (pTarget != nullptr)
        SetDestRotToward(pTarget);
}

void CPelkoUser::AttackStep()
{
    m_nLastActionTick = GetClientTick();
    CsC_AttackProp* pAttack = CsC_GetAttackProp(this);
    if (pAttack != nullptr) {
        // CheckAttackRange gets this variable and may put a skill index in it, so it is tested
        // again below.
        int32_t nIndex = kNormalAttack;
        const int32_t nResult = pAttack->CheckAttackRange(nIndex);
        CsC_AvObject* pTarget = pAttack->GetAttackTarget();
        switch (nResult) {
        case CsC_AttackProp::RANGE_START:
            TurnToAttackTarget();
            if (pTarget != nullptr) {
                // An index from 0 to 4 is used as a skill. Otherwise the plain attack is sent,
                // except when the target is the partner itself.
                if (nIndex >= 0 && nIndex < kNormalAttack)
                    UseSkill(nIndex, pTarget->GetID());
                else if (pTarget->GetID() != GetID() && net::g_pGame != nullptr)
                    net::g_pGame->SendAttack_1013(static_cast<uint16_t>(GetID()), static_cast<uint16_t>(pTarget->GetID()));
            }
            break;
        case CsC_AttackProp::RANGE_KEEP:
        case CsC_AttackProp::RANGE_WAIT:
            TurnToAttackTarget();
            break;
        case CsC_AttackProp::RANGE_APPROACH: {
            NiNode* pRoot = GetNodeIfLoaded();
            const float fR = pRoot != nullptr ? pRoot->GetWorldBound().GetRadius() : 0.0f;
            CsC_World& kWorld = CsC_GetWorld();
            // Tests two opposite corners of the square around the model. At (1000, 500) with
            // radius 40 these are (960, 460) and (1040, 540). While the node isn't loaded the
            // radius is 0 and both tests fall on the position.
            if (kWorld.IsNoBattleArea(m_vPos.x - fR, m_vPos.y - fR) || kWorld.IsNoBattleArea(m_vPos.x + fR, m_vPos.y + fR)) {
                pAttack->ClearHitTarget();
                ClearTarget();
                SwitchToFollow();
                // The tamer's walk and action target end as well, so that it doesn't carry on with
                // the fight the partner has just left.
                if (CsC_AvObject* pTamer = PlayerTamer()) {
                    pTamer->DeletePath();
                    if (CTamerUser* pOwn = AsTamerUser(pTamer))
                        pOwn->SetActionTarget(nullptr);
                }
                GetWorldHost().CloseTargetWindow();
                PrintMessageByCode(kMsgNoBattleArea);
            }
            break;
        }
        case CsC_AttackProp::RANGE_BLOCKED:
            PrintMessageByCode(kMsgViewBlocked);
            SwitchToFollow();
            break;
        case CsC_AttackProp::RANGE_REPATH:
            Approach();
            break;
        default:
            break;
        }
    }
    // The distance to the tamer counts during a fight too: from kStandRange on, StandStep can
    // replace the attack with following.
    StandStep();
}

void CPelkoUser::AttackStepBattle()
{
    m_nLastActionTick = GetClientTick();
    CsC_AttackProp* pAttack = CsC_GetAttackProp(this);
    CsC_AvObject* pTarget = pAttack != nullptr ? pAttack->GetAttackTarget() : nullptr;
    if (pTarget == nullptr) {
        // The same conditions as CanAct without hold flags. A partner that is held, dead or
        // changing keeps its state and comes through here again on the next step.
        if (!IsTransitionOrDead(m_nBattleState) && m_kBuffList.GetHoldFlags() == 0 && m_bDie == 0) {
            ClearTarget();
            m_nBehaviour = BH_HOLD;
        }
        return;
    }
    int32_t nIndex = kNormalAttack;
    switch (pAttack->CheckAttackRange(nIndex)) {
    case CsC_AttackProp::RANGE_START:
        TurnToAttackTarget();
        if (nIndex >= 0 && nIndex < kNormalAttack)
            UseSkill(nIndex, pTarget->GetID());
        else if (net::g_pGame != nullptr)
            // The server judges an attack on itself.
            net::g_pGame->SendAttack_1013(static_cast<uint16_t>(GetID()), static_cast<uint16_t>(pTarget->GetID()));
        break;
    case CsC_AttackProp::RANGE_BLOCKED:
        PrintMessageByCode(kMsgViewBlocked);
        // BH_HOLD also clears the target, so the message isn't repeated on each step.
        SetBehaviourByMode(BH_HOLD, nullptr);
        break;
    case CsC_AttackProp::RANGE_KEEP:
        // Here AttackStep would only turn. In battle the partner lets the target go and holds
        // until a new request names one.
        SetBehaviourByMode(BH_HOLD, nullptr);
        break;
    case CsC_AttackProp::RANGE_REPATH:
        Approach();
        break;
    case CsC_AttackProp::RANGE_WAIT:
        TurnToAttackTarget();
        break;
    default:
        break;
    }
}

// --- standing ---

void CPelkoUser::SwitchToFollow()
{
    // A partner that can't act only loses its target: no stop message is sent and no new path is
    // scheduled.
    if (!IsTransitionOrDead(m_nBattleState) && m_kBuffList.GetHoldFlags() == 0 && m_bDie == 0) {
        StopAttack(0);
        ClearTarget();
        ScheduleRepath();
    } else {
        ClearTarget();
    }
    // Both fields are set, so a later ResumeBehaviour leads to following as well.
    m_nResume = m_nBehaviour = BH_FOLLOW;
    m_nLastActionTick = GetClientTick();
}

void CPelkoUser::StandStep()
{
    CsC_AvObject* pTamer = PlayerTamer();
    // Nearer than kStandRange nothing happens, and a missing tamer counts the same.
    if (pTamer == nullptr || GameFormula::GetDistance2D(this, pTamer) < kStandRange)
        return;
    // With the option on, the tamer comes to the partner. Otherwise the partner goes to the tamer,
    // in the play modes IsPlayMode13 accepts.
    if (IsPartnerMoveTarget())
        TamerFollowsPartner(pTamer);
    else if (IsPlayMode13())
        SwitchToFollow();
}

// --- NPCs ---

void CPelkoUser::GoToNpc(uint32_t nNpcID)
{
    m_nNpcID = nNpcID;
    CNpc* pNpc = FindNpcById(nNpcID);
    m_kNpcTarget.Set(pNpc);
    if (pNpc != nullptr) {
        CsC_PathProp* pPath = CsC_GetPathProp(this);
        // Starts as the NPC's position and is replaced by a point kNpcRange away from it, where
        // the path ends.
        NiPoint3 kPoint = pNpc->GetPos();
        if (pPath != nullptr && pPath->GetApproachPoint(kPoint, kPoint.x, kPoint.y, kNpcRange) &&
            pPath->SetPath(kPoint.x, kPoint.y))
            m_kMoveControl.OnNewPath();
    }
    m_nNpcPhase = 0;
    m_nNpcTalkInterval = kNpcTalkMs;
    // Zero means talk at once, without waiting for the interval.
    m_nNpcTalkTick = 0;
}

void CPelkoUser::NpcStep()
{
    // A battle ends the visit before any phase runs.
    if (m_nBattleState == BS_BATTLE) {
        PrintMessageByCode(kMsgNpcInBattle);
        if (IsPlayMode13())
            SwitchToFollow();
        return;
    }
    m_nLastActionTick = GetClientTick();
    CsC_AvObject* pTamer = PlayerTamer();
    // A missing tamer counts as distance 0, so the partner never waits for one.
    const float fToTamer = pTamer != nullptr ? GameFormula::GetDistance2D(this, pTamer) : 0.0f;
    switch (m_nNpcPhase) {
    case 0:
        // Two limits keep the partner from switching back and forth. It stops when the tamer is
        // over 2000 away and walks on below 1000; at 1500 it keeps doing what it was doing.
        if (fToTamer > kNpcLeaveRange) {
            m_nNpcPhase = 1;
            m_nNpcTalkTick = 0;
        } else if (!CsC_HasPath(this)) {
            m_nNpcPhase = 2;
            m_nNpcTalkTick = 0;
        }
        break;
    case 1:
        if (fToTamer < kNpcReturnRange) {
            // Starts the visit afresh: new path, phase 0 and an immediate talk.
            GoToNpc(m_nNpcID);
        } else {
            DeletePath();
            if (pTamer != nullptr)
                SetDestRotToward(pTamer);
        }
        break;
    case 2:
        if (pTamer != nullptr)
            SetDestRotToward(pTamer);
        // At the NPC the partner faces the tamer and waits until it is within 500, then the visit
        // ends.
        if (fToTamer < kNpcRange) {
            SetBehaviourByMode(IsPartnerMoveTarget() ? BH_STAND : BH_FOLLOW, nullptr);
            m_kNpcTarget.Clear();
        }
        break;
    default:
        break;
    }
    const uint32_t nNow = GetClientTick();
    CsC_AvObject* pNpc = m_kNpcTarget.Get();
    // A phase change sets the tick to 0, so the line for the new phase is spoken in this same
    // step.
    if ((m_nNpcTalkTick == 0 || nNow - m_nNpcTalkTick >= m_nNpcTalkInterval) && pNpc != nullptr) {
        m_nNpcTalkTick = nNow;
        static constexpr int32_t kPhaseTalks[] = { 50012, 50013, 50014 };
        if (m_nNpcPhase >= 0 && m_nNpcPhase <= 2)
            Talk(kPhaseTalks[m_nNpcPhase], net::sPELKO_TALK_CONTEXT::Npc(static_cast<int32_t>(m_nNpcID)));
    }
    StandStep();
}

// --- direct control ---

void CPelkoUser::DirectControlStep()
{
    const CsC_AniProp* pAni = GetAniProp();
    const int32_t nAni = pAni != nullptr ? pAni->GetAniID() : 0;
    // While the camera glides the keys are ignored and a walking partner is put into its idle
    // animation.
    if (g_pMoveControl != nullptr && g_pMoveControl->IsCameraGliding()) {
        if (nAni == kAniWalk)
            SetAnimation(kAniIdle, 1.0f);
        return;
    }
    UpdateFloorObject();
    if (m_kMoveControl.IsKeyHeld()) {
        CTamerUser* pTamer = AsTamerUser(PlayerTamer());
        if (pTamer != nullptr && pTamer->GetFollowOffset() == 0 && HasMessageBox())
            pTamer->SetFollowOffset(1);
        StopAttack(1);
        ClearTarget();
        if (nAni != kAniWalk)
            SetAnimation(kAniWalk, 1.0f);
    } else {
        // Without a key held, direct control ends here and the next step is StandStep. m_nResume
        // isn't changed.
        m_nBehaviour = BH_STAND;
        SetAnimation(kAniIdle, 1.0f);
    }
}

void CPelkoUser::UpdateFloorObject()
{
    if (!CsC_HasPath(this) || HasMessageBox() || !IsFullyLoaded())
        return;
    // Waits until the sort queue is empty before looking at the floor.
    if (g_pDataMng != nullptr && !g_pDataMng->GetSortQueue().empty())
        return;
    const void* pFound = PickFloorObject();
    CTamerUser* pTamer = AsTamerUser(PlayerTamer());
    // Acts only on a change between nothing and something underfoot: stepping on sets the tamer's
    // follow offset to 1, stepping off sets it to 0. Going straight from one object to another
    // keeps the first pointer, which is only tested for null.
    if (m_pFloorObject == nullptr) {
        if (pFound != nullptr) {
            m_pFloorObject = pFound;
            if (pTamer != nullptr)
                pTamer->SetFollowOffset(1);
        }
    } else if (pFound == nullptr) {
        m_pFloorObject = nullptr;
        if (pTamer != nullptr)
            pTamer->SetFollowOffset(0);
    }
}

const void* CPelkoUser::PickFloorObject()
{
    NiNode* pRoot = GetNodeIfLoaded();
    if (pRoot == nullptr)
        return nullptr;
    // Searches with the centre and radius of the model's bounding sphere.
    return CsC_GetWorld().PickFloorObject(pRoot->GetWorldBound().GetCenter(), pRoot->GetWorldBound().GetRadius());
}

// --- the frame's behaviour step ---

void CPelkoUser::BehaviourStep()
{
    switch (m_nBehaviour) {
    case BH_STAND:
        StandStep();
        break;
    case BH_FOLLOW:
        FollowStep();
        break;
    // Both states share a step, because CheckAttackRange decides anew whether to strike, wait or
    // walk.
    case BH_ATTACK:
    case BH_APPROACH:
        if (net::g_pGame == nullptr)
            break;
        if (g_nPlayMode == 2)
            AttackStepBattle();
        else
            AttackStep();
        break;
    case BH_NPC:
        NpcStep();
        break;
    case BH_DIRECT:
        DirectControlStep();
        break;
    // BH_HOLD and BH_SKILL_WAIT have no step here; something else has to end them.
    default:
        break;
    }
}
