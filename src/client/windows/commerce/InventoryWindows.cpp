/*
 * Lets other code open, close, enable and address the bag windows without handling them itself.
 * Each bag is a window of one type whose sub id is the bag number, and an inventory position is
 * divided by the slots per bag to find its window. The loops run over the bags the player data
 * reports, so without player data they do nothing.
 */
#include "client/windows/commerce/InventoryWindows.h"

#include "client/windows/RegisterWindow.h"
#include "client/shell/ShellGlobals.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/commerce/cInventory.h"
#include "client/world/playerdata/CDataMng.h"

namespace {

enum eOPERATION : int32_t { RENAME_PARTNER = 0, RENAME_TAMER = 1 };

int BagCount()
{
    return g_pDataMng != nullptr ? static_cast<int>(g_pDataMng->GetInven().GetPageCount()) : 0;
}

} // namespace

void RegisterInventoryWindows()
{
    RegisterWindow<cInventory>();
}

bool IsInventoryShown()
{
    return cGameInterface::GetShownWindowSafe<cInventory>() != nullptr;
}

void SetInventoryWindowsEnabled(bool bEnable)
{
    if (g_pGameIF == nullptr)
        return;
    // Bounded twice: by the bags the player has and by the highest sub id the interface allows,
    // which is itself included.
    for (int nBag = 0; nBag < BagCount() && nBag <= cGameInterface::MAX_SUB_ID; ++nBag) {
        cBaseWindow* pBag = cGameInterface::GetShownWindowSafe<cInventory>(nBag);
        // Disabling opens a bag that is not shown, so that it too ends up disabled; enabling
        // leaves closed bags closed.
        if (pBag == nullptr && !bEnable)
            pBag = g_pGameIF->OpenWindow(cInventory::kWindowType, nBag, nBag, false);
        if (pBag != nullptr)
            pBag->SetEnableWindow(bEnable);
    }
}

bool HandBagItem(int32_t nOperation, int32_t nPos)
{
    // Integer division rounds toward zero, so a small negative position would otherwise land in
    // bag 0.
    if (nPos < 0)
        return false;
    // Positions 0 to kSlotCount - 1 belong to bag 0, and kSlotCount is the first of bag 1.
    auto* pBag = cGameInterface::GetShownWindowSafe<cInventory>(nPos / cInventory::kSlotCount);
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

void PlaceBesideMainBag(cBaseWindow& kWindow)
{
    cBaseWindow* pBag = g_pGameIF != nullptr ? g_pGameIF->OpenWindow(cInventory::kWindowType, 0, 0, true) : nullptr;
    if (pBag == nullptr)
        return;
    const CsPoint kBag = pBag->GetRootClient();
    // The window goes to the side with more room. On a screen 1024 wide, a bag at x 700 puts a
    // window 300 wide at 400; a bag at 200 that is 250 wide puts it at 450.
    const int x = kBag.x > g_nScreenWidth / 2 ? kBag.x - kWindow.GetRootSize().x : kBag.x + pBag->GetRootSize().x;
    kWindow.SetRootClient(x, kBag.y);
    kWindow.ResetDevice();
}

// Unlike SetInventoryWindowsEnabled, this opens nothing: bags that are not shown are skipped.
void SetShownBagsEnabled(bool bEnable)
{
    for (int nBag = 0; nBag < BagCount() && nBag <= cGameInterface::MAX_SUB_ID; ++nBag)
        if (cBaseWindow* pBag = cGameInterface::GetShownWindowSafe<cInventory>(nBag))
            pBag->SetEnableWindow(bEnable);
}

void OpenAllBags()
{
    if (g_pGameIF == nullptr)
        return;
    for (int nBag = 0; nBag < BagCount() && nBag <= cGameInterface::MAX_SUB_ID; ++nBag)
        g_pGameIF->OpenWindow(cInventory::kWindowType, nBag, nBag, false);
}

void CloseAllBags(bool bPcRoom)
{
    if (g_pGameIF == nullptr)
        return;
    for (int nBag = 0; nBag < BagCount() && nBag <= cGameInterface::MAX_SUB_ID; ++nBag)
        g_pGameIF->CloseWindow(cInventory::kWindowType, nBag);
    // The PC-room bag is a window type of its own, outside the numbered bags, so the loop does not
    // reach it.
    if (bPcRoom)
        g_pGameIF->CloseWindow(WT_PCROOM_INVENTORY);
}
