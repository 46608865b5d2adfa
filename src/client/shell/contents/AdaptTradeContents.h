#pragma once
// The read view of the player-trade content (content id 22) for code below the windows: whether a
// trade with another tamer is running (the server relocation refuses to open meanwhile).
// The content implements ITradeQuery.

#include "client/shell/contents/TContentsAdapter.h"
#include "client/shell/contents/eContentsID.h"

class ITradeQuery
{
public:
    virtual bool IsTrading() const = 0;

protected:
    ~ITradeQuery() = default;
};

class AdaptTradeContents : public TContentsAdapter<ITradeQuery, CONTENTS_TRADE>
{
public:
    bool IsTrading() const; // false while unbound
};
