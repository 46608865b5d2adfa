// The tamer's formulas: base stats by kind and level, apply entries at a rate, equipment and sockets,
// and the final stats.

#include "client/shell/formula/GameFormula.h"
#include "client/shell/formula/FormulaRecords.h"
#include "client/shell/formula/FormulaSupport.h"
#include "client/shell/formula/IGameFormulaPlayer.h"

namespace GameFormula {

using namespace Records;

namespace {

// Goes from the tamer id to its record, then uses that record's base kind with the key's level to
// select the level row. A null key, no base manager or an unknown tamer gives null, which the base
// getters turn into 0.
const CsBaseMng::sLEVEL_BASE* FindTamerBase(const sTAMER_KEY* pKey)
{
    if (pKey == nullptr || g_pBaseMng == nullptr)
        return nullptr;
    const CsTamerMng::sTAMER* pTamer = FindTamer(pKey->nTamerId);
    return pTamer == nullptr ? nullptr : g_pBaseMng->FindByCompositeKey(pKey->nLevel, BaseStatKind(*pTamer));
}

// Stat before equipment and nPercent. Apply entries name their target with the same codes; a code
// not listed here has base 0.
int32_t TamerBaseOf(const sTAMER_KEY* pKey, int nCode)
{
    switch (nCode) {
    case 3: return GetTamerBaseMaxHP(pKey);
    case 4: return GetTamerBaseMaxKvessa(pKey);
    case 5: return GetTamerBaseAttack(pKey);
    case 7: return GetTamerBaseDefence(pKey);
    default: return 0;
    }
}

int32_t TamerFinal(const sTAMER_KEY* pKey, int nCode)
{
    if (pKey == nullptr)
        return 0;
    // Base and equipment are added in 64 bits first, so nPercent scales both together.
    const int64_t nSum = int64_t{ TamerBaseOf(pKey, nCode) } + GetTamerEquipBonus(pKey, nCode);
    return static_cast<int32_t>(ScaleByRate(nSum, pKey->nPercent));
}

} // namespace

int32_t GetTamerBaseMaxHP(const sTAMER_KEY* pKey)
{
    const CsBaseMng::sLEVEL_BASE* pBase = FindTamerBase(pKey);
    return pBase == nullptr ? 0 : pBase->nMaxHP;
}

int32_t GetTamerBaseMaxKvessa(const sTAMER_KEY* pKey)
{
    const CsBaseMng::sLEVEL_BASE* pBase = FindTamerBase(pKey);
    return pBase == nullptr ? 0 : pBase->nMaxDS;
}

int32_t GetTamerBaseAttack(const sTAMER_KEY* pKey)
{
    const CsBaseMng::sLEVEL_BASE* pBase = FindTamerBase(pKey);
    return pBase == nullptr ? 0 : pBase->nAttack;
}

int32_t GetTamerBaseDefence(const sTAMER_KEY* pKey)
{
    const CsBaseMng::sLEVEL_BASE* pBase = FindTamerBase(pKey);
    return pBase == nullptr ? 0 : pBase->nDefence;
}

// Reads exactly three entries, so pEntries must point to at least that many. Operation 101 adds
// its value as it stands, 102 adds a share of the tamer's base, and others add nothing. Rates
// apply to the sum: two 101 entries of 10 and 5 are scaled once, as 15.
int32_t TamerApplyBonus(const sTAMER_KEY* pKey, const sAPPLY* pEntries, int nCode, int32_t nRate, int32_t nSocketRate)
{
    if (pKey == nullptr || pEntries == nullptr)
        return 0;
    bool bHaveBase = false;
    int64_t d = 0;
    int64_t nTotal = 0;
    for (int i = 0; i < 3; ++i) {
        const sAPPLY& kApply = pEntries[i];
        if (Operation(kApply) == 0 || Target(kApply) != nCode)
            continue;
        if (Operation(kApply) == 101) {
            nTotal += BaseValue(kApply);
        } else if (Operation(kApply) == 102) {
            // Looked up at the first 102 entry and then reused. This base excludes equipment, so
            // percentage entries do not build on each other.
            if (!bHaveBase) {
                d = TamerBaseOf(pKey, nCode);
                bHaveBase = true;
            }
            // The cast drops the fraction of each entry separately, not of the total.
            nTotal += static_cast<int64_t>(static_cast<double>(d * BaseValue(kApply)) * kF01 + kF00001);
        }
    }
    // -1 marks an item's own skill, which has no socket rate. Real socket rates are unsigned
    // bytes, so none can equal -1.
    if (nSocketRate == -1)
        return static_cast<int32_t>(ScaleByRate(nTotal, nRate));
    return static_cast<int32_t>(ScaleByRate(ScaleByRate(nTotal, nSocketRate), nRate));
}

// Percentage entries work from TamerBaseOf and not from the final stats, which themselves call
// this method; using those would recurse without end.
int32_t GetTamerEquipBonus(const sTAMER_KEY* pKey, int nCode)
{
    const IGameFormulaPlayer& kPlayer = GetGameFormulaPlayer();
    if (pKey == nullptr)
        return 0;
    int64_t nTotal = 0;
    for (int nSlot = 0; nSlot < IGameFormulaPlayer::kEquipSlotCount; ++nSlot) {
        IGameFormulaPlayer::sEQUIP_SLOT kSlot;
        if (!kPlayer.GetEquipSlot(nSlot, kSlot))
            continue;
        const CsItemMng::sINFO* pItem = FindItem(kSlot.nItemCode);
        if (pItem == nullptr)
            continue;
        const int32_t nKind = ItemKind(*pItem);
        if (nKind >= 28 && nKind <= 30) // accessories give their options, not their skill
            continue;
        // Failing this test drops the whole slot, its sockets included.
        if (!IsTimedItemRunning(*pItem, kSlot.nTimeValue) || EffectTarget(*pItem) == 0 || EffectTarget(*pItem) == 2)
            continue;
        const CsSkillMng::sINFO* pSkill = FindSkill(SkillCode(*pItem));
        // A zero nRate drops only the item's own skill; the sockets below are still counted.
        if (pSkill != nullptr && kSlot.nRate != 0)
            nTotal += TamerApplyBonus(pKey, pSkill->aApply, nCode, kSlot.nRate, -1);
        // For sockets nEffectValue takes the place of nRate, and 0 leaves them all out.
        if (kSlot.nEffectValue == 0)
            continue;
        for (int i = 0; i < IGameFormulaPlayer::kSocketCount; ++i) {
            const CsItemMng::sINFO* pSocketItem = FindItem(kSlot.aSocketItemCode[i]);
            const CsSkillMng::sINFO* pSocketSkill = pSocketItem == nullptr ? nullptr : FindSkill(SkillCode(*pSocketItem));
            if (pSocketSkill != nullptr)
                nTotal += TamerApplyBonus(pKey, pSocketSkill->aApply, nCode, kSlot.nEffectValue, kSlot.aSocketRate[i]);
        }
    }
    return static_cast<int32_t>(nTotal);
}

int32_t GetTamerMaxHP(const sTAMER_KEY* pKey)
{
    return TamerFinal(pKey, 3);
}

int32_t GetTamerMaxKvessa(const sTAMER_KEY* pKey)
{
    return TamerFinal(pKey, 4);
}

int32_t GetTamerAttack(const sTAMER_KEY* pKey)
{
    return TamerFinal(pKey, 5);
}

int32_t GetTamerDefence(const sTAMER_KEY* pKey)
{
    return TamerFinal(pKey, 7);
}

} // namespace GameFormula
