#pragma once
// The content tables of the whole start-up test (rewards, tactics, gotcha machines, extra evolution
// exchanges, talk, infinite war, achievements, evolution
// trees, cash shop, seal master,
// base settings, skills, monsters, items, creatures): a few records written both as table files and as workbooks, and the comparison of what
// the start-up from table files and the workbook start-up leave in their managers.

#include "client/table/CsAchieveMng.h"
#include "client/table/CsBaseMng.h"
#include "client/table/CsCashShopMng.h"
#include "client/table/CsEvolutionMng.h"
#include "client/table/CsExtraEvolutionMng.h"
#include "client/table/CsGotchaMng.h"
#include "client/table/CsInfiniteWarMng.h"
#include "client/table/CsItemMng.h"
#include "client/table/CsMonsterMng.h"
#include "client/table/CsPelkoMng.h"
#include "client/table/CsRewardMng.h"
#include "client/table/CsSkillMng.h"
#include "client/table/CsTacticsMng.h"
#include "client/table/CsTalkMng.h"
#include "client/table/CsZavoViruziMng.h"

#include "support/TableFileWriter.h"
#include "support/workbook/WorkbookWriter.h"

#include <string>

namespace start_up {

// The content managers of the start-up from table files, taken before the workbook start-up sets the
// globals anew.
struct ContentManagers {
    const CsRewardMng* pReward = g_pRewardMng;
    const CsTacticsMng* pTactics = g_pTacticsMng;
    const CsGotchaMng* pGotcha = g_pGotchaMng;
    const CsExtraEvolutionMng* pExtraEvolution = g_pExtraEvolutionMng;
    const CsTalkMng* pTalk = g_pTalkMng;
    const CsInfiniteWarMng* pInfiniteWar = g_pInfiniteWarMng;
    const CsAchieveMng* pAchieve = g_pAchieveMng;
    const CsEvolutionMng* pEvolution = g_pEvolutionMng;
    const CsCashShopMng* pCashShop = g_pCashShopMng;
    const CsZavoViruziMng* pSealMaster = g_pZavoViruziMng;
    const CsBaseMng* pBase = g_pBaseMng;
    const CsSkillMng* pSkill = g_pSkillMng;
    const CsMonsterMng* pMonster = g_pMonsterMng;
    CsItemMng* pItem = g_pItemMng; // its time group lookup is not const
    const CsPelkoMng* pPelko = g_pPelkoMng;
};

// The content tables' files, below the bin folder "<kBin>\".
void AddContentFiles(test::TableFileSet& kFiles, const std::string& kBin);

// The same records as the content tables' workbooks of country 100, the item list workbook holding the
// base table's boosters and both the item and creature list workbooks the skill table's skills too. The
// other shared workbooks are the caller's: the base table's "QV_Base" (base_data::BaseWorkbook, with the
// map list's and the nature table's sheets) and the skills of the tamer list workbook (AddSkillCodeSheet).
void WriteContentWorkbooks();

// The skill table's "Skill_Code" sheet of the tamer list (SKILL_LIST_TAMER), creature list or item list
// workbook, which other tables read too.
enum eSKILL_LIST { SKILL_LIST_TAMER, SKILL_LIST_PELKO, SKILL_LIST_ITEM };
void AddSkillCodeSheet(test::WorkbookWriter& kBook, eSKILL_LIST eList);

// The current (workbook) managers hold the records of the file managers.
void ExpectSameContentTables(const ContentManagers& f);

} // namespace start_up
