// The data trade's item cost: the creature table's "Data_Exchange" rows of a trade type, read live at
// every question, and the inventory's holdings of their items.
#include "client/windows/event/datatrade/DataTradeContents.h"

#include "client/table/CsPelkoMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/windows/common/HudRecords.h"

#include <vector>

namespace {

using Rows = std::vector<CsPelkoMng::sDATA_EXCHANGE>;

// The rows of the type's entry; null when the table has none.
const Rows* FindRows(int nType)
{
    if (g_pPelkoMng == nullptr)
        return nullptr;
    const auto& kMap = g_pPelkoMng->GetDataExchangeMap();
    const auto it = kMap.find(nType);
    return it != kMap.end() ? &it->second : nullptr;
}

// Row i of the type: the row whose order is i + 1; null when none.
const CsPelkoMng::sDATA_EXCHANGE* FindRow(int nType, int i)
{
    const Rows* pRows = FindRows(nType);
    if (pRows == nullptr)
        return nullptr;
    for (const CsPelkoMng::sDATA_EXCHANGE& kRow : *pRows) {
        if (HudRecords::ExchangeTradeType(kRow) == nType && HudRecords::ExchangeOrder(kRow) == i + 1)
            return &kRow;
    }
    return nullptr;
}

// The units of the item over all inventory slots; 0 for no item or without player data.
int OwnedUnits(int nItemID)
{
    if (nItemID == 0 || g_pDataMng == nullptr)
        return 0;
    return static_cast<int>(g_pDataMng->GetInven().GetCountAll(static_cast<uint32_t>(nItemID)));
}

} // namespace

int DataTradeContents::GetCostRowCount(int nType) const
{
    const Rows* pRows = FindRows(nType);
    if (pRows == nullptr)
        return -1;
    int nCount = 0;
    for (const CsPelkoMng::sDATA_EXCHANGE& kRow : *pRows) {
        if (HudRecords::ExchangeTradeType(kRow) == nType)
            ++nCount;
    }
    return nCount;
}

int DataTradeContents::GetCostItem(int nType, int i) const
{
    const CsPelkoMng::sDATA_EXCHANGE* pRow = FindRow(nType, i);
    return pRow != nullptr ? HudRecords::ExchangeItem(*pRow) : 0;
}

int DataTradeContents::GetCostCount(int nType, int i) const
{
    if (FindRows(nType) == nullptr)
        return -1;
    const CsPelkoMng::sDATA_EXCHANGE* pRow = FindRow(nType, i);
    return pRow != nullptr ? HudRecords::ExchangeCount(*pRow) : 0;
}

int DataTradeContents::GetOwnedCostItems(int nType) const
{
    int nOwned = 0;
    for (int i = 0; i < GetCostRowCount(nType); ++i)
        nOwned += OwnedUnits(GetCostItem(nType, i));
    return nOwned;
}

bool DataTradeContents::HasEnoughCostItems(int nType) const
{
    // Row by row: with rows of different items a summed holding could pass where no row can be paid.
    for (int i = 0; i < GetCostRowCount(nType); ++i) {
        if (FindRow(nType, i) != nullptr && GetCostCount(nType, i) <= OwnedUnits(GetCostItem(nType, i)))
            return true;
    }
    return false;
}

void DataTradeContents::ConsumeCostItems(int nType) const
{
    if (g_pDataMng == nullptr)
        return;
    for (int i = 0; i < GetCostRowCount(nType); ++i) {
        const int nNeed = GetCostCount(nType, i);
        const int nItemID = GetCostItem(nType, i);
        if (OwnedUnits(nItemID) < nNeed)
            continue;
        for (int n = 0; n < nNeed; ++n)
            g_pDataMng->GetInven().DecreaseItem(static_cast<uint32_t>(nItemID), 1, false, false);
        return;
    }
}
