// CPelkoUser's life, its stat block, the binding after init and model changes, the base operations it
// answers for the player and the frame step.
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
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"
#include "client/shell/event/sCHAT_MSG.h"
#include "client/ui/cHpBarMng.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CTamerUser.h"
#include "client/world/characters/CharacterPools.h"
#include "client/world/skills/cSkillList.h"
#include "client/world/IWorldHost.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <windows.h>

// Carries the player's partner from creation through each frame to removal. InitUser builds the
// stat block and resolves the evolution tree, then OnPartnerBound ties the object to the windows
// and the charge record; both model changes run that binding again. Update sets the order of a
// frame: skill timeout, drain, path stops, behaviour step, warnings, base update, then movement
// reports. Most overrides call the CPelko version and add window, message or network effects
// around it. The behaviour state, the move control and the stat block are shared by nearly all of
// it, and the tree must be set before the binding reads it.
const CsC_ClassRTTI CPelkoUser::ms_kRTTI = { CHAR_CLASS_PELKO_USER, &CPelko::ms_kRTTI };

namespace {

constexpr int32_t kAniIdle = 901101;
// The two idle variants form a closed range, 901103 to 901104; OnAniStart treats these differently
// from the plain idle 901101.
constexpr int32_t kAniIdleFirstRandom = 901103;
constexpr int32_t kAniIdleLastRandom = 901104;
constexpr int32_t kAniWalk = 901202;
constexpr int32_t kAniChase = 901203;
constexpr int32_t kAniAttackFirst = 901301;
constexpr int32_t kAniAttackSecond = 901302;
constexpr int32_t kAniSkillFirst = 901311;
constexpr int32_t kAniSkillLast = 901315;
constexpr int32_t kMsgDead = 12001;
constexpr int32_t kMsgBattleBox = 10017;
constexpr int32_t kTalkLowHP = 13000;
constexpr int32_t kTalkLowKV = 13005;
constexpr int32_t kEventBattle = 226;
constexpr int32_t kChatDeveloperNotice = 3339;
constexpr float kLowHPRate = 0.3f;
constexpr float kLowKVRate = 0.1f;
constexpr NiColor kOwnNameColor{ 71.0f / 255.0f, 225.0f / 255.0f, 152.0f / 255.0f };

// The tamer's poses that stop the partner's path (sitting, riding up and the like).
bool TamerHoldsPartner()
{
    const CsC_AvObject* pTamer = g_pCharMng != nullptr ? g_pCharMng->GetMyTamer() : nullptr;
    const CsC_AniProp* pAni = pTamer != nullptr ? pTamer->GetAniProp() : nullptr;
    // With no manager, no tamer or no animation property the partner counts as not held, so its
    // path goes on.
    if (pAni == nullptr)
        return false;
    const int32_t nAni = pAni->GetAniID();
    return nAni == 901602 || nAni == 901701 || nAni == 901702 || nAni == 901703;
}

} // namespace

CPelkoUser* AsPelkoUser(CsC_AvObject* pObject)
{
    // A null pointer or an object of another class both come back as null, so callers need only
    // one check.
    return dynamic_cast<CPelkoUser*>(pObject);
}

// --- the stat block ---

float CPelkoUser::sUSER_STAT::Rate(int32_t nValue, int32_t nMax)
{
    // Both values are cast before dividing, since an integer division would give 0 for any partial
    // gauge. A maximum of 0 or less gives 0.0 instead of a division by zero. Example: 30 of 120
    // gives 0.25.
    return nMax > 0 ? static_cast<float>(nValue) / static_cast<float>(nMax) : 0.0f;
}

int32_t CPelkoUser::sUSER_STAT::Clamp(int64_t nValue, int32_t nMax)
{
    // The callers add in 64 bits, so a large delta cannot overflow before the clamp. A negative
    // maximum is raised to 0 because std::clamp needs its low bound not above its high bound.
    // Example: 80 + 50 with a maximum of 100 gives 100, and 80 - 200 gives 0.
    return static_cast<int32_t>(std::clamp<int64_t>(nValue, 0, std::max(nMax, 0)));
}

void CPelkoUser::sUSER_STAT::AddMaxHP(int32_t nDelta)
{
    // Example: 100 with a delta of -150 gives 0. The current HP is left as it is; the next AddHP
    // clamps it to the new maximum.
    m_nMaxHP = static_cast<int32_t>(std::max<int64_t>(0, static_cast<int64_t>(m_nMaxHP) + nDelta));
}

