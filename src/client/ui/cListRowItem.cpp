/*
 * Manages the lifetime of a row's line and user data, and finds the button under a point of the
 * line. The setters delete what they replace, and DeleteLine nulls both pointers, so it may run
 * again in the destructor.
 */
#include "client/ui/cListRowItem.h"

#include "client/ui/cButton.h"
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

cString::sELEMENT* cListRowItem::GetButtonElementAt(int x, int y) const
{
    if (m_pItem == nullptr)
        return nullptr;
    for (cString::sELEMENT* pElement : m_pItem->GetElements()) {
        // The type check is what makes the static_cast to sBUTTON below valid.
        if (pElement->GetType() != cString::BUTTON)
            continue;
        const cButton* pButton = static_cast<cString::sBUTTON*>(pElement)->m_pButton;
        if (pButton != nullptr && pButton->IsVisible() && pElement->GetRect().PtInRect(x, y))
            return pElement;
    }
    return nullptr;
}
