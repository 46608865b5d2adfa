// CPelkoUser's skill use and its answer, the slot skill values, the event messages, the transitions'
// completions and the partner's speech.
#include "client/world/characters/CPelkoUser.h"

#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/object/CsC_AttackProp.h"
#include "client/object/CsC_PathProp.h"
#include "client/shell/ClientTick.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/IRandomGenerator.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"
#include "client/shell/event/sCHAT_MSG.h"
#include "client/table/CsEvolutionMng_records.h"
#include "client/table/CsPelkoMng_records.h"
#include "client/table/CsSkillMng_records.h"
#include "client/table/CsTableBase.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CMonster.h"
#include "client/world/IWorldHost.h"

namespace {

constexpr int32_t kMsgSkillFailed = 30015;
constexpr int32_t kMsgSkillUsed = 30004;
constexpr int32_t kMsgSlotSkill = 19006;
constexpr int32_t kTalkSlotSkillHigh = 13004;
constexpr int32_t kTalkEvolution = 30010;
constexpr int32_t kEventQuestCounter = 3;
constexpr int32_t kQuestConditionPartnerForm = 10; // the quest goal of holding a partner form
// A skill that applies this effect type skips its KV cost, but only while m_bSkillFlag is set;
// OnSkillResult tests both.
constexpr int32_t kSkillEffectNoKV = 2;
constexpr uint32_t kRestrictAttack = 0x1000;

// Gives null while there is no data manager, so callers test the result before they use it.
cData_ServerSync* ServerSync()
{
    return g_pDataMng != nullptr ? &g_pDataMng->GetServerSync() : nullptr;
}

} // namespace

// --- skills ---

bool CPelkoUser::UseSkill(int32_t nSkillIndex, int32_t nTargetUID)
{
    // One skill request may be outstanding at a time. While one is pending the call ends here:
    // nothing is sent, and neither behaviour nor path changes. Without a sync object this check is
    // skipped and the request goes out.
    cData_ServerSync* pSync = ServerSync();
    if (pSync != nullptr && pSync->IsSkillPending())
        return false;
    // The wait is registered before the packet goes out, so that it already exists when the answer
    // reaches OnSkillResult, which looks for it before it reports a failure.
    if (pSync != nullptr)
        pSync->AddWait(kServerSyncSkill, 0, &nSkillIndex);
    const CsSkillMng::sINFO* pSkill = m_kSkillList.GetSkillData(nSkillIndex);
    if (net::g_pGame != nullptr) {
        // The item requirement picks the packet. A skill without one is sent by its index in the
        // skill list; a skill with one is sent by its code, together with the evolution slot of
        // the current form. An index without skill data also takes the first way, and the waiting
        // state below is entered all the same.
        if (pSkill == nullptr || pSkill->nItemRequire == 0) {
            net::g_pGame->SendSkill(static_cast<uint8_t>(nSkillIndex), static_cast<uint16_t>(GetID()),
                                    static_cast<uint16_t>(nTargetUID));
        } else {
            const CsEvolutionMng::sEVO_SLOT* pEntry = GetCurEvolEntry();
            // A form that the evolution tree does not list is sent as slot 0, which the slot table
            // keeps empty. The null test is needed because GetCurEvolEntry gives null for such a
            // form.
            const uint8_t nSlot = pEntry != nullptr ? static_cast<uint8_t>(pEntry->nSlotNumber) : 0;
            net::g_pGame->SendPartnerAction_1120(static_cast<uint16_t>(GetID()), nSlot, pSkill->nCode,
                                                 static_cast<uint16_t>(nTargetUID));
        }
    }
    StartSkillWait();
    // In this mode the partner enters the wait unconditionally. The tick stored here is the one
    // IdleTalk measures from, so using a skill also postpones the next idle line.
    if (IsPlayMode13()) {
        m_nBehaviour = BH_SKILL_WAIT;
        m_nLastActionTick = GetClientTick();
    } else if (g_nPlayMode == 2) {
        // The range test relies on the battle states from BS_EVOLUTION to BS_DEGENERATION being
        // consecutive; a state inserted between them would count as a transition too. During a
        // transition, when dead or when restricted, the behaviour stays as it is, although the
        // request has already been sent.
        const bool bTransition = m_nBattleState >= BS_EVOLUTION && m_nBattleState <= BS_DEGENERATION;
        if (!bTransition && m_nBattleState != BS_DEAD && !IsRestricted())
            m_nBehaviour = BH_SKILL_WAIT;
    }
    SetControlLock(0, 0);
    // The path is dropped in every mode, even where the behaviour was left unchanged above.
    DeletePath();
    return true;
}