void CPelkoUser::sUSER_STAT::SetHP(int32_t n)
{
    m_nHP2 = n;
    sBASE_STAT::SetKV(n);
}

void CPelkoUser::sUSER_STAT::AddHP(int32_t nDelta) { m_nHP2 = Clamp(static_cast<int64_t>(m_nHP2) + nDelta, m_nMaxHP); }
void CPelkoUser::sUSER_STAT::AddKV(int32_t nDelta) { m_nKV2 = Clamp(static_cast<int64_t>(m_nKV2) + nDelta, m_nMaxKV); }

void CPelkoUser::sUSER_STAT::AddKV2(int32_t nDelta)
{
    m_nSecondKV = Clamp(static_cast<int64_t>(m_nSecondKV) + nDelta, m_nMaxKV);
}

// --- life ---

CPelkoUser::CPelkoUser() = default;
CPelkoUser::~CPelkoUser() = default;

int32_t CPelkoUser::GetClassID() const { return ms_kRTTI.nClassID; }
const CsC_ClassRTTI* CPelkoUser::GetClassRTTI() const { return &ms_kRTTI; }

void CPelkoUser::InitUserOnGround(uint32_t nIDX, uint32_t nCreatureID, uint32_t nBaseID, int32_t nX, int32_t nY,
                                  float fHeading, const wchar_t* pName, const sCREATE_INFO* pCreate, int32_t nSlotIndex,
                                  int32_t nPlaceFlag)
{
    // The integer coordinates become floats first, because the same pair is used both for the
    // terrain height lookup and as the start position.
    const float fX = static_cast<float>(nX);
    const float fY = static_cast<float>(nY);
    InitUser(nIDX, nCreatureID, nBaseID, fX, fY, CsC_GetWorld().GetHeight(fX, fY), fHeading, pName, pCreate,
             nSlotIndex, nPlaceFlag);
}

void CPelkoUser::InitUser(uint32_t nIDX, uint32_t nCreatureID, uint32_t nBaseID, float fX, float fY, float fZ,
                          float fHeading, const wchar_t* pName, const sCREATE_INFO* pCreate, int32_t nSlotIndex,
                          int32_t nPlaceFlag)
{
    // The old block is released first so that repeated initialisation does not leak it. The new
    // one must be a sUSER_STAT, because GetUserStat casts m_pBaseStat without checking its type.
    delete m_pBaseStat;
    m_pBaseStat = new sUSER_STAT(this);
    InitFromTable(nIDX, nCreatureID, fX, fY, fZ, fHeading, pName, pCreate);
    // Both ids start equal; they can differ only after a ChangeModelEx has moved the current one
    // into m_nPrevBaseID.
    m_nBaseID = m_nPrevBaseID = nBaseID;
    m_nSlotIndex = nSlotIndex;
    m_kMoveControl.Init(this);
    if (nPlaceFlag == 1)
        PlaceAtFollowPoint();
    // Has to come before OnPartnerBound, whose joint lookup and charge binding both read
    // m_pEvolTree.
    m_pEvolTree = g_pEvolutionMng != nullptr ? g_pEvolutionMng->GetEvoInfo(static_cast<int32_t>(m_nBaseID)) : nullptr;
    m_nIdleTalkInterval = kIdleTalkMs;
    OnPartnerBound(1);
    GetWorldHost().SetPartnerBattleMark(false);
    GetWorldHost().ClosePartnerStatus();
    m_nRepathDelay = kRepathDelayMs;
    m_dFollowInterval = kFollowInterval;
    m_nDrainDelay = kDrainDelayMs;
    // A resume tick of 0 is never ahead of the clock, so the gauge may drain at once until
    // ArmDrain sets a later tick.
    m_nDrainResumeTick = 0;
    m_kNpcTarget.Clear();
    // Play mode 2 starts by holding still. In the other modes a nonzero nMoveTarget option starts
    // the partner standing; with the option at 0, or without g_pResist, it follows.
    if (g_nPlayMode == 2)
        m_nBehaviour = BH_HOLD;
    else
        m_nBehaviour = g_pResist != nullptr && g_pResist->m_Global.nMoveTarget != 0 ? BH_STAND : BH_FOLLOW;
    // The resume state starts as a copy, so both agree before any action has interrupted the first
    // behaviour.
    m_nResume = m_nBehaviour;
    GetWorldHost().SetPartnerBuffList(&m_kBuffList);
    m_kSkillWait = sWAIT_TIMER{};
}

