// The personal store window's input: the mouse pass, the main button, the title check, row clicks and
// items offered for the list.
#include "client/windows/commerce/cPersonStore.h"

#include "client/network/TextRules.h"
#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/ValidateInputText.h"
#include "client/table/CsCuidMng.h"
#include "client/ui/CCursor.h"
#include "client/ui/cButton.h"
#include "client/ui/cEditBox.h"
#include "client/ui/cScrollBar.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/common/cTooltipMng.h"
#include "client/windows/system/cItemSeparate.h"
#include "client/world/playerdata/CDataMng.h"

#include "net/NetText.h"

#include <cwchar>
#include <string>
#include <vector>

namespace {

// Turns mouse input and dropped items into shop actions, with the model's mode choosing what each
// one means. Update_ForMouse offers the mouse to one control after another and stops at the first
// click it handles. In the setup modes the main button validates the title and opens the shop, a
// row click takes an entry off the list, and a dropped bag item opens the registration dialog. In
// the browse modes a row click opens the buying dialog instead. Row numbers are positions on
// screen; adding GetFirstRow gives the model's index.
constexpr int kClicked = 4;
constexpr int kMoveStripHeight = 28;
constexpr int kIconSize = 32;
constexpr int kTooltipWidth = 310;
constexpr int kCodePage = 949;
constexpr int32_t kTitleClasses[2] = {10, 4}; // ASCII letters and numerals, the space

// This runs the button's mouse pass as well as testing it, so a button should go through here once
// per frame. A null button counts as not clicked.
bool Clicked(cButton* pButton) { return pButton != nullptr && pButton->Update_ForMouse() == kClicked; }

} // namespace

// ---------------------------------------------------------------- mouse

int cPersonStore::Update_ForMouse()
{
    // An open item dialog takes the mouse first; a nonzero result keeps this window's controls
    // from seeing it.
    if (const int nDialog = cItemSeparate::UpdateInstanceMouse(kWindowType, 0); nDialog != 0)
        return nDialog;
    const int nResult = cBaseWindow::Update_ForMouse();
    if (nResult == 0 || m_kModel == nullptr)
        return nResult;
    // While the scroll bar uses the mouse, the buttons and rows below are skipped, so a drag
    // cannot also click a row.
    if (m_pScrollBar != nullptr && m_pScrollBar->Update_ForMouse() != 0)
        return nResult;
    // The title takes input only while a shop is being set up; in the other modes it is drawn but
    // gets no mouse pass.
    if (m_pTitleEdit != nullptr && (m_kModel->GetMode() == PersonStoreContents::MODE_PERSONAL_SETUP ||
                                    m_kModel->GetMode() == PersonStoreContents::MODE_UNION_SETUP))
        m_pTitleEdit->Update_ForMouse();
    if (Clicked(m_pMainButton)) {
        OnMainButton();
        return nResult;
    }
    if (Clicked(m_pCloseButton)) {
        RequestClose(true);
        return nResult;
    }
    for (int i = 0; i < kRows; ++i) {
        // The entry is tested before the button, so the button of an empty row gets no mouse pass.
        if (m_kModel->GetEntry(GetFirstRow() + i) != nullptr && Clicked(GetRowButton(i))) {
            OnRowClick(i);
            // Leaving at once matters because OnRowClick may remove an entry, which changes the
            // list this loop is indexing.
            return nResult;
        }
    }
    ShowRowTooltips();
    if (g_pCursor != nullptr && g_pCursor->GetButtonState() == CCursor::PRIMARY_DOWN) {
        const CsPoint kRoot = GetRootClient();
        // The window is moved by its top strip, kWidth wide and 28 high. This is reached only when
        // none of the controls above ended the pass.
        if (g_pCursor->CheckClickBox(kRoot.x, kRoot.y, kWidth, kMoveStripHeight) != CCursor::OUTSIDE)
            BeginMoveWindow();
    }
    return nResult;
}

void cPersonStore::ShowRowTooltips()
{
    if (g_pCursor == nullptr || g_pTooltipMng == nullptr || g_pTooltipMng->GetTooltip() == nullptr)
        return;
    const CsPoint kCursor = g_pCursor->GetPos();
    const CsPoint kRoot = GetRootClient();
    for (int i = 0; i < kRows; ++i) {
        PersonStoreContents::sINFO* pEntry = m_kModel->GetEntry(GetFirstRow() + i);
        const CsRect kIcon = RowIconRect(i);
        // The cursor is made relative to the root, since the icon rectangles are. With the root at
        // (100, 50), a cursor at (140, 160) becomes (40, 110), which lies in row 0's icon at (32,
        // 104).
        if (pEntry == nullptr || !kIcon.PtInRect(kCursor.x - kRoot.x, kCursor.y - kRoot.y))
            continue;
        // The const_cast only serves the tooltip's parameter type. The entry's own item is passed,
        // not a copy.
        auto* pItem = const_cast<cItemData*>(&pEntry->GetItem());
        g_pTooltipMng->GetTooltip()->SetTooltip(kRoot.x + kIcon.left, kRoot.y + kIcon.top, kIconSize, kIconSize,
                                                kTooltipWidth, cTooltip::KIND_ITEM, static_cast<int>(pItem->GetId()),
                                                0, kWindowType, 0, 0, 0, 0, 0, pItem);
        // The icons do not share a position, so the first hit is the only one.
        return;
    }
}