// Success charges the cost, starts the cooldown and announces the skill; a refusal only prints a
// message and releases the locks. Both end by answering the sync wait and stopping the clock that
// StartSkillWait started. The return value is true in either case.
bool CPelkoUser::OnSkillResult(int32_t nSuccess, int32_t nSkillIndex)
{
    cData_ServerSync* pSync = ServerSync();
    if (nSuccess != 0) {
        // An index without an entry charges and announces nothing, yet the attack's hit target is
        // still cleared and the control locks are still released, so the partner does not stay
        // locked.
        cSkillList::sSKILL* pEntry = m_kSkillList.GetSkill(nSkillIndex);
        const CsSkillMng::sINFO* pSkill = pEntry != nullptr ? pEntry->pSkill : nullptr;
        if (pSkill != nullptr) {
            if (sUSER_STAT* pStat = GetUserStat()) {
                // The cast comes before the minus, so a table value of 30 becomes a change of -30
                // even if the field is unsigned.
                pStat->AddHP(-static_cast<int32_t>(pSkill->nRequiredValue));
                // The KV cost is waived when m_bSkillFlag is set and one of the skill's effects
                // has type 2. The waiver uses up the flag, so it covers a single skill. A skill
                // without that effect pays as usual and leaves the flag for a later one.
                bool bFreeKV = false;
                if (m_bSkillFlag != 0)
                    for (const CsSkillMng::sAPPLY& kApply : pSkill->aApply)
                        bFreeKV = bFreeKV || kApply.nType == kSkillEffectNoKV;
                if (bFreeKV)
                    m_bSkillFlag = 0;
                else
                    pStat->AddKV(-static_cast<int32_t>(pSkill->nUseRequire2));
            }
            // The cooldown counts from the server's answer, not from the request in UseSkill, and
            // it starts even when the partner has no stats to charge.
            pEntry->dCoolStart = g_dGameTime;
        }
        if (CsC_AttackProp* pAttack = CsC_GetAttackProp(this))
            pAttack->ClearHitTarget();
        SetAllControlLocks(0);
        if (pSkill != nullptr) {
            PrintMessageByCode(kMsgSkillUsed, const_cast<wchar_t*>(GetName()), const_cast<wchar_t*>(pSkill->szName));
            Talk(kMsgSkillUsed, net::sPELKO_TALK_CONTEXT::Skill(static_cast<int32_t>(pSkill->nCode)));
        }
    } else if (pSync != nullptr && pSync->IsPending(kServerSyncSkill)) {
        // Reached only while the wait is still pending. A refusal that arrives without a wait, or
        // without a sync object, prints nothing and leaves the locks alone.
        PrintMessageByCode(kMsgSkillFailed);
        SetAllControlLocks(0);
    }
    // Answered only now, because the failure branch above has to find the wait still pending.
    if (pSync != nullptr)
        pSync->RecvServer(kServerSyncSkill, 0);
    m_kSkillWait.bRunning = 0;
    return true;
}

void CPelkoUser::StartSkillWait()
{
    m_kSkillWait.nStart = GetClientTick();
    m_kSkillWait.bRunning = 1;
}

// The buffs' hold flags take precedence over m_bDie. With flags 0x1000 the result is true, with
// flags 0x0004 it is false whatever m_bDie holds, and only with no flags at all does m_bDie
// decide.
bool CPelkoUser::IsRestricted() const
{
    const uint32_t nFlags = m_kBuffList.GetHoldFlags();
    return nFlags != 0 ? (nFlags & kRestrictAttack) != 0 : m_bDie != 0;
}

void CPelkoUser::ResetSkillCooldowns()
{
    ResetRunningCooldowns(m_kSkillList);
}

void CPelkoUser::OnEventMessage(const sEVENT_MESSAGE& kMessage)
{
    // Kind 3 is handled here alone and does not reach the base class; every other kind is passed
    // on unchanged.
    if (kMessage.nKind != kEventQuestCounter) {
        CPelko::OnEventMessage(kMessage);
        return;
    }
    if (g_pDataMng != nullptr)
        g_pDataMng->GetQuest().SetCounter(static_cast<uint32_t>(kMessage.anValue[0]), kMessage.anValue[1],
                                          kMessage.anValue[2]);
}

