/*
 * Fills the same four maps as the binary reader, but from the sheets of the development workbooks.
 * _LoadExcel runs one loader per map; each opens its sheet, moves past the top rows, and turns
 * each remaining row into a record keyed by its id. The loaders do not clear the maps, so rows are
 * added to what is there, and a repeated id takes the later row.
 */
#include "client/table/CsMonsterMng.h"

#include "client/table/CsExcelReader.h"
#include "client/table/WorkbookCountry.h"
#include "client/table/WorkbookPath.h"

#include "base/StringCompare.h"

#include <cstring>
#include <memory>
#include <string>

namespace {


} // namespace

bool CsMonsterMng::_LoadExcel()
{
    const std::string kList = GetWorkbookPath("QV_Monster_List");
    _LoadMonsterExcel(kList.c_str());
    _LoadDataExcel(kList.c_str());
    _LoadSkillExcel(GetWorkbookPath("Monster_Skill"));
    _LoadSkillTermsExcel(GetWorkbookPath("Monster_Skill_terms"));
    return true;
}

// Columns that are not read keep the zeros make_unique gives the record, which covers the padding,
// the unfilled block and, when IsWorkbookCountry is false, both names.
void CsMonsterMng::_LoadMonsterExcel(const char* szPath)
{
    CsExcelReader kReader;
    if (!kReader.Open(szPath, "Monster") || !kReader.SetRow(3))  // three heading rows
        return;
    const bool bKorean = IsKoreanCountry();
    while (kReader.MoveNext()) {
        auto pMonster = std::make_unique<sINFO>();
        // GetInt also returns the value it read, which lets the id be stored and tested in one
        // call. A row whose id is 0 is dropped, not treated as the end of the sheet.
        if (kReader.GetInt(1, pMonster->nID) == 0)
            continue;
        kReader.GetInt(2, pMonster->nModelId);
        if (IsWorkbookCountry()) {
            ReadCountryText(kReader, bKorean ? 3 : 5, pMonster->szName);
            ReadCountryText(kReader, bKorean ? 4 : 6, pMonster->szSecondName);
        }
        kReader.GetInt(7, pMonster->nCol7);
        kReader.GetInt(8, pMonster->nCol8);
        kReader.GetInt(13, pMonster->nCol13);
        kReader.GetInt(16, pMonster->nCol16);
        kReader.GetInt(18, pMonster->nCol18);
        kReader.GetInt(20, pMonster->nCol20);
        kReader.GetInt(22, pMonster->nCol22);
        kReader.GetInt(24, pMonster->nCol24);
        // These seven fields come from every second column: i = 0 reads column 26 and i = 6 reads
        // column 38. The array order must therefore match the column order.
        uint16_t* const aEven[] = { &pMonster->nCol26, &pMonster->nCol28, &pMonster->nCol30, &pMonster->nCol32,
                                    &pMonster->nCol34, &pMonster->nCol36, &pMonster->nCol38 };
        for (int i = 0; i < 7; ++i)
            kReader.GetInt(26 + 2 * i, *aEven[i]);
        int32_t nScale = 0;
        // The cell holds hundredths, so 150 becomes a scale of 1.5. The returned value is used;
        // nScale only serves as the output argument.
        pMonster->fScale = static_cast<float>(kReader.GetInt(40, nScale)) * 0.01f;
        kReader.GetInt(41, pMonster->nGrade);
        for (int i = 0; i < sINFO::kMarkCount; ++i)
            kReader.GetInt(194 + i, pMonster->aMark[i]);
        // The cast matches the one in FindMonster, so a negative id is found again: -1 is stored
        // under 4294967295.
        const uint32_t nKey = static_cast<uint32_t>(pMonster->nID);
        m_mapMonster[nKey] = std::move(pMonster);
    }
}

void CsMonsterMng::_LoadDataExcel(const char* szPath)
{
    CsExcelReader kReader;
    if (!kReader.Open(szPath, "Data") || !kReader.SetRow(2))
        return;
    while (kReader.MoveNext()) {
        int32_t nID = 0, nValue = 0;
        if (kReader.GetInt(1, nID) == 0)
            continue;
        m_mapData[nID] = kReader.GetInt(2, nValue);
    }
}

void CsMonsterMng::_LoadSkillExcel(const char* szPath)
{
    CsExcelReader kReader;
    if (!kReader.Open(szPath, "Monster_Skill") || !kReader.SetRow(2))
        return;
    while (kReader.MoveNext()) {
        auto pSkill = std::make_unique<sSKILL>();
        // Unlike the monster and data loaders, this one does not skip id 0. Such a row is stored
        // under key 0, where FindSkill never looks.
        kReader.GetInt(0, pSkill->nID);
        kReader.GetInt(1, pSkill->nCol1);
        kReader.GetInt(4, pSkill->nCol4);
        kReader.GetInt(5, pSkill->nCol5);
        kReader.GetInt(6, pSkill->nWarning);
        kReader.GetInt(11, pSkill->nCol11);
        kReader.GetInt(12, pSkill->nCol12);
        kReader.GetInt(13, pSkill->nCol13);
        kReader.GetInt(14, pSkill->nCol14);
        kReader.GetInt(17, pSkill->nCol17);
        kReader.GetInt(18, pSkill->nCol18);
        kReader.GetInt(19, pSkill->nCol19);
        kReader.GetInt(20, pSkill->nCol20);
        kReader.GetInt(21, pSkill->nCol21);
        kReader.GetInt(22, pSkill->nCol22);
        kReader.GetInt(23, pSkill->nCol23);
        kReader.GetInt(24, pSkill->nCol24);
        // Type and value sit in neighbouring columns: k = 0 reads 25 and 26, k = 2 reads 29 and
        // 30. GetSkillEffectRate relies on this pairing.
        for (int k = 0; k < sSKILL::kEffectCount; ++k) {
            kReader.GetInt(25 + 2 * k, pSkill->aEffectType[k]);
            kReader.GetInt(26 + 2 * k, pSkill->aEffectValue[k]);
        }
        kReader.GetInt(31, pSkill->nCol31);
        kReader.GetInt(32, pSkill->nCol32);
        kReader.GetFloat(33, pSkill->fCol33);
        kReader.GetStringN(34, pSkill->szCol34);
        // The whole buffer is zeroed, not just its first character, so that no letters of the word
        // stay behind in the record.
        if (EqualsNoCaseCStr(pSkill->szCol34, "none"))
            std::memset(pSkill->szCol34, 0, sizeof pSkill->szCol34);
        const uint32_t nKey = pSkill->nID;
        m_mapSkill[nKey] = std::move(pSkill);
    }
}

void CsMonsterMng::_LoadSkillTermsExcel(const char* szPath)
{
    CsExcelReader kReader;
    if (!kReader.Open(szPath, "Monster_Skill_terms") || !kReader.SetRow(2))
        return;
    while (kReader.MoveNext()) {
        auto pTerms = std::make_unique<sSKILL_TERMS>();
        // The calls follow the order of the struct's fields, not of the columns; each field's
        // number names its column. Id 0 is stored here too, though FindSkillTerms answers null for
        // it.
        kReader.GetInt(0, pTerms->nID);
        kReader.GetInt(2, pTerms->nCol2);
        kReader.GetInt(4, pTerms->nCol4);
        kReader.GetInt(1, pTerms->nCol1);
        kReader.GetInt(3, pTerms->nCol3);
        const uint32_t nKey = pTerms->nID;
        m_mapSkillTerms[nKey] = std::move(pTerms);
    }
}
