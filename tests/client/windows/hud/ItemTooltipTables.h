#pragma once
// The tables the item, party, guild, partner-slot and world tooltips read, written by the table writer
// from the records a test gives and installed as the table globals while the set lives: items with their
// time groups, sub-category values, accessory options and enchants; skills with tamer skills; eggs of the
// tactics table; guild levels and name texts of the base table; worlds, areas and the map list; quest
// titles.

#include "client/table/CsBaseMng.h"
#include "client/table/CsItemMng.h"
#include "client/table/CsMapListMng.h"
#include "client/table/CsQuestMng.h"
#include "client/table/CsSkillMng.h"
#include "client/table/CsTacticsMng.h"
#include "client/table/CsWorldMapMng.h"

#include "support/TempDir.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace test {

struct sTOOLTIP_TABLES
{
    std::vector<CsItemMng::sINFO> kItems;
    std::vector<CsItemMng::sTIME_GROUP_RECORD> kTimeGroups;
    std::map<int32_t, int32_t> kSubCategories;  // category code (type x 100 + sub type) to item id
    std::map<int32_t, CsItemMng::sACCESSORY_OPTION> kOptions;
    std::map<int32_t, CsItemMng::sACCESSORY_ENCHANT> kEnchants;
    std::vector<CsSkillMng::sINFO> kSkills;
    std::vector<CsSkillMng::sTAMER_SKILL> kTamerSkills;
    std::map<int32_t, CsTacticsMng::sOVREL_EVO> kEggs;
    std::vector<CsBaseMng::sGUILD> kGuildLevels;
    std::map<int32_t, std::wstring> kNameTexts;
    std::vector<CsWorldMapMng::sWORLD_INFO> kWorlds;
    std::vector<CsWorldMapMng::sAREA> kAreas;
    std::vector<CsMapListMng::sMAP> kMaps;
    std::map<uint32_t, std::wstring> kQuestTitles;  // quests with nothing but a title
};

class TooltipTableSet
{
public:
    explicit TooltipTableSet(const sTOOLTIP_TABLES& kTables);
    ~TooltipTableSet();
    TooltipTableSet(const TooltipTableSet&) = delete;
    TooltipTableSet& operator=(const TooltipTableSet&) = delete;

    CsItemMng& Items() { return m_kItems; }

private:
    TempDir m_kDir;
    CsItemMng m_kItems;
    CsSkillMng m_kSkills;
    CsTacticsMng m_kTactics;
    CsBaseMng m_kBase;
    CsWorldMapMng m_kWorldMap;
    CsMapListMng m_kMapList;
    CsQuestMng m_kQuests;
    CsItemMng* m_pSavedItems;
    CsSkillMng* m_pSavedSkills;
    CsTacticsMng* m_pSavedTactics;
    CsBaseMng* m_pSavedBase;
    CsWorldMapMng* m_pSavedWorldMap;
    CsMapListMng* m_pSavedMapList;
    CsQuestMng* m_pSavedQuests;
};

// Records with the fields the tooltips read set and the rest zero.
CsItemMng::sINFO MakeItem(int32_t nId, const wchar_t* pName, int32_t nType);
CsSkillMng::sINFO MakeSkill(int32_t nCode);
// Apply entry i of a skill: code, base value, step and kind.
void SetApply(CsSkillMng::sINFO& kSkill, int i, int32_t nCode, int32_t nBase, int32_t nStep, uint16_t nKind);

} // namespace test
