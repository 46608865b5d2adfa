/*
 * Builds and runs the store window on top of the contents bound in m_kModel. Create lays out the
 * frame, the list, the tabs and the money widget; ShowTab fills the list with rows that each carry
 * an sStoreItemInfo, which the click and tooltip code reads back. Clicks and drops only hand
 * requests to the contents, and Notify later refills the list, adds or removes a buy-back row, or
 * redraws the money. Update closes the window when the NPC is out of range. The item count dialog,
 * when open, gets the mouse before the window and is drawn after it.
 */
#include "client/windows/commerce/cStore.h"

#include "client/shell/IMessageBoxes.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/shell/event/ContentsStream.h"
#include "client/table/RecordLookup.h"
#include "client/ui/CCursor.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cListBox.h"
#include "client/ui/cRadioButton.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cString.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/common/cTooltipMng.h"
#include "client/windows/system/cItemSeparate.h"
#include "client/windows/system/cMoneyIF.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CNpc.h"
#include "client/world/characters/CNpcMng.h"

#include <set>
#include <string>

namespace {

constexpr int kClicked = 4;
constexpr float kGrey = 0.98f;
constexpr int kTitleStripWidth = 255;
constexpr int kTitleStripHeight = 28;
constexpr int kTabWidth = 70;
constexpr int kTabHeight = 24;
constexpr int kTabStyle = 7;
constexpr int kRowWidth = 272;
constexpr int kRowHeight = 63;
constexpr int kIconSize = 32;
constexpr int kItemIconKind = 1;
constexpr int kTooltipWidth = 310;
constexpr int kTabSound = 9;

// An exchange store has no case of its own and takes the plain store title.
const wchar_t* TitleOf(int nKind)
{
    switch (nKind) {
    case CStoreContents::KIND_TOLLIX:
        return L"톨릭스 상점";
    case CStoreContents::KIND_CURRENCY:
        return L"이벤트 상점";
    default:
        return L"상점";
    }
}

// A tab's label (the buy-back tab's too) is the item table's name of its number.
std::wstring TabLabel(int nTab)
{
    return g_pItemMng != nullptr ? g_pItemMng->GetTabName(static_cast<uint32_t>(nTab)) : std::wstring();
}

} // namespace

// The visit is ended first, while the contents are still bound. In a destructor the virtual
// Destroy call runs this class's own version, so a derived class would have to clean up after
// itself.
cStore::~cStore()
{
    if (m_kModel != nullptr)
        m_kModel->CloseStore();
    Destroy();
}

bool cStore::BindContents()
{
    return m_kModel.Bind() != nullptr;
}

void cStore::Destroy()
{
    // The count dialog belongs to this window type and goes before the controls do. The control
    // pointers are only cleared after DeleteScript, not deleted here; the money widget is the one
    // part held by the window itself.
    cItemSeparate::DeleteInstanceOf(kWindowType, 0);
    DeleteScript();
    m_pClose = nullptr;
    m_pList = nullptr;
    m_pScroll = nullptr;
    m_pTabs = nullptr;
    m_pMoney.reset();
}

void cStore::Create(int nValue)
{
    if (!BeginCreate())
        return;
    // The kind has to be stored before RebuildMoney runs, which picks the amount and the display
    // by it. AddGoodsRow reads it later for the prices.
    m_nKind = nValue;
    InitScript("Store_G\\Win_Store.tga", kDesignX, kDesignY, kWidth, kHeight, true, ANCHOR_NONE, ANCHOR_NONE, false);
    AddTitle(TranslateKorToEng(TitleOf(nValue)), 0, 7, 11, kGrey, kGrey, kGrey);
    m_pClose = AddButton(311, 8, 16, 16, 0, 16, "System\\Ch_Close.tga", UI_SOUND_NONE);

    m_pScroll = new cScrollBar;
    m_pList = new cListBox;
    m_pList->Init(GetRoot(), 9, 77, 314, 419, nullptr, false);
    m_pScroll->Init(0, m_pList, 301, 0, 16, 431, 16, 15, 9, 77, 304, 504, 6, false);
    m_pList->AddScrollBar(m_pScroll);
    m_pList->SetItemOffset(11, 11);
    m_pList->SetItemGap(0, 6);
    // Both events lead to the same handler, so a click on the row that is already selected counts
    // as a new click.
    m_pList->AddEvent(cListBox::EVENT_SELECT_CHANGED, this, &cStore::OnRowClick);
    m_pList->AddEvent(cListBox::EVENT_SELECT_SAME, this, &cStore::OnRowClick);
    AddChildControl(m_pList);

    // No rows are made here: the list stays empty until the goods notification or a tab click
    // calls ShowTab.
    MakeTabs();
    RebuildMoney();
}

