// CsC_AvObject's reactions to the ends and the timed events of its animations: what follows an ended
// animation, and the sounds, hit effects, critical texts and projectiles of attack events. Game classes
// override OnAniEnd and OnAniEvent and call these bodies. Main thread only: the hit placement and the
// play-state block handed to the effects are single shared records.
#include "client/object/CsC_AvObject.h"

#include "client/object/CsC_AttackProp.h"
#include "client/object/CsC_EffectObject.h"

#include "client/shell/cResist.h"
#include "client/table/CsTableMng.h"

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using sEVENT = CsC_LoadSequence::sTEXTKEY_EVENT;
using sPLAY_STATE = CsC_SequencePlayer::sPLAY_STATE;

// OnAniEvent routes on these values, and an event of another type is ignored. LaunchProjectiles
// reads hit and special sound events itself while it walks the rest of an attack.
enum eEVENT_TYPE : int32_t { EV_EFFECT = 1, EV_SOUND = 2, EV_HIT = 3, EV_SPECIAL_SOUND = 4 };
// Play-state indexes.
constexpr int kProjectileFlag = 2;
// This slot holds the attack's outcome and is compared with CsC_AttackProp's HIT_ values. While a
// projectile is under way it travels in the flight record's nCurve field.
constexpr int kHitType = 3;
// -1 here stops PlayAttackEffects altogether, 0 adds no numbered effect, and another number n also
// shows System\Attackn.nif.
constexpr int kAttackEffect = 4;
// Not an index: the value of anExtra[0] that makes LaunchProjectiles fire at the extra targets
// instead of the one target.
constexpr int32_t kFollowUpTargets = 4;
constexpr int32_t kTranslatedCountry = 100;
constexpr int32_t kAniIdle = 901101;
constexpr int32_t kAniWalk = 901201;

// The one hit placement and the one play-state block that every object's hit effects receive.
sEVENT s_kHitPlacement;
// PlayAttackEffects overwrites this block on each call that gets past its first check, so its
// contents hold only until the next such call, for whichever object makes it.
sPLAY_STATE s_kSharedPlayState;

// Covers special sound values 0 to 7 and gives null outside that range, so the caller has to test
// the result before playing it.
const char* StrengthSound(int32_t nValue)
{
    static const char* const s_aszSounds[] = { ".\\Game\\D_att_L.wav",      ".\\Game\\D_att_M.wav",
                                               ".\\Game\\D_att_H.wav",      ".\\Game\\D_att_metal.wav",
                                               ".\\Game\\D_att_thrust.wav", ".\\Game\\D_att_wip.wav",
                                               ".\\Game\\D_att_stick.wav",  ".\\Game\\D_att_power.wav" };
    return nValue >= 0 && nValue < 8 ? s_aszSounds[nValue] : nullptr;
}

// These ids get the full clean-up in OnAniEnd: the hit target is cleared and all control locks are
// opened. 901602 and 901501 to 901504 are left out because they share only part of it.
bool IsAttackEnd(int32_t nAniID)
{
    return nAniID == 901301 || nAniID == 901302 || (nAniID >= 901311 && nAniID <= 901315) || nAniID == 901321 ||
           (nAniID >= 901401 && nAniID <= 901405) || nAniID == 901499 || nAniID == 901505;
}

} // namespace