void CPelkoUser::SetSlotSkill(int32_t nA, int32_t nB, int32_t nC, int32_t nSlot)
{
    // A slot number outside the table ends the call before anything is stored, printed or played.
    sEVOLUTION_SLOT* pSlot = GetEvolSlot(nSlot);
    if (pSlot == nullptr)
        return;
    // Two values share one word: nA in the top 6 bits, nC in the low 26. With nA 3 and nC 100 the
    // word is 0x0C000064. The mask keeps a large nC from spilling into nA's bits, and an nA above
    // 63 loses its upper bits in the shift.
    pSlot->nPacked = (static_cast<uint32_t>(nA) << 26) | (static_cast<uint32_t>(nC) & 0x3FFFFFFu);
    pSlot->SetSkillPoints(static_cast<uint8_t>(nB));
    if (nB > 2)
        Talk(kTalkSlotSkillHigh);
    PrintMessageByCode(kMsgSlotSkill);
    PlaySound("Game\\Character_Skillup_01.wav");
    AddEffect("System/skillup.nif", m_fModelSize * m_fScale * 0.02f, 16, false);
}

// --- transitions ---

bool CPelkoUser::StartEvolution(uint32_t nModelID, int32_t nFlag)
{
    // The base class decides whether the evolution may start. If it refuses, no item is used, no
    // cooldown runs and the sync wait is not answered, so this test has to stay first.
    if (!CPelko::StartEvolution(nModelID, nFlag))
        return false;
    if (CsC_AttackProp* pAttack = CsC_GetAttackProp(this))
        pAttack->CancelSkillHits();
    DeletePath();
    Talk(kTalkEvolution, net::sPELKO_TALK_CONTEXT::Species(static_cast<int32_t>(nModelID)));
    GetWorldHost().StartQuickEvolCooldown();
    // Only a start with nFlag 0 pays; any other value evolves without using up items or chips.
    if (nFlag == 0)
        ConsumeEvolutionCost(nModelID);
    if (cData_ServerSync* pSync = ServerSync()) {
        // This answers the EVOLUTION wait with the value 1 as soon as the evolution starts.
        // EVOLUTION_RUNNING is a separate wait, which EndTransition answers once the last phase is
        // done.
        const int32_t nStarted = 1;
        pSync->RecvServer(cData_ServerSync::EVOLUTION, 0, &nStarted);
    }
    return true;
}

// The cost is read from the entry of the form being entered, not of the form being left. A form
// without an entry costs nothing.
void CPelkoUser::ConsumeEvolutionCost(uint32_t nModelID)
{
    const CsEvolutionMng::sEVO_SLOT* pEntry =
        m_pEvolTree != nullptr ? m_pEvolTree->FindSlot(static_cast<int32_t>(nModelID)) : nullptr;
    if (pEntry == nullptr || g_pDataMng == nullptr)
        return;
    // The count is tested while it is still signed; a negative one cast to unsigned would ask for
    // a huge number of items.
    if (pEntry->GetConsumedItemId() != 0 && pEntry->GetConsumedItemCount() > 0)
        g_pDataMng->GetInven().DecreaseItem(pEntry->GetConsumedItemId(),
                                            static_cast<uint32_t>(pEntry->GetConsumedItemCount()), false, false);
    // A joint evolution uses up the device chip of the entry's fusion chip type.
    if (m_nJointSlot != 0 && pEntry->GetFusionChipType() != 0) {
        // m_nJointSlot can still be read here because EndTransition clears it only later, when a
        // joint evolution or a degeneration finishes.
        cData_Vokar& kVokar = g_pDataMng->GetVokar();
        kVokar.ClearChip(kVokar.FindChipOfType(pEntry->GetFusionChipType()), false);
    }
}

bool CPelkoUser::StartDegeneration(uint32_t nModelID)
{
    // Going back shares the cooldown and the EVOLUTION wait with StartEvolution, but it takes no
    // cost and speaks no line.
    if (!CPelko::StartDegeneration(nModelID))
        return false;
    GetWorldHost().StartQuickEvolCooldown();
    if (cData_ServerSync* pSync = ServerSync()) {
        const int32_t nStarted = 1;
        pSync->RecvServer(cData_ServerSync::EVOLUTION, 0, &nStarted);
    }
    return true;
}

