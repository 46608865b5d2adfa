// CTamer's animations, battle that follows its partner, emotes, riding, the frame update and the pet.
#include "client/world/characters/CTamer.h"

#include "client/object/CsC_AniProp.h"
#include "client/object/CsC_PathProp.h"
#include "client/shell/sound/CSoundMgr.h"
#include "client/table/CsItemMng.h"
#include "client/table/CsItemMng_records.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CPelko.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int32_t kAniIdle = 901101;
constexpr int32_t kAniBattleIdle = 901102;
constexpr int32_t kAniGreeting = 901105;
constexpr int32_t kAniAlternateIdle = 901106;
constexpr int32_t kAniSitDown = 901107;
constexpr int32_t kAniSeated = 901108;
constexpr int32_t kAniStandUp = 901109;
constexpr int32_t kAniEventItem = 901112;
constexpr int32_t kAniCaptureFail = 901113;
constexpr int32_t kAniMove = 901202;
constexpr int32_t kAniAlternateMove = 901204;
constexpr int32_t kAniChargeSpirit = 901602;
constexpr int32_t kAniEmote1 = 901801;
constexpr int32_t kAniEmote2 = 901802;
constexpr int32_t kAniEmote4 = 901803;
constexpr int32_t kAniEmoteOdd = 901804;
// IsOneShotAni and OnAniEnd test the emotes as a range from kAniEmote1 to this one, so a new emote
// must lie between them.
constexpr int32_t kAniEmoteEven = 901805;
constexpr int32_t kAniFirstAction = 901901;
constexpr int32_t kAniLastAction = 901999;

// Names the animations that a walk must not cut off; SetMoveAni asks before it changes the pose.
bool IsOneShotAni(int32_t nAniID)
{
    return nAniID == kAniGreeting || nAniID == kAniEventItem || nAniID == kAniChargeSpirit ||
           (nAniID >= kAniEmote1 && nAniID <= kAniEmoteEven) || (nAniID >= kAniFirstAction && nAniID <= kAniLastAction);
}

} // namespace

// --- helpers ---

CPelko* CTamer::FindPartner() const
{
    // An index of zero or less means no partner. The upper bound is checked before the value is
    // used as a table index.
    if (g_pCharMng == nullptr || m_nPartnerIndex <= 0 || m_nPartnerIndex >= CCharMng::kTableCapacity)
        return nullptr;
    return AsPelko(g_pCharMng->GetPelko(static_cast<uint32_t>(m_nPartnerIndex)));
}

bool CTamer::IsPathMoving() const
{
    return CsC_HasPath(this);
}

int32_t CTamer::CurrentAniID() const
{
    const CsC_AniProp* pAni = GetAniProp();
    return pAni != nullptr ? pAni->GetAniID() : 0;
}

// --- stance animations ---

void CTamer::SetIdleAni()
{
    const bool bSeated = m_kStateFlags.Has(kSeatedFlag);
    const int32_t nCurrent = CurrentAniID();
    if (!bSeated && (nCurrent == kAniSitDown || nCurrent == kAniSeated)) {
        SetAnimation(kAniStandUp, 1.0f);
        return;
    }
    // A rider's pose is not changed here.
    if (m_nRideState != RIDE_OFF)
        return;
    if (!bSeated) {
        if (m_nBattleState == BS_IDLE)
            SetAnimation(m_bAlternatePose ? kAniAlternateIdle : kAniIdle, 1.0f);
        else if (m_nBattleState == BS_BATTLE)
            SetAnimation(kAniBattleIdle, 1.0f);
        return;
    }
    // Sitting down or already seated is left alone, so the pose is not started again.
    if (m_nBattleState <= BS_BATTLE && nCurrent != kAniSitDown && nCurrent != kAniSeated) {
        SetControlLock(1, 0);
        SetAnimation(kAniSeated, 1.0f);
    }
}

void CTamer::SetMoveAni()
{
    // One-shot animations play to their end, and a rider keeps its riding pose even while the
    // partner walks.
    if (IsOneShotAni(CurrentAniID()) || m_nRideState != RIDE_OFF || m_nBattleState > BS_BATTLE)
        return;
    SetAnimation(m_bAlternatePose ? kAniAlternateMove : kAniMove, 1.0f);
}

