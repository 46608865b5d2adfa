// CMonster's rise out of the ground, its stance, death and removal, its name colour and the frame.
#include "client/world/characters/CMonster.h"

#include "client/object/CsC_AlphaProp.h"
#include "client/object/CsC_AniProp.h"
#include "client/object/CsC_EffectProp.h"
#include "client/object/CsC_PathProp.h"
#include "client/shell/cResist.h"
#include "client/ui/ICameraView.h"
#include "client/ui/cHpBarMng.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CharacterPools.h"
#include "client/world/IWorldHost.h"

#include <algorithm>
#include <iterator>

namespace {

// Drives a monster's visible life through m_nState. StartRise sinks it below its spawn point,
// UpdateRise lifts it until it becomes idle, SetBattle and SetBattleEnd switch the stance, and
// SetDieStat ends in ST_DEAD. The animation choices read that state, so it is stored before an
// animation is asked for. Update ties this together each frame: buffs, move animation, base
// update, then height, scale and death pose.
constexpr int32_t kAniStand = 901103;
constexpr int32_t kAniIdle = 901101;
constexpr int32_t kAniBattleIdle = 901102;
constexpr int32_t kAniWalk = 901201;
constexpr int32_t kAniRun = 901202;
constexpr int32_t kAniBattleRun = 901203;
constexpr int32_t kAniDie = 901509;
constexpr int32_t kTimeOverKind = 2;
// Units per second: the 1000 units of kRiseDepth are covered in the 2 seconds of kRiseTime. Change
// one of the three and the other two must follow, or the monster jumps at the end of the rise.
constexpr float kRiseSpeed = 1000.0f * 0.5f;
constexpr float kGateSizeFactor = 0.012f;

// The name colour bands: the lowest difference of each band and its colour.
struct sLEVEL_BAND
{
    int32_t nFrom;
    NiColor kColor;
};
// Must stay sorted by rising nFrom, because the lookup keeps the last band that matches. Each band
// reaches up to the next one's nFrom, so -2 to 2 is white and 9 has no upper end.
constexpr sLEVEL_BAND kLevelBands[] = {
    { -9, { 0.054f, 0.094f, 0.792f } },
    { -8, { 0.58f, 0.666f, 0.996f } },
    { -5, { 0.717f, 0.733f, 1.0f } },
    { -2, { 1.0f, 1.0f, 1.0f } },
    { 3, { 1.0f, 178.0f / 255.0f, 178.0f / 255.0f } },
    { 6, { 1.0f, 125.0f / 255.0f, 125.0f / 255.0f } },
    { 9, { 1.0f, 67.0f / 255.0f, 67.0f / 255.0f } },
};
static_assert(std::size(kLevelBands) == 7);
constexpr NiColor kFarBelowColor{ 0.745f, 0.745f, 0.745f };

// The level the monster's is compared with: the player's main partner's, else the player's tamer's.
bool PlayerLevel(int32_t& nLevel)
{
    if (g_pCharMng == nullptr)
        return false;
    for (CsC_AvObject* pOwn : { g_pCharMng->GetMyPelko(0), g_pCharMng->GetMyTamer() }) {
        if (pOwn != nullptr && pOwn->GetBaseStat() != nullptr) {
            nLevel = pOwn->GetBaseStat()->m_nLevel;
            return true;
        }
    }
    return false;
}

} // namespace

// --- rise ---

void CMonster::StartRise()
{
    m_fRiseTimer = kRiseTime;
    m_fHeightOffset = kRiseDepth;
    m_kSpawnPos = m_vPos;
    SetPos(m_kSpawnPos);
    GetWorldHost().AddMonsterGate(m_kSpawnPos, m_fModelSize * m_fScale * kGateSizeFactor, this);
    SetAnimation(kAniStand, 1.0f);
}

