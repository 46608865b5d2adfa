// CPelko's model transitions: evolution, joint evolution, degeneration and model change, each a
// timeline of steps on the step timer, and the evolution limit areas of the map.
#include "client/world/characters/CPelko.h"

#include "base/MultiByteCut.h"
#include "base/StringConvert.h"
#include "client/object/CsC_AlphaProp.h"
#include "client/object/CsC_EffectProp.h"
#include "client/object/CsC_World.h"
#include "client/table/CsEvolutionMng.h"
#include "client/table/CsItemMng.h"
#include "client/table/CsMapRegionMng.h"
#include "client/table/CsPelkoMng_records.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/scenes/CEffectMng.h"
#include "client/world/characters/CharacterPools.h"
#include "client/world/IWorldHost.h"

#include "client/shell/IMessageBoxes.h"

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

// Runs a partner's model swaps as timed sequences. A Start method either queues its request while
// the model is still loading or stores the pending model id, calls EnterTransition to zero the
// step timer and step index, and starts the animation, effect and sound. CPelko::Update then calls
// the Update method matching the battle state each frame; it adds the frame time, waits out each
// step, and swaps the model through the character manager after a fade-out has begun. The end of a
// sequence releases the control locks and returns to m_nRestoreState, so a partner that was
// fighting goes back to fighting.
constexpr int32_t kAniEvolve = 901701;
constexpr int32_t kAniEvolveEnd = 901702;
constexpr int32_t kAniJointEvolve = 901703;
constexpr int32_t kAniStand = 901104;
constexpr float kEvolveAniSpeed = 0.5f;
constexpr const char* kEvolutionSound = "System\\Evolution_01.wav";
constexpr const char* kDegenerationSound = "System\\Degeneration_01.wav";
constexpr const char* kEvolutionEffect = "System/Pelko_Evo.nif";
constexpr const char* kDegenerationEffect = "System/Pelko_degeneration.nif";
constexpr uint16_t kJointKind = 2;
constexpr uint16_t kCapsuleKind = 3;
constexpr uint32_t kFirstBurstCreature = 71015;
constexpr uint32_t kLastBurstCreature = 71018;
constexpr uint32_t kJointTableEffectCreature = 71024;
constexpr uint32_t kSmallJointCreature = 75042;
constexpr int32_t kNoCreatureType = 9;
constexpr size_t kEffectNameBytes = 64;
constexpr unsigned int kKoreanCodePage = 949;

// The creature's change effect in code page 949, cut to whole characters within 63 bytes.
std::string ChangeEffectFile(uint32_t nCreatureID)
{
    const CsPelkoMng::sINFO* pInfo = g_pPelkoMng != nullptr ? FindRecord(g_pPelkoMng->GetPelkoMap(), nCreatureID) : nullptr;
    if (pInfo == nullptr)
        return {};
    const wchar_t* pName = pInfo->GetChangeEffectName();
    std::string strFile;
    // The name is measured with the column size as a bound, so a column filled to its last
    // character without a terminator is not read past its end.
    ConvertToMultiByte(std::wstring(pName, wcsnlen(pName, std::size(pInfo->szCol7))), strFile);
    // The cut is made after conversion because the limit counts bytes: a two-byte character that
    // would occupy bytes 63 and 64 is dropped whole instead of leaving half of it in the file
    // name.
    strFile.resize(WholeCharacterPrefix(strFile.data(), strFile.size(), kEffectNameBytes - 1, kKoreanCodePage));
    return strFile;
}

// Hands the current alpha back together with the new mode, and does nothing for an object without
// an alpha property, so callers can pass GetAlphaProp() unchecked.
void StartFade(CsC_AlphaProp* pAlpha, int32_t eMode)
{
    if (pAlpha != nullptr)
        pAlpha->SetAlpha(eMode, pAlpha->GetAlpha());
}

void ChangeModelOf(uint32_t nIDX, uint32_t nModelID)
{
    if (g_pCharMng != nullptr)
        g_pCharMng->ChangePelkoModel(nIDX, nModelID);
}

} // namespace

// --- shared steps ---

int32_t CPelko::LoadedMapID()
{
    return static_cast<int32_t>(CsC_GetWorld().GetMapID());
}

void CPelko::PlayWorldEffect(const char* szFile, float fScale)
{
    // Transition effects stay where they started, apart from the partner (whose model is about to be
    // replaced), so they belong to the world's effect holder; while the world has none they are not shown.
    if (g_pEffectMng != nullptr)
        g_pEffectMng->AddEffectAt(szFile, m_vPos.x, m_vPos.y, m_vPos.z, fScale);
}

void CPelko::PlayStandOrMove()
{
    if (IsPathMoving())
        SetDefaultAni();
    else
        SetAnimation(kAniStand, 1.0f);
}

