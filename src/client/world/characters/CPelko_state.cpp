// CPelko's battle states, its stance animations, the frame update and the drawing.
#include "client/world/characters/CPelko.h"

#include "client/object/CsC_AlphaProp.h"
#include "client/object/CsC_AniProp.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"
#include "client/table/CsPelkoMng_records.h"
#include "client/world/characters/CCharMng.h"

namespace {

// Keeps the battle state and turns it into animations and per-frame work. During a transition
// m_nBattleState holds the transition while m_nRestoreState remembers idle or battle for its end.
// SetBattle and the transition methods write these two, and StanceOf reads them to choose the idle
// or move animation. Update advances the running transition before it chooses a move animation,
// tilts the ride and calls the base update.
constexpr int32_t kAniIdle = 901101;
constexpr int32_t kAniBattleIdle = 901102;
constexpr int32_t kAniStand = 901104;
constexpr int32_t kAniRun = 901202;
constexpr int32_t kAniBattleRun = 901203;
constexpr int32_t kAniRiddenIdle = 901211;
constexpr int32_t kAniRiddenMove = 901212;
constexpr int32_t kAniRiderIdle = 901213; // + 2 (kind - 1); moving one more
constexpr int32_t kAniDie = 901509;
constexpr int32_t kRideKinds = 9;

// A range test: the transition states must stay contiguous in the enum, with no other state placed
// between evolution and change end.
bool IsTransition(int32_t nState)
{
    return nState >= CPelko::BS_EVOLUTION && nState <= CPelko::BS_CHANGE_END;
}

// The stance of a state: 0 idle, 1 battle, -1 none (degeneration takes the state it returns to).
int32_t StanceOf(int32_t nState, int32_t nRestore)
{
    if (nState == CPelko::BS_DEGENERATION)
        nState = nRestore;
    if (nState == CPelko::BS_IDLE || nState == CPelko::BS_BATTLE)
        return nState;
    // Death and the other transitions have no stance, so SetIdleAni and SetMoveAni leave their
    // animation playing.
    return -1;
}

} // namespace

// --- battle states ---

void CPelko::SetBattle()
{
    if (m_nBattleState != BS_BATTLE) {
        // A running transition is not interrupted; only the restore state becomes battle, and the
        // partner enters battle when the transition ends.
        if (!IsTransition(m_nBattleState))
            m_nBattleState = BS_BATTLE;
        FireGameEvent(GE_PARTNER_BATTLE_START, this);
        m_nRestoreState = BS_BATTLE;
    }
    SetDefaultAni();
}

void CPelko::SetBattleEnd()
{
    // A dead partner stays dead when the battle around it ends.
    if (m_nBattleState == BS_DEAD)
        return;
    if (m_nBattleState != BS_IDLE)
        LeaveBattleTo(BS_IDLE);
    SetDefaultAni();
}

void CPelko::SetDieStat()
{
    CsC_AvObject::SetDieStat();
    m_kBuffList.Clear();
    if (m_nBattleState != BS_DEAD)
        LeaveBattleTo(BS_DEAD);
    // Lock 1 is opened for the death animation, and all locks are set after it.
    SetControlLock(1, 0);
    SetAnimation(kAniDie, 1.0f);
    SetAllControlLocks(1);
}

// Leaves m_nRestoreState untouched, which is how a partner taken out of battle here finds its way
// back in FinishTransition. The timer and step start from zero for the new sequence.
void CPelko::EnterTransition(int32_t nTransition)
{
    if (m_nBattleState == BS_BATTLE)
        FireGameEvent(GE_PARTNER_BATTLE_END, this);
    if (!IsTransition(m_nBattleState))
        m_nBattleState = nTransition;
    m_fStepTimer = 0.0f;
    m_nStepIndex = 0;
}

void CPelko::FinishTransition()
{
    SetAllControlLocks(0);
    m_nBattleState = m_nRestoreState;
}

