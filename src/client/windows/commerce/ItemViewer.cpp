#include "client/windows/commerce/ItemViewer.h"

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