// Returns true when the id has a follow-up here, even if the property that would carry it out is
// absent, and false with the object untouched for the remaining ids.
bool CsC_AvObject::OnAniEnd(int32_t nAniID)
{
    // These go straight to idle and not through SetDefaultAni, so an object that has a path does
    // not start its move animation here.
    if (nAniID == 901103 || nAniID == 901104 || (nAniID >= 901111 && nAniID <= 901113)) {
        SetAnimation(kAniIdle, 1.0f);
        return true;
    }
    // Opens lock slot 1 and chains into 901107. The next case opens the same slot but lets
    // SetDefaultAni choose between moving and idling.
    if (nAniID == 901108) {
        SetControlLock(1, 0);
        SetAnimation(901107, 1.0f);
        return true;
    }
    if (nAniID == 901109) {
        SetControlLock(1, 0);
        SetDefaultAni();
        return true;
    }
    const bool bAttack = IsAttackEnd(nAniID);
    // Three degrees of clean-up share this branch: attack ends clear the hit target and open the
    // locks, 901602 only opens the locks, and 901501 to 901504 do neither. So the end of
    // knock-back animation 901504 leaves the locks set by KnockBack's timers as they are.
    if (bAttack || nAniID == 901602 || (nAniID >= 901501 && nAniID <= 901504)) {
        CsC_AttackProp* pAttack = CsC_GetAttackProp(this);
        if (bAttack && pAttack != nullptr)
            pAttack->ClearHitTarget();
        // Must come before SetDefaultAni, which reads lock slot 0: with that slot still locked, an
        // object with a path would go idle instead of moving on.
        if (bAttack || nAniID == 901602)
            SetAllControlLocks(0);
        SetDefaultAni();
        return true;
    }
    // The skill stances: the start of each one (9014x1) and the stance itself (9014x2) go on in the stance.
    if ((nAniID >= 901411 && nAniID <= 901415) || (nAniID >= 901421 && nAniID <= 901425)) {
        // The last digit picks the stance: 901413 gives 901421 + (3 - 1) = 901423, and 901423
        // gives itself again, so the stance repeats until something else sets another animation.
        CsC_Property* pAni = m_pProp[CsC_Property::ANIMATION];
        if (pAni != nullptr)
            pAni->SetAnimation(901421 + (nAniID % 10 - 1), 0, 1.0f);
        return true;
    }
    return false;
}

