/*
 * Looks up monster skills and applies their effect marks and stack growth to game characters. Each
 * table pointer is tested before use, so an absent table leads to a null, a neutral scale or an
 * empty name.
 */
#include "client/network/MonsterSkills.h"

#include "client/network/GameEvents.h"
#include "client/network/port/IGameCharacter.h"

#include "client/table/CsBuffMng.h"
#include "client/table/CsMonsterMng_records.h"

namespace net {

namespace {

constexpr float kTermsScaleUnit = 800.0f;
constexpr uint32_t kGrowthBuff = 40162;
constexpr uint32_t kWarningKeyFactor = 1000; // warning circles are keyed by the skill id times this

} // namespace

const CsMonsterMng::sSKILL* FindMonsterSkill(uint32_t nSkillID)
{
    return g_pMonsterMng != nullptr ? g_pMonsterMng->FindSkill(nSkillID) : nullptr;
}

void RemoveSkillMarks(IGameCharacter& kObject, uint32_t nSkillID)
{
    kObject.RemoveKeyedEffect(nSkillID);
    // Skill 12, for example, has its effects under keys 12 and 12000.
    kObject.RemoveKeyedEffect(nSkillID * kWarningKeyFactor);
}

float TermsScaleOf(const CsMonsterMng::sSKILL& kSkill)
{
    const CsMonsterMng::sSKILL_TERMS* pTerms = g_pMonsterMng != nullptr ? g_pMonsterMng->FindSkillTerms(kSkill.nCol20) : nullptr;
    // A value of 400 gives 0.5; testing for above 0 keeps effects from shrinking to nothing.
    return pTerms != nullptr && pTerms->nCol4 > 0 ? static_cast<float>(pTerms->nCol4) / kTermsScaleUnit : 1.0f;
}

void GrowByStack(IGameCharacter& kMonster, uint32_t nSkillID, uint32_t nStack, eGROWTH_LINE eLine)
{
    const float fStep = g_pMonsterMng != nullptr ? g_pMonsterMng->GetSkillEffectRate(nSkillID) : 0.0f;
    // Also taken when the monster table is absent; the monster then keeps its current scale.
    if (fStep == 0.0f) {
        DeveloperLine(L"스케일 증가값 0\n\nSkill_Idx : %d", static_cast<int>(nSkillID));
        return;
    }
    // A step of 0.1 with 3 stacks gives 1.3. The scale is computed from the stack, not added to
    // the previous one.
    const float fScale = fStep * static_cast<float>(nStack) + 1.0f;
    kMonster.SetScale(fScale);
    const CsBuffMng::sBUFF_INFO* pBuff = g_pBuffMng != nullptr ? g_pBuffMng->FindBuff(kGrowthBuff) : nullptr;
    DeveloperLine(L"%ls 스킬 ( %d )중첩 스케일 : %.2f", pBuff != nullptr ? pBuff->szName : L"", static_cast<int>(nStack),
                  static_cast<double>(eLine == GROWTH_LINE_STEP ? fStep : fScale));
}

} // namespace net
