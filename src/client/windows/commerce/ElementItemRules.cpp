/*
 * Decides what counts as an element item, what working on it costs and whether the player can pay.
 * IsShort only compares and takes no money.
 */
#include "client/windows/commerce/ElementItemRules.h"

#include "client/object/CsC_AvObject.h"
#include "client/windows/common/HudRecords.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/playerdata/ItemUseFields.h"
#include "client/world/ICharacters.h"

namespace ElementItem {

bool IsElement(const CsItemMng::sINFO& kRecord)
{
    const int nType = ItemUse::Type(kRecord);
    return nType >= kFirstElementType && nType <= kLastElementType;
}

uint64_t CheckCost(const CsItemMng::sINFO& kRecord)
{
    // The cast cuts the fraction: a value of 101 gives 50.5 and costs 50.
    return static_cast<uint64_t>(static_cast<int64_t>(HudRecords::ElementValue(kRecord) * 0.5));
}

uint32_t DetachCost(const CsItemMng::sINFO& kRecord)
{
    // A value of 101 gives 151.5001 and costs 151.
    return static_cast<uint32_t>(static_cast<int32_t>(HudRecords::ElementValue(kRecord) * 1.5 + 0.0001));
}

bool IsShort(uint64_t nCost)
{
    if (g_pDataMng == nullptr)
        return true;
    // Having exactly the cost is enough.
    return g_pDataMng->GetInven().GetMoney().GetTotal() < static_cast<int64_t>(nCost);
}

void Celebrate(const char* pcSound, const char* pcEffect)
{
    // Without a player tamer the success passes silently.
    CsC_AvObject* pTamer = GetCharacters().GetPlayerTamer();
    if (pTamer == nullptr)
        return;
    pTamer->SetAnimation(kSuccessAnimation, 1.0f);
    pTamer->PlaySound(pcSound);
    pTamer->AddEffect(pcEffect, 1.0f, kEffectFlags, false);
}

} // namespace ElementItem
