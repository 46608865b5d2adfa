#pragma once
// The read view of the consignment-store content (content id 27) for code below the windows: whether
// the player's consignment store is open.
// The content implements IUnionStoreQuery.

#include "client/shell/contents/TContentsAdapter.h"
#include "client/shell/contents/eContentsID.h"

class IUnionStoreQuery
{
public:
    virtual bool HasShop() const = 0;

protected:
    ~IUnionStoreQuery() = default;
};

class AdaptUnionStore : public TContentsAdapter<IUnionStoreQuery, CONTENTS_UNION_STORE>
{
public:
    bool HasShop() const; // false while unbound
};