// Shared fade step. It takes one second off the timer instead of zeroing it, so the overshoot
// counts toward the next step: at 1.05 the next step starts with 0.05 already elapsed.
void CPelko::FadeOutAfterSecond(int nNext)
{
    if (!(m_fStepTimer > 1.0f))
        return;
    m_nStepIndex = nNext;
    m_fStepTimer -= 1.0f;
    StartFade(GetAlphaProp(), CsC_AlphaProp::FADE_OUT);
}

// Last step of evolution and joint evolution, true once 1.6 seconds have passed. A partner on a
// path gets no stand animation here; with the locks released by FinishTransition, Update can
// choose the move animation later in the same frame.
bool CPelko::EndEvolutionStep()
{
    if (!(m_fStepTimer > 1.6f))
        return false;
    PlayAniSound(kAniEvolveEnd);
    FinishTransition();
    if (!IsPathMoving())
        SetAnimation(kAniStand, 1.0f);
    return true;
}

// Picks the effect in order of precedence: the capsule item's own file, then a burst file for
// creatures 71015 to 71018, then the common effect. A capsule slot whose item has no record falls
// through to the later choices.
std::string CPelko::EvolutionEffectFile(uint32_t nModelID)
{
    const CsEvolutionMng::sEVO_SLOT* pSlot = FindEvolutionSlot(nModelID);
    if (pSlot != nullptr && pSlot->GetEvolutionKind() == kCapsuleKind && g_pItemMng != nullptr) {
        const CsItemMng::sINFO* pItem = FindRecord(g_pItemMng->GetItemMap(), static_cast<uint32_t>(pSlot->GetCapsuleItemId()));
        if (pItem != nullptr) {
            // The precision limits the copy to the column's size, so the item's text needs no
            // terminator.
            char szFile[128];
            std::snprintf(szFile, sizeof(szFile), "System\\CapsuleEvo\\%.*s.nif", static_cast<int>(sizeof(pItem->szCol40)),
                          pItem->szCol40);
            return szFile;
        }
    }
    // Creature 71016, for example, gives System\CapsuleEvo\Burst_71016\Burst_71016.nif.
    if (nModelID >= kFirstBurstCreature && nModelID <= kLastBurstCreature) {
        char szFile[96];
        std::snprintf(szFile, sizeof(szFile), "System\\CapsuleEvo\\Burst_%u\\Burst_%u.nif", nModelID, nModelID);
        return szFile;
    }
    return kEvolutionEffect;
}

// --- evolution ---

bool CPelko::StartEvolution(uint32_t nModelID, int32_t)
{
    ClearAttackIntent();
    if (!IsFullyLoaded()) {
        // The request is replayed by UpdateLoadState once the model has loaded. False tells the
        // caller that nothing has started yet; without base stats the level is recorded as 0.
        PushRequest(REQ_EVOLUTION, nModelID)->nLevel = m_pBaseStat != nullptr ? m_pBaseStat->m_nLevel : 0;
        return false;
    }
    m_nPendingModelID = nModelID;
    const CsEvolutionMng::sEVO_SLOT* pSlot = FindEvolutionSlot(nModelID);
    // A joint slot gets the joint sequence only if it names a partner or is of kind 2. A joint
    // slot with partner 0 and kind 3 therefore runs the ordinary evolution.
    const bool bJoint =
        pSlot != nullptr && pSlot->IsJoint() && (pSlot->GetJointPartnerId() != 0 || pSlot->GetEvolutionKind() == kJointKind);
    EnterTransition(bJoint ? BS_JOINT_EVOLUTION : BS_EVOLUTION);
    SetControlLock(1, 0);
    SetAnimation(bJoint ? kAniJointEvolve : kAniEvolve, kEvolveAniSpeed);
    PlaySound(kEvolutionSound);
    // All locks go on after the animation has been set and stay until the closing step calls
    // FinishTransition.
    SetAllControlLocks(1);
    PlayAniSound(kAniEvolve);
    return true;
}

// The effect appears after 1.0 second and the timer is not reduced there, so the fade-out starts
// on the very next update. The swap follows at about 1.8 seconds and the end at about 3.4.
bool CPelko::UpdateEvolution(float fDeltaTime)
{
    m_fStepTimer += fDeltaTime;
    switch (m_nStepIndex) {
    case 0:
        if (m_fStepTimer > 1.0f) {
            PlayWorldEffect(EvolutionEffectFile(m_nPendingModelID).c_str(), EffectScale(0.02f));
            m_nStepIndex = 1;
        }
        return false;
    case 1:
        FadeOutAfterSecond(2);
        return false;
    case 2:
        if (m_fStepTimer > 0.8f) {
            m_nStepIndex = 3;
            m_fStepTimer -= 0.8f;
            ChangeModelOf(m_nIDX, m_nPendingModelID);
            // Lock 1 is opened just for the change to the closing animation and set again at once,
            // as the sequence still has 1.6 seconds to run.
            SetControlLock(1, 0);
            SetAnimation(kAniEvolveEnd, 1.0f);
            SetControlLock(1, 1);
        }
        return false;
    default:
        return EndEvolutionStep();
    }
}

