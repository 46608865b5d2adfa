#pragma once
// The monster table: every monster's definition by id, a table of numeric values by id, the monster
// skills and their terms.
//
// File "Monster.bin" in the bin folder, four sections in this order: monsters (plain, sINFO keyed by the
// int32 id at offset 0), data values (pairs of int32 id and int32 value), monster skills (plain, sSKILL
// keyed by the uint16 id at offset 0) and skill terms (plain, sSKILL_TERMS keyed by the uint16 id at
// offset 0). A key met again takes the later record. The records are declared in CsMonsterMng_records.h.

#include "client/table/CsTableBase.h"
#include "client/table/RecordLookup.h"

#include <cstdint>
#include <map>

class CsMonsterMng : public CsTableBase {
public:
    struct sINFO;         // a monster (396 bytes)
    struct sSKILL;        // a monster skill (144 bytes)
    struct sSKILL_TERMS;  // the terms of a monster skill (12 bytes)

    // The effect type whose value is a monster skill's scale step, in hundredths.
    static constexpr uint16_t kEffectScaleRate = 41;

    // The monster of an id, or null.
    const sINFO* FindMonster(int32_t nMonsterId) const;
    // The skill of the argument's low 16 bits; null for 0 (even when a skill 0 exists) or an absent id.
    const sSKILL* FindSkill(uint32_t nSkillId) const;
    // The skill terms of the argument's low 16 bits; null for 0 or an absent id.
    const sSKILL_TERMS* FindSkillTerms(uint32_t nTermsId) const;
    // The value of the skill's first effect of type kEffectScaleRate, times 0.01; 0 when none of its
    // three effects has that type, or when there is no such skill.
    float GetSkillEffectRate(uint32_t nSkillId) const;

    // Monster id to monster.
    const CsRecordMap<sINFO>& GetMonsterMap() const { return m_mapMonster; }
    // The data values by id.
    const std::map<int32_t, int32_t>& GetDataMap() const { return m_mapData; }

    void Delete() override;

protected:
    const char* _GetFileName() const override { return "Monster.bin"; }
    bool _ReadFile(CsTableReader& kReader) override;

    // Workbook mode: sheets "Monster" and "Data" of "QV_Monster_List", sheet "Monster_Skill" of the
    // workbook of that name and sheet "Monster_Skill_terms" of its own. A sheet that does not open
    // reads as empty. Always true.
    bool _LoadExcel() override;

private:
    void _LoadMonsterExcel(const char* szPath);
    void _LoadDataExcel(const char* szPath);
    void _LoadSkillExcel(const char* szPath);
    void _LoadSkillTermsExcel(const char* szPath);

    CsRecordMap<sINFO> m_mapMonster;
    std::map<int32_t, int32_t> m_mapData;
    CsRecordMap<sSKILL> m_mapSkill;
    CsRecordMap<sSKILL_TERMS> m_mapSkillTerms;
};

extern CsMonsterMng* g_pMonsterMng;

#include "client/table/CsMonsterMng_records.h"
