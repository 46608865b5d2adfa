#include "client/shell/contents/AdaptWareHouse.h"

int AdaptWareHouse::GetWarehouseSize() const
{
    return GetContents() != nullptr ? GetContents()->GetWarehouseSize() : 0;
}

int AdaptWareHouse::GetShareWarehouseSize() const
{
    return GetContents() != nullptr ? GetContents()->GetShareWarehouseSize() : 0;
}

const cItemData* AdaptWareHouse::GetWarehouseItem(int32_t nPosition) const
{
    return GetContents() != nullptr ? GetContents()->GetWarehouseItem(nPosition) : nullptr;
}

int32_t AdaptWareHouse::GetWarehouseSlotCount() const
{
    return GetContents() != nullptr ? GetContents()->GetWarehouseSlotCount() : 0;
}

int32_t AdaptWareHouse::GetShareSlotCount() const
{
    return GetContents() != nullptr ? GetContents()->GetShareSlotCount() : 0;
}

uint32_t AdaptWareHouse::GetSplitCount(int32_t nIndex, int32_t nTargetPos, uint32_t n) const
{
    return GetContents() != nullptr ? GetContents()->GetSplitCount(nIndex, nTargetPos, n) : 0;
}

uint32_t AdaptWareHouse::GetShareSplitCount(int32_t nIndex, int32_t nTargetPos, uint32_t n) const
{
    return GetContents() != nullptr ? GetContents()->GetShareSplitCount(nIndex, nTargetPos, n) : 0;
}

void AdaptWareHouse::Move(MoveFn pfnMove, int32_t nFrom, int32_t nTo, int32_t nCount)
{
    if (GetContents() != nullptr)
        (GetContents()->*pfnMove)(nFrom, nTo, nCount);
}

void AdaptWareHouse::MoveInvenToWarehouse(int32_t nFrom, int32_t nTo, int32_t nCount)
{
    Move(&IWareHouseQuery::MoveInvenToWarehouse, nFrom, nTo, nCount);
}

void AdaptWareHouse::MoveInvenToShare(int32_t nFrom, int32_t nTo, int32_t nCount)
{
    Move(&IWareHouseQuery::MoveInvenToShare, nFrom, nTo, nCount);
}

void AdaptWareHouse::MoveWarehouseToInven(int32_t nFrom, int32_t nTo, int32_t nCount)
{
    Move(&IWareHouseQuery::MoveWarehouseToInven, nFrom, nTo, nCount);
}

void AdaptWareHouse::MoveInWarehouse(int32_t nFrom, int32_t nTo, int32_t nCount)
{
    Move(&IWareHouseQuery::MoveInWarehouse, nFrom, nTo, nCount);
}

void AdaptWareHouse::MoveWarehouseToShare(int32_t nFrom, int32_t nTo, int32_t nCount)
{
    Move(&IWareHouseQuery::MoveWarehouseToShare, nFrom, nTo, nCount);
}

void AdaptWareHouse::MoveShareToInven(int32_t nFrom, int32_t nTo, int32_t nCount)
{
    Move(&IWareHouseQuery::MoveShareToInven, nFrom, nTo, nCount);
}

void AdaptWareHouse::MoveShareToWarehouse(int32_t nFrom, int32_t nTo, int32_t nCount)
{
    Move(&IWareHouseQuery::MoveShareToWarehouse, nFrom, nTo, nCount);
}

void AdaptWareHouse::MoveInShare(int32_t nFrom, int32_t nTo, int32_t nCount)
{
    Move(&IWareHouseQuery::MoveInShare, nFrom, nTo, nCount);
}

void AdaptWareHouse::ClearSort()
{
    if (GetContents() != nullptr)
        GetContents()->ClearSort();
}

void AdaptWareHouse::ClearShareSort()
{
    if (GetContents() != nullptr)
        GetContents()->ClearShareSort();
}