// ---------------------------------------------------------------- the main button

void cPersonStore::OnMainButton()
{
    if (m_kModel == nullptr)
        return;
    switch (m_kModel->GetMode()) {
    case PersonStoreContents::MODE_PERSONAL_SETUP:
    case PersonStoreContents::MODE_UNION_SETUP:
        StartShop();
        break;
    case PersonStoreContents::MODE_PERSONAL_OPEN:
        if (net::g_pGame == nullptr)
            break;
        // In both open-shop cases the window is disabled only after a request has gone out;
        // without a game connection nothing changes.
        net::g_pGame->SendPersonStore_1510(ACTION_STOP_SELLING);
        SetEnableWindow(false);
        break;
    case PersonStoreContents::MODE_UNION_OWN:
        if (net::g_pGame == nullptr)
            break;
        net::g_pGame->SendUnionStore_1517();
        SetEnableWindow(false);
        break;
    default:
        break;
    }
}

void cPersonStore::StartShop()
{
    if (m_kModel == nullptr || m_pTitleEdit == nullptr)
        return;
    // Works on a copy, so trimming leaves the edit box as typed. The extra 1 takes in the
    // terminator: a title of 4 characters gives 5 elements.
    std::vector<wchar_t> kTitle(m_pTitleEdit->GetText(), m_pTitleEdit->GetText() + std::wcslen(m_pTitleEdit->GetText()) + 1);
    TrimLeftSpacesW(kTitle.data());
    TrimRightSpacesW(kTitle.data());
    // The check follows the trimming, so outer spaces do not count towards kTitleLimit and a title
    // of spaces alone is judged as empty.
    switch (CheckTextRule(kTitle.data(), 1, kTitleLimit, kTitleClasses, kCodePage)) {
    case INPUT_TEXT_OK:
        break;
    case INPUT_TEXT_EMPTY:
        PrintMessageByCode(MSG_EMPTY_TITLE);
        return;
    case INPUT_TEXT_BAD_CHARACTER:
        PrintMessageByCode(MSG_BAD_TITLE);
        return;
    default:
        return; // too long: refused without a word
    }
    // Without g_pCuidMng this test is skipped and the title goes on with the rule check alone.
    if (g_pCuidMng != nullptr && !g_pCuidMng->IsAllowedText(kTitle.data())) {
        PrintMessageByCode(MSG_BAD_TITLE);
        return;
    }
    // OnMainButton calls this in the two setup modes only, so any mode other than the personal
    // setup means the consignment shop.
    const bool bSent = m_kModel->GetMode() == PersonStoreContents::MODE_PERSONAL_SETUP
                           ? m_kModel->OpenPersonalShop(kTitle.data())
                           : m_kModel->OpenConsignmentShop(kTitle.data());
    // When the model sends nothing, the window stays enabled and the title keeps its focus, so the
    // player can change something and try again.
    if (!bSent)
        return;
    SetEnableWindow(false);
    m_pTitleEdit->ReleaseFocus(false);
}

// ---------------------------------------------------------------- rows

int cPersonStore::GetFirstRow() const { return m_pScrollBar != nullptr ? m_pScrollBar->GetCurPos() : 0; }

// The rectangle is relative to the window's root; drawing and the tooltip test add or subtract the
// root themselves. Row 0 starts at (32, 104), and each further row lies kRowStep lower.
CsRect cPersonStore::RowIconRect(int nRow)
{
    CsRect kRect;
    kRect.SetPosSize(32, 104 + kRowStep * nRow, kIconSize, kIconSize);
    return kRect;
}

void cPersonStore::OnRowClick(int nRow)
{
    if (m_kModel == nullptr)
        return;
    const int nIndex = GetFirstRow() + nRow;
    PersonStoreContents::sINFO* pEntry = m_kModel->GetEntry(nIndex);
    if (pEntry == nullptr)
        return;
    switch (m_kModel->GetMode()) {
    case PersonStoreContents::MODE_PERSONAL_SETUP:
    case PersonStoreContents::MODE_UNION_SETUP:
        RemoveEntry(nIndex);
        break;
    case PersonStoreContents::MODE_BROWSE_PERSONAL:
    case PersonStoreContents::MODE_BROWSE_UNION: {
        // The model remembers which entry the buying dialog belongs to, since the dialog receives
        // only an item copy.
        m_kModel->SetSelectedEntry(nIndex);
        cItemData kOne = pEntry->GetItem();
        // The copy's count is set to 1 while the listed entry keeps its own. The entry's full
        // count is passed to the dialog separately, next to the price of one unit.
        kOne.m_nType = cItemData::PackType(kOne.GetId(), 1);
        sMONEY kPrice;
        kPrice.Set(pEntry->GetUnitPrice());
        cItemSeparate::NewInstance(kWindowType, 0, cItemSeparate::MODE_BUY, &kOne, static_cast<int>(pEntry->GetCount()),
                                   kPrice, 0);
        break;
    }
    default:
        break;
    }
}

