/*
 * Turns ids and codes into table records for the other formulas. The table's global pointer is
 * checked on every call, so a table that isn't loaded looks the same to a caller as a record that
 * isn't there.
 */
#include "client/shell/formula/FormulaSupport.h"

#include "client/shell/formula/IGameFormulaPlayer.h"
#include "client/table/RecordLookup.h"

namespace GameFormula {

const CsPelkoMng::sINFO* FindPelko(uint32_t nPelkoId)
{
    return g_pPelkoMng == nullptr ? nullptr : FindRecord(g_pPelkoMng->GetPelkoMap(), nPelkoId);
}

const CsSkillMng::sINFO* FindSkill(uint32_t nSkillCode)
{
    return g_pSkillMng == nullptr ? nullptr : FindRecord(g_pSkillMng->GetSkillMap(), nSkillCode);
}

const CsItemMng::sINFO* FindItem(uint32_t nItemCode)
{
    // Codes that differ only above the low 17 bits give the same item: 0x20005 and 0x5 both give
    // 5.
    const uint32_t nItemId = ItemIdOf(nItemCode);
    if (g_pItemMng == nullptr || nItemId == 0)
        return nullptr;
    return FindRecord(g_pItemMng->GetItemMap(), nItemId);
}

const CsTamerMng::sTAMER* FindTamer(uint32_t nTamerId)
{
    return g_pTamerMng == nullptr ? nullptr : FindRecord(g_pTamerMng->GetTamerMap(), nTamerId);
}

const CsBaseMng::sLEVEL_BASE* FindPelkoBase(int32_t nLevel, int32_t nKind)
{
    return g_pBaseMng == nullptr ? nullptr : g_pBaseMng->FindPelkoByCompositeKey(nLevel, nKind);
}

bool IsSpecialSkill(int32_t nCode)
{
    // Integer division drops the low digits, so 2113405 / 100 is 21134.
    const int32_t nHundreds = nCode / 100;
    const int32_t nMillions = nCode / 1000000;
    return nHundreds == 21134 || nHundreds == 21137 || (nMillions >= 3 && nMillions <= 7);
}

int32_t PlayMode()
{
    return GetGameFormulaPlayer().GetPlayMode();
}

} // namespace GameFormula
