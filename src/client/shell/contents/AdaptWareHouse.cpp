#include "client/shell/contents/AdaptWareHouse.h"

#include "client/shell/contents/IUIContentBase.h"
#include "client/shell/contents/eContentsID.h"

bool AdaptWareHouse::SetContents(IUIContentBase* pContents)
{
    if (pContents == nullptr || pContents->GetContentsID() != CONTENTS_WAREHOUSE)
        return false;
    auto* pQuery = dynamic_cast<IWareHouseQuery*>(pContents);
    if (pQuery == nullptr)
        return false;
    m_pContents = pQuery;
    return true;
}

int AdaptWareHouse::GetWarehouseSize() const
{
    return m_pContents != nullptr ? m_pContents->GetWarehouseSize() : 0;
}

int AdaptWareHouse::GetShareWarehouseSize() const
{
    return m_pContents != nullptr ? m_pContents->GetShareWarehouseSize() : 0;
}