bool CPelkoUser::StartModelChange(uint32_t nModelID, int32_t nValue, const wchar_t* pName, float fScale,
                                  sBASE_STAT* pStat)
{
    if (!CPelko::StartModelChange(nModelID, nValue, pName, fScale, pStat))
        return false;
    if (CsC_AttackProp* pAttack = CsC_GetAttackProp(this))
        pAttack->CancelSkillHits();
    DeletePath();
    // Kept for AfterModelChange, which swaps the mercenary record of this slot with the partner's;
    // -1 means there is nothing to swap. It is stored only after the base class has accepted the
    // change, so a refused one leaves the earlier value.
    m_nTacticsSlot = nValue;
    return true;
}

bool CPelkoUser::SetModelChange(uint32_t nModelID, int32_t nValue, const wchar_t* pName, float fScale, sBASE_STAT* pStat)
{
    if (!CPelko::SetModelChange(nModelID, nValue, pName, fScale, pStat))
        return false;
    if (CsC_AttackProp* pAttack = CsC_GetAttackProp(this))
        pAttack->CancelSkillHits();
    DeletePath();
    m_nTacticsSlot = nValue;
    return true;
}

void CPelkoUser::AfterTransition()
{
    const CsC_AttackProp* pAttack = CsC_GetAttackProp(this);
    // An attack can be resumed only if its target still exists. The target may have gone during
    // the transition, and then the partner follows instead.
    if (m_nResume == BH_ATTACK && (pAttack == nullptr || pAttack->GetAttackTarget() == nullptr))
        m_nResume = BH_FOLLOW;
    ResumeBehaviour();
}

// Common end of evolution, degeneration and partner change. nRequest names the running wait to
// answer. bClearJoint is set by joint evolution and degeneration; a plain evolution or a partner
// change leaves m_nJointSlot as it is.
void CPelkoUser::EndTransition(int32_t nRequest, bool bClearJoint)
{
    if (bClearJoint)
        m_nJointSlot = 0;
    if (cData_ServerSync* pSync = ServerSync())
        pSync->RecvServer(nRequest, 0);
    AfterTransition();
    // A new form may meet quest goals and preconditions that ask for it.
    if (g_pDataMng != nullptr) {
        g_pDataMng->GetQuest().CheckConditions(kQuestConditionPartnerForm);
        g_pDataMng->GetQuest().RecheckPreconditions();
    }
}

void CPelkoUser::AfterModelChange()
{
    // A change into a mercenary exchanges the mercenary's record with the current partner's.
    if (m_nTacticsSlot != -1 && g_pDataMng != nullptr)
        g_pDataMng->GetTactics().SwapWithPartner(this, m_nTacticsSlot);
    // The status display is refreshed after the swap, when the records have already been
    // exchanged.
    GetWorldHost().RefreshPartnerStatus();
    GetWorldHost().SetPartnerStatusCreature(m_nBaseID);
}

bool CPelkoUser::UpdateJointEvolution(float fDeltaTime)
{
    const bool bDone = CPelko::UpdateJointEvolution(fDeltaTime);
    if (bDone)
        EndTransition(cData_ServerSync::EVOLUTION_RUNNING, true);
    return bDone;
}

bool CPelkoUser::UpdateEvolution(float fDeltaTime)
{
    const bool bDone = CPelko::UpdateEvolution(fDeltaTime);
    if (bDone)
        EndTransition(cData_ServerSync::EVOLUTION_RUNNING, false);
    return bDone;
}

bool CPelkoUser::UpdateDegeneration(float fDeltaTime)
{
    const bool bDone = CPelko::UpdateDegeneration(fDeltaTime);
    if (bDone)
        EndTransition(cData_ServerSync::EVOLUTION_RUNNING, true);
    return bDone;
}

bool CPelkoUser::UpdateModelChange(float fDeltaTime)
{
    // Done means here that the model has been exchanged, not that the change is over. The running
    // wait therefore stays open until UpdateChangeEnd finishes and calls EndTransition.
    const bool bDone = CPelko::UpdateModelChange(fDeltaTime);
    if (bDone)
        AfterModelChange();
    return bDone;
}

bool CPelkoUser::UpdateChangeEnd(float fDeltaTime)
{
    const bool bDone = CPelko::UpdateChangeEnd(fDeltaTime);
    if (bDone)
        EndTransition(cData_ServerSync::PARTNER_CHANGE_RUNNING, false);
    return bDone;
}