void CPelkoUser::OnPartnerBound(int32_t /*nBind*/)
{
    // Reads the stat block, so the block has to exist before the partner is bound.
    if (net::g_pGame == nullptr)
        LoadDeveloperStats();
    if (m_nSlotIndex == 0) {
        GetWorldHost().BindMainPartner(this);
        // The player's own lines of this species (the speech editor's file).
        if (g_pResist != nullptr && m_pTableInfo != nullptr)
            g_pResist->LoadTalk(cResist::GetTalkModelKey(static_cast<int32_t>(m_pTableInfo->nId)).c_str());
    }
    if (m_nJointSlot != 0 || IsJointModel()) {
        // A pending joint slot is looked up by its target when there is a tree. Otherwise the
        // entry of the current form is used, and a missing entry skips the tactics display.
        const CsEvolutionMng::sEVO_SLOT* pEntry =
            m_nJointSlot != 0 && m_pEvolTree != nullptr ? m_pEvolTree->FindSlotByTarget(m_nJointSlot) : GetCurEvolEntry();
        if (pEntry != nullptr && g_pDataMng != nullptr)
            g_pDataMng->GetTactics().ShowJointForm(pEntry->GetJointPartnerId(), static_cast<uint32_t>(pEntry->nCreatureID));
    }
    GetWorldHost().SetQuickSlotPartner(this);
    // Clearing both marks lets the new form warn again, even if the previous form had already
    // warned at the same low gauge.
    m_bLowHPWarned = 0;
    m_bLowKVWarned = 0;
    m_nLastActionTick = GetClientTick();
    BindChargeRecord();
    m_pFloorObject = nullptr;
}

void CPelkoUser::LoadDeveloperStats()
{
    char szPath[MAX_PATH] = {};
    const DWORD nLength = GetModuleFileNameA(nullptr, szPath, MAX_PATH);
    // GetModuleFileNameA returns 0 on failure and the buffer size when the path was cut, so both
    // cases are refused.
    if (nLength == 0 || nLength >= MAX_PATH)
        return;
    char* pSlash = std::strrchr(szPath, '\\');
    if (pSlash == nullptr)
        return;
    // Cuts after the last backslash and keeps it, so the file name can be appended directly.
    // Example: C:\game\run.exe becomes C:\game\.
    pSlash[1] = '\0';
    // The sum must stay below MAX_PATH to leave room for the terminating zero that strcat writes.
    if (std::strlen(szPath) + std::strlen(CTamerUser::kDevSettingsFile) >= MAX_PATH)
        return;
    std::strcat(szPath, CTamerUser::kDevSettingsFile);
    // Stands for an absent key, so that a written speed of 0 is still applied rather than taken as
    // missing.
    constexpr INT kMissing = INT_MIN;
    const INT nSpeed = static_cast<INT>(GetPrivateProfileIntA("CHAR", "Dspeed", kMissing, szPath));
    if (nSpeed != kMissing && m_pBaseStat != nullptr)
        m_pBaseStat->SetMoveSpeed(static_cast<float>(nSpeed));
    if (GetPrivateProfileIntA("CHAR", "Battle", 0, szPath) == 1)
        SetBattle();
}

void CPelkoUser::BindChargeRecord()
{
    // Both pointers are dropped first, so every early return leaves no record of an earlier form
    // behind. DrainGauge does nothing while the entry is null.
    m_pChargeRecord = nullptr;
    m_pChargeEntry = nullptr;
    if (g_pEvolutionMng == nullptr || m_pEvolTree == nullptr)
        return;
    m_pChargeRecord = g_pEvolutionMng->GetChargeSetting(m_pEvolTree->nBaseValue);
    if (m_pChargeRecord == nullptr || m_pTableInfo == nullptr)
        return;
    // Takes the entry that is present and whose nCol2 equals the creature type of the current
    // form. The loop does not stop at a match, so the last matching entry wins.
    for (const CsEvolutionMng::sCHARGE_ENTRY& kEntry : m_pChargeRecord->aEntry)
        if (kEntry.nPresent != 0 && kEntry.nCol2 == m_pTableInfo->GetCreatureType())
            m_pChargeEntry = &kEntry;
}