// The number comes from the data hung on the checked node, not from its position. The result is -1
// when there are no tabs, none is checked or the node carries no tab data.
int cStore::GetCheckedTab() const
{
    const cRadioButton* pNode = m_pTabs != nullptr ? m_pTabs->GetSelectedNode() : nullptr;
    const auto* pType = pNode != nullptr ? dynamic_cast<const sStoreSellType*>(pNode->GetUserData()) : nullptr;
    return pType != nullptr ? pType->nTabNumber : -1;
}

void cStore::MakeTabs()
{
    // The set removes duplicates and sorts, and the buy-back tab is put in first so that at least
    // one tab exists. Goods in tabs 3, 1 and 3 give 1, 3 and 999: the first at (19, 40), the
    // second at (90, 40) and the buy-back tab at (10, 511). A store without goods shows the
    // buy-back tab at (19, 40).
    std::set<int> kTabs{static_cast<int>(CStoreContents::kBuyBackTab)};
    if (m_kModel != nullptr) {
        for (const CStoreContents::sStoreEntry* pEntry : m_kModel->GetItemList())
            kTabs.insert(static_cast<int>(pEntry->nTab));
    }
    int nMade = 0;
    for (const int nTab : kTabs) {
        const bool bBuyBack = nTab == static_cast<int>(CStoreContents::kBuyBackTab);
        // The first tab always opens the row at (19, 40); the buy-back tab otherwise sits at the bottom.
        const CsPoint kAt = nMade == 0 ? kFirstTab
                            : bBuyBack ? kBuyBackTabPos
                                       : CsPoint{kFirstTab.x + kTabStep * nMade, kFirstTab.y};
        const std::wstring kLabel = TabLabel(nTab);
        cRadioButton* pNode = nullptr;
        // The first button made becomes the group that the window keeps; the later tabs are added
        // to it as nodes.
        if (m_pTabs == nullptr) {
            m_pTabs = AddRadioButtonString(kAt.x, kAt.y, kTabWidth, kTabHeight, kTabStyle, kLabel.c_str());
            pNode = m_pTabs;
        } else {
            pNode = m_pTabs->AddNodeText(kAt.x, kAt.y, kTabWidth, kTabHeight, kTabStyle, kLabel.c_str());
        }
        if (pNode != nullptr)
            pNode->SetUserData(new sStoreSellType(nTab));
        ++nMade;
    }
    if (m_pTabs != nullptr) {
        // The first tab is checked before the handler is attached, so building the tabs does not
        // run OnTabClick.
        m_pTabs->SetCheckIndex(0, false);
        m_pTabs->AddEvent(0, this, &cStore::OnTabClick);
    }
}

void cStore::OnTabClick(UI::UIEventMng*, void*)
{
    ShowTab(GetCheckedTab());
    PlayInterfaceSound(kTabSound);
}

// ---------------------------------------------------------------- rows

