#include "client/windows/commerce/InventoryWindows.h"

#include "client/ui/WindowFactory.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/commerce/cInventory.h"
#include "client/world/CDataMng.h"

namespace {

enum eOPERATION : int32_t { RENAME_PARTNER = 0, RENAME_TAMER = 1 };

cBaseWindow* MakeInventory()
{
    return new cInventory;
}

cInventory* ShownBag(int nBag)
{
    auto* pBag = g_pGameIF != nullptr ? dynamic_cast<cInventory*>(g_pGameIF->GetWindow(cInventory::kWindowType, nBag))
                                      : nullptr;
    return pBag != nullptr && pBag->IsShowWindow() ? pBag : nullptr;
}

int BagCount()
{
    return g_pDataMng != nullptr ? static_cast<int>(g_pDataMng->GetInven().GetPageCount()) : 0;
}

} // namespace

void RegisterInventoryWindows()
{
    UI::RegisterWindowCreator(cInventory::kWindowType, &MakeInventory);
}

bool IsInventoryShown()
{
    return ShownBag(0) != nullptr;
}

void SetInventoryWindowsEnabled(bool bEnable)
{
    if (g_pGameIF == nullptr)
        return;
    for (int nBag = 0; nBag < BagCount() && nBag <= cGameInterface::MAX_SUB_ID; ++nBag) {
        cBaseWindow* pBag = ShownBag(nBag);
        if (pBag == nullptr && !bEnable)
            pBag = g_pGameIF->OpenWindow(cInventory::kWindowType, nBag, nBag, false);
        if (pBag != nullptr)
            pBag->SetEnableWindow(bEnable);
    }
}

bool HandBagItem(int32_t nOperation, int32_t nPos)
{
    cInventory* pBag = nPos >= 0 ? ShownBag(nPos / cInventory::kSlotCount) : nullptr;
    if (pBag == nullptr)
        return false;
    switch (nOperation) {
    case RENAME_PARTNER:
        pBag->OpenPelkoNameDialog(nPos);
        return true;
    case RENAME_TAMER:
        pBag->OpenTamerNameDialog(nPos);
        return true;
    default:
        return false;
    }
}

void OpenBag(int32_t nBag)
{
    if (g_pGameIF != nullptr)
        g_pGameIF->OpenWindow(cInventory::kWindowType, nBag, nBag, true);
}
