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