// Slower than plain evolution: the effect shows on the first update, the fade-out starts at about
// 1.0 second, the swap comes at 2.0, the fade-in at 4.7 and the end at 6.3.
bool CPelko::UpdateJointEvolution(float fDeltaTime)
{
    m_fStepTimer += fDeltaTime;
    switch (m_nStepIndex) {
    case 0:
        PlayWorldEffect(kEvolutionEffect, EffectScale(0.02f));
        SetControlLock(1, 0);
        m_nStepIndex = 1;
        return false;
    case 1:
        FadeOutAfterSecond(2);
        return false;
    case 2:
        if (m_fStepTimer > 1.0f) {
            ChangeModelOf(m_nIDX, m_nPendingModelID);
            StartFade(GetAlphaProp(), CsC_AlphaProp::FADE_OUT);
            // The effect property is fetched after the swap, so the progress effect is attached to
            // what the object holds now and not to what it held before.
            if (CsC_EffectProp* pEffects = GetEffectProp()) {
                if (m_nPendingModelID == kJointTableEffectCreature)
                    pEffects->AddTableEffect("System\\joint_progress_01\\joint_progress_01.nif");
                else
                    pEffects->AddEffect(m_nPendingModelID == kSmallJointCreature ? "System\\joint_progress\\joint_progress_s.nif"
                                                                                 : "System\\joint_progress\\joint_progress.nif",
                                        EffectScale(0.02f), 0, false);
            }
            m_nStepIndex = 3;
        }
        return false;
    case 3:
        // The swap step left its 1.0 second on the timer, so these 3.7 seconds count from the
        // start of the fade-out and about 2.7 of them follow the swap.
        if (m_fStepTimer > 3.7f) {
            m_nStepIndex = 4;
            m_fStepTimer -= 3.7f;
            StartFade(GetAlphaProp(), CsC_AlphaProp::FADE_IN);
        }
        return false;
    default:
        return EndEvolutionStep();
    }
}

// --- degeneration ---

bool CPelko::StartDegeneration(uint32_t nModelID)
{
    ClearAttackIntent();
    if (!IsFullyLoaded()) {
        PushRequest(REQ_DEGENERATION, nModelID)->nLevel = m_pBaseStat != nullptr ? m_pBaseStat->m_nLevel : 0;
        return false;
    }
    m_nPendingModelID = nModelID;
    EnterTransition(BS_DEGENERATION);
    SetControlLock(1, 0);
    PlayWorldEffect(kDegenerationEffect, EffectScale(0.01f));
    if (CsC_AlphaProp* pAlpha = GetAlphaProp()) {
        // The fade time is shortened to the 0.4 seconds UpdateDegeneration waits before swapping;
        // keep the two values equal, or the swap no longer falls at the end of the fade.
        pAlpha->SetFadeTime(0.4f);
        StartFade(pAlpha, CsC_AlphaProp::FADE_OUT);
    }
    PlaySound(kDegenerationSound);
    return true;
}

// A single step, so the step index stays 0 throughout. Setting the battle state back is what ends
// it, since Update then stops calling this method.
bool CPelko::UpdateDegeneration(float fDeltaTime)
{
    m_fStepTimer += fDeltaTime;
    if (m_nStepIndex != 0 || !(m_fStepTimer > 0.4f))
        return false;
    SetAllControlLocks(0);
    m_fStepTimer -= 0.4f;
    ChangeModelOf(m_nIDX, m_nPendingModelID);
    // Puts back the normal fade time that StartDegeneration shortened, so later fades run at their
    // usual length.
    if (CsC_AlphaProp* pAlpha = GetAlphaProp())
        pAlpha->SetFadeTime(CsC_AlphaProp::kFadeTime);
    m_nBattleState = m_nRestoreState;
    SetDefaultAni();
    return true;
}

// --- model change ---

bool CPelko::SetModelChange(uint32_t nModelID, int32_t nValue, const wchar_t* pName, float fScale, sBASE_STAT* pStat)
{
    if (!IsFullyLoaded()) {
        sPELKO_REQUEST* pRequest = PushRequest(REQ_MODEL_CHANGE, nModelID);
        pRequest->fScale = fScale;
        // The stat block is kept by pointer here and in m_pChangeStat below. It must stay alive
        // until ChangePelkoModelEx has received it, which may be a whole load and a fade later.
        pRequest->pStat = pStat;
        pRequest->nValue = nValue;
        if (pName != nullptr)
            std::wcsncpy(pRequest->szName, pName, kNameChars - 1);
        return false;
    }
    m_fChangeScale = fScale;
    m_nPendingModelID = nModelID;
    m_pChangeStat = pStat;
    // The old name is cleared before the copy, so a null name leaves an empty one. For the same
    // reason pName must not point at m_szPendingName itself. Longer names are cut to kNameChars -
    // 1 characters.
    m_szPendingName[0] = L'\0';
    if (pName != nullptr)
        std::wcsncpy(m_szPendingName, pName, kNameChars - 1);
    m_szPendingName[kNameChars - 1] = L'\0';
    return true;
}