void CTamer::DeletePath()
{
    // Has to be read before the path is deleted, since afterwards the answer would be false and
    // the idle pose would not be set.
    const bool bWasMoving = IsPathMoving();
    CsC_PartObject::DeletePath();
    if (bWasMoving)
        SetIdleAni();
}

void CTamer::OnAniStart(int32_t nAniID)
{
    // The failed-capture pose plays its sound from the tamer's sound folder.
    if (nAniID == kAniCaptureFail) {
        PlayAniSound(nAniID);
        return;
    }
    CsC_PartObject::OnAniStart(nAniID);
}

bool CTamer::OnAniEnd(int32_t nAniID)
{
    // These return to the default pose without touching the control locks, unlike the emotes
    // below.
    if (nAniID >= kAniFirstAction && nAniID <= kAniLastAction) {
        SetDefaultAni();
        return true;
    }
    if (nAniID == kAniGreeting || (nAniID >= kAniEmote1 && nAniID <= kAniEmoteEven)) {
        // Releases the locks that PlayEmote set. If an emote were left out of this range, its
        // locks would not be lifted here.
        SetAllControlLocks(0);
        SetDefaultAni();
        return true;
    }
    return CsC_PartObject::OnAniEnd(nAniID);
}

// --- battle ---

void CTamer::SetBattle()
{
    if (IsDead())
        return;
    m_nBattleState = BS_BATTLE;
    SetDefaultAni();
}

void CTamer::SetBattleEnd()
{
    if (IsDead())
        return;
    m_nBattleState = BS_IDLE;
    SetDefaultAni();
}

// --- one-shot shows ---

void CTamer::PlayGreeting()
{
    SetAnimation(kAniGreeting, 2.0f);
}

void CTamer::ChargeSpirit(CsC_AvObject* pTarget)
{
    // The locks are lifted for the animation and the turn towards the target, and locks 1 and 0
    // are set once both have been ordered.
    SetControlLock(1, 0);
    SetControlLock(2, 0);
    SetAnimation(kAniChargeSpirit, 1.0f);
    AddEffect("System/Kvessa_Charge.nif", 1.0f, 0, true);
    if (pTarget != nullptr)
        SetDestRotToward(pTarget);
    SetControlLock(1, 1);
    SetControlLock(0, 1);
}

void CTamer::PlayEmote(int32_t nAniID)
{
    if (m_bBusy)
        return;
    // The path goes first because deleting it may set the idle pose, which would replace the emote
    // if it came later.
    DeletePath();
    SetAnimation(nAniID, 1.0f);
    SetAllControlLocks(1);
}

void CTamer::Emote1() { PlayEmote(kAniEmote1); }
void CTamer::Emote2() { PlayEmote(kAniEmote2); }
void CTamer::Emote3()
{
    // PlayEmote makes the same test, but leaving here also saves the random draw.
    if (m_bBusy)
        return;
    PlayEmote(std::rand() % 2 == 0 ? kAniEmoteEven : kAniEmoteOdd);
}
void CTamer::Emote4() { PlayEmote(kAniEmote4); }

void CTamer::SetAura(uint32_t nItemID)
{
    // The item is recorded before the effect is looked up, so an aura without an effect file still
    // counts as worn, just without show or sound.
    m_PartInfo[PART_BODY_ITEM].nItemID = nItemID;
    if (AuraEffectFile(nItemID) == nullptr)
        return;
    AddEffect("system\\T_Aura\\T_Aura_Sorn_Set.nif", 1.0f, 0, true);
    PlayStaticSound("pelko\\skill\\casting_10.wav");
    PlayStaticSound("game\\Character_levelup_01.wav");
}