namespace {

cString* MakeRowLine(int nIndex, uint32_t nItemID, uint32_t nCount, const std::wstring& kName, uint32_t nGrade)
{
    auto* pLine = new cString;
    auto* pMask = new cButton;
    pMask->Init(nullptr, 0, 0, kRowWidth, kRowHeight, "Store_G\\Win_Store_SelMask.tga", false);
    pMask->SetTexToken(0, kRowHeight);
    // The offset of the icon, 14 and 16, is repeated in ShowRowTooltip for its hit test; change
    // both together.
    pLine->AddButton(pMask, nIndex, 0, 0, kRowWidth, kRowHeight)->m_nWidth = 0;
    pLine->AddIcon(kIconSize, kIconSize, kItemIconKind, static_cast<int>(nItemID), static_cast<int>(nCount), 14, 16)
        ->m_nWidth = 0;
    const NiColor kColor = CDataMng::GetGradeColor(static_cast<int32_t>(nGrade));
    cText::sTEXTINFO kText;
    kText.InitDefaultFont(9, kColor.r, kColor.g, kColor.b);
    kText.SetText(kName);
    pLine->AddText(&kText, 60, 15)->m_nWidth = 0;
    return pLine;
}

cListBoxItem* MakeRow(cString* pLine, CUSTOMDATA* pData)
{
    auto* pRow = new cListBoxItem;
    pRow->SetItem(pLine);
    // This data is what OnRowClick, ShowRowTooltip and Notify cast back to sStoreItemInfo. A row
    // without it is ignored by them.
    pRow->SetUserData(pData);
    return pRow;
}

// The money widget of a row's price element; null when the row has none.
const cMoneyIF* PriceOf(const cListBoxItem& kRow)
{
    const cString::sELEMENT* pPrice = kRow.GetItem() != nullptr ? kRow.GetItem()->FindElementByType(cString::MONEYIF)
                                                                : nullptr;
    // The static cast relies on the search above having matched the MONEYIF type. The dynamic cast
    // then gives null when the display is not a cMoneyIF.
    return pPrice != nullptr ? dynamic_cast<const cMoneyIF*>(static_cast<const cString::sMONEYIF*>(pPrice)->m_pDisplay)
                             : nullptr;
}

} // namespace

void cStore::AddGoodsRow(int nIndex, const CStoreContents::sStoreEntry& kEntry)
{
    cString* pLine = MakeRowLine(nIndex, kEntry.nItemID, 1, kEntry.kName, kEntry.nGrade);
    // The first argument picks the display: 2 for Tollix, 3 for a currency item, 0 for money.
    // RebuildMoney uses the same numbers for the player's own amount, so the two must agree.
    switch (m_nKind) {
    case CStoreContents::KIND_TOLLIX:
        pLine->AddMoneyIF(2, kEntry.nPrice, kGrey, kGrey, kGrey, 0, 8, 115, 35, 0, nullptr);
        break;
    case CStoreContents::KIND_CURRENCY:
        pLine->AddMoneyIF(3, kEntry.nPrice, kGrey, kGrey, kGrey, 0, 8, 115, 35, 0, nullptr,
                          static_cast<int>(kEntry.nCurrencyItem));
        break;
    case CStoreContents::KIND_EXCHANGE: {
        // Two parallel lists: the same position in both describes one requirement. Needing 5 of
        // item 100 and 2 of item 200 gives the counts 5, 2 and the items 100, 200.
        std::vector<int32_t> kCounts;
        std::vector<int32_t> kItems;
        for (const CStoreContents::sREQUIREMENT& kRequirement : kEntry.kRequirements) {
            kCounts.push_back(static_cast<int32_t>(kRequirement.nCount));
            kItems.push_back(static_cast<int32_t>(kRequirement.nItemID));
        }
        pLine->AddMoneyIF(static_cast<int>(m_kModel->GetNpcID()), kCounts, kItems);
        break;
    }
    default:
        pLine->AddMoneyIF(0, kEntry.nPrice, kGrey, kGrey, kGrey, 0, 8, 115, 35, 0, nullptr);
        break;
    }
    m_pList->AddItem(MakeRow(pLine, new sStoreItemInfo(nIndex, static_cast<int>(kEntry.nItemID), 1)));
}