bool CPelko::StartModelChange(uint32_t nModelID, int32_t nValue, const wchar_t* pName, float fScale, sBASE_STAT* pStat)
{
    // Storing the values comes first because it also tests whether the model is loaded; on false
    // the request is queued and no state, lock or animation has been touched.
    if (!SetModelChange(nModelID, nValue, pName, fScale, pStat))
        return false;
    EnterTransition(BS_MODEL_CHANGE);
    SetControlLock(1, 0);
    SetAnimation(kAniEvolve, 1.0f);
    const std::string strEffect = ChangeEffectFile(nModelID);
    if (!strEffect.empty())
        PlayWorldEffect(strEffect.c_str(), EffectScale(0.02f));
    PlaySound(kEvolutionSound);
    SetAllControlLocks(1);
    return true;
}

// Fades out after 1.0 second and swaps about 0.8 later. Unlike evolution, the closing animation is
// left to a state of its own, handled by UpdateChangeEnd from the next frame on.
bool CPelko::UpdateModelChange(float fDeltaTime)
{
    m_fStepTimer += fDeltaTime;
    if (m_nStepIndex == 0) {
        FadeOutAfterSecond(1);
        return false;
    }
    if (!(m_fStepTimer > 0.8f))
        return false;
    if (g_pCharMng != nullptr)
        g_pCharMng->ChangePelkoModelEx(m_nIDX, m_nPendingModelID, m_szPendingName, m_fChangeScale, m_pChangeStat);
    // The state is written directly because EnterTransition leaves it alone while another
    // transition is running. The timer and step are therefore reset by hand below.
    m_nBattleState = BS_CHANGE_END;
    SetControlLock(1, 0);
    SetAnimation(kAniEvolveEnd, 1.0f);
    SetAllControlLocks(1);
    m_fStepTimer = 0.0f;
    m_nStepIndex = 0;
    return true;
}

// Gives the closing animation 1.6 seconds, then releases the locks and returns to the restore
// state before choosing an animation.
bool CPelko::UpdateChangeEnd(float fDeltaTime)
{
    m_fStepTimer += fDeltaTime;
    if (m_nStepIndex != 0 || !(m_fStepTimer > 1.6f))
        return false;
    FinishTransition();
    PlayStandOrMove();
    return true;
}

// Swaps at once, without fade or timeline, using the values a successful SetModelChange has
// stored; call that first, or values from an earlier change are applied.
bool CPelko::ApplyModelChange()
{
    if (g_pCharMng != nullptr)
        g_pCharMng->ChangePelkoModelEx(m_nIDX, m_nPendingModelID, m_szPendingName, m_fChangeScale, m_pChangeStat);
    SetAllControlLocks(0);
    PlayStandOrMove();
    return true;
}

// --- evolution limit areas ---

void CPelko::CheckEvolutionLimitArea(int32_t nMapID)
{
    if (nMapID == 0 || g_pMapRegionMng == nullptr)
        return;
    const CsMapRegionMng::LimitEvoList& kAreas = g_pMapRegionMng->GetLimitEvoList(nMapID);
    if (kAreas.empty())
        return;
    // The position is truncated to whole units for the test, so x = 120.9 is checked as 120.
    if (!CsMapRegionMng::IsInLimitEvoArea(kAreas, static_cast<int32_t>(m_vPos.x), static_cast<int32_t>(m_vPos.y))) {
        if (m_kBuffList.HasBuff(kLimitAreaBuff))
            m_kBuffList.RemoveBuff(kLimitAreaBuff);
        return;
    }
    // This runs every frame, so the buff is added only when it is missing.
    if (!m_kBuffList.HasBuff(kLimitAreaBuff))
        m_kBuffList.AddBuff(kLimitAreaBuff, 0, UINT32_MAX, 0, 0);
    if (GetClassID() != CHAR_CLASS_PELKO_USER || !IsRide() || IsTableType(kNoCreatureType) || g_pDataMng == nullptr)
        return;
    cData_ServerSync& kSync = g_pDataMng->GetServerSync();
    // The pending request keeps the message from being printed again on each frame spent inside
    // the area.
    if (kSync.IsPending(kLimitAreaRequest))
        return;
    PrintMessageByCode(kLimitAreaMessage);
    kSync.AddWait(kLimitAreaRequest, 0);
}
