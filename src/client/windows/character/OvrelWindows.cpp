/*
 * Passes requests from outside to the egg scan and egg sale windows without the callers keeping a
 * window pointer. The window is looked up at the moment of the call, so one closed in the meantime
 * is skipped. Items clicked in the bag take another way: a window hands out its taker, which finds
 * that window again when an item arrives.
 */
#include "client/windows/character/OvrelWindows.h"

#include "client/ui/cGameInterface.h"
#include "client/windows/RegisterWindow.h"
#include "client/windows/character/cOvrel_Scan.h"
#include "client/windows/character/cOvrel_Sell.h"
#include "client/windows/commerce/InventoryItemRoute.h"
#include "client/windows/commerce/InventoryWindows.h"

namespace {

// A bag item right-clicked while the window of the type is shown: placed when the window takes it.
template <class TWindow> class OvrelItemTaker final : public cInventoryItemTaker
{
public:
    void TakeItem(int32_t nIndex) override
    {
        // CanRegister is asked first, so RegisterItem sees only an index the window has accepted.
        auto* pWindow = cGameInterface::GetShownWindowSafe<TWindow>();
        if (pWindow != nullptr && pWindow->CanRegister(nIndex))
            pWindow->RegisterItem(nIndex);
    }
};

// The takers hold no state and live as long as the program, so ItemTaker can hand out their
// addresses and the receiver must not delete them.
OvrelItemTaker<cOvrel_Scan> s_kScanTaker;
OvrelItemTaker<cOvrel_Sell> s_kSellTaker;

cOvrel_Scan* ShownScan()
{
    return cGameInterface::GetShownWindowSafe<cOvrel_Scan>();
}

cOvrel_Sell* ShownSale()
{
    return cGameInterface::GetShownWindowSafe<cOvrel_Sell>();
}

} // namespace

cInventoryItemTaker* cOvrel_Scan::ItemTaker()
{
    return &s_kScanTaker;
}

cInventoryItemTaker* cOvrel_Sell::ItemTaker()
{
    return &s_kSellTaker;
}

void RegisterOvrelWindows()
{
    RegisterWindow<cOvrel_Scan>();
    RegisterWindow<cOvrel_Sell>();
}

void EndOvrelScanWait()
{
    if (cOvrel_Scan* pWindow = ShownScan())
        pWindow->OnScanResult();
}

void ContinueOvrelScan()
{
    if (cOvrel_Scan* pWindow = ShownScan())
        pWindow->ContinueScan();
}

void FinishOvrelSale()
{
    if (cOvrel_Sell* pWindow = ShownSale())
        pWindow->OnSaleResult();
}

void ClearOvrelScanNpc()
{
    // Looks up hidden windows too, unlike the other calls, so the NPC is forgotten even while the
    // window is not shown.
    if (auto* pWindow = cGameInterface::GetWindowSafe<cOvrel_Scan>())
        pWindow->ClearNpc();
}

void OpenOvrelScanAt(float fX, float fY)
{
    // The cast gives null when opening failed, and then no origin is set.
    auto* pWindow = dynamic_cast<cOvrel_Scan*>(cGameInterface::OpenWindowSafe(cOvrel_Scan::kWindowType));
    if (pWindow != nullptr)
        pWindow->SetOrigin(fX, fY);
}

bool PlaceOvrelWindowByItem(int nWindowType, bool bBesideBag, const float* pTamerPlace)
{
    if (nWindowType != cOvrel_Scan::kWindowType && nWindowType != cOvrel_Sell::kWindowType)
        return false;
    auto* pWindow = cGameInterface::GetShownWindowSafe<cOvrelWindow>(nWindowType, 0);
    if (pWindow == nullptr)
        return false;
    if (bBesideBag)
        PlaceBesideMainBag(*pWindow);
    // Reads two floats, x then y. With neither option given, a shown window still yields true.
    if (pTamerPlace != nullptr)
        pWindow->SetOrigin(pTamerPlace[0], pTamerPlace[1]);
    return true;
}

void IdleOvrelScan()
{
    if (cOvrel_Scan* pWindow = ShownScan())
        pWindow->Idle();
}

void IdleOvrelSale()
{
    if (cOvrel_Sell* pWindow = ShownSale())
        pWindow->Idle();
}
