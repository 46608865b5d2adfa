#pragma once
// The read-and-apply view of the warehouse content (content id 8) for code that stands below the
// windows: the player data manager holds one to check and apply item moves that touch a store, the
// cursor one to draw a held warehouse icon. The content implements IWareHouseQuery.
//
// Two stores: the character's warehouse (positions 2000 + index) and the account-shared warehouse
// (9000 + index). Indexes below are indexes of their own store.

#include "client/shell/contents/TContentsAdapter.h"
#include "client/shell/contents/eContentsID.h"

#include <cstdint>

struct cItemData;

// What the warehouse content answers through the adapter.
class IWareHouseQuery
{
public:
    // The usable slots of each store; indexes at or beyond hold items that may only leave.
    virtual int GetWarehouseSize() const = 0;
    virtual int GetShareWarehouseSize() const = 0;
    // A slot record; null for a negative index or one without a record.
    virtual const cItemData* GetWarehouseItem(int nIndex) const = 0;
    virtual const cItemData* GetShareWarehouseItem(int nIndex) const = 0;
    // Of n units of a store slot, how many a target position (inventory, warehouse or shared-warehouse
    // slot) takes: n into an empty slot, 0 into another item, an expired record or a full stack, else the
    // room left.
    virtual uint32_t GetMergeCountFromWarehouse(int32_t nIndex, int32_t nTargetPos, uint32_t n) const = 0;
    virtual uint32_t GetMergeCountFromShareWarehouse(int32_t nIndex, int32_t nTargetPos, uint32_t n) const = 0;
    // Confirmed moves, with the indexes within their containers and the units moved.
    virtual void MoveInvenToWarehouse(int32_t nFrom, int32_t nTo, int32_t nCount) = 0;
    virtual void MoveInvenToShareWarehouse(int32_t nFrom, int32_t nTo, int32_t nCount) = 0;
    virtual void MoveWarehouseToWarehouse(int32_t nFrom, int32_t nTo, int32_t nCount) = 0;
    virtual void MoveWarehouseToInven(int32_t nFrom, int32_t nTo, int32_t nCount) = 0;
    virtual void MoveWarehouseToShareWarehouse(int32_t nFrom, int32_t nTo, int32_t nCount) = 0;
    virtual void MoveShareWarehouseToShareWarehouse(int32_t nFrom, int32_t nTo, int32_t nCount) = 0;
    virtual void MoveShareWarehouseToInven(int32_t nFrom, int32_t nTo, int32_t nCount) = 0;
    virtual void MoveShareWarehouseToWarehouse(int32_t nFrom, int32_t nTo, int32_t nCount) = 0;
    // Ends a store's sort (flag 1 finished, 0 given up).
    virtual void EndWarehouseSort(int nFlag) = 0;
    virtual void EndShareWarehouseSort(int nFlag) = 0;

protected:
    ~IWareHouseQuery() = default;
};

class AdaptWareHouse : public TContentsAdapter<IWareHouseQuery, CONTENTS_WAREHOUSE>
{
public:
    // While unbound: sizes and counts 0, slots null, moves and sort ends do nothing.
    int GetWarehouseSize() const;
    int GetShareWarehouseSize() const;
    const cItemData* GetWarehouseItem(int nIndex) const;
    const cItemData* GetShareWarehouseItem(int nIndex) const;
    uint32_t GetMergeCountFromWarehouse(int32_t nIndex, int32_t nTargetPos, uint32_t n) const;
    uint32_t GetMergeCountFromShareWarehouse(int32_t nIndex, int32_t nTargetPos, uint32_t n) const;
    void MoveInvenToWarehouse(int32_t nFrom, int32_t nTo, int32_t nCount);
    void MoveInvenToShareWarehouse(int32_t nFrom, int32_t nTo, int32_t nCount);
    void MoveWarehouseToWarehouse(int32_t nFrom, int32_t nTo, int32_t nCount);
    void MoveWarehouseToInven(int32_t nFrom, int32_t nTo, int32_t nCount);
    void MoveWarehouseToShareWarehouse(int32_t nFrom, int32_t nTo, int32_t nCount);
    void MoveShareWarehouseToShareWarehouse(int32_t nFrom, int32_t nTo, int32_t nCount);
    void MoveShareWarehouseToInven(int32_t nFrom, int32_t nTo, int32_t nCount);
    void MoveShareWarehouseToWarehouse(int32_t nFrom, int32_t nTo, int32_t nCount);
    void EndWarehouseSort(int nFlag);
    void EndShareWarehouseSort(int nFlag);

private:
    using MoveFn = void (IWareHouseQuery::*)(int32_t, int32_t, int32_t);
    void Move(MoveFn pfnMove, int32_t nFrom, int32_t nTo, int32_t nCount);
};
