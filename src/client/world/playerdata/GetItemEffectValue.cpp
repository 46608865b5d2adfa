/*
 * Values an item by filling a temporary slot from its table record and asking that slot for its
 * effect value.
 */
#include "client/world/playerdata/GetItemEffectValue.h"

#include "client/network/GameRules.h"
#include "client/table/CsItemMng_records.h"
#include "client/table/cItemData.h"
#include "client/world/playerdata/cData_Inven.h"

int32_t GetItemEffectValue(uint32_t nItemID)
{
    const CsItemMng::sINFO* pRecord = cData_Inven::FindItemInfo(nItemID);
    if (pRecord == nullptr)
        return 0;
    const int32_t nNow = net::GetGameServerTime();
    cItemData kSlot{};
    kSlot.m_nType = cItemData::PackType(nItemID, 0);
    kSlot.m_nRate = pRecord->GetBaseEffectValue();
    // Minutes become seconds, so 30 minutes ends at nNow + 1800; unsigned arithmetic wraps where
    // signed would overflow.
    kSlot.m_nEndTime = static_cast<int32_t>(static_cast<uint32_t>(nNow) + static_cast<uint32_t>(pRecord->nUsePeriodMinutes) * 60u);
    return kSlot.GetEffectValue(nNow);
}