void CMonster::UpdateRise(float fDeltaTime)
{
    m_fRiseTimer -= fDeltaTime;
    m_fHeightOffset += fDeltaTime * kRiseSpeed;
    // The test is strict, so a timer of exactly 0 takes one more frame. With steps of 0.5 s the
    // offset reaches 0 after four steps and 250 in the fifth, where it is set back to 0 and the
    // monster turns idle.
    if (m_fRiseTimer < 0.0f) {
        m_fHeightOffset = 0.0f;
        m_nState = ST_IDLE;
    }
    // Puts the monster back on the stored spawn point each frame, so it cannot drift sideways
    // while it rises.
    SetPos(m_kSpawnPos);
}

// --- stance ---

void CMonster::SetBattle()
{
    m_nState = ST_BATTLE;
    SetDefaultAni();
}

void CMonster::SetBattleEnd()
{
    // Death is final here: an end of battle arriving after it must not turn the monster idle
    // again.
    if (m_nState == ST_DEAD)
        return;
    m_nState = ST_IDLE;
    SetDefaultAni();
    // Taking the buff away does not reset the size. Update then shrinks the monster step by step
    // to its base scale.
    if (m_kBuffList.HasBuff(kGrowthBuff))
        m_kBuffList.RemoveBuff(kGrowthBuff);
}

// Does nothing while rising or dead, so the stand and die animations are not replaced.
void CMonster::SetIdleAni()
{
    if (m_nState == ST_IDLE)
        SetAnimation(kAniIdle, 1.0f);
    else if (m_nState == ST_BATTLE)
        SetAnimation(kAniBattleIdle, 1.0f);
}

void CMonster::SetMoveAni()
{
    // Update calls this every frame of a walk, so without this check a moving monster would cut
    // off its own attack or skill animation.
    if (const CsC_AniProp* pAni = GetAniProp())
        if (CsC_AniProp::IsAttackAni(pAni->GetAniID()) || CsC_AniProp::IsSkillAni(pAni->GetAniID()))
            return;
    if (m_nState == ST_IDLE) {
        const CsC_PathProp* pPath = CsC_GetPathProp(this);
        SetAnimation(pPath != nullptr && pPath->IsSlow() ? kAniWalk : kAniRun, 1.0f);
    } else if (m_nState == ST_BATTLE) {
        SetAnimation(kAniBattleRun, 1.0f);
    }
}

void CMonster::DeletePath()
{
    // Read before the base drops the path, since afterwards the answer would be lost. A monster
    // that was not moving keeps its current animation.
    const bool bWasMoving = IsPathMoving();
    CsC_AvObject::DeletePath();
    if (bWasMoving)
        SetIdleAni();
}

// --- death and removal ---

void CMonster::SetDieStat()
{
    if (sBASE_STAT* pStat = GetBaseStat())
        pStat->m_nHP = 0;
    m_kBuffList.Clear();
    m_nState = ST_DEAD;
    SetControlLock(1, 0);
    SetAnimation(kAniDie, 1.0f);
    SetAllControlLocks(1);
    if (g_pCharMng == nullptr)
        return;
    cCharSlotTable& kPartners = g_pCharMng->Pelkos();
    // Goes over every partner in the manager's table, not just those that fought this monster, and
    // drops the keyed effects of each one that has an effect property.
    for (sCHAR_SLOT* pSlot = kPartners.First(); pSlot != kPartners.End(); pSlot = pSlot->pNext)
        if (CsC_EffectProp* pEffects = pSlot->pObject->GetEffectProp())
            pEffects->RemoveKeyedEffects();
}

bool CMonster::OnAniEnd(int32_t nAniID)
{
    // Only the end of the die animation is handled here. It hands the monster to the world host's
    // dead list and plays the effect, scaled to the body: a model size of 100 at scale 1 gives
    // 2.0.
    if (nAniID != kAniDie)
        return CsC_AvObject::OnAniEnd(nAniID);
    GetWorldHost().AddDeadMonster(this);
    PlayWorldEffect("System/Pelko_Dead.nif", m_fModelSize * m_fScale * 0.01f * 2.0f);
    PlaySound("game\\D_Dead.wav");
    return true;
}

