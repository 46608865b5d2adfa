#pragma once
// The read-and-apply view of the warehouse content (content id 8) for code that stands below the
// windows: the player data manager holds one. The content implements IWareHouseQuery.

#include "client/shell/contents/TContentsAdapter.h"
#include "client/shell/contents/eContentsID.h"

#include <cstdint>

struct cItemData;

// What the warehouse content answers through the adapter.
class IWareHouseQuery
{
public:
    virtual int GetWarehouseSize() const = 0;      // slots of the warehouse (positions 2000+)
    virtual int GetShareWarehouseSize() const = 0; // slots of the account-shared warehouse (9000+)
    // The slot record of a warehouse (2000 + index) or shared-warehouse (9000 + index) position; null
    // for any other position or an index the warehouse lacks.
    virtual const cItemData* GetWarehouseItem(int32_t nPosition) const = 0;
    // The slots the player may use now (the rest hold items that may only leave).
    virtual int32_t GetWarehouseSlotCount() const = 0;
    virtual int32_t GetShareSlotCount() const = 0;
    // Of n units of a slot (an index of its own container), how many the target position takes.
    virtual uint32_t GetSplitCount(int32_t nIndex, int32_t nTargetPos, uint32_t n) const = 0;
    virtual uint32_t GetShareSplitCount(int32_t nIndex, int32_t nTargetPos, uint32_t n) const = 0;
    // Confirmed moves, with the indexes within their containers and the units moved.
    virtual void MoveInvenToWarehouse(int32_t nFrom, int32_t nTo, int32_t nCount) = 0;
    virtual void MoveInvenToShare(int32_t nFrom, int32_t nTo, int32_t nCount) = 0;
    virtual void MoveWarehouseToInven(int32_t nFrom, int32_t nTo, int32_t nCount) = 0;
    virtual void MoveInWarehouse(int32_t nFrom, int32_t nTo, int32_t nCount) = 0;
    virtual void MoveWarehouseToShare(int32_t nFrom, int32_t nTo, int32_t nCount) = 0;
    virtual void MoveShareToInven(int32_t nFrom, int32_t nTo, int32_t nCount) = 0;
    virtual void MoveShareToWarehouse(int32_t nFrom, int32_t nTo, int32_t nCount) = 0;
    virtual void MoveInShare(int32_t nFrom, int32_t nTo, int32_t nCount) = 0;
    // Ends the warehouse's and the shared warehouse's sort.
    virtual void ClearSort() = 0;
    virtual void ClearShareSort() = 0;

protected:
    ~IWareHouseQuery() = default;
};

class AdaptWareHouse : public TContentsAdapter<IWareHouseQuery, CONTENTS_WAREHOUSE>
{
public:
    int GetWarehouseSize() const;      // 0 while unbound
    int GetShareWarehouseSize() const; // 0 while unbound
    const cItemData* GetWarehouseItem(int32_t nPosition) const; // null while unbound
    // While unbound: counts 0, moves and sort ends do nothing.
    int32_t GetWarehouseSlotCount() const;
    int32_t GetShareSlotCount() const;
    uint32_t GetSplitCount(int32_t nIndex, int32_t nTargetPos, uint32_t n) const;
    uint32_t GetShareSplitCount(int32_t nIndex, int32_t nTargetPos, uint32_t n) const;
    void MoveInvenToWarehouse(int32_t nFrom, int32_t nTo, int32_t nCount);
    void MoveInvenToShare(int32_t nFrom, int32_t nTo, int32_t nCount);
    void MoveWarehouseToInven(int32_t nFrom, int32_t nTo, int32_t nCount);
    void MoveInWarehouse(int32_t nFrom, int32_t nTo, int32_t nCount);
    void MoveWarehouseToShare(int32_t nFrom, int32_t nTo, int32_t nCount);
    void MoveShareToInven(int32_t nFrom, int32_t nTo, int32_t nCount);
    void MoveShareToWarehouse(int32_t nFrom, int32_t nTo, int32_t nCount);
    void MoveInShare(int32_t nFrom, int32_t nTo, int32_t nCount);
    void ClearSort();
    void ClearShareSort();

private:
    using MoveFn = void (IWareHouseQuery::*)(int32_t, int32_t, int32_t);
    void Move(MoveFn pfnMove, int32_t nFrom, int32_t nTo, int32_t nCount);
};
