/*
 * Connects a catalogue panel to the cash shop model and turns clicks on product cells into
 * ShowProduct calls. A derived viewer hands its grid to ShowProductOnClick.
 */
#include "client/windows/commerce/ItemViewer.h"

#include "client/ui/cGridListBox.h"

#include <utility>

ItemViewer::ItemViewer(std::vector<int> kNotifyIDs) : m_kModel(this, std::move(kNotifyIDs))
{
    BindContents();
}

bool ItemViewer::BindContents()
{
    return m_kModel.Bind() != nullptr;
}

void ItemViewer::ShowItems(int, int, int, int) {}

void ItemViewer::ShowProductOnClick(cGridListBox& kGrid)
{
    kGrid.AddEvent(cGridListBox::EVENT_SELECT_TRY, this, &ItemViewer::OnProductCellClick);
}

void ItemViewer::OnProductCellClick(UI::UIEventMng*, void* pArgument)
{
    const auto* pCell = static_cast<const cGridListBoxItem*>(pArgument);
    if (pCell == nullptr || !pCell->IsEnable() || m_kModel == nullptr)
        return;
    // A cell whose user data is missing or of another kind is ignored.
    if (const auto* pInfo = dynamic_cast<const ProductInfo*>(pCell->GetUserData()))
        m_kModel->ShowProduct(pInfo->nProductID);
}
