/*
 * Loads the monster table from its binary file and answers lookups by id. _ReadFile fills four
 * maps, one per section, and the finders search them. The maps own the records, so a returned
 * pointer is only borrowed.
 */
#include "client/table/CsMonsterMng.h"

#include "client/table/FixedText.h"
#include "client/table/TableSection.h"

#include <memory>

CsMonsterMng* g_pMonsterMng = nullptr;

const CsMonsterMng::sINFO* CsMonsterMng::FindMonster(int32_t nMonsterId) const
{
    return FindRecord(m_mapMonster, static_cast<uint32_t>(nMonsterId));
}

const CsMonsterMng::sSKILL* CsMonsterMng::FindSkill(uint32_t nSkillId) const
{
    // Truncation comes before the zero test: 65541 (0x10005) finds skill 5, while 65536 becomes 0
    // and gives null.
    const uint16_t nId = static_cast<uint16_t>(nSkillId);
    return nId == 0 ? nullptr : FindRecord(m_mapSkill, nId);
}

const CsMonsterMng::sSKILL_TERMS* CsMonsterMng::FindSkillTerms(uint32_t nTermsId) const
{
    const uint16_t nId = static_cast<uint16_t>(nTermsId);
    return nId == 0 ? nullptr : FindRecord(m_mapSkillTerms, nId);
}

float CsMonsterMng::GetSkillEffectRate(uint32_t nSkillId) const
{
    const sSKILL* pSkill = FindSkill(nSkillId);
    if (pSkill == nullptr)
        return 0.0f;
    // The lowest matching slot wins; a value of 150 there gives 1.5.
    for (int k = 0; k < sSKILL::kEffectCount; ++k)
        if (pSkill->aEffectType[k] == kEffectScaleRate)
            return static_cast<float>(pSkill->aEffectValue[k]) * 0.01f;
    return 0.0f;
}

void CsMonsterMng::Delete()
{
    ClearRecordMap(m_mapMonster);
    m_mapData.clear();
    ClearRecordMap(m_mapSkill);
    ClearRecordMap(m_mapSkillTerms);
}

bool CsMonsterMng::_ReadFile(CsTableReader& kReader)
{
    const bool bMonsters = ReadPlainSection(
        kReader, m_mapMonster, [](const sINFO& r) { return r.nID; },
        [](sINFO& kMonster) {
            TerminateFixedText(kMonster.szName);
            TerminateFixedText(kMonster.szSecondName);
        });
    // The sections follow one another in the stream, so the first failure ends the load. Sections
    // already read stay in their maps here.
    if (!bMonsters || !ReadPairSection(kReader, m_mapData))
        return false;

    const bool bSkills = ReadPlainSection(
        kReader, m_mapSkill, [](const sSKILL& r) { return r.nID; },
        [](sSKILL& kSkill) { TerminateFixedText(kSkill.szCol34); });
    return bSkills && ReadPlainSection(kReader, m_mapSkillTerms, [](const sSKILL_TERMS& r) { return r.nID; });
}
