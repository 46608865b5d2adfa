// The partner's buff formulas.

#include "client/shell/formula/GameFormula.h"
#include "client/shell/formula/FormulaRecords.h"
#include "client/shell/formula/FormulaSupport.h"
#include "client/shell/formula/IGameFormulaPlayer.h"
#include "client/shell/formula/StatTexts.h"

#include <algorithm>
#include <vector>

namespace GameFormula {

using namespace Records;

namespace {

// The active entries of one of the partner's buff lists; empty without the player's data.
std::vector<IGameFormulaPlayer::sBUFF> BuffList(int nList)
{
    std::vector<IGameFormulaPlayer::sBUFF> vecBuffs;
    GetGameFormulaPlayer().GetBuffList(nList, vecBuffs);
    return vecBuffs;
}

int64_t ListBonus(int nList, int nTarget)
{
    int64_t nTotal = 0;
    // The loop keeps the returned temporary list alive until it ends.
    for (const IGameFormulaPlayer::sBUFF& kBuff : BuffList(nList)) {
        // Only the first skill code of a buff counts here, while GetBuffSkillBonus goes through
        // all of them.
        const CsSkillMng::sINFO* pSkill = FindSkill(kBuff.aSkillCode[0]);
        if (pSkill == nullptr)
            continue;
        for (const sAPPLY& kApply : pSkill->aApply) {
            // Neither the operation nor the base value plays a part: an increase of 5 at buff
            // level 3 adds 15.
            if (Target(kApply) == nTarget)
                nTotal += int64_t{ Increase(kApply) } * kBuff.nLevel;
        }
    }
    return nTotal;
}

} // namespace

int64_t GetBuffSkillBonus(int nTarget, int64_t nBaseValue)
{
    // With a base value of 0 the percentage entries work from 1, so a 50 percent entry adds 50 * 1
    // / 100 = 0 and a 200 percent entry adds 2.
    const int64_t X = std::max<int64_t>(nBaseValue, 1);
    int64_t nTotal = 0;
    for (const IGameFormulaPlayer::sBUFF& kBuff : BuffList(0)) {
        const int64_t V = kBuff.nLevel;
        for (uint32_t nSkillCode : kBuff.aSkillCode) {
            const CsSkillMng::sINFO* pSkill = FindSkill(nSkillCode);
            if (pSkill == nullptr)
                continue;
            // Special skills keep their buff effects in the second and third entries.
            for (int i = SkillSkipsFirstEffect(*pSkill) ? 1 : 0; i < 3; ++i) {
                const sAPPLY& kApply = pSkill->aApply[i];
                if (Target(kApply) != nTarget)
                    continue;
                const int64_t nBase = BaseValue(kApply);
                const int64_t nIncrease = Increase(kApply);
                switch (Operation(kApply)) {
                case 101: nTotal += nIncrease * V + nBase; break;
                // The buff level has no influence on 105. A base of 15 on X = 250 gives 3750 / 100
                // = 37, since integer division cuts the fraction.
                case 105: nTotal += nBase * X / 100; break;
                case 106: nTotal += (nIncrease * V + nBase) * X / 100; break;
                // The negative divisor turns the share into a reduction: increase 5, level 2 and
                // base 10 on X = 300 give 20 * 300 / -100 = -60.
                case 107: nTotal += (nIncrease * V + nBase) * X / -100; break;
                // Counts levels from 1, so level 1 adds the base alone, where 101 would already
                // add one increase.
                case 206: nTotal += nIncrease * (V - 1) + nBase; break;
                case 207: nTotal = (nTotal + nIncrease * (V - 1) + nBase) * 100; break;
                default: break;
                }
            }
        }
    }
    return nTotal;
}

int64_t GetBuffListBonus2(int nTarget)
{
    return ListBonus(1, nTarget);
}

int64_t GetBuffListBonus3(int nTarget)
{
    return ListBonus(2, nTarget);
}

} // namespace GameFormula