// Both pointers must be set or the event is dropped. The target is looked up anew for each event
// and is null when the object has no attack property, so each case below settles for itself
// whether it can do without one.
void CsC_AvObject::OnAniEvent(int32_t, const sEVENT* pEvent, sPLAY_STATE* pPlayState)
{
    if (pEvent == nullptr || pPlayState == nullptr)
        return;
    CsC_AttackProp* pAttack = CsC_GetAttackProp(this);
    CsC_AvObject* pTarget = pAttack != nullptr ? pAttack->GetTarget() : nullptr;
    switch (pEvent->nType) {
    case EV_EFFECT: {
        // An effect of the animation stays on the object: it never flies.
        const int32_t nFlag = pPlayState->anValue[kProjectileFlag];
        // The caller's own block is changed for the length of this call and put back below. Left
        // at 0, it would hand a wrong flag to a later projectile launch using the same block.
        pPlayState->anValue[kProjectileFlag] = 0;
        CsC_Property* pEffects = m_pProp[CsC_Property::EFFECT];
        if ((m_kCreate.dwPropFlags & PF_EFFECT) != 0 && pEffects != nullptr)
            pEffects->AddAttackEffect(pEvent->szText, pEvent, pPlayState, pEvent->fScalePercent);
        pPlayState->anValue[kProjectileFlag] = nFlag;
        break;
    }
    case EV_SOUND:
    case EV_SPECIAL_SOUND:
        // Without a target the hit sounds are played by this object itself.
        PlayEventSound(pEvent, pPlayState, pTarget != nullptr ? pTarget : this);
        break;
    case EV_HIT:
        switch (pEvent->nValue) {
        // These values need no target: with none, PlayAttackEffects places the effect at attack
        // range in front of this object.
        case 0:
        case 2:
            if (pAttack != nullptr)
                PlayAttackEffects(pEvent, pPlayState, pTarget);
            break;
        case 1:
            if (pTarget == nullptr || pTarget->GetRoot() == nullptr)
                break;
            // With no numbered attack effect the event's file goes straight onto the target and
            // the hit type is not consulted. Otherwise PlayAttackEffects decides, and it shows
            // nothing for a miss.
            if (pPlayState->anValue[kAttackEffect] == 0) {
                CsC_Property* pTargetEffects = pTarget->GetProp(CsC_Property::EFFECT);
                if (pTargetEffects != nullptr)
                    pTargetEffects->AddAttackEffect(pEvent->szText, pEvent, pPlayState, pEvent->fScalePercent);
            } else {
                PlayAttackEffects(pEvent, pPlayState, pTarget);
            }
            break;
        // Value 100 opens a projectile sequence. Values 101 and 102 have no case here because
        // LaunchProjectiles picks them up itself from the events that follow.
        case 100:
            if (pAttack != nullptr)
                LaunchProjectiles(pEvent, pPlayState);
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
}

// 0 silences everything PlayEventSound would play, projectile impacts included. PlayAniSound and
// the launch sound in LaunchProjectiles do not look at it.
uint8_t g_bCharSound = 1;

// Plays one sound event, for OnAniEvent and for projectiles in flight. Neither the event nor the
// play state may be null. Plain sounds, footsteps and voices come from this object, while hit
// sounds come from the target passed in.
void CsC_AvObject::PlayEventSound(const sEVENT* pEvent, const sPLAY_STATE* pPlayState, CsC_AvObject* pTarget)
{
    if (g_bCharSound == 0)
        return;
    // A plain sound is skipped while the walk animation 901201 is the current one. An object
    // without an animation property still plays it.
    if (pEvent->nType == EV_SOUND) {
        CsC_Property* pAni = m_pProp[CsC_Property::ANIMATION];
        if (pAni == nullptr || pAni->GetAniID() != kAniWalk)
            PlaySound(pEvent->szText);
        return;
    }
    if (pEvent->nType != EV_SPECIAL_SOUND)
        return;

    char szPath[128];
    const int32_t nValue = pEvent->nValue;
    // In each pair the higher value, 13 or 14, also asks IsPlayVoice, while 10 and 11 skip that
    // question. The voice option in the settings governs only 10 and 13.
    const bool bVoice = nValue == 10 || nValue == 13;
    const bool bPartner = nValue == 11 || nValue == 14;
    if (nValue == 8) {
        PlaySound(".\\Game\\T_foot_N_01.wav");
    } else if (nValue == 9) {
        PlaySound(".\\Game\\T_foot_N_02.wav");
    } else if (bVoice) {
        if ((nValue == 13 && !IsPlayVoice()) || g_pResist == nullptr || g_pResist->m_Global.bVoice == 0)
            return;
        // Country 100 uses the event text as it stands under Kor_Tr. Other countries use Kor_Org
        // and get a 2 after the text, so Hit becomes Language\Kor_Org\Hit2. A path of more than
        // 127 characters is cut to fit.
        if (g_nCountryCode == kTranslatedCountry)
            std::snprintf(szPath, sizeof(szPath), "%s%s", "Language\\Kor_Tr\\", pEvent->szText);
        else
            std::snprintf(szPath, sizeof(szPath), "%s%s2", "Language\\Kor_Org\\", pEvent->szText);
        PlaySound(szPath);
    } else if (bPartner) {
        if (nValue == 14 && !IsPlayVoice())
            return;
        std::snprintf(szPath, sizeof(szPath), "%s%s", "Pelko\\", pEvent->szText);
        PlaySound(szPath);
    } else if (nValue == 12) {
        if (IsPlayVoice())
            PlaySound(pEvent->szText);
    } else if (nValue == 101) {
        // Value 101 plays the event's own file for each hit type but a miss, which has its fixed
        // sound.
        if (pTarget != nullptr)
            pTarget->PlaySound(pPlayState->anValue[kHitType] == CsC_AttackProp::HIT_MISS ? ".\\Game\\D_att_miss.wav"
                                                                                          : pEvent->szText);
    } else {
        if (pTarget == nullptr)
            return;
        const int32_t nHitType = pPlayState->anValue[kHitType];
        if (nHitType == CsC_AttackProp::HIT_MISS) {
            pTarget->PlaySound(".\\Game\\D_att_miss.wav");
            return;
        }
        // The critical sound comes in addition to the strength sound below, and only once the
        // event cursor has moved past the hit sound index, so earlier sounds of the same attack
        // stay ordinary.
        if (nHitType == CsC_AttackProp::HIT_CRITICAL) {
            CsC_Property* pAni = m_pProp[CsC_Property::ANIMATION];
            const CsC_SequencePlayer* pPlayer = pAni != nullptr ? pAni->GetPlayer() : nullptr;
            if (pPlayer != nullptr && pPlayer->GetHitSoundIndex() < pPlayer->GetEventCursor())
                pTarget->PlaySound(".\\Game\\D_att_cri.wav");
        }
        // Values outside 0 to 7 give null and add nothing. HIT_SKILL_HELD is not in the list
        // below, so such a hit shows its effects but makes no strength sound.
        const char* szStrength = StrengthSound(nValue);
        if (szStrength != nullptr && (nHitType == CsC_AttackProp::HIT_NORMAL ||
                                      nHitType == CsC_AttackProp::HIT_CRITICAL || nHitType == CsC_AttackProp::HIT_SKILL))
            pTarget->PlaySound(szStrength);
    }
}

// Copies the event and replaces its position with a random point around the target. The result
// points at the shared record, so it has to be used before the next call overwrites it.
const CsC_LoadSequence::sTEXTKEY_EVENT* CsC_AvObject::MakeHitPlacement(const sEVENT* pEvent, CsC_AvObject* pTarget)
{
    s_kHitPlacement = *pEvent;
    NiPoint3 kAim;
    // Aims at half the target's tool height, or without a target at the point one attack range
    // along this object's direction.
    if (pTarget != nullptr) {
        kAim = pTarget->GetPos();
        kAim.z += pTarget->GetToolHeight() * 0.5f;
    } else {
        kAim = m_vPos + m_vDir * GetAttackRange();
    }
    // The offset is measured from this object, not from the target, because the effect is added to
    // this object's effect property.
    NiPoint3 kOffset = kAim - m_vPos;

    // The three components are drawn in order x, y, z, then the length.
    const float fRandX = static_cast<float>(std::rand() % 100 - 50);
    const float fRandY = static_cast<float>(std::rand() % 110 - 55);
    const float fRandZ = static_cast<float>(std::rand() % 20 - 10);
    // Only the direction survives Normalize. x runs from -50 to 49 and y from -55 to 54, but z
    // only from -10 to 9, so the spread is mostly sideways.
    NiPoint3 kSpread(fRandX, fRandY, fRandZ);
    kSpread.Normalize();
    float fLength = 0.0f;
    if (pTarget != nullptr) {
        // A size of 80 gives a length from 0 to 118.5. A size that truncates to 0 or less uses
        // 100, which also keeps the modulo from dividing by zero.
        const int32_t nSize = static_cast<int32_t>(pTarget->m_fModelSize);
        fLength = static_cast<float>(std::rand() % (nSize > 0 ? nSize : 100)) * 1.5f;
    } else {
        fLength = static_cast<float>(std::rand() % 60);
    }
    kOffset += kSpread * fLength;

    // Replaces all flags copied from the event, so that the position is taken from the offset
    // alone. The copied text, time and scale stay.
    s_kHitPlacement.dwFlags = sEVENT::AT_OFFSET;
    s_kHitPlacement.afOffset[0] = kOffset.x;
    s_kHitPlacement.afOffset[1] = kOffset.y;
    s_kHitPlacement.afOffset[2] = kOffset.z;
    return &s_kHitPlacement;
}

// Shows one hit according to the play state's hit type and attack effect number. The target may be
// null, but one that is set must be loaded or nothing is shown. Event value 1 puts the effect on
// the target, and other values place it near the target through this object's effects.
void CsC_AvObject::PlayAttackEffects(const sEVENT* pEvent, const sPLAY_STATE* pPlayState, CsC_AvObject* pTarget)
{
    const int32_t nAttackEffect = pPlayState->anValue[kAttackEffect];
    if (nAttackEffect == -1 || (pTarget != nullptr && !pTarget->IsLoaded()))
        return;
    // Works on a copy because the caller's block is const and keeps its projectile flag. With the
    // flag at 0 in the copy, these effects stay put instead of flying.
    s_kSharedPlayState = *pPlayState;
    s_kSharedPlayState.anValue[kProjectileFlag] = 0;

    CsC_Property* pOwnEffects = m_pProp[CsC_Property::EFFECT];
    CsC_Property* pTargetEffects = pTarget != nullptr ? pTarget->GetProp(CsC_Property::EFFECT) : nullptr;
    const float fOwnSize = GetToolHeight();
    // An effect placed near the target on this object's effects, sized by this object.
    auto AddPlaced = [&](const char* szFile) {
        if (pOwnEffects == nullptr)
            return;
        // Drawn anew for each file, so two effects of the same hit land at different points.
        const sEVENT* pPlacement = MakeHitPlacement(pEvent, pTarget);
        // A tool height of 100 leaves the event's scale unchanged, and a height of 150 with a
        // scale of 1 gives 1.5.
        pOwnEffects->AddAttackEffect(szFile, pPlacement, &s_kSharedPlayState, fOwnSize * 0.01f * pPlacement->fScalePercent);
    };
    auto AddOnTarget = [&]() {
        if (pTargetEffects != nullptr)
            pTargetEffects->AddAttackEffect(pEvent->szText, pEvent, &s_kSharedPlayState, pEvent->fScalePercent);
    };

    int32_t nHitType = pPlayState->anValue[kHitType];
    // Until the last hit event has passed, a critical attack shows ordinary hits, so an attack of
    // several hits saves its critical effects and text for the end.
    if (nHitType == CsC_AttackProp::HIT_CRITICAL && !HitEventsPassed())
        nHitType = CsC_AttackProp::HIT_NORMAL;

    char szAttack[128];
    std::snprintf(szAttack, sizeof(szAttack), "System\\Attack%d.nif", nAttackEffect);
    if (nHitType == CsC_AttackProp::HIT_CRITICAL) {
        if (pTarget != nullptr)
            OnCriticalHit(pTarget);
        if (pEvent->nValue == 1) {
            AddOnTarget();
        } else {
            AddPlaced("System\\CriticalAttack.nif");
            if (nAttackEffect != 0)
                AddPlaced(szAttack);
        }
        // The text floats over this object, not over the target, at half its tool height. The
        // return after it keeps the ordinary hit effects below from being added as well.
        if (pOwnEffects != nullptr)
            pOwnEffects->AddEffectAt("System\\Critical_Text.nif", m_vPos.x, m_vPos.y, m_vPos.z + fOwnSize * 0.5f, 1.3f);
        return;
    }
    // A miss, like each other type not named here, ends without an effect.
    if (nHitType != CsC_AttackProp::HIT_NORMAL && nHitType != CsC_AttackProp::HIT_SKILL &&
        nHitType != CsC_AttackProp::HIT_SKILL_HELD)
        return;
    if (pEvent->nValue == 1) {
        AddOnTarget();
    } else {
        AddPlaced(pEvent->nValue == 0 ? "System\\Attack.nif" : pEvent->nValue == 2 ? pEvent->szText : "");
    }
    if (nAttackEffect != 0)
        AddPlaced(szAttack);
}

// Launches the projectiles of one attack and hands each the later events it must act out on
// impact. It runs through the player's following events until a hit event of value 102 or the end.
// For 101, hit 1, sound, 101, hit 0, 102, the first projectile gets hit 1 and the sound, and the
// second gets hit 0.
void CsC_AvObject::LaunchProjectiles(const sEVENT*, sPLAY_STATE* pPlayState)
{
    CsC_AttackProp* pAttack = CsC_GetAttackProp(this);
    CsC_Property* pAni = m_pProp[CsC_Property::ANIMATION];
    CsC_SequencePlayer* pPlayer = pAni != nullptr ? pAni->GetPlayer() : nullptr;
    CsC_Property* pEffects = m_pProp[CsC_Property::EFFECT];
    if (pAttack == nullptr || pPlayer == nullptr)
        return;
    const bool bFollowUps = pPlayState->anExtra[0] == kFollowUpTargets;
    std::vector<CsC_AvObject*> kProjectiles;

    auto Launch = [&](const sEVENT* pLaunch, CsC_AvObject* pTarget) {
        if (pEffects == nullptr)
            return;
        // The play state goes in with its projectile flag intact, unlike in the other effect
        // paths, which set it to 0 first.
        CsC_AvObject* pProjectile = pEffects->AddAttackEffect(pLaunch->szText, pLaunch, pPlayState, pLaunch->fScalePercent);
        if (pProjectile == nullptr)
            return;
        pProjectile->SetTarget(pTarget);
        // Gives the projectile the launch event's time, the reference point for the events added
        // to it afterwards.
        pProjectile->SetEventOffset(pLaunch->fTime);
        kProjectiles.push_back(pProjectile);
    };

    for (const sEVENT* pNext = pPlayer->NextEvent(); pNext != nullptr; pNext = pPlayer->NextEvent()) {
        if (pNext->nType == EV_HIT) {
            if (pNext->nValue >= 0 && pNext->nValue <= 2) {
                // With follow-up targets each projectile launched so far gets the hit, so all the
                // targets show it. Otherwise it belongs to the latest projectile, and a hit before
                // the first launch is dropped.
                if (bFollowUps) {
                    for (CsC_AvObject* pProjectile : kProjectiles)
                        pProjectile->AddHitEvent(pNext);
                } else if (!kProjectiles.empty()) {
                    kProjectiles.back()->AddHitEvent(pNext);
                }
            } else if (pNext->nValue == 101) {
                if (bFollowUps) {
                    // One projectile for each extra target. If there are none, the launch event
                    // does nothing.
                    for (const auto& kExtra : pAttack->GetExtraTargets())
                        Launch(pNext, kExtra.second);
                } else {
                    Launch(pNext, pAttack->GetTarget());
                }
            } else if (pNext->nValue == 102) {
                break;
            }
        } else if (pNext->nType == EV_SPECIAL_SOUND) {
            // Value 100 is heard at once from this object. Other sounds wait for the latest
            // projectile alone, even with several targets, so a volley does not repeat the same
            // sound for each one.
            if (pNext->nValue == 100)
                PlaySound(pNext->szText);
            else if (!kProjectiles.empty())
                kProjectiles.back()->AddOtherEvent(pNext);
        }
    }
}

// True once the event cursor is beyond the last hit event: with hit events at 2 and 5, a cursor of
// 5 still gives false and 6 gives true. Without a player or hit events it is false, which makes a
// critical show as a normal hit.
bool CsC_AvObject::HitEventsPassed()
{
    CsC_Property* pAni = m_pProp[CsC_Property::ANIMATION];
    const CsC_SequencePlayer* pPlayer = pAni != nullptr ? pAni->GetPlayer() : nullptr;
    if (pPlayer == nullptr || pPlayer->GetHitCount() <= 0 || pPlayer->GetHitEvents() == nullptr ||
        pPlayer->GetHitEvents()->empty())
        return false;
    return pPlayer->GetHitEvents()->back() < pPlayer->GetEventCursor();
}

// A projectile's impact: its hit event shows on the target as if the attack had hit there.
void CsC_OnProjectileHit(CsC_AvObject* pOwner, const sEVENT* pEvent, const CsC_EffectObject::sFLIGHT& kFlight,
                     CsC_AvObject* pTarget)
{
    // The flight record carries the attack's values from the launch, so the hit type and effect
    // number are those of that moment, whatever the owner is doing now. The owner must not be
    // null.
    const sPLAY_STATE kState = CsC_PlayStateOfFlight(kFlight);
    CsC_Property* pTargetEffects = pTarget != nullptr ? pTarget->GetProp(CsC_Property::EFFECT) : nullptr;
    // The same shortcut as in OnAniEvent: the event's file goes onto the target without asking for
    // the hit type. A target that is absent or not loaded shows nothing.
    if (pEvent->nValue == 1 && kState.anValue[kAttackEffect] == 0) {
        if (pTargetEffects != nullptr && pTarget->IsLoaded())
            pTargetEffects->AddAttackEffect(pEvent->szText, pEvent, &kState, pEvent->fScalePercent);
        return;
    }
    // A critical is still checked by HitEventsPassed, against the owner's animation at the time of
    // impact and not of the launch.
    pOwner->PlayAttackEffects(pEvent, &kState, pTarget);
}

// A projectile's other events: the hit sounds, on the target.
void CsC_OnProjectileEvent(CsC_AvObject* pOwner, const sEVENT* pEvent, const CsC_EffectObject::sFLIGHT& kFlight,
                       CsC_AvObject* pTarget)
{
    const sPLAY_STATE kState = CsC_PlayStateOfFlight(kFlight);
    pOwner->PlayEventSound(pEvent, &kState, pTarget != nullptr ? pTarget : pOwner);
}

// The first two slots hold the bits of floats in integers, so they are reinterpreted and not
// converted: 1.0f is stored as 1065353216, and a plain cast would turn that into a huge speed.
CsC_EffectObject::sFLIGHT CsC_FlightOfPlayState(const sPLAY_STATE& kState)
{
    CsC_EffectObject::sFLIGHT kFlight;
    kFlight.fSpeed = std::bit_cast<float>(kState.anValue[0]);
    kFlight.fAccel = std::bit_cast<float>(kState.anValue[1]);
    kFlight.nKind = kState.anValue[2];
    kFlight.nCurve = kState.anValue[3];
    kFlight.nValue4 = kState.anValue[4];
    kFlight.fRate = kState.fRate;
    kFlight.nValue6 = kState.anExtra[0];
    kFlight.nValue7 = kState.anExtra[1];
    return kFlight;
}

// The exact inverse of CsC_FlightOfPlayState. Both must change together, since a value carried by
// only one of them would be lost between launch and impact.
sPLAY_STATE CsC_PlayStateOfFlight(const CsC_EffectObject::sFLIGHT& kFlight)
{
    sPLAY_STATE kState;
    kState.anValue[0] = std::bit_cast<int32_t>(kFlight.fSpeed);
    kState.anValue[1] = std::bit_cast<int32_t>(kFlight.fAccel);
    kState.anValue[2] = kFlight.nKind;
    kState.anValue[3] = kFlight.nCurve;
    kState.anValue[4] = kFlight.nValue4;
    kState.fRate = kFlight.fRate;
    kState.anExtra[0] = kFlight.nValue6;
    kState.anExtra[1] = kFlight.nValue7;
    return kState;
}