void cPersonStore::RemoveEntry(int nIndex)
{
    const PersonStoreContents::sINFO* pEntry = m_kModel->GetEntry(nIndex);
    if (pEntry == nullptr)
        return;
    const cItemData& kItem = pEntry->GetItem();
    // A timed entry locked the bag slots of its kind when it was listed.
    if (kItem.m_nEndTime != 0 && g_pDataMng != nullptr) {
        for (int32_t i = 0; i < cData_Inven::kSlotCount; ++i) {
            const cItemData* pSlot = g_pDataMng->GetInven().GetSlot(i);
            // Both the item id and the end time must match, so slots holding the same item with
            // another end time stay locked. The loop does not stop at the first match, because
            // several slots can qualify.
            if (pSlot != nullptr && pSlot->GetId() == kItem.GetId() && pSlot->m_nEndTime == kItem.m_nEndTime)
                g_pDataMng->UnlockPos(i);
        }
    }
    // The entry goes last because kItem refers to the item inside it, and the loop above still
    // reads it. The scroll range then follows the shorter list.
    m_kModel->RemoveEntry(nIndex);
    if (m_pScrollBar != nullptr)
        m_pScrollBar->SetRange(0, m_kModel->GetEntryCount());
}

// ---------------------------------------------------------------- items offered for the list

uint32_t cPersonStore::GetListedCount(uint32_t nItemID, uint8_t nRate) const
{
    return m_kModel != nullptr ? m_kModel->GetListedCount(nItemID, nRate) : 0;
}

// This test also reports: it prints the limit message whenever it returns true. With a limit of 5,
// the fifth entry can still be added and a sixth is refused. Without a model it returns false.
bool cPersonStore::IsEntryLimitReached() const
{
    if (m_kModel == nullptr || m_kModel->GetEntryCount() < m_kModel->GetEntryLimit())
        return false;
    PrintMessageByCode(PersonStoreContents::MSG_LIMIT);
    return true;
}

void cPersonStore::OfferItem(int32_t nIndex, uint32_t nCount)
{
    const cItemData* pSlot = g_pDataMng != nullptr ? g_pDataMng->GetInven().GetSlot(nIndex) : nullptr;
    if (pSlot == nullptr || pSlot->GetId() == 0 || !g_pDataMng->CanHandOverItem(pSlot))
        return;
    // Held and listed amounts are compared per item id and rate, not per bag slot, so several
    // stacks of one item share the same allowance.
    const uint32_t nHeld = g_pDataMng->GetInven().GetCountByRate(pSlot->GetId(), pSlot->GetRate());
    const uint32_t nListed = GetListedCount(pSlot->GetId(), pSlot->GetRate());
    // Holding 10 with 4 listed leaves 6 to offer; holding 4 with 4 listed ends here. The test also
    // keeps the unsigned subtraction below from wrapping.
    if (nHeld <= nListed) {
        PrintMessageByCode(MSG_ALL_LISTED);
        return;
    }
    if (IsEntryLimitReached())
        return;
    cItemData kOffered = *pSlot;
    // The copy keeps the slot's other fields but carries the dropped count. The bag slot itself is
    // not changed here.
    kOffered.m_nType = cItemData::PackType(pSlot->GetId(), nCount);
    cItemSeparate::NewInstance(kWindowType, 0, cItemSeparate::MODE_REGISTER_SALE, &kOffered,
                               static_cast<int>(nHeld - nListed), sMONEY(), 0);
}

bool cPersonStore::OnDropIcon(int nKind, int nId, int nCount)
{
    // Returning false means the drop was not taken: the shop is not being set up, or the icon does
    // not come from the inventory.
    if (m_kModel == nullptr || (m_kModel->GetMode() != PersonStoreContents::MODE_PERSONAL_SETUP &&
                                m_kModel->GetMode() != PersonStoreContents::MODE_UNION_SETUP))
        return false;
    if (nKind != CCursor::ICON_INVENTORY)
        return false;
    // For an inventory icon, nId is the bag slot index. The cursor's icon is released and true
    // returned even when OfferItem refuses the item.
    OfferItem(nId, static_cast<uint32_t>(nCount));
    if (g_pCursor != nullptr)
        g_pCursor->ReleaseIcon();
    return true;
}