void CMonster::SetDeleteType(int32_t nType)
{
    CsC_AvObject::SetDeleteType(nType);
    if (nType != kTimeOverKind)
        return;
    DeletePath();
    PlayWorldEffect("System/TimeOver.nif", m_fModelSize * m_fScale * 0.027f);
    // Fades from the present alpha, so a monster that is already half transparent does not flash
    // back to full.
    if (CsC_AlphaProp* pAlpha = GetAlphaProp())
        pAlpha->SetAlpha(CsC_AlphaProp::FADE_OUT, pAlpha->GetAlpha());
}

// For a monster whose time ran out, stays true until the fade reaches exactly 0. Without an alpha
// property there is nothing to wait for and it is false at once.
bool CMonster::IsDeleting(float fUnused)
{
    if (m_nDeleteType != kTimeOverKind)
        return CsC_AvObject::IsDeleting(fUnused);
    const CsC_AlphaProp* pAlpha = GetAlphaProp();
    return pAlpha != nullptr && pAlpha->GetAlpha() != 0.0f;
}

// --- name colour ---

NiColor CMonster::LevelDifferenceColor(int32_t nDifference)
{
    NiColor kColor = kFarBelowColor;
    // No early exit: later bands overwrite earlier ones. A difference of 4 passes -9 to 3 and
    // stops matching at 6, so it gets the colour of band 3; -10 matches none and stays grey.
    for (const sLEVEL_BAND& kBand : kLevelBands)
        if (nDifference >= kBand.nFrom)
            kColor = kBand.kColor;
    return kColor;
}

NiColor CMonster::GetNameColor()
{
    int32_t nPlayerLevel = 0;
    if (!PlayerLevel(nPlayerLevel))
        return NiColor::WHITE;
    // The live stat goes before the table record, which only fills in when there is no base stat.
    const int32_t nLevel = GetBaseStat() != nullptr ? GetBaseStat()->m_nLevel : RecordLevel();
    return LevelDifferenceColor(nLevel - nPlayerLevel);
}

void CMonster::OnCriticalHit(CsC_AvObject* pTarget)
{
    if (pTarget == nullptr || pTarget->GetClassID() != CHAR_CLASS_PELKO_USER)
        return;
    if (g_pResist == nullptr || g_pResist->m_Global.nEnemyCriticalEffect == 0)
        return;
    UI::GetCameraView().PlayCameraEffect("Critical.nif");
}

// --- frame ---

void CMonster::Update(float fDeltaTime, int32_t nUnused)
{
    m_kBuffList.Update();
    if (IsPathMoving() && !IsControlLocked(0))
        SetMoveAni();
    CsC_AvObject::Update(fDeltaTime, nUnused);
    // Runs after the base update, so the rise has the last word on position and height in this
    // frame.
    if (m_nState == ST_RISING)
        UpdateRise(fDeltaTime);
    else
        m_fHeightOffset = 0.0f;
    // The step is per frame, not per second. The max stops it at the base: with base 1.0, a scale
    // of 1.02 goes to 1.0 and not to 0.99. In battle the size holds as long as the growth buff
    // lasts.
    if ((!m_kBuffList.HasBuff(kGrowthBuff) || m_nState == ST_IDLE) && m_fUserScale > m_fBaseScale)
        SetScale(std::max(m_fBaseScale, m_fUserScale - kShrinkStep), true);
    if (m_nState == ST_DEAD) {
        const CsC_AniProp* pAni = GetAniProp();
        // Restores the die animation if anything else replaced it after SetDieStat.
        if (pAni == nullptr || pAni->GetAniID() != kAniDie)
            SetAnimation(kAniDie, 1.0f);
    }
    // A monster in battle stance asks for its bar every frame; out of battle the bar goes with the range.
    if (m_nState == ST_BATTLE && g_pHpBarMng != nullptr)
        g_pHpBarMng->Add(sHP_BAR::TYPE_MONSTER, GetID());
}

void CMonster::RenderLate()
{
    const CsC_AlphaProp* pAlpha = GetAlphaProp();
    if (pAlpha != nullptr && pAlpha->IsOutOfRange())
        return;
    m_kLabel.Refresh();
    m_kLabel.Render();
}