void CPelkoUser::ResetObject()
{
    CPelko::ResetObject();
    m_kNpcTarget.Clear();
    m_pFloorObject = nullptr;
}

void CPelkoUser::PreDelete()
{
    delete m_pBaseStat;
    // Set to null before the base runs, so that nothing reached through GetUserStat can touch the
    // freed block.
    m_pBaseStat = nullptr;
    CPelko::PreDelete();
    // The global may point into this object, so it is cleared only when it names this partner's
    // own control; another partner's stays in place.
    if (g_pMoveControl == &m_kMoveControl)
        g_pMoveControl = nullptr;
    GetWorldHost().SetPartnerBuffList(nullptr);
}

void CPelkoUser::ChangeModel(uint32_t nModelID)
{
    // The base switches the form first, because the binding and the cooldown copy that follow look
    // up the entry of the current form. The base id and the tree stay, as the partner is the same.
    CPelko::ChangeModel(nModelID);
    OnPartnerBound(0);
    if (g_pDataMng != nullptr)
        CopySkillCooldowns(g_pDataMng->GetPostLoad().GetPartnerRecord(), true);
    if (m_nSlotIndex == 0)
        GetWorldHost().SetQuickEvolPartner(this);
    GetWorldHost().SetPartnerStatusCreature(nModelID);
}

// The mercenary record still holds the incoming partner here: the records are exchanged only when the
// change has finished (AfterModelChange).
void CPelkoUser::ChangeModelEx(uint32_t nModelID, const wchar_t* pName)
{
    CPelko::ChangeModelEx(nModelID, pName);
    const sCHAR_INFO* pRecord =
        g_pDataMng != nullptr && m_nTacticsSlot != -1 ? g_pDataMng->GetTactics().GetRecord(m_nTacticsSlot) : nullptr;
    // Saved before the record can overwrite it. Without a record the base id stays, and previous
    // and current are then the same.
    m_nPrevBaseID = m_nBaseID;
    if (pRecord != nullptr)
        m_nBaseID = pRecord->nBaseEvoUnit;
    // The new base id needs its own tree, fetched before OnPartnerBound so that the charge record
    // is not bound from the outgoing partner's tree.
    m_pEvolTree = g_pEvolutionMng != nullptr ? g_pEvolutionMng->GetEvoInfo(static_cast<int32_t>(m_nBaseID)) : nullptr;
    OnPartnerBound(0);
    if (pRecord != nullptr)
        CopySkillCooldowns(*pRecord, false);
    if (m_nSlotIndex == 0)
        GetWorldHost().SetQuickEvolPartner(this);
}

void CPelkoUser::CopySkillCooldowns(const sCHAR_INFO& kRecord, bool bSecond)
{
    const CsEvolutionMng::sEVO_SLOT* pEntry = GetCurEvolEntry();
    cSkillList* pSkills = GetOwnSkillList(0);
    if (pEntry == nullptr || pSkills == nullptr)
        return;
    // The slot number is the entry's low 16 bits, as the start data matches it.
    const uint16_t nSlot = static_cast<uint16_t>(pEntry->nSlotNumber);
    for (const sEVOLUTION_SKILL_SLOT& kSkills : kRecord.aEvoSkill) {
        if (kSkills.nKey != nSlot)
            continue;
        for (int i = 0; i < 2; ++i) {
            // The first skill of a pair keeps its stored value. The second gets it only with
            // bSecond, as ChangeModel asks; ChangeModelEx passes false, which restores the second
            // with 0.
            const uint32_t nCoolEnd = i == 0 || bSecond ? kSkills.anExtra[i] : 0;
            pSkills->RestoreCooldown(pSkills->FindSkillCode(static_cast<int32_t>(kSkills.anSkill[i])), nCoolEnd);
        }
    }
}

// --- the player-facing answers ---

float CPelkoUser::GetAttackRange()
{
    const sUSER_STAT* pStat = GetUserStat();
    // The stat block is gone after PreDelete, and the base's range answers in that case.
    return pStat != nullptr ? static_cast<float>(pStat->GetAttackRange()) : CPelko::GetAttackRange();
}

