// The trade window's input: the mouse pass (the money dialog first, the buttons, the chat list, the
// slots' hover and tooltips, moving the window), the right click that takes an own item back, the drop
// of a held bag item and the money button.
#include "client/windows/commerce/cTrade.h"

#include "client/ui/CCursor.h"
#include "client/ui/cButton.h"
#include "client/ui/cListBox.h"
#include "client/windows/commerce/ItemTooltips.h"
#include "client/windows/system/cMoneyIF.h"
#include "client/windows/system/cMoneySeparate.h"
#include "client/world/playerdata/CDataMng.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int kClicked = 4;

} // namespace

int cTrade::Update_ForMouse()
{
    // While the money dialog is open it takes the whole mouse pass, so the buttons, chat and slots
    // behind it don't react.
    if (cMoneySeparate::IsInstanceOf(kWindowType, 0))
        return cMoneySeparate::UpdateInstanceMouse(kWindowType, 0);
    const int nResult = cBaseWindow::Update_ForMouse();
    if (nResult == 0 || g_pCursor == nullptr || m_kModel == nullptr)
        return nResult;

    // A click may end the trade and close the window: nothing of it is touched after the action.
    const std::pair<cButton*, void (cTrade::*)()> kButtons[] = {
        {m_pClose, &cTrade::CloseTrade},   {m_pTrade, &cTrade::ConfirmTrade},
        {m_pLock, &cTrade::LockOffer},     {m_pUnlock, &cTrade::UnlockOffer},
        {m_pMoneyButton, &cTrade::OpenMoneyDialog},
    };
    // The first button with a nonzero state ends the pass. A mere hover or press counts too, which
    // keeps a press on a button from starting a window move.
    for (const auto& [pButton, pfnAction] : kButtons) {
        const int nButton = pButton != nullptr ? pButton->Update_ForMouse() : 0;
        if (nButton == 0)
            continue;
        if (nButton == kClicked)
            (this->*pfnAction)();
        return 1;
    }

    const CsPoint kCursor = g_pCursor->GetPos();
    if (m_pChat != nullptr && m_pChat->Update_ForMouse(kCursor.x, kCursor.y) != 0)
        return 1;
    const CsPoint kLocal = MousePosToWindowPos(kCursor.x, kCursor.y);
    // HoverSlots stands first in the condition because it must run in every pass that gets here,
    // to refresh the highlights and tooltips. A press on a slot, even an empty one, doesn't move
    // the window.
    if (!HoverSlots(kLocal) && g_pCursor->GetButtonState() == CCursor::PRIMARY_DOWN)
        BeginMoveWindow();
    return nResult;
}

bool cTrade::HoverSlots(CsPoint kLocal)
{
    sSLOT* pHovered = nullptr;
    // The loop doesn't stop at a hit, since every other slot has to be set back to normal.
    for (SlotRow* pRow : {&m_aPartner, &m_aMine}) {
        for (sSLOT& kSlot : *pRow) {
            const bool bOver = kSlot.kRect.PtInRect(kLocal);
            kSlot.kRect.nState = bOver ? sSLOT_RECT::OVER : sSLOT_RECT::NORMAL;
            if (bOver)
                pHovered = &kSlot;
        }
    }
    if (pHovered != nullptr && pHovered->kItem.GetId() != 0)
        ShowTooltips(*pHovered);
    return pHovered != nullptr;
}

void cTrade::ShowTooltips(sSLOT& kSlot)
{
    const CsPoint kRoot = GetRootClient();
    ItemTooltips::ShowWithWorn({kRoot.x + kSlot.kRect.left, kRoot.y + kSlot.kRect.top}, kSlotSize, kWindowType, 0,
                               &kSlot.kItem);
}

void cTrade::ConfirmTrade()
{
    if (m_kModel != nullptr)
        m_kModel->ConfirmTrade();
}

void cTrade::LockOffer()
{
    // Only the request goes out here. The mask and buttons change when the lock notification
    // reaches ShowLocks.
    if (m_kModel != nullptr)
        m_kModel->SetLock(true);
}

void cTrade::UnlockOffer()
{
    if (m_kModel != nullptr)
        m_kModel->SetLock(false);
}

bool cTrade::OnRButtonUp(CsPoint kPos)
{
    // A locked offer can't be changed, so the click is left unhandled.
    if (m_kModel == nullptr || m_kModel->IsMyLock())
        return false;
    const CsPoint kLocal = MousePosToWindowPos(kPos.x, kPos.y);
    // Only the own row is searched, so right-clicking the partner's items has no effect.
    for (int i = 0; i < CTradeContents::kSlotCount; ++i) {
        const sSLOT& kSlot = m_aMine[static_cast<size_t>(i)];
        if (kSlot.kRect.PtInRect(kLocal) && kSlot.kItem.GetId() != 0) {
            // The slot itself is emptied later, by the removed notification.
            m_kModel->RemoveMyItem(i);
            return true;
        }
    }
    return false;
}

bool cTrade::OnDropIcon(int nKind, int nId, int nCount)
{
    if (m_kModel != nullptr)
        m_kModel->DropItem(nKind, nId, nCount);
    // The drop counts as handled whatever the model does with it.
    return true;
}

void cTrade::OpenMoneyDialog()
{
    if (m_kModel == nullptr || m_kModel->IsMyLock() || cMoneySeparate::IsInstanceOf(kWindowType, 0))
        return;
    // A negative total is raised to 0 before the cast, because -1 would turn into a huge unsigned
    // number and pass as the full cap.
    const uint64_t nOwned = g_pDataMng != nullptr
                                ? static_cast<uint64_t>(std::max<int64_t>(g_pDataMng->GetInven().GetMoney().GetTotal(), 0))
                                : 0;
    sMONEY kMaximum;
    // Owning 5000 gives a maximum of 5000, while owning 2000000000 gives the cap of 999999999.
    kMaximum.Set(std::min(nOwned, kMoneyCap));
    // The dialog starts from the amount already offered.
    const sMONEY kShown = m_pMyMoney != nullptr ? m_pMyMoney->GetMoney() : sMONEY{};
    cMoneySeparate::NewInstance(kWindowType, 0, kShown, kShown, kMaximum);
}
