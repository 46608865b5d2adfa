/*
 * Connects the element check and attach windows with the rest of the client. A right-clicked bag
 * item reaches a taker, which passes its window type and the index to HandElementItem, and that
 * finds the shown window and offers it the item. Results and confirmations take the same kind of
 * lookup, so nothing here keeps a window pointer that could go stale.
 */
#include "client/windows/commerce/ElementItemWindows.h"

#include "client/windows/RegisterWindow.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/commerce/cElementItem_Attach.h"
#include "client/windows/commerce/InventoryItemRoute.h"
#include "client/windows/commerce/cElementItem_Check.h"

namespace {

// A bag item right-clicked while window 73 or 74 is the NPC window in use goes to that window.
class ElementItemTaker final : public cInventoryItemTaker
{
public:
    explicit ElementItemTaker(int32_t nWindowType) : m_nWindowType(nWindowType) {}
    void TakeItem(int32_t nIndex) override { HandElementItem(m_nWindowType, nIndex); }

private:
    int32_t m_nWindowType;
};

// Static objects, because a registered taker must outlive its registration. They hold just a
// window type, so they stay usable while the window is closed.
ElementItemTaker s_kCheckTaker(cElementItem_Check::kWindowType);
ElementItemTaker s_kAttachTaker(cElementItem_Attach::kWindowType);

} // namespace

cInventoryItemTaker* cElementItem_Check::ItemTaker()
{
    return &s_kCheckTaker;
}

cInventoryItemTaker* cElementItem_Attach::ItemTaker()
{
    return &s_kAttachTaker;
}

void RegisterElementItemWindows()
{
    RegisterWindow<cElementItem_Check>();
    RegisterWindow<cElementItem_Attach>();
}

void RefreshElementCheck()
{
    if (auto* pWindow = cGameInterface::GetShownWindowSafe<cElementItem_Check>())
        pWindow->OnCheckResult();
}

// The number selects the operation that was answered, not success or failure; other numbers are
// ignored.
void ApplyElementResult(int32_t nResult)
{
    auto* pWindow = cGameInterface::GetShownWindowSafe<cElementItem_Attach>();
    if (pWindow == nullptr)
        return;
    switch (nResult) {
    case 0:
        pWindow->OnAttachResult();
        break;
    case 1:
        pWindow->OnDetachResult();
        break;
    case 2:
        pWindow->OnRemoveResult();
        break;
    default:
        break;
    }
}

void RequestElementRemove(int32_t nValue)
{
    if (auto* pWindow = cGameInterface::GetShownWindowSafe<cElementItem_Attach>())
        pWindow->RequestRemove(nValue);
}

bool HandElementItem(int32_t nWindowType, int32_t nIndex)
{
    if (nWindowType == cElementItem_Check::kWindowType) {
        auto* pWindow = cGameInterface::GetShownWindowSafe<cElementItem_Check>();
        if (pWindow == nullptr)
            return false;
        // A refused item still answers true, since the result says that the window was there, not
        // that it took the item.
        if (pWindow->CanAcceptItem(nIndex))
            pWindow->SetItem(nIndex);
        return true;
    }
    if (nWindowType == cElementItem_Attach::kWindowType) {
        auto* pWindow = cGameInterface::GetShownWindowSafe<cElementItem_Attach>();
        if (pWindow == nullptr)
            return false;
        if (pWindow->CanAcceptItem(nIndex))
            pWindow->TakeItem(nIndex);
        return true;
    }
    // A window type other than these two has no element window to go to.
    return false;
}
