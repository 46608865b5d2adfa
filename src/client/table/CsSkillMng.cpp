/*
 * Loads skills, tamer skills and area checks into three maps and answers questions that join them:
 * a tamer skill points to a skill by code, and shares its index with its area check. CanUseInMap
 * decides on the rule and leaves the map list to IsAreaListed. Both bin loads pass their folder
 * through _GetSkillDir first.
 */
#include "client/table/CsSkillMng.h"

#include "client/table/CsTableMng.h"
#include "client/table/FixedText.h"
#include "client/table/TableSection.h"

#include <algorithm>
#include <memory>

CsSkillMng* g_pSkillMng = nullptr;

const CsSkillMng::sTAMER_SKILL* CsSkillMng::FindTamerSkill(int32_t nIndex, int32_t nSkillCode) const
{
    if (nIndex == -1 && nSkillCode == -1)
        return nullptr;
    // A given index decides alone: with index 5 and any code, the result is record 5 or null, and
    // the code is not compared.
    if (nIndex != -1)
        return FindRecord(m_mapTamerSkill, static_cast<uint32_t>(nIndex)); // keys are the zero-extended index
    // The map is keyed by index, so a search by code has to walk it.
    for (const auto& [nKey, pSkill] : m_mapTamerSkill)
        if (pSkill != nullptr && pSkill->nSkillCode == nSkillCode)
            return pSkill.get();
    return nullptr;
}

bool CsSkillMng::IsTamerSkill(int32_t nSkillCode) const
{
    return std::any_of(m_mapTamerSkill.begin(), m_mapTamerSkill.end(),
                       [&](const auto& kEntry) { return kEntry.second && kEntry.second->nSkillCode == nSkillCode; });
}

bool CsSkillMng::IsAreaListed(int32_t nTamerSkillIndex, uint16_t nMapId) const
{
    const sAREA_CHECK* pArea = FindRecord(m_mapAreaCheck, static_cast<uint32_t>(nTamerSkillIndex));
    // Map id 0 is turned away here because unused list entries are 0 and would match it.
    if (pArea == nullptr || nMapId == 0)
        return false;
    return std::find(std::begin(pArea->aMapId), std::end(pArea->aMapId), nMapId) != std::end(pArea->aMapId);
}

bool CsSkillMng::CanUseInMap(const sTAMER_SKILL& kSkill, uint16_t nMapId) const
{
    if (kSkill.nAreaRule != 1)
        return true;
    switch (kSkill.nAreaKind) {
    case 1:
        return !IsAreaListed(kSkill.nIndex, nMapId);
    case 2:
        // Without an area check IsAreaListed is false, so this kind refuses every map while kind 1
        // allows every map.
        return IsAreaListed(kSkill.nIndex, nMapId);
    default:
        return true;
    }
}

void CsSkillMng::Delete()
{
    ClearRecordMap(m_mapSkill);
    ClearRecordMap(m_mapTamerSkill);
    ClearRecordMap(m_mapAreaCheck);
}

bool CsSkillMng::_ReadFile(CsTableReader& kReader)
{
    const bool bSkills = ReadPlainSection(
        kReader, m_mapSkill, [](const sINFO& r) { return r.nCode; },
        [](sINFO& kSkill) {
            TerminateFixedText(kSkill.szName);
            TerminateFixedText(kSkill.szDesc);
        });
    // The && chain reads the sections in file order and stops at the first failure, leaving the
    // later maps unfilled by this read.
    return bSkills && ReadPlainSection(kReader, m_mapTamerSkill, [](const sTAMER_SKILL& r) { return r.nIndex; }) &&
           ReadPlainSection(kReader, m_mapAreaCheck, [](const sAREA_CHECK& r) { return r.nIndex; });
}

const char* CsSkillMng::_GetSkillDir(const char* szBinDir)
{
    // For country 101 the caller's folder is ignored.
    return g_nCountryCode == 101 ? kKoreaOrgBinDir : szBinDir;
}

bool CsSkillMng::_LoadBin(const char* szBinDir)
{
    return CsTableBase::_LoadBin(_GetSkillDir(szBinDir));
}

bool CsSkillMng::_LoadFilePack(const char* szBinDir)
{
    return CsTableBase::_LoadFilePack(_GetSkillDir(szBinDir));
}
