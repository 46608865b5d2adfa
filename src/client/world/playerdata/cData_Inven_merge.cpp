// How many units of an inventory slot a target slot can take.
#include "client/world/playerdata/cData_Inven.h"

#include "client/shell/contents/AdaptWareHouse.h"
#include "client/table/CsItemMng_records.h"
#include "client/world/playerdata/CDataMng.h"

#include <algorithm>

namespace {

constexpr int32_t kContainerInven = 0;
constexpr int32_t kContainerWarehouse = 2000;
constexpr int32_t kContainerShared = 9000;

// The record of a target position; null for a container that is not accepted or a slot that is not
// there (an unbound warehouse has none).
const cItemData* TargetSlot(const cData_Inven& kInven, int32_t nPosition)
{
    const int32_t nContainer = nPosition / 1000 * 1000;
    if (nContainer == kContainerInven)
        return kInven.GetSlot(nPosition);
    if (nContainer != kContainerWarehouse && nContainer != kContainerShared)
        return nullptr;
    const AdaptWareHouse* pWareHouse = g_pDataMng != nullptr ? g_pDataMng->GetShared().pWareHouse.get() : nullptr;
    if (pWareHouse == nullptr)
        return nullptr;
    const int32_t nIndex = nPosition % 1000;
    return nContainer == kContainerWarehouse ? pWareHouse->GetWarehouseItem(nIndex)
                                             : pWareHouse->GetShareWarehouseItem(nIndex);
}

} // namespace

uint32_t cData_Inven::GetMergeableCount(int32_t nSource, int32_t nTargetPos, uint32_t n) const
{
    const cItemData* pSource = GetSlot(nSource);
    const cItemData* pTarget = TargetSlot(*this, nTargetPos);
    if (pSource == nullptr || pTarget == nullptr)
        return 0;
    if (pTarget->GetId() == 0)
        return n;
    if (pTarget->GetId() != pSource->GetId() || pTarget->IsTimeLimited() || pSource->IsTimeLimited())
        return 0;
    const CsItemMng::sINFO* pInfo = FindItemInfo(pTarget->GetId());
    if (pInfo == nullptr)
        return 0;
    const uint32_t nMax = MaxStack(*pInfo);
    const uint32_t nHeld = pTarget->GetCount();
    return nHeld >= nMax ? 0 : std::min(n, nMax - nHeld);
}