bool CPelkoUser::IsPlayVoice()
{
    return g_pResist != nullptr && g_pResist->m_Global.bVoice != 0;
}

NiColor CPelkoUser::GetNameColor()
{
    return kOwnNameColor;
}

bool CPelkoUser::IsShowName()
{
    return g_pResist != nullptr && g_pResist->m_Global.bNameSelf != 0 && CPelko::IsShowName();
}

void CPelkoUser::SetMoveAni()
{
    // Stamped before the early returns, so a move counts as an action even when the animation is
    // left alone.
    m_nLastActionTick = GetClientTick();
    const CsC_AniProp* pAni = GetAniProp();
    const int32_t nAni = pAni != nullptr ? pAni->GetAniID() : 0;
    // The closed range 901301 to 901315 spans attacks and skills, so starting to move does not cut
    // off a running strike.
    if (nAni >= kAniAttackFirst && nAni <= kAniSkillLast)
        return;
    const CsC_AttackProp* pAttack = CsC_GetAttackProp(this);
    if (pAttack != nullptr && pAttack->GetAttackTarget() != nullptr) {
        SetAnimation(kAniChase, 1.0f);
        return;
    }
    CPelko::SetMoveAni();
}

void CPelkoUser::OnAniStart(int32_t nAniID)
{
    // The random idles only play their sound; returning here keeps the base's own start handling
    // from running for them.
    if (nAniID >= kAniIdleFirstRandom && nAniID <= kAniIdleLastRandom) {
        PlayAniSound(nAniID);
        return;
    }
    CPelko::OnAniStart(nAniID);
}

bool CPelkoUser::OnAniEnd(int32_t nAniID)
{
    const bool bSkill = nAniID >= kAniSkillFirst && nAniID <= kAniSkillLast;
    // In modes 1 and 3 only a finished skill resumes the earlier behaviour. In mode 2 the movement
    // keys are applied again after either attack or a skill, and a skill then leaves the partner
    // holding.
    if (IsPlayMode13()) {
        if (bSkill)
            ResumeBehaviour();
    } else if (g_nPlayMode == 2) {
        if (nAniID == kAniAttackFirst || nAniID == kAniAttackSecond || bSkill)
            m_kMoveControl.ReapplyKeys();
        if (bSkill)
            m_nBehaviour = BH_HOLD;
    }
    return CPelko::OnAniEnd(nAniID);
}

void CPelkoUser::SetBattle()
{
    CPelko::SetBattle();
    GetWorldHost().SetPartnerBattleMark(true);
    CloseMessageBoxByCode(kMsgBattleBox, false);
    FireGameEvent(kEventBattle, nullptr);
    GetWorldHost().SetMainBarBattleLayout(true);
}

void CPelkoUser::SetBattleEnd()
{
    CPelko::SetBattleEnd();
    // A dead partner is not sent back to its behaviour when the battle ends.
    if (IsPlayMode13() && m_bDie == 0)
        ResumeBehaviour();
    GetWorldHost().SetPartnerBattleMark(false);
    GetWorldHost().SetMainBarBattleLayout(false);
}

void CPelkoUser::SetDieStat()
{
    // An open death box means the death was already announced, so a repeated call does not run the
    // effects twice.
    if (IsMessageBoxOpen(kMsgDead))
        return;
    CPelko::SetDieStat();
    GetWorldHost().SetPartnerDown(true);
    FireChatLine(0, kChatDeveloperNotice, L"SetDie");
    GetWorldHost().CloseWindowsForDeath();
    Talk(kMsgDead);
    if (IsPlayMode13())
        PrintMessageByCode(kMsgDead);
}

void CPelkoUser::SetDie(uint8_t bDie)
{
    // Worked out before the base call, which takes the new value; afterwards the change from dead
    // to alive could no longer be seen.
    const bool bCameBack = m_bDie != 0 && bDie == 0;
    CPelko::SetDie(bDie);
    if (bCameBack)
        GetWorldHost().SetPartnerDown(false);
    // Only the death confirmation may still leave once the partner fell.
    if (IsPlayMode13() && net::g_pGame != nullptr)
        net::g_pGame->SetCloseFlag(true);
}

// --- paths ---

