// The formulas over the tables alone: distance, skill apply values, evolution rates, experience steps,
// the partner's base stats, evolution costs, attack range and speed.

#include "client/shell/formula/GameFormula.h"
#include "client/shell/formula/FormulaRecords.h"
#include "client/shell/formula/FormulaSupport.h"
#include "client/shell/formula/IGameFormulaPlayer.h"

#include <cmath>
#include <cstdlib>

namespace GameFormula {

using namespace Records;

float GetDistance2D(float fX1, float fY1, float fX2, float fY2)
{
    const float fDx = fX2 - fX1;
    const float fDy = fY2 - fY1;
    return std::sqrt(fDy * fDy + fDx * fDx);
}

int32_t GetSkillApplyValue(uint32_t nSkillCode, int32_t nLevel, int nEntry)
{
    const CsSkillMng::sINFO* pSkill = FindSkill(nSkillCode);
    if (pSkill == nullptr || nEntry < 0 || nEntry > 2)
        return 0;
    const sAPPLY& kApply = pSkill->aApply[nEntry];
    // The record's own code is tested, not the code passed in. Entry 0 of a special skill still
    // uses the ordinary formula at the end.
    if (IsSpecialSkill(pSkill->nCode) && nEntry != 0) {
        // Level 1 gives the base alone. With increase 5 and base 10, level 3 gives 2 * 5 + 10 =
        // 20, where the ordinary formula gives 25.
        int64_t nValue = int64_t{ nLevel - 1 } * Increase(kApply) + BaseValue(kApply);
        if ((Target(kApply) == 6 || Target(kApply) == 8) && Operation(kApply) == 207)
            nValue *= 100;
        return static_cast<int32_t>(nValue);
    }
    return static_cast<int32_t>(int64_t{ nLevel } * Increase(kApply) + BaseValue(kApply));
}

float GetEvoTypeRate(int32_t nEvoType)
{
    if (g_pBaseMng == nullptr)
        return 0.0f;
    const int64_t nRate = g_pBaseMng->GetEvolutionApplyValue(nEvoType);
    // A table value of 150 gives a rate of 0.5 and 100 gives 0, so a type at 100 adds nothing in
    // EvoStat. Values below 100 give a negative rate.
    return static_cast<float>(static_cast<double>(nRate - 100) * kF01);
}

namespace {

int64_t PercentUnit(const CsBaseMng::sLEVEL_BASE* pBase)
{
    if (pBase == nullptr)
        return 0;
    // An experience value of 12345 gives 123. Anything under 100 gives 0, just like a missing
    // record, so a caller that divides by the result has to handle 0.
    return static_cast<int64_t>(static_cast<double>(pBase->nExp) * kF01 + kF00001);
}

} // namespace

int64_t GetExpPercentUnit(int32_t nLevel)
{
    return PercentUnit(FindPelkoBase(nLevel, 1));
}

int64_t GetPelkoExpPercentUnit(uint32_t nPelkoId, int32_t nLevel)
{
    const CsPelkoMng::sINFO* pPelko = FindPelko(nPelkoId);
    if (pPelko == nullptr)
        return 0;
    // A creature with level value 10 at level 25 reads the base row of level 35.
    return GetExpPercentUnit(LevelValue(*pPelko) + nLevel);
}

int64_t GetSkillMasteryExp(uint32_t nPelkoId, int32_t nMasteryLevel)
{
    const CsPelkoMng::sINFO* pPelko = FindPelko(nPelkoId);
    if (pPelko == nullptr)
        return 0;
    // The mastery level picks the row and the creature picks the kind, while GetExpPercentUnit
    // stays with kind 1.
    return PercentUnit(FindPelkoBase(nMasteryLevel, BaseStatKind(*pPelko)));
}

int64_t GetTamerExpPercentUnit(int32_t nLevel)
{
    return PercentUnit(g_pBaseMng == nullptr ? nullptr : g_pBaseMng->FindByCompositeKey(nLevel, 1));
}

// --- partner stats ---

namespace {

// The creature and its partner base for the key; false when either is missing.
bool FindPelkoAndBase(const sPELKO_KEY* pKey, const CsPelkoMng::sINFO*& pPelko, const CsBaseMng::sLEVEL_BASE*& pBase)
{
    // Both output pointers may be used only after a true result; on false either can still be null
    // or unset by this call.
    if (pKey == nullptr)
        return false;
    pPelko = FindPelko(pKey->nPelkoId);
    if (pPelko == nullptr)
        return false;
    pBase = FindPelkoBase(pKey->nLevel, BaseStatKind(*pPelko));
    return pBase != nullptr;
}

int32_t Scaled(int32_t nValue, const sPELKO_KEY* pKey)
{
    // Cuts the creature's part before the base is added: 155 at a factor of 1.1 is 170.5 and
    // counts as 170. The key must not be null here, which PelkoStat ensures by checking it before
    // it calls the lambdas.
    return static_cast<int32_t>(static_cast<float>(nValue) * pKey->fSizeFactor);
}

// creature part + base part, 0 when either record is missing.
template <class TCreature, class TBase> int32_t PelkoStat(const sPELKO_KEY* pKey, TCreature fnCreature, TBase fnBase)
{
    const CsPelkoMng::sINFO* pPelko = nullptr;
    const CsBaseMng::sLEVEL_BASE* pBase = nullptr;
    if (!FindPelkoAndBase(pKey, pPelko, pBase))
        return 0;
    return fnCreature(*pPelko) + fnBase(*pBase);
}

// truncate(evolution rate of the creature's type × base part), 0 when either record is missing.
template <class TBase> int32_t EvoStat(const sPELKO_KEY* pKey, TBase fnBase)
{
    const CsPelkoMng::sINFO* pPelko = nullptr;
    const CsBaseMng::sLEVEL_BASE* pBase = nullptr;
    if (!FindPelkoAndBase(pKey, pPelko, pBase))
        return 0;
    // The rate applies to the base part only, without the creature's own value or the size factor:
    // a table value of 150 on a base of 1000 gives 500.
    return static_cast<int32_t>(GetEvoTypeRate(pPelko->nEvoType) * static_cast<float>(fnBase(*pBase)));
}

using sLEVEL_BASE = CsBaseMng::sLEVEL_BASE;
using sPELKO = CsPelkoMng::sINFO;

} // namespace

int32_t GetStatBonusMaxHP(const sPELKO_KEY* pKey)
{
    return PelkoStat(pKey, [pKey](const sPELKO& c) { return Scaled(MaxHP(c), pKey); },
                     [](const sLEVEL_BASE& b) { return b.nMaxHP; });
}

int32_t GetStatBonusMaxKvessa(const sPELKO_KEY* pKey)
{
    return PelkoStat(pKey, [](const sPELKO& c) { return MaxKvessa(c); }, [](const sLEVEL_BASE& b) { return b.nMaxDS; });
}

int32_t GetStatBonusDefence(const sPELKO_KEY* pKey)
{
    // The braces widen the field to 32 bits and refuse to compile if its type could ever lose
    // value in the conversion.
    return PelkoStat(pKey, [pKey](const sPELKO& c) { return Scaled(Defence(c), pKey); },
                     [](const sLEVEL_BASE& b) { return int32_t{ b.nDefence }; });
}

int32_t GetStatBonusA(const sPELKO_KEY* pKey)
{
    return PelkoStat(pKey, [](const sPELKO& c) { return Evasion(c); },
                     [](const sLEVEL_BASE& b) { return int32_t{ b.nEvasion }; });
}

int32_t GetStatBonusB(const sPELKO_KEY* pKey)
{
    return PelkoStat(pKey, [pKey](const sPELKO& c) { return Scaled(Critical(c), pKey); },
                     [](const sLEVEL_BASE& b) { return int32_t{ b.nCritical }; });
}

int32_t GetStatBonusC(const sPELKO_KEY* pKey)
{
    return PelkoStat(pKey, [pKey](const sPELKO& c) { return Scaled(Attack(c), pKey); },
                     [](const sLEVEL_BASE& b) { return int32_t{ b.nAttack }; });
}

int32_t GetAttackGrowth(uint32_t /*nPelkoId*/, int32_t /*nLevel*/)
{
    return 0;
}

int32_t GetStatBonusHitRate(const sPELKO_KEY* pKey)
{
    return PelkoStat(pKey, [](const sPELKO& c) { return HitRate(c); },
                     [](const sLEVEL_BASE& b) { return int32_t{ b.nHitRate }; });
}

int32_t GetEvoStatMaxHP(const sPELKO_KEY* pKey)
{
    return EvoStat(pKey, [](const sLEVEL_BASE& b) { return b.nMaxHP; });
}

int32_t GetEvoStatMaxKvessa(const sPELKO_KEY* pKey)
{
    return EvoStat(pKey, [](const sLEVEL_BASE& b) { return b.nMaxDS; });
}

int32_t GetEvoStatDefence(const sPELKO_KEY* pKey)
{
    return EvoStat(pKey, [](const sLEVEL_BASE& b) { return int32_t{ b.nDefence }; });
}

int32_t GetEvoStatAttack(const sPELKO_KEY* pKey)
{
    return EvoStat(pKey, [](const sLEVEL_BASE& b) { return int32_t{ b.nAttack }; });
}

// --- evolution cost, range, speed ---

int32_t GetEvolutionCost(uint32_t nCurrentId, int32_t nLevel, uint32_t nTargetId)
{
    const CsPelkoMng::sINFO* pTarget = FindPelko(nTargetId);
    const CsPelkoMng::sINFO* pCurrent = FindPelko(nCurrentId);
    if (pTarget == nullptr || pCurrent == nullptr)
        return 0;
    // From here a is the type evolved into and b the type evolved from; the formulas aren't
    // symmetric, so the two can't be swapped.
    const int32_t a = pTarget->nEvoType;
    const int32_t b = pCurrent->nEvoType;
    // k falls by one for every five levels of the partner: with a target level value of 20, level
    // 30 gives 100 / 5 = 20 and level 35 gives 19. The dividend must not go below 0, which holds
    // while the level is at most 110 above the target's value, because a negative one would wrap
    // to a huge number.
    const int32_t nTargetLevel = LevelValue(*pTarget);
    // The level steps divide unsigned, as the server does.
    const auto k = [nTargetLevel](int32_t x) { return static_cast<uint32_t>(nTargetLevel - x + 110) / 5u; };

    // Only this case grows with the partner's level and leaves the target's level value out. From
    // type 3 at level 42 it costs (|64 - 9| - 5) * 8 + 20 = 420.
    if (a == 8)
        return (std::abs(a * a - b * b) - 5) * (nLevel / 5) + 20;
    // From type 4 at level 40, with a target level value of 10, k is 80 / 5 = 16 and the cost is
    // (20 - 16) * 16 + 20 = 84.
    if (a == 9)
        return static_cast<int32_t>(static_cast<uint32_t>(20 - b * b) * k(nLevel) + 20u);
    // The partner's level plays no part here. From type 11 to type 13 with a target level value of
    // 40, the cost is 2 * (70 / 5) + 20 = 48.
    if (a >= 11 && a <= 16)
        return static_cast<int32_t>(static_cast<uint32_t>(std::abs(a - b)) *
                                        (static_cast<uint32_t>(nTargetLevel + 30) / 5u) +
                                    20u);
    // These evolutions are free, without even the fixed 20. Type 10 reached from a type other than
    // 8 goes on to the general formula.
    if ((a == 10 && b == 8) || a == 17)
        return 0;
    // From type 2 to type 5 with k = 20, the cost is (25 - 4 - 5) * 20 + 20 = 340.
    return static_cast<int32_t>(static_cast<uint32_t>(a * a - b * b - 5) * k(nLevel) + 20u);
}

float GetAttackRange(uint32_t nPelkoId, float fScale)
{
    const CsPelkoMng::sINFO* pPelko = FindPelko(nPelkoId);
    if (pPelko == nullptr)
        return 0.0f;
    const float fRange = AttackRange(*pPelko);
    return BaseStatKind(*pPelko) == 1 ? fRange * fScale : fRange;
}

float GetAttackSpeed(uint32_t nPelkoId)
{
    const CsPelkoMng::sINFO* pPelko = FindPelko(nPelkoId);
    if (pPelko == nullptr)
        return 0.0f;
    // Each product is rounded to single precision before it is used again.
    const float fSeconds = static_cast<float>(AttackSpeedMs(*pPelko) * static_cast<double>(0.001f));
    // The factor is about 1 / 1.4, so 2 seconds per attack become about 1.43. Percentage bonuses
    // to attack speed work from this shortened time, because PelkoBaseOf gets it from here.
    if (PlayMode() == 2)
        return static_cast<float>(fSeconds * static_cast<double>(0.71428573f));
    return fSeconds;
}

} // namespace GameFormula
