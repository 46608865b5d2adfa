/*
 * Combines the battle state of the player's partner with an item's battle rule to tell whether
 * that item is blocked now.
 */
#include "client/windows/common/PartnerBattle.h"

#include "client/world/characters/CPelko.h"
#include "client/world/playerdata/ItemUseFields.h"
#include "client/world/playerdata/cData_Inven.h"
#include "client/world/ICharacters.h"

bool IsPlayerPartnerInBattle()
{
    ICharacters& kSeam = GetCharacters();
    CsC_AvObject* pPartner = kSeam.GetPlayerPartner();
    return pPartner != nullptr && kSeam.GetBattleState(pPartner) == CPelko::BS_BATTLE;
}

bool IsItemBlockedInBattle(uint32_t nItemID)
{
    const CsItemMng::sINFO* pInfo = cData_Inven::FindItemInfo(nItemID);
    // The item's own rule is tested before the partner is looked up; an unknown item is not
    // blocked.
    return pInfo != nullptr && ItemUse::BattleRule(*pInfo) == ItemUse::kRuleNotInBattle && IsPlayerPartnerInBattle();
}
