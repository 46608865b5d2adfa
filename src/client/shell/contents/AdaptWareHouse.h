#pragma once
// The read-and-apply view of the warehouse content (content id 8) for code that stands below the
// windows: the player data manager holds one. The content implements IWareHouseQuery.

#include "client/shell/contents/TContentsAdapter.h"
#include "client/shell/contents/eContentsID.h"

// What the warehouse content answers through the adapter.
class IWareHouseQuery
{
public:
    virtual int GetWarehouseSize() const = 0;      // slots of the warehouse (positions 2000+)
    virtual int GetShareWarehouseSize() const = 0; // slots of the account-shared warehouse (9000+)

protected:
    ~IWareHouseQuery() = default;
};

class AdaptWareHouse : public TContentsAdapter<IWareHouseQuery, CONTENTS_WAREHOUSE>
{
public:
    int GetWarehouseSize() const;      // 0 while unbound
    int GetShareWarehouseSize() const; // 0 while unbound
};
