// The partner's equipment formulas: apply entries against a stat, the slots' skills, sockets and options.

#include "client/shell/formula/GameFormula.h"
#include "client/shell/formula/FormulaRecords.h"
#include "client/shell/formula/FormulaSupport.h"
#include "client/shell/formula/IGameFormulaPlayer.h"

#include "net/ServerTime.h"

namespace GameFormula {

using namespace Records;

bool IsTimedItemRunning(const CsItemMng::sINFO& kItem, int32_t nTimeValue)
{
    // An item without a time limit passes before its time value is looked at. The comparison is
    // strict, so an item whose end equals the server time no longer counts.
    return !IsTimed(kItem) || (nTimeValue != -1 && nTimeValue > GetServerTime());
}

namespace {

// Target 20 stands for max HP, max Kvessa, attack and defence together.
bool EntryApplies(const sAPPLY& kApply, int nCode)
{
    // An entry with operation 0 is skipped even when its target matches the stat.
    if (Operation(kApply) == 0)
        return false;
    const int32_t nTarget = Target(kApply);
    return nTarget == nCode || (nTarget == 20 && (nCode == 3 || nCode == 4 || nCode == 5 || nCode == 7));
}

// The partner's own value of the stat that percentage entries scale.
int32_t PelkoBaseOf(const sPELKO_KEY* pKey, int nCode)
{
    // A stat function answers 0 when a record is missing. Percentage entries then add nothing,
    // while the flat ones (101, 403, 404) still count.
    switch (nCode) {
    case 3: return GetStatBonusMaxHP(pKey);
    case 4: return GetStatBonusMaxKvessa(pKey);
    case 5: return GetStatBonusC(pKey);
    case 6: return GetStatBonusB(pKey);
    case 7: return GetStatBonusDefence(pKey);
    case 8: return GetStatBonusA(pKey);
    // Back from seconds to whole milliseconds. GetAttackSpeed already includes the play mode, so a
    // creature with 2000 ms gives 2000 normally and 1428 in play mode 2.
    case 10: return static_cast<int32_t>(GetAttackSpeed(pKey->nPelkoId) * 1000.0f);
    default: return 0;
    }
}

// The installed player's slot when it holds an item known to the item table.
const CsItemMng::sINFO* SlotItem(const IGameFormulaPlayer& kPlayer, int nSlot, IGameFormulaPlayer::sEQUIP_SLOT& kSlot)
{
    // The range is checked before the player is asked. Callers read kSlot only after a non-null
    // result, because a refused slot need not have filled it.
    if (nSlot < 0 || nSlot >= IGameFormulaPlayer::kEquipSlotCount || !kPlayer.GetEquipSlot(nSlot, kSlot))
        return nullptr;
    return FindItem(kSlot.nItemCode);
}

// The item's level requirements against the levels given.
bool LevelsMet(const CsItemMng::sINFO& kItem, int32_t nPelkoLevel, int32_t nTamerLevel)
{
    return RequiredPelkoLevel(kItem) <= nPelkoLevel && RequiredTamerLevel(kItem) <= nTamerLevel;
}

} // namespace

int32_t ApplySkillBonus(const sPELKO_KEY* pKey, const sAPPLY* pEntries, int nCode)
{
    if (pKey == nullptr || pEntries == nullptr)
        return 0;
    // Read once before the loop, so percentage entries share one base and don't compound: two 102
    // entries of 10 on a base of 1000 add 100 each, 200 in all.
    const int64_t a = PelkoBaseOf(pKey, nCode);
    int64_t nTotal = 0;
    for (int i = 0; i < 3; ++i) {
        const sAPPLY& kApply = pEntries[i];
        if (!EntryApplies(kApply, nCode))
            continue;
        const int64_t nValue = BaseValue(kApply);
        switch (Operation(kApply)) {
        case 101: nTotal += nValue; break;
        case 102: nTotal += static_cast<int64_t>(static_cast<double>(a * nValue) * kF01 + kF00001); break;
        // No 0.0001 is added here, and the value is scaled before it meets the base. A value of 10
        // on a base of 1000 comes to 99.999998 and is cut to 99, where 102 gives 100, so the two
        // cases can't be merged.
        case 105: nTotal += static_cast<int64_t>(static_cast<double>(nValue) * kF01 * static_cast<double>(a)); break;
        case 403:
        // These ignore the base value: an entry of 3 adds 300.
        case 404: nTotal += nValue * 100; break;
        default: break;
        }
    }
    // Attack-speed bonuses lower the time between attacks: every applied entry counts down.
    return static_cast<int32_t>(nCode == 10 ? -nTotal : nTotal);
}

int32_t GetPelkoEquipBonus(const sPELKO_KEY* pKey, int nCode)
{
    const IGameFormulaPlayer& kPlayer = GetGameFormulaPlayer();
    int32_t nTamerLevel = 0;
    if (pKey == nullptr || !kPlayer.GetTamerLevel(nTamerLevel))
        return 0;
    IGameFormulaPlayer::sEQUIP_SLOT akSlots[IGameFormulaPlayer::kEquipSlotCount];
    int nCount = 0;
    // Filled slots are packed to the front. A refused slot leaves nCount as it is, so the next one
    // reuses the same array entry, and nCount can't run past nSlot.
    for (int nSlot = 0; nSlot < IGameFormulaPlayer::kEquipSlotCount; ++nSlot)
        if (kPlayer.GetEquipSlot(nSlot, akSlots[nCount]))
            ++nCount;
    return GetPelkoEquipBonus(pKey, nCode, nTamerLevel, akSlots, nCount);
}

int32_t GetPelkoEquipBonus(const sPELKO_KEY* pKey, int nCode, int32_t nTamerLevel,
                           const IGameFormulaPlayer::sEQUIP_SLOT* pSlots, int nSlotCount)
{
    if (pKey == nullptr || pSlots == nullptr)
        return 0;
    const CsPelkoMng::sINFO* pPelko = FindPelko(pKey->nPelkoId);
    if (pPelko == nullptr)
        return 0;

    int64_t nTotal = 0;
    for (int i = 0; i < nSlotCount; ++i) {
        const IGameFormulaPlayer::sEQUIP_SLOT& kSlot = pSlots[i];
        const CsItemMng::sINFO* pItem = FindItem(kSlot.nItemCode);
        // The partner level comes from the key, not from the player's current partner, so the
        // bonus can be asked for another creature or level. An unmet requirement drops the whole
        // slot.
        if (pItem == nullptr || !LevelsMet(*pItem, pKey->nLevel, nTamerLevel))
            continue;
        const CsSkillMng::sINFO* pSkill = FindSkill(SkillCode(*pItem));
        if (pSkill == nullptr)
            continue;
        const int32_t nFamily = TargetFamily(*pSkill);
        if (nFamily != 17 && nFamily != Family(*pPelko, 0) && nFamily != Family(*pPelko, 1) &&
            nFamily != Family(*pPelko, 2))
            continue;
        // Each slot is cut to a whole number before it is added: two slots with a bonus of 5 at
        // rate 50 give 2 each, 4 in all, not 5.
        nTotal += ScaleByRate(ApplySkillBonus(pKey, pSkill->aApply, nCode), kSlot.nRate);
    }
    return static_cast<int32_t>(nTotal);
}

int64_t GetPelkoEquipSkillBonus(const sPELKO_KEY* pKey, int nCode, int nSlot)
{
    const IGameFormulaPlayer& kPlayer = GetGameFormulaPlayer();
    if (pKey == nullptr)
        return 0;
    IGameFormulaPlayer::sEQUIP_SLOT kSlot;
    const CsItemMng::sINFO* pItem = SlotItem(kPlayer, nSlot, kSlot);
    // The effect target alone decides here. The level requirements and the skill's family, which
    // GetPelkoEquipBonus tests, are not looked at.
    if (pItem == nullptr || (EffectTarget(*pItem) != 1 && EffectTarget(*pItem) != 2))
        return 0;

    int64_t nTotal = 0;
    const CsSkillMng::sINFO* pSkill = FindSkill(SkillCode(*pItem));
    if (pSkill != nullptr && kSlot.nRate != 0) {
        const int64_t nBonus = ApplySkillBonus(pKey, pSkill->aApply, nCode);
        // Unlike ScaleByRate this adds no 0.0001 before the cut: a bonus of 100 at rate 100 comes
        // to 99.999998 and counts as 99.
        nTotal += static_cast<int64_t>(static_cast<double>(nBonus * kSlot.nRate) * kF01);
    }
    // Each socketed item adds its own skill at the socket's rate, scaled by the slot's effect value,
    // the way the tamer's sockets do.
    if (kSlot.nEffectValue != 0) {
        // An empty socket has item code 0, for which FindItem answers null, so it is passed over
        // without ending the loop.
        for (int i = 0; i < IGameFormulaPlayer::kSocketCount; ++i) {
            const CsItemMng::sINFO* pSocketItem = FindItem(kSlot.aSocketItemCode[i]);
            const CsSkillMng::sINFO* pSocketSkill = pSocketItem == nullptr ? nullptr : FindSkill(SkillCode(*pSocketItem));
            if (pSocketSkill == nullptr)
                continue;
            const int64_t nBonus = ApplySkillBonus(pKey, pSocketSkill->aApply, nCode);
            // The two rates are applied one after the other, each with its own cut: a bonus of 99
            // at socket rate 50 becomes 49, and at effect value 200 that becomes 98. A single step
            // would give 99.
            nTotal += ScaleByRate(ScaleByRate(nBonus, kSlot.aSocketRate[i]), kSlot.nEffectValue);
        }
    }
    return nTotal;
}

int64_t GetEquipOptionBonus(int nCode, int nSlot)
{
    // Item options number the stats differently from the stat codes: attack is stat 5 but option
    // 1. A stat without an option, such as 20, returns before any player data is read.
    int nOption = 0;
    switch (nCode) {
    case 3: nOption = 3; break;
    case 4: nOption = 4; break;
    case 5: nOption = 1; break;
    case 6: nOption = 7; break;
    case 7: nOption = 2; break;
    case 8: nOption = 10; break;
    case 10: nOption = 9; break;
    case 12: nOption = 12; break;
    case 17: nOption = 11; break;
    default: return 0;
    }

    const IGameFormulaPlayer& kPlayer = GetGameFormulaPlayer();
    int32_t nTamerLevel = 0;
    uint32_t nPelkoId = 0;
    int32_t nPelkoLevel = 0;
    // There is no key here: levels and creature are those of the player's current partner.
    if (!kPlayer.GetTamerLevel(nTamerLevel) || !kPlayer.GetPartner(nPelkoId, nPelkoLevel))
        return 0;
    IGameFormulaPlayer::sEQUIP_SLOT kSlot;
    const CsItemMng::sINFO* pItem = SlotItem(kPlayer, nSlot, kSlot);
    if (pItem == nullptr || !LevelsMet(*pItem, nPelkoLevel, nTamerLevel) ||
        !IsTimedItemRunning(*pItem, kSlot.nTimeValue))
        return 0;

    int64_t nTotal = 0;
    // The first zero code ends the list, so options stored behind a gap don't count. Several
    // options of the same code add up.
    for (int i = 0; i < IGameFormulaPlayer::kOptionCount && kSlot.aOptionCode[i] != 0; ++i) {
        const int nCodeHere = kSlot.aOptionCode[i];
        if (nCodeHere != nOption)
            continue;
        // These constants are double precision, unlike the rest of the formulas.
        const float f = static_cast<float>(kSlot.aOptionValue[i] * kSlot.nRate * 0.01);
        if (nCodeHere == 9) {
            // The time is made negative so that the option shortens it. At 2 seconds per attack,
            // an option value of 500 at rate 100 makes f 500, and -2000 * 500 * 0.0001 adds -100
            // milliseconds.
            const int64_t nSpeed = static_cast<int64_t>(GetAttackSpeed(nPelkoId) * -1000.0);
            nTotal += static_cast<int64_t>(static_cast<double>(nSpeed) * f * 0.0001);
        } else if (nCodeHere == 7 || nCodeHere == 10 || nCodeHere == 11) {
            // Multiplying before the cut keeps two decimals: an option value of 3 at rate 50 makes
            // f 1.5 and adds 150. In the last branch the same f adds only 1.
            nTotal += static_cast<int64_t>(f * 100.0);
        } else {
            nTotal += static_cast<int64_t>(f);
        }
    }
    return nTotal;
}

} // namespace GameFormula