cListBoxItem* cStore::MakeBuyBackRow(const CStoreContents::sStoreEntry& kEntry) const
{
    cString* pLine = MakeRowLine(0, kEntry.nItemID, kEntry.nCount, kEntry.kName, kEntry.nGrade);
    // The price is for the whole stack and is shown as money in every kind of store. It is widened
    // before the multiplication: 3,000,000 times 999 is 2,997,000,000, more than a signed 32-bit
    // value holds.
    pLine->AddMoneyIF(0, static_cast<int64_t>(kEntry.nSalePrice) * kEntry.nCount, kGrey, kGrey, kGrey,
                      0, 8, 115, 35, 0, nullptr);
    // The index is 0 for every buy-back row; what identifies such a row is its item number
    // together with its count.
    return MakeRow(pLine, new sStoreItemInfo(0, static_cast<int>(kEntry.nItemID), static_cast<int>(kEntry.nCount)));
}

void cStore::ShowTab(int nTab)
{
    if (m_pList == nullptr || m_kModel == nullptr)
        return;
    // The list is emptied first, so the call can be repeated to refresh the same tab. A number
    // that no goods carry leaves it empty.
    m_pList->RemoveAllItem();
    if (nTab == static_cast<int>(CStoreContents::kBuyBackTab)) {
        for (const auto& pEntry : m_kModel->GetBuyBackList())
            m_pList->AddItem(MakeBuyBackRow(*pEntry));
        return;
    }
    const std::vector<CStoreContents::sStoreEntry*> kGoods = m_kModel->GetItemList();
    for (size_t i = 0; i < kGoods.size(); ++i) {
        // The row keeps its index in the whole goods list, not its place in the tab. With goods in
        // tabs 1, 2, 1, tab 1 shows two rows with the indexes 0 and 2, and ShowPriceTooltip finds
        // the entry by that index.
        if (static_cast<int>(kGoods[i]->nTab) == nTab)
            AddGoodsRow(static_cast<int>(i), *kGoods[i]);
    }
}

void cStore::OnRowClick(UI::UIEventMng*, void* pRow)
{
    const auto* pItem = static_cast<cListBoxItem*>(pRow);
    const auto* pInfo = pItem != nullptr ? dynamic_cast<const sStoreItemInfo*>(pItem->GetUserData()) : nullptr;
    if (pInfo == nullptr || m_kModel == nullptr)
        return;
    // The index is handed over before the request, so the contents already have the selection when
    // the purchase or the buy-back starts.
    m_kModel->SetSelectIndex(pInfo->nIndex);
    if (GetCheckedTab() == static_cast<int>(CStoreContents::kBuyBackTab))
        m_kModel->RequestBuyBack(static_cast<uint32_t>(pInfo->nItemID), static_cast<uint32_t>(pInfo->nCount));
    else
        m_kModel->SelectGoods(static_cast<uint32_t>(pInfo->nItemID));
}

// ---------------------------------------------------------------- money

void cStore::RebuildMoney()
{
    if (m_kModel == nullptr)
        return;
    sMONEY kAmount;
    switch (m_nKind) {
    case CStoreContents::KIND_EXCHANGE:
        // An exchange store takes several different items, so there is no single amount to show
        // and the widget is dropped.
        m_pMoney.reset();
        return;
    case CStoreContents::KIND_TOLLIX:
        kAmount.Set(CStoreContents::GetTollixCount());
        break;
    case CStoreContents::KIND_CURRENCY: {
        // The amount counted is that of the first entry's currency item, which stands for the
        // whole store. A store with no entries shows 0.
        const CStoreContents::sStoreEntry* pFirst = m_kModel->GetEntryAt(0);
        kAmount.Set(pFirst != nullptr ? CStoreContents::GetItemCount(pFirst->nCurrencyItem) : 0);
        break;
    }
    default:
        kAmount.Set(CStoreContents::GetMoney());
        break;
    }
    // The widget is made once and then initialised again with the new amount on each later change.
    if (m_pMoney == nullptr)
        m_pMoney = std::make_unique<cMoneyIF>();
    const int nDisplay = m_nKind == CStoreContents::KIND_TOLLIX ? 2 : m_nKind == CStoreContents::KIND_CURRENCY ? 3 : 0;
    m_pMoney->Init(nDisplay, kAmount, false, kGrey, kGrey, kGrey, 2, 8);
}

