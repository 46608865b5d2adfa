// The quest-item effects: one row per effect, the rest take the plain mission sound.
#include "client/world/quest/QuestItemEffect.h"

#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_EffectProp.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int32_t kAniQuestUse = 901114;
constexpr int32_t kAniQuestAction = 901105;
constexpr int32_t kAniIdle = 901101;
constexpr uint32_t kTargetEffectFlags = 0x20000;
constexpr char kMissionSound[] = "_Quest\\Quest_Mission.wav";

// Control slot timers: slot 0 locks the player's control, slot 1 starts an animation when it runs out.
constexpr int32_t kTimerLock = 1;
constexpr int32_t kTimerAnimation = 2;

// PLACE_AHEAD and PLACE_BELOW create the model at a computed world position through the tamer's
// effect prop. PLACE_ON_TAMER and PLACE_ON_TARGET hand the file to the character's own AddEffect,
// so fDistance has no effect there.
enum ePLACE { PLACE_NONE, PLACE_AHEAD, PLACE_BELOW, PLACE_ON_TAMER, PLACE_ON_TARGET };

struct sROW
{
    uint32_t aIDs[2];  // 0: no second id
    const char* szFile;
    ePLACE ePlace;
    float fDistance;   // ahead of the tamer, or below it
    float fScale;
    int32_t nAni;      // 0: none
    float fLockTime;   // 0: no timed lock
    bool bUnlockAll;   // every control slot enabled again
    const char* szSound;
};

const sROW kRows[] = {
    { { 212, 291 }, "_Quest\\Antenna.nif", PLACE_AHEAD, 100.0f, 1.0f, kAniQuestUse, 3.0f, false, "_Quest\\Antenna.mp3" },
    { { 290, 307 }, "_Quest\\WaterFall0002.nif", PLACE_AHEAD, 220.0f, 7.0f, kAniQuestUse, 1.0f, false, kMissionSound },
    { { 329 }, "_Quest\\329.nif", PLACE_BELOW, 200.0f, 1.7f, kAniQuestUse, 2.0f, false, kMissionSound },
    { { 603 }, "_Quest\\Fireworks.nif", PLACE_ON_TAMER, 0.0f, 1.0f, 0, 0.0f, false, "_Quest\\Fireworks.wav" },
    { { 661 }, "_Quest\\Bomb.nif", PLACE_ON_TAMER, 0.0f, 2.0f, kAniQuestAction, 0.0f, true, "_Quest\\Bomb_Set.wav" },
    { { 697 }, "_Quest\\SmellBomb.nif", PLACE_ON_TARGET, 0.0f, 8.0f, 0, 0.0f, false, "_Quest\\Smell_Bomb.wav" },
    { { 707 }, nullptr, PLACE_NONE, 0.0f, 1.0f, kAniQuestAction, 0.0f, true, "_Quest\\water_Get.wav" },
};

// Either id of a row selects it, so 212 and 291 both give the antenna. Null means the effect has
// no row, and Play then falls back to the mission sound.
const sROW* FindRow(uint32_t nEffectID)
{
    for (const sROW& kRow : kRows) {
        if (std::find(std::begin(kRow.aIDs), std::end(kRow.aIDs), nEffectID) != std::end(kRow.aIDs))
            return &kRow;
    }
    return nullptr;
}

void PlaceAt(CsC_AvObject& kTamer, const NiPoint3& kPos, const sROW& kRow)
{
    if (CsC_EffectProp* pEffects = kTamer.GetEffectProp())
        pEffects->AddEffectAt(kRow.szFile, kPos.x, kPos.y, kPos.z, kRow.fScale);
}

} // namespace

namespace QuestItemEffect {

void Play(uint32_t nEffectID, CsC_AvObject* pTamer, CsC_AvObject* pTarget)
{
    if (pTamer == nullptr)
        return;
    const sROW* pRow = FindRow(nEffectID);
    if (pRow == nullptr) {
        pTamer->PlaySound(kMissionSound);
        return;
    }
    // The target effect is handled before any tamer step and returns, so its row's animation, lock
    // and unlock columns are not read. Without a target the call ends silently, with no fallback
    // sound.
    if (pRow->ePlace == PLACE_ON_TARGET) {
        if (pTarget == nullptr)
            return;
        pTarget->AddEffect(pRow->szFile, pRow->fScale, kTargetEffectFlags, false);
        pTarget->PlaySound(pRow->szSound);
        return;
    }
    if (pRow->nAni != 0)
        pTamer->SetAnimation(pRow->nAni, 1.0f);
    // Unlocking comes before the timed lock below. In the reverse order, a row with both settings
    // would have its fresh lock cleared at once.
    if (pRow->bUnlockAll)
        pTamer->SetAllControlLocks(0);
    // Both timers run for the same time, so control returns as the idle animation starts. For
    // effect 212 that is 3 seconds of kAniQuestUse, then kAniIdle.
    if (pRow->fLockTime > 0.0f) {
        pTamer->StartControlTimer(0, pRow->fLockTime, kTimerLock, kTimerLock);
        pTamer->StartControlTimer(1, pRow->fLockTime, kTimerAnimation, kAniIdle);
    }
    // For effect 290 the model stands 220 units along the tamer's direction at scale 7; for 329 it
    // sits 200 units lower on the z axis.
    switch (pRow->ePlace) {
    case PLACE_AHEAD:
        PlaceAt(*pTamer, pTamer->GetPos() + pTamer->GetDir() * pRow->fDistance, *pRow);
        break;
    case PLACE_BELOW:
        PlaceAt(*pTamer, pTamer->GetPos() - NiPoint3(0.0f, 0.0f, pRow->fDistance), *pRow);
        break;
    case PLACE_ON_TAMER:
        pTamer->AddEffect(pRow->szFile, pRow->fScale, 0, false);
        break;
    // PLACE_NONE ends here. Row 707 has a null file name, so it must not reach a case that loads a
    // model; its sound still plays below.
    default:
        break;
    }
    pTamer->PlaySound(pRow->szSound);
}

} // namespace QuestItemEffect
