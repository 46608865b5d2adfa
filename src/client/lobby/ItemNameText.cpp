/*
 * Looks up an item record and copies its name out.
 */
#include "client/lobby/ItemNameText.h"

#include "client/table/CsItemMng.h"
#include "client/table/CsItemMng_records.h"

#include <cwchar>
#include <iterator>

std::wstring GetItemNameText(uint32_t nItemID)
{
    const CsItemMng::sINFO* pItem = g_pItemMng != nullptr ? FindRecord(g_pItemMng->GetItemMap(), nItemID) : nullptr;
    if (pItem == nullptr)
        return {};
    // wcsnlen stops at the array's end, so a name that fills szName without a terminator is still
    // read within bounds.
    return std::wstring(pItem->szName, wcsnlen(pItem->szName, std::size(pItem->szName)));
}
