#pragma once
// The skill table: every skill of partner creatures, tamers and items by skill code, the tamer skills
// with their use conditions, and per tamer skill the maps of its area rule.
//
// File "Skill.bin" in the bin folder, three plain sections in this order: skill codes (sINFO, keyed by
// the int32 code at offset 0), tamer skills (sTAMER_SKILL, keyed by the uint16 index at offset 0) and
// area checks (sAREA_CHECK, keyed by the int32 index at offset 0). A key met again takes the later
// record. Country 101 alone reads the file from "Data\Bin\Korea_Org", in both bin modes.
//
// Skills are looked up with FindRecord on GetSkillMap(): null means no such skill. The records are
// declared in CsSkillMng_records.h.

#include "client/table/CsTableBase.h"
#include "client/table/RecordLookup.h"

#include <cstdint>

class CsSkillMng : public CsTableBase {
public:
    struct sAPPLY;       // one of a skill's three effects (24 bytes)
    struct sINFO;        // a skill (736 bytes)
    struct sTAMER_SKILL; // a tamer skill with its use conditions (36 bytes)
    struct sAREA_CHECK;  // the maps of a tamer skill's area rule (64 bytes)

    // The folder country 101 reads "Skill.bin" from.
    static constexpr const char* kKoreaOrgBinDir = "Data\\Bin\\Korea_Org";

    // Skill code to skill; FindRecord on it finds a skill by code.
    const CsRecordMap<sINFO>& GetSkillMap() const { return m_mapSkill; }
    // Tamer skill index to tamer skill, in index order.
    const CsRecordMap<sTAMER_SKILL>& GetTamerSkillMap() const { return m_mapTamerSkill; }
    // Tamer skill index to its area check.
    const CsRecordMap<sAREA_CHECK>& GetAreaCheckMap() const { return m_mapAreaCheck; }

    // Index other than -1: the tamer skill of that index. Index -1: the first tamer skill, in index order,
    // that uses the skill code. Both -1: null. Null when nothing matches.
    const sTAMER_SKILL* FindTamerSkill(int32_t nIndex, int32_t nSkillCode) const;
    // True when a tamer skill uses the skill code.
    bool IsTamerSkill(int32_t nSkillCode) const;
    // True when the tamer skill's area check lists the map; false without an area check. Unused map
    // entries (0) list nothing.
    bool IsAreaListed(int32_t nTamerSkillIndex, uint16_t nMapId) const;
    // The area rule of a tamer skill on a map: with the rule switched on (1), kind 1 refuses the listed
    // maps and kind 2 refuses every map it does not list (every map when there is no area check). The
    // skill-use code shows message 30555 for a refusal.
    bool CanUseInMap(const sTAMER_SKILL& kSkill, uint16_t nMapId) const;

    void Delete() override;

protected:
    const char* _GetFileName() const override { return "Skill.bin"; }
    bool _ReadFile(CsTableReader& kReader) override;
    bool _LoadBin(const char* szBinDir) override;
    bool _LoadFilePack(const char* szBinDir) override;

    // Workbook mode: sheet "Skill_Code" of "QV_Tamer_List", "QV_Pelko_List" and "QV_Item_List" (a
    // missing workbook shows its box and is skipped), then sheets "Tamer_Skill" and "Area_Check" of
    // "Tamer_Skill". Always true.
    bool _LoadExcel() override;

private:
    // One workbook's "Skill_Code" sheet; the creature list alone fills column 9+8i of the effects.
    void _LoadSkillCodeExcel(const char* szPath, bool bCreatureList);
    void _LoadTamerSkillExcel(const char* szPath);
    void _LoadAreaCheckExcel(const char* szPath);

    // The folder of the skill table for the current country.
    static const char* _GetSkillDir(const char* szBinDir);

    CsRecordMap<sINFO> m_mapSkill;
    CsRecordMap<sTAMER_SKILL> m_mapTamerSkill;
    CsRecordMap<sAREA_CHECK> m_mapAreaCheck;
};

extern CsSkillMng* g_pSkillMng;

#include "client/table/CsSkillMng_records.h"
