/*
 * Forwards the trade question; without a bound content no trade counts as running.
 */
#include "client/shell/contents/AdaptTradeContents.h"

bool AdaptTradeContents::IsTrading() const
{
    return GetContents() != nullptr && GetContents()->IsTrading();
}
