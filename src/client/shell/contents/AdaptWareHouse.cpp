/*
 * Passes reads, item moves and sort ends for the two stores to the bound warehouse content. Reads
 * test the binding themselves. The moves share one signature, so each only picks an interface
 * method and hands it to Move, which holds their single binding test. Moves and sort ends return
 * nothing, so a caller gets no sign that an unbound view dropped one.
 */
#include "client/shell/contents/AdaptWareHouse.h"

int AdaptWareHouse::GetWarehouseSize() const
{
    return GetContents() != nullptr ? GetContents()->GetWarehouseSize() : 0;
}

int AdaptWareHouse::GetShareWarehouseSize() const
{
    return GetContents() != nullptr ? GetContents()->GetShareWarehouseSize() : 0;
}

const cItemData* AdaptWareHouse::GetWarehouseItem(int nIndex) const
{
    return GetContents() != nullptr ? GetContents()->GetWarehouseItem(nIndex) : nullptr;
}

const cItemData* AdaptWareHouse::GetShareWarehouseItem(int nIndex) const
{
    return GetContents() != nullptr ? GetContents()->GetShareWarehouseItem(nIndex) : nullptr;
}

// The two numbers use different scales: nIndex counts within the store, nTargetPos is a full
// position. Warehouse slot 5 is nIndex 5 as the source but nTargetPos 2005 as the target.
uint32_t AdaptWareHouse::GetMergeCountFromWarehouse(int32_t nIndex, int32_t nTargetPos, uint32_t n) const
{
    return GetContents() != nullptr ? GetContents()->GetMergeCountFromWarehouse(nIndex, nTargetPos, n) : 0;
}

uint32_t AdaptWareHouse::GetMergeCountFromShareWarehouse(int32_t nIndex, int32_t nTargetPos, uint32_t n) const
{
    return GetContents() != nullptr ? GetContents()->GetMergeCountFromShareWarehouse(nIndex, nTargetPos, n) : 0;
}

// Calls the chosen method through a member pointer. The call is still virtual, so the content's
// own override runs.
void AdaptWareHouse::Move(MoveFn pfnMove, int32_t nFrom, int32_t nTo, int32_t nCount)
{
    if (GetContents() != nullptr)
        (GetContents()->*pfnMove)(nFrom, nTo, nCount);
}

void AdaptWareHouse::MoveInvenToWarehouse(int32_t nFrom, int32_t nTo, int32_t nCount)
{
    Move(&IWareHouseQuery::MoveInvenToWarehouse, nFrom, nTo, nCount);
}

void AdaptWareHouse::MoveInvenToShareWarehouse(int32_t nFrom, int32_t nTo, int32_t nCount)
{
    Move(&IWareHouseQuery::MoveInvenToShareWarehouse, nFrom, nTo, nCount);
}

void AdaptWareHouse::MoveWarehouseToWarehouse(int32_t nFrom, int32_t nTo, int32_t nCount)
{
    Move(&IWareHouseQuery::MoveWarehouseToWarehouse, nFrom, nTo, nCount);
}

void AdaptWareHouse::MoveWarehouseToInven(int32_t nFrom, int32_t nTo, int32_t nCount)
{
    Move(&IWareHouseQuery::MoveWarehouseToInven, nFrom, nTo, nCount);
}

void AdaptWareHouse::MoveWarehouseToShareWarehouse(int32_t nFrom, int32_t nTo, int32_t nCount)
{
    Move(&IWareHouseQuery::MoveWarehouseToShareWarehouse, nFrom, nTo, nCount);
}

// Both numbers are indexes within the shared store: slot 3 is passed as 3, not as position 9003.
void AdaptWareHouse::MoveShareWarehouseToShareWarehouse(int32_t nFrom, int32_t nTo, int32_t nCount)
{
    Move(&IWareHouseQuery::MoveShareWarehouseToShareWarehouse, nFrom, nTo, nCount);
}

void AdaptWareHouse::MoveShareWarehouseToInven(int32_t nFrom, int32_t nTo, int32_t nCount)
{
    Move(&IWareHouseQuery::MoveShareWarehouseToInven, nFrom, nTo, nCount);
}

void AdaptWareHouse::MoveShareWarehouseToWarehouse(int32_t nFrom, int32_t nTo, int32_t nCount)
{
    Move(&IWareHouseQuery::MoveShareWarehouseToWarehouse, nFrom, nTo, nCount);
}

// Tests the binding itself because its single flag does not fit the signature Move takes.
void AdaptWareHouse::EndWarehouseSort(int nFlag)
{
    if (GetContents() != nullptr)
        GetContents()->EndWarehouseSort(nFlag);
}

void AdaptWareHouse::EndShareWarehouseSort(int nFlag)
{
    if (GetContents() != nullptr)
        GetContents()->EndShareWarehouseSort(nFlag);
}