bool CPelkoUser::ApplyModelChange()
{
    const bool bDone = CPelko::ApplyModelChange();
    // This way has no separate ending phase, so it does at once what UpdateModelChange and
    // UpdateChangeEnd do in turn, and in the same order: the record swap first, then the end of
    // the transition.
    if (bDone) {
        AfterModelChange();
        EndTransition(cData_ServerSync::PARTNER_CHANGE_RUNNING, false);
    }
    return bDone;
}

// --- speech ---

void CPelkoUser::TalkOnTarget()
{
    const CsC_AttackProp* pAttack = CsC_GetAttackProp(this);
    CsC_AvObject* pTarget = pAttack != nullptr ? pAttack->GetAttackTarget() : nullptr;
    if (pTarget == nullptr || pTarget->GetClassID() != 15 || g_pPelkoMng == nullptr)
        return;
    const CMonster* pMonster = AsMonster(pTarget);
    // A monster is looked up by its table id; a target without monster data falls back to its
    // model id.
    const uint32_t nTargetCreature = pMonster != nullptr && pMonster->GetTableInfo() != nullptr
                                         ? static_cast<uint32_t>(pMonster->GetTableInfo()->nId)
                                         : pTarget->GetModelID();
    const int nRelation = g_pPelkoMng->GetAttributeMatchup(m_nModelID, nTargetCreature);
    const CsPelkoMng::sINFO* pTargetRecord = FindRecord(g_pPelkoMng->GetPelkoMap(), static_cast<int32_t>(nTargetCreature));
    // The nature compared is the first non-zero one of the target's three: { 0, 2, 5 } gives index
    // 1. With no record, or with three zeros, the index stays 0.
    int nIndex = 0;
    if (pTargetRecord != nullptr)
        for (int i = 0; i < 3; ++i)
            if (pTargetRecord->aNature[i] != 0) {
                nIndex = i;
                break;
            }
    const int nElement = g_pPelkoMng->GetNatureMatchup(m_nModelID, nTargetCreature, nIndex);
    int32_t nTalk = 0;
    // Nature and attribute matchups together pick the line. Nature 2 with relation 0 gives 50002,
    // for example. Pairs that are not listed leave 0, and the level comparison below takes over.
    switch (nElement) {
    case 1: case 4: nTalk = nRelation == 1 ? 50001 : nRelation == 2 ? 50000 : 0; break;
    case 2: nTalk = nRelation == 0 ? 50002 : nRelation == 1 ? 50000 : 0; break;
    case 0: case 3: nTalk = nRelation == 0 ? 50003 : nRelation == 2 ? 50002 : 0; break;
    default: break;
    }
    if (nTalk == 0) {
        const CsC_AvObject::sBASE_STAT* pTargetStat = pTarget->GetBaseStat();
        const int32_t nOwn = m_pBaseStat != nullptr ? m_pBaseStat->m_nLevel : 0;
        const int32_t nDiff = (pTargetStat != nullptr ? pTargetStat->m_nLevel : 0) - nOwn;
        nTalk = nDiff > 2 ? 50004 : nDiff <= -3 ? 50005 : 0;
    }
    if (nTalk != 0)
        Talk(nTalk);
    else
        Talk(30005, net::sPELKO_TALK_CONTEXT::Species(static_cast<int32_t>(nTargetCreature)));
}

uint32_t CPelkoUser::GetQuestCreatureId() const
{
    // Creature types 11 to 16 count for quests as themselves. Any other partner counts as its
    // pending model if there is one, otherwise as its base creature.
    if (m_pTableInfo != nullptr && m_pTableInfo->GetCreatureType() >= 11 && m_pTableInfo->GetCreatureType() <= 16)
        return static_cast<uint32_t>(m_pTableInfo->nId);
    return m_nPendingModelID != 0 ? m_nPendingModelID : m_nBaseID;
}

void CPelkoUser::IdleTalk()
{
    const uint32_t nNow = GetClientTick();
    // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFF00 to
    // 0x00000100 it is 512.
    if (nNow - m_nLastActionTick < m_nIdleTalkInterval)
        return;
    m_nLastActionTick = nNow;
    static constexpr int32_t kIdleTalks[] = { 50009, 50010, 50011 };
    // The cast to unsigned keeps the index between 0 and 2 even if the random number is negative.
    Talk(kIdleTalks[static_cast<unsigned>(GetRandom()) % 3u]);
}
