#include "client/ui/cListRowItem.h"

#include "client/ui/cString.h"

cListRowItem::~cListRowItem()
{
    DeleteLine();
}

void cListRowItem::SetItem(cString* pLine)
{
    if (pLine == nullptr)
        return;
    delete m_pItem;
    m_pItem = pLine;
    m_nHeight = pLine->GetMaxSize().y;
}

void cListRowItem::SetUserData(CUSTOMDATA* pUserData)
{
    delete m_pUserData;
    m_pUserData = pUserData;
}

void cListRowItem::DeleteLine()
{
    delete m_pItem;
    m_pItem = nullptr;
    delete m_pUserData;
    m_pUserData = nullptr;
}