void CPelkoUser::DeletePath()
{
    // Asked before the base removes the path. The stop is sent only for a living partner that
    // really was moving, so repeated calls send nothing more.
    const bool bWasMoving = CsC_HasPath(this);
    CPelko::DeletePath();
    if (bWasMoving && m_bDie == 0)
        m_kMoveControl.SendStop();
    if (IsRide() && g_pResist != nullptr && g_pResist->m_Global.nMoveTarget != 0)
        if (CsC_AvObject* pTamer = PlayerTamer())
            pTamer->DeletePath();
}

void CPelkoUser::OnPathDropped()
{
    if (IsRide())
        if (CsC_AvObject* pTamer = PlayerTamer())
            pTamer->OnPathDropped();
    // Direct control ends when its walk ends with no movement key held.
    if (m_nBehaviour == BH_DIRECT && g_pMoveControl != nullptr && !g_pMoveControl->IsKeyHeld()) {
        // The resume state changes too, so a later return to it does not bring back direct
        // control.
        m_nBehaviour = m_nResume = BH_STAND;
        if (!IsRide())
            SetAnimation(kAniIdle, 1.0f);
    }
}

void CPelkoUser::OnPathEnd()
{
    m_kMoveControl.OnNewPath();
}

int32_t CPelkoUser::OnControlTimer(int32_t nArg1, int32_t nArg2)
{
    if (nArg1 == 1 && nArg2 == 1) {
        // The key tick is reset before the new path is reported; other argument pairs go straight
        // to the base.
        m_kMoveControl.ResetKeyTick();
        m_kMoveControl.OnNewPath();
    }
    return CPelko::OnControlTimer(nArg1, nArg2);
}

NiPoint3 CPelkoUser::KnockBack(NiPoint3& kOut, float fFromX, float fFromY)
{
    const NiPoint3 kResult = CPelko::KnockBack(kOut, fFromX, fFromY);
    if (net::g_pGame != nullptr) {
        // The position is cut to whole units and remembered in m_anLastSent as it is sent.
        // Example: 1234.9 goes out as 1234. Without a game connection neither happens.
        m_anLastSent[0] = static_cast<int32_t>(kOut.x);
        m_anLastSent[1] = static_cast<int32_t>(kOut.y);
        m_kMoveControl.SendMove(static_cast<uint16_t>(GetID()), m_anLastSent[0], m_anLastSent[1], m_fRot);
    }
    return kResult;
}

bool CPelkoUser::StartRide()
{
    // A refusal by the base leaves the health bar, target, behaviour and path untouched.
    if (!CPelko::StartRide())
        return false;
    if (g_pHpBarMng != nullptr)
        g_pHpBarMng->Remove(GetID());
    if (CsC_AttackProp* pAttack = CsC_GetAttackProp(this)) {
        pAttack->ClearHitTarget();
        ClearTarget();
    }
    if (IsPlayMode13())
        SetBehaviour(BH_FOLLOW, nullptr);
    CsC_AvObject* pTamer = PlayerTamer();
    const CsC_PathProp* pTamerPath = pTamer != nullptr ? CsC_GetPathProp(pTamer) : nullptr;
    CsC_PathProp* pPath = CsC_GetPathProp(this);
    // The mounted partner takes over the end point of the tamer's running path. The conditions
    // short-circuit, so the move control hears of a new path only when SetPath accepted it.
    if (pTamerPath != nullptr && pTamerPath->HasPath() && pPath != nullptr &&
        pPath->SetPath(pTamerPath->GetLastPoint().x, pTamerPath->GetLastPoint().y))
        m_kMoveControl.OnNewPath();
    return true;
}

// --- the frame ---