// --- stance animations ---

void CPelko::SetIdleAni()
{
    if (IsRide()) {
        PlayRidePose(false);
        return;
    }
    const int32_t nStance = StanceOf(m_nBattleState, m_nRestoreState);
    if (nStance >= 0)
        SetAnimation(nStance == BS_BATTLE ? kAniBattleIdle : kAniIdle, 1.0f);
}

void CPelko::SetMoveAni()
{
    // Update asks for the move animation on each frame of an unlocked path, so without this test
    // walking would cut off an attack or skill animation.
    if (const CsC_AniProp* pAni = GetAniProp())
        if (CsC_AniProp::IsAttackAni(pAni->GetAniID()) || CsC_AniProp::IsSkillAni(pAni->GetAniID()))
            return;
    if (IsRide()) {
        PlayRidePose(true);
        return;
    }
    const int32_t nStance = StanceOf(m_nBattleState, m_nRestoreState);
    if (nStance >= 0)
        SetAnimation(nStance == BS_BATTLE ? kAniBattleRun : kAniRun, 1.0f);
}

CsC_AvObject* CPelko::GetOwnerTamer() const
{
    return g_pCharMng != nullptr ? g_pCharMng->GetTamer(static_cast<uint32_t>(m_nOwnerTamerIDX)) : nullptr;
}

void CPelko::PlayRidePose(bool bMoving)
{
    const int32_t nKind = m_pRideRecord != nullptr ? m_pRideRecord->GetRideKind() : 0;
    CsC_AvObject* pTamer = GetOwnerTamer();
    // Without a ride record the kind is 0: the tamer is left alone and only the partner takes its
    // ridden pose.
    if (pTamer != nullptr && nKind >= 1 && nKind <= kRideKinds) {
        // Each kind has an idle and a moving animation side by side: kind 5 while moving gives
        // 901213 + 8 + 1 = 901222.
        const int32_t nAniID = kAniRiderIdle + 2 * (nKind - 1) + (bMoving ? 1 : 0);
        // A larger partner plays the rider's animation more slowly: scale 2.0 gives speed 0.5. A
        // scale of 0 falls back to 1.0 to avoid the division.
        const float fSpeed = m_fUserScale != 0.0f ? 1.0f / m_fUserScale : 1.0f;
        pTamer->SetControlLock(1, 0);
        pTamer->SetAnimation(nAniID, fSpeed);
        pTamer->SetControlLock(1, 1);
    }
    SetAnimation(bMoving ? kAniRiddenMove : kAniRiddenIdle, 1.0f);
}

// --- frame ---

void CPelko::Update(float fDeltaTime, int32_t nUnused)
{
    m_kBuffList.Update();
    switch (m_nBattleState) {
    case BS_EVOLUTION: UpdateEvolution(fDeltaTime); break;
    case BS_JOINT_EVOLUTION: UpdateJointEvolution(fDeltaTime); break;
    case BS_DEGENERATION: UpdateDegeneration(fDeltaTime); break;
    case BS_MODEL_CHANGE: UpdateModelChange(fDeltaTime); break;
    case BS_CHANGE_END: UpdateChangeEnd(fDeltaTime); break;
    default: break;
    }
    // Tested after the transition step, so a transition that has just released its locks can pass
    // into the move animation in the same frame.
    if (IsPathMoving() && !IsControlLocked(0))
        SetMoveAni();
    UpdateRideTilt();
    CheckEvolutionLimitArea(LoadedMapID());
    CsC_AvObject::Update(fDeltaTime, nUnused);
}

void CPelko::RenderLate()
{
    // The partner's label is not drawn while it is ridden.
    if (IsRide())
        return;
    const CsC_AlphaProp* pAlpha = GetAlphaProp();
    if (pAlpha != nullptr && pAlpha->IsOutOfRange())
        return;
    m_kLabel.Render();
}
