/*
 * Forwards the store question; without a bound content no store counts as open.
 */
#include "client/shell/contents/AdaptUnionStore.h"

bool AdaptUnionStore::HasShop() const
{
    return GetContents() != nullptr && GetContents()->HasShop();
}
