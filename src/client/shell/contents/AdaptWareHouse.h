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

protected:
    ~IWareHouseQuery() = default;
};

class AdaptWareHouse : public TContentsAdapter<IWareHouseQuery, CONTENTS_WAREHOUSE>
{
public:
    int GetWarehouseSize() const;      // 0 while unbound
    int GetShareWarehouseSize() const; // 0 while unbound
    const cItemData* GetWarehouseItem(int32_t nPosition) const; // null while unbound
};
