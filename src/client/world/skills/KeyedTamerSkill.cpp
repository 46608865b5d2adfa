/*
 * Resolves the kind to a skill code through the tamer's skill list, then the code to the
 * tamer-skill record whose index goes to the server.
 */
#include "client/world/skills/KeyedTamerSkill.h"

#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/table/CsSkillMng.h"
#include "client/world/ICharacters.h"
#include "client/world/skills/cSkillList.h"

void SendKeyedTamerSkill(int32_t nKind)
{
    ICharacters& kSeam = GetCharacters();
    CsC_AvObject* pTamer = kSeam.GetPlayerTamer();
    cSkillList* pSkills = pTamer != nullptr ? kSeam.GetSkillList(pTamer) : nullptr;
    int32_t nSkillCode = 0;
    if (pSkills == nullptr || !pSkills->FindKeyedSkill(nKind, nSkillCode))
        return;
    const CsSkillMng::sTAMER_SKILL* pRecord = g_pSkillMng != nullptr ? g_pSkillMng->FindTamerSkill(-1, nSkillCode)
                                                                      : nullptr;
    if (pRecord != nullptr && net::g_pGame != nullptr)
        net::g_pGame->SendJump_1329(pRecord->nIndex);
    // Runs even when nothing was sent, so a skill without a record or connection is not kept.
    pSkills->RemoveKeyedSkill(nKind);
}
