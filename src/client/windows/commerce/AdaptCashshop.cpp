/*
 * Passes a product lookup on to the bound cash shop model and does nothing while unbound.
 */
#include "client/windows/commerce/AdaptCashshop.h"

void AdaptCashshop::GetProductContents(int nProductID, std::wstring& strName,
                                       std::vector<std::pair<uint32_t, int32_t>>& kContents) const
{
    if (GetContents() != nullptr)
        GetContents()->GetProductContents(nProductID, strName, kContents);
}