// ---------------------------------------------------------------- notifications

void cStore::Notify(const int& nNotifyID, ContentsStream& kStream)
{
    switch (nNotifyID) {
    case CStoreContents::NOTIFY_ENABLE:
        SetEnableWindow(true);
        break;
    case CStoreContents::NOTIFY_GOODS:
        // Only the rows of the checked tab are refilled; the set of tabs stays as MakeTabs built
        // it.
        ShowTab(GetCheckedTab());
        break;
    case CStoreContents::NOTIFY_BUY_BACK_REMOVED:
    case CStoreContents::NOTIFY_BUY_BACK_ADDED: {
        int32_t nItemID = 0;
        int32_t nCount = 0;
        // The item number comes first in the stream and the count second; both notifications share
        // this layout.
        kStream.ReadInt(nItemID);
        kStream.ReadInt(nCount);
        // With another tab shown there is no row to change. ShowTab reads the buy-back list afresh
        // when that tab is opened.
        if (m_pList == nullptr || GetCheckedTab() != static_cast<int>(CStoreContents::kBuyBackTab))
            break;
        if (nNotifyID == CStoreContents::NOTIFY_BUY_BACK_ADDED) {
            if (const CStoreContents::sStoreEntry* pEntry =
                    m_kModel->FindBuyBack(static_cast<uint32_t>(nItemID), static_cast<uint32_t>(nCount)))
                m_pList->InsertItem(0, MakeBuyBackRow(*pEntry));
            break;
        }
        for (int i = 0; i < m_pList->GetItemCount(); ++i) {
            const auto* pInfo = dynamic_cast<const sStoreItemInfo*>(m_pList->GetItemFormIndex(i)->GetUserData());
            // Two sales of the same item and count make rows that look alike, so the first match
            // will do. Leaving the loop at once removes one row per notification and keeps the
            // index from running on over a shortened list.
            if (pInfo != nullptr && pInfo->nItemID == nItemID && pInfo->nCount == nCount) {
                m_pList->RemoveItemAt(i);
                break;
            }
        }
        break;
    }
    case CStoreContents::NOTIFY_MONEY:
        RebuildMoney();
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- per frame

void cStore::Update(float*)
{
    // Without contents or an NPC there is no distance to measure, so the frame is skipped and the
    // window stays as it is.
    if (m_kModel == nullptr || m_kModel->GetNpc() == nullptr)
        return;
    if (g_pNpcObjMng != nullptr)
        g_pNpcObjMng->SetWindowType(kWindowType);
    if (m_kModel->GetNpc()->IsInRange(CStoreContents::kNpcRange)) {
        cItemSeparate::UpdateInstance(kWindowType, 0);
        UpdateMoveWindow();
        return;
    }
    // An open count dialog goes with a disabled window, so the window is enabled again before it
    // closes.
    if (cItemSeparate::IsInstanceOf(kWindowType, 0))
        SetEnableWindow(true);
    Close(true); // ends the visit: nothing of this window is touched afterwards
}

// While the window is disabled only the count dialog and the base window see the mouse; the list,
// the tabs and the close button are not asked.
int cStore::Update_ForMouse_Disable()
{
    if (const int nResult = cItemSeparate::UpdateInstanceMouse(kWindowType, 0); nResult != 0)
        return nResult;
    return cBaseWindow::Update_ForMouse();
}

int cStore::Update_ForMouse()
{
    // The count dialog comes first: when it takes the mouse, nothing in the window behind it
    // reacts.
    if (const int nDialog = cItemSeparate::UpdateInstanceMouse(kWindowType, 0); nDialog != 0)
        return nDialog;
    const int nResult = cBaseWindow::Update_ForMouse();
    if (nResult == 0 || g_pCursor == nullptr)
        return nResult;
    if (m_pClose != nullptr && m_pClose->Update_ForMouse() == kClicked) {
        // The pass must end here, since closing ends the visit. The return needs only the local
        // result.
        Close(true);
        return nResult;
    }
    const CsPoint kCursor = g_pCursor->GetPos();
    if (m_pList != nullptr && m_pList->Update_ForMouse(kCursor.x, kCursor.y) != 0) {
        // The list takes screen coordinates for its mouse pass but local ones for the hit test.
        // Over a gap between rows there is no row and so no tooltip.
        if (cListBoxItem* pRow = m_pList->HitTest(m_pList->ScreenToLocal(kCursor.x, kCursor.y)))
            ShowRowTooltip(*pRow);
        return nResult;
    }
    // Here -1 means that the tabs did not take the mouse; any other result, 0 included, ends the
    // pass.
    if (m_pTabs != nullptr && m_pTabs->Update_ForMouse() != -1)
        return nResult;
    const CsPoint kLocal = MousePosToWindowPos(kCursor.x, kCursor.y);
    // The strip covers x 0 to 254 and y 0 to 27, so it ends well before the close button at x 311.
    // A drag starts only on the press itself, after the other controls have declined the mouse.
    if (kLocal.x >= 0 && kLocal.x < kTitleStripWidth && kLocal.y >= 0 && kLocal.y < kTitleStripHeight &&
        g_pCursor->GetButtonState() == CCursor::PRIMARY_DOWN)
        BeginMoveWindow();
    return nResult;
}

// The cursor is used here and in ShowPriceTooltip without a check: Update_ForMouse has already
// left when there is none.
void cStore::ShowRowTooltip(cListBoxItem& kRow)
{
    const auto* pInfo = dynamic_cast<const sStoreItemInfo*>(kRow.GetUserData());
    if (pInfo == nullptr || g_pTooltipMng == nullptr || g_pTooltipMng->GetTooltip() == nullptr)
        return;
    const CsPoint kRowAt = kRow.GetFirstElementPos();
    const CsPoint kIcon{kRowAt.x + 14, kRowAt.y + 16};
    // The rectangle is in the cursor's screen coordinates. A row at (200, 300) has its icon from
    // (214, 316) to (246, 348).
    const CsRect kIconRect{kIcon.x, kIcon.y, kIcon.x + kIconSize, kIcon.y + kIconSize};
    if (!kIconRect.PtInRect(g_pCursor->GetPos())) {
        ShowPriceTooltip(kRow, *pInfo);
        return;
    }
    g_pTooltipMng->GetTooltip()->SetTooltip(kIcon.x, kIcon.y, kIconSize, kIconSize, kTooltipWidth, cTooltip::KIND_ITEM,
                                            pInfo->nItemID, 0, kWindowType);
    // Beside it, what the player wears of the same item type.
    const CsItemMng::sINFO* pHovered =
        g_pItemMng != nullptr ? FindRecord(g_pItemMng->GetItemMap(), static_cast<uint32_t>(pInfo->nItemID)) : nullptr;
    cTooltip* pCompare = g_pTooltipMng->GetCompareTooltip();
    if (pHovered == nullptr || pCompare == nullptr || g_pDataMng == nullptr)
        return;
    for (int i = 0; i < cData_Equip::kSlotCount; ++i) {
        cItemData* pWorn = g_pDataMng->GetEquip().GetSlot(i);
        // The item table is not checked again: a hovered record was found above, so the table
        // exists. Empty slots and worn items without a record are passed over.
        const CsItemMng::sINFO* pWornInfo =
            pWorn != nullptr && pWorn->GetId() != 0 ? FindRecord(g_pItemMng->GetItemMap(), pWorn->GetId()) : nullptr;
        if (pWornInfo != nullptr && pWornInfo->nClass == pHovered->nClass)
            pCompare->SetTooltipCompare(kIcon.x, kIcon.y, kIconSize, kIconSize, kTooltipWidth, cTooltip::KIND_ITEM,
                                        static_cast<int>(pWorn->GetId()), 0, kWindowType, 0, 0, 0, 0, 0, pWorn);
    }
}

void cStore::ShowPriceTooltip(const cListBoxItem& kRow, const sStoreItemInfo& kInfo)
{
    // A plain money price has no item behind it, so those stores show no tooltip here.
    if (m_nKind != CStoreContents::KIND_TOLLIX && m_nKind != CStoreContents::KIND_CURRENCY &&
        m_nKind != CStoreContents::KIND_EXCHANGE)
        return;
    const cMoneyIF* pPrice = PriceOf(kRow);
    const cString::sICON* pIcon = pPrice != nullptr ? pPrice->FindItemIconAt(g_pCursor->GetPos()) : nullptr;
    if (pIcon == nullptr)
        return;
    // A Tollix price shows the total with a stock picture; the tooltip is the Tollix currency item's.
    int nItemID = pIcon->m_nIndex;
    if (m_nKind == CStoreContents::KIND_TOLLIX) {
        const CStoreContents::sStoreEntry* pEntry = m_kModel != nullptr ? m_kModel->GetEntryAt(kInfo.nIndex) : nullptr;
        nItemID = pEntry != nullptr ? static_cast<int>(pEntry->nCurrencyItem) : 0;
    }
    // No item number, for example because the Tollix entry was not found, means no tooltip.
    if (nItemID == 0)
        return;
    const CsRect kRect = pIcon->GetRect();
    g_pTooltipMng->GetTooltip()->SetTooltip(kRect.left, kRect.top, kRect.right - kRect.left, kRect.bottom - kRect.top,
                                            kTooltipWidth, cTooltip::KIND_ITEM, nItemID, 0, kWindowType);
}

// ---------------------------------------------------------------- drawing

void cStore::Render()
{
    RenderScript();
    const CsPoint kRoot = GetRootClient();
    if (m_pMoney != nullptr)
        m_pMoney->Render(kRoot.x + kMoneyAt.x, kRoot.y + kMoneyAt.y);
    // While a request or the count dialog waits, the frame is drawn once more over the rows: they read dimmed.
    if (!IsEnableWindow() && GetRoot() != nullptr)
        GetRoot()->Render();
    // The dialog is drawn last, so the second drawing of the frame does not dim it.
    cItemSeparate::RenderInstance(kWindowType, 0);
}

void cStore::ResetDevice()
{
    ResetDeviceScript();
    // The money widget is not one of the script's controls, so it has to be reset separately.
    if (m_pMoney != nullptr)
        m_pMoney->ResetDevice();
}

// ---------------------------------------------------------------- drop

bool cStore::OnDropIcon(int nKind, int nId, int nCount)
{
    if (g_pCursor == nullptr || m_kModel == nullptr)
        return false;
    const CsPoint kCursor = g_pCursor->GetPos();
    const CsPoint kLocal = MousePosToWindowPos(kCursor.x, kCursor.y);
    // Both edges count as inside: (11, 36) and (216, 381) are accepted, while x 217 is not. False
    // tells the caller that this window did not take the drop.
    if (kLocal.x < kDropLeft || kLocal.x > kDropRight || kLocal.y < kDropTop || kLocal.y > kDropBottom)
        return false;
    if (nKind != CCursor::ICON_INVENTORY)
        PrintMessageByCode(CStoreContents::MSG_NOT_AN_ITEM);
    else if (m_kModel->CanSell(nId))
        m_kModel->ConfirmSale(nId, static_cast<uint32_t>(nCount));
    // Once the drop lands in the area, the icon is released and the drop counts as taken, even
    // when the item is refused.
    g_pCursor->ReleaseIcon();
    return true;
}