void CPelkoUser::Update(float fDeltaTime, int32_t nUnused)
{
    const uint32_t nNow = GetClientTick();
    // The unsigned difference stays right when the tick counter wraps. Example: a wait started at
    // 5000 with 3000 runs at 7999 and ends at 8000.
    if (m_kSkillWait.bRunning != 0 && nNow - m_kSkillWait.nStart >= m_kSkillWait.nDuration) {
        // Cleared before the failure is reported, so the same timeout cannot fire again in the
        // next frame.
        m_kSkillWait.bRunning = 0;
        OnSkillResult(0, 0);
    }
    if (g_nPlayMode == 2)
        DrainGauge(fDeltaTime);
    if (g_bInGameMoveBlock || TamerHoldsPartner())
        if (CsC_PathProp* pPath = CsC_GetPathProp(this))
            if (pPath->HasPath())
                DeletePath();
    const CsC_AniProp* pAni = GetAniProp();
    // Covers a walk that lost its path without an animation change: 901202 returns to 901101.
    // While riding the pose is left alone.
    if (!CsC_HasPath(this) && pAni != nullptr && pAni->GetAniID() == kAniWalk && !IsRide())
        SetAnimation(kAniIdle, 1.0f);
    if (CanAct(m_nBehaviour) && !IsRide())
        BehaviourStep();
    if (const sUSER_STAT* pStat = GetUserStat()) {
        const float fHP = pStat->GetHPRate();
        // Speaks once, then stays silent until the rate rises above 0.3 again. Example: 29 of 100
        // speaks, 25 stays silent, 31 arms it again; exactly at the limit nothing changes. The KV
        // warning works the same way at 0.1.
        if (fHP < kLowHPRate && m_bLowHPWarned == 0) {
            Talk(kTalkLowHP);
            m_bLowHPWarned = 1;
        } else if (fHP > kLowHPRate) {
            m_bLowHPWarned = 0;
        }
        const float fKV = pStat->GetKVRate();
        if (fKV < kLowKVRate && m_bLowKVWarned == 0) {
            Talk(kTalkLowKV);
            m_bLowKVWarned = 1;
        } else if (fKV > kLowKVRate) {
            m_bLowKVWarned = 0;
        }
    }
    CPelko::Update(fDeltaTime, nUnused);
    // Runs after the base update, so the position, rotation and route handed over are the ones
    // this frame ended with. A null route tells the control that there is no path.
    if (!IsControlLocked(0)) {
        CsC_PathProp* pPath = CsC_GetPathProp(this);
        m_kMoveControl.Update(static_cast<uint16_t>(GetID()), m_vPos.x, m_vPos.y, m_fRot,
                              pPath != nullptr && pPath->HasPath() ? pPath->GetRoute().pPath : nullptr);
    }
    m_kMoveControl.PostUpdate();
    if (!IsRide() && g_pHpBarMng != nullptr)
        g_pHpBarMng->Add(sHP_BAR::TYPE_PARTNER, GetID());
    IdleTalk();
    CheckEvolutionLimitArea(LoadedMapID());
    // Brings the death box back if it was closed while the partner is still dead, unless a
    // connected game already has its close flag set.
    if (IsDead() && IsPlayMode13() && !IsMessageBoxOpen(kMsgDead))
        if (net::g_pGame == nullptr || !net::g_pGame->GetCloseFlag())
            PrintMessageByCode(kMsgDead);
}

void CPelkoUser::DrainGauge(float fDeltaTime)
{
    sUSER_STAT* pStat = GetUserStat();
    if (pStat == nullptr || m_pChargeEntry == nullptr || GetClientTick() < m_nDrainResumeTick)
        return;
    // nCol4 is the loss per unit of fDeltaTime, and the gauge stops at 0. Example: a gauge of 50
    // with nCol4 at 4 and a step of 0.5 becomes 48.
    pStat->SetGauge(std::max(0.0f, pStat->GetGauge() - static_cast<float>(m_pChargeEntry->nCol4) * fDeltaTime));
}

void CPelkoUser::ArmDrain()
{
    // Each call moves the pause forward from now instead of adding to it. Example: armed at tick
    // 20000 with the default 5000, the gauge holds until 25000.
    m_nDrainResumeTick = GetClientTick() + m_nDrainDelay;
}

// --- helpers ---

CsC_AvObject* CPelkoUser::PlayerTamer()
{
    return g_pCharMng != nullptr ? g_pCharMng->GetMyTamer() : nullptr;
}

bool CPelkoUser::IsPlayMode13() const
{
    return g_nPlayMode == 1 || g_nPlayMode == 3;
}

void CPelkoUser::Talk(int32_t nTalkID)
{
    net::GetGameWindows().ShowPelkoTalk(nTalkID, nullptr);
}

void CPelkoUser::Talk(int32_t nTalkID, const net::sPELKO_TALK_CONTEXT& kContext)
{
    net::GetGameWindows().ShowPelkoTalk(nTalkID, &kContext);
}