void CTamer::PlayEventItem(uint32_t nItemID)
{
    SetAnimation(kAniEventItem, 1.0f);
    const CsItemMng::sINFO* pItem =
        g_pItemMng != nullptr ? FindRecord(g_pItemMng->GetItemMap(), static_cast<int32_t>(nItemID)) : nullptr;
    // The animation above has already started by now; an unknown item or an empty name only loses
    // the effect.
    if (pItem == nullptr || pItem->szCol40[0] == '\0')
        return;
    char szFile[96];
    // The precision limits the read to the size of the field, so a name that fills it without an
    // end mark is not read past. A result too long for szFile is cut and still ended.
    std::snprintf(szFile, sizeof szFile, "Event\\%.*s.nif", static_cast<int>(sizeof pItem->szCol40), pItem->szCol40);
    AddEffect(szFile, 1.0f, 0, true);
}

// --- riding ---

bool CTamer::StartRide()
{
    if (IsDead() || IsRide())
        return false;
    const CPelko* pPartner = FindPartner();
    // Only a partner with a ride record can be ridden. All tests come before the first change, so
    // a refusal leaves the tamer as it was.
    if (pPartner == nullptr || pPartner->GetRideRecord() == nullptr)
        return false;
    // Lock 0 stays set for the whole ride and EndRide releases it. Meanwhile Update takes the
    // tamer's position from the partner.
    SetControlLock(0, 1);
    m_nRideState = RIDE_ON;
    SetDefaultAni();
    return true;
}

bool CTamer::EndRide()
{
    if (IsDead() || !IsRide())
        return false;
    m_fRideOffset = 0.0f;
    SetControlLock(0, 0);
    m_nRideState = RIDE_OFF;
    SetDefaultAni();
    // Without a partner the tamer stays where it is and the ride still ends.
    if (const CPelko* pPartner = FindPartner())
        SetPos(pPartner->GetPos());
    // A path from before the ride would start from the wrong place, so it is reset after the move.
    if (CsC_PathProp* pPath = CsC_GetPathProp(this))
        pPath->ResetPath();
    return true;
}

// --- frame ---

void CTamer::Update(float fDeltaTime, int32_t nUnused)
{
    m_kBuffList.Update();
    // The event costume is put back whenever another one sits in the costume part. Zero means no
    // event costume.
    if (m_nEventCostume != 0 && static_cast<int32_t>(m_PartInfo[PART_COSTUME].nItemID) != m_nEventCostume)
        ChangePart(sPART_RECORD{ static_cast<uint32_t>(m_nEventCostume), PART_COSTUME, kEventCostumeValue }, false);
    CPelko* pPartner = FindPartner();
    // While the partner evolves, its battle flag is not followed and the tamer keeps its present
    // state.
    if (pPartner != nullptr && !pPartner->IsEvolving()) {
        // The states are compared first, so the stance is set on a change and not in each frame.
        if (pPartner->IsBattle() && m_nBattleState != BS_BATTLE)
            SetBattle();
        else if (!pPartner->IsBattle() && m_nBattleState == BS_BATTLE)
            SetBattleEnd();
    }
    if (IsPathMoving() && !IsControlLocked(0))
        SetMoveAni();
    if (IsRide() && pPartner != nullptr) {
        // The rider sits where its partner stands.
        SetPos(pPartner->GetPos());
        SetRotation(pPartner->GetRotation(), true);
        if (CsC_HasPath(pPartner) && !pPartner->IsControlLocked(0))
            SetMoveAni();
    }
    // Comes last, so the base update works with the position, rotation and animation chosen above.
    CsC_PartObject::Update(fDeltaTime, nUnused);
}

// --- the pet ---

void CTamer::CreatePet(uint32_t nTypeID, float fScale)
{
    if (g_pCharMng == nullptr)
        return;
    // The pet is registered under the tamer's m_nIDX, which DeletePet uses to remove it again.
    // Creation may give null, and the scale is skipped then.
    m_pPet = g_pCharMng->CreatePat(this, m_nIDX, nTypeID, m_vPos.x, m_vPos.y, m_vPos.z, m_fRot);
    if (m_pPet != nullptr)
        m_pPet->SetScale(fScale);
}

void CTamer::DeletePet()
{
    if (m_pPet != nullptr && g_pCharMng != nullptr)
        g_pCharMng->DeletePat(m_nIDX);
    // Cleared even if the manager is already gone, so no stale pointer is left behind.
    m_pPet = nullptr;
}
