#include "client/windows/commerce/ElementItemWindows.h"

#include "client/ui/WindowFactory.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/commerce/cElementItem_Attach.h"
#include "client/windows/commerce/InventoryItemRoute.h"
#include "client/windows/commerce/cElementItem_Check.h"

namespace {

cBaseWindow* MakeCheck()
{
    return new cElementItem_Check;
}

cBaseWindow* MakeAttach()
{
    return new cElementItem_Attach;
}

template <class T> T* Shown()
{
    auto* pWindow = g_pGameIF != nullptr ? dynamic_cast<T*>(g_pGameIF->GetWindow(T::kWindowType)) : nullptr;
    return pWindow != nullptr && pWindow->IsShowWindow() ? pWindow : nullptr;
}

// A bag item right-clicked while window 73 or 74 is the NPC window in use goes to that window.
class ElementItemTaker final : public cInventoryItemTaker
{
public:
    explicit ElementItemTaker(int32_t nWindowType) : m_nWindowType(nWindowType) {}
    void TakeItem(int32_t nIndex) override { HandElementItem(m_nWindowType, nIndex); }

private:
    int32_t m_nWindowType;
};

ElementItemTaker s_kCheckTaker(cElementItem_Check::kWindowType);
ElementItemTaker s_kAttachTaker(cElementItem_Attach::kWindowType);

} // namespace

void RegisterElementItemWindows()
{
    UI::RegisterWindowCreator(cElementItem_Check::kWindowType, &MakeCheck);
    UI::RegisterWindowCreator(cElementItem_Attach::kWindowType, &MakeAttach);
    InventoryItemRoute::RegisterTaker(cElementItem_Check::kWindowType, &s_kCheckTaker);
    InventoryItemRoute::RegisterTaker(cElementItem_Attach::kWindowType, &s_kAttachTaker);
}

void RefreshElementCheck()
{
    if (cElementItem_Check* pWindow = Shown<cElementItem_Check>())
        pWindow->OnCheckResult();
}

void ApplyElementResult(int32_t nResult)
{
    cElementItem_Attach* pWindow = Shown<cElementItem_Attach>();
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
    if (cElementItem_Attach* pWindow = Shown<cElementItem_Attach>())
        pWindow->RequestRemove(nValue);
}

bool HandElementItem(int32_t nWindowType, int32_t nIndex)
{
    if (nWindowType == cElementItem_Check::kWindowType) {
        cElementItem_Check* pWindow = Shown<cElementItem_Check>();
        if (pWindow == nullptr)
            return false;
        if (pWindow->CanAcceptItem(nIndex))
            pWindow->SetItem(nIndex);
        return true;
    }
    if (nWindowType == cElementItem_Attach::kWindowType) {
        cElementItem_Attach* pWindow = Shown<cElementItem_Attach>();
        if (pWindow == nullptr)
            return false;
        if (pWindow->CanAcceptItem(nIndex))
            pWindow->TakeItem(nIndex);
        return true;
    }
    return false;
}
