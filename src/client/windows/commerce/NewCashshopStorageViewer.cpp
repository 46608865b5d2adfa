// The cash storage window: building, the slots, the frame rule and the mouse.
#include "client/windows/commerce/NewCashshopStorageViewer.h"

#include "client/shell/IMessageBoxes.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/ui/CCursor.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cGridListBox.h"
#include "client/windows/commerce/cServer_Reward.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/common/cTooltipMng.h"

namespace {

// Shows the model's storage slots as a grid of item icons and turns the mouse into calls on that
// model. Create builds the controls and fills the grid; later a notification rebuilds all cells or
// refreshes one. A cell carries its slot index as id and the item id as user data, and the right
// click and the tooltip find their slot through them. The window does not change the storage
// itself: taking out, asking for the list and opening the shop are calls on m_kModel.
constexpr char kBackground[] = "Cash\\Win.tga";
constexpr char kGlow[] = "Cash\\NewCashShop\\Store_win_glow.tga";
constexpr CsPoint kCloseAt{244, 7};
constexpr int kCloseSize = 16;
constexpr CsPoint kRefreshAt{166, 318};
constexpr CsPoint kRefreshSize{73, 26};
constexpr int kRefreshStyle = 0;
constexpr CsPoint kShopAt{21, 312};
constexpr int kShopSize = 41;
constexpr int kItemIconKind = 1; // a rich-text icon of an item (id, count)
constexpr int kClicked = 4;      // a button's completed click

using ItemInfo = NewCashshopStorageViewer::StorageItemInfo;

// Null for a null cell, for missing user data and for data of another type, so callers need one
// test.
ItemInfo* InfoOf(const cGridListBoxItem* pCell)
{
    return pCell != nullptr ? dynamic_cast<ItemInfo*>(pCell->GetUserData()) : nullptr;
}

} // namespace

NewCashshopStorageViewer::~NewCashshopStorageViewer()
{
    // Called here while this class's overrides and members still exist; from the base destructor
    // virtual calls would no longer reach them.
    ResetWindow();
}

bool NewCashshopStorageViewer::BindContents()
{
    return m_kModel.Bind() != nullptr;
}

void NewCashshopStorageViewer::Destroy()
{
    DeleteScript();
    // The controls are gone after DeleteScript. FillSlots, UpdateSlot and the mouse methods test
    // these pointers, so they must be null for a late call to do nothing.
    m_pGrid = nullptr;
    m_pClose = m_pRefresh = m_pShop = nullptr;
    m_kModel.RemoveObserver();
}

void NewCashshopStorageViewer::Create(int)
{
    if (!BeginCreate())
        return;
    // A window closed and opened again within one frame is the same object: it observes again.
    BindContents();
    InitScript(kBackground, kDesignAt.x, kDesignAt.y, kWidth, kHeight, true);
    m_pClose = AddButton(kCloseAt.x, kCloseAt.y, kCloseSize, kCloseSize, 0, kCloseSize, "System\\Ch_Close.tga",
                         UI_SOUND_NONE);
    m_pGrid = new cGridListBox;
    // The column count also gives the height: 7 * 36 = 252 pixels each way, from (7, 37) to (259,
    // 289), above the shop and refresh buttons. Icons of 32 leave 4 pixels between cells.
    m_pGrid->Init(GetRoot(), kGridAt.x, kGridAt.y, kColumns * kCellStep, kColumns * kCellStep, 0, 0, kCellStep,
                  kCellStep, 0, cGridListBox::ANCHOR_TOP_LEFT, nullptr, false, kColumns);
    m_pGrid->SetMouseOverImg(kGlow);
    m_pGrid->SetHighlightBehind(false);
    m_pGrid->SetUseMouseOver(true);
    m_pGrid->AddEvent(cGridListBox::EVENT_SECONDARY_UP, this, &NewCashshopStorageViewer::OnGridRightClick);
    AddChildControl(m_pGrid);
    m_pRefresh = AddButtonType(kRefreshAt.x, kRefreshAt.y, kRefreshSize.x, kRefreshSize.y, kRefreshStyle,
                               TranslateKorToEng(L"새로고침"), UI_SOUND_NONE);
    m_pShop = AddButton(kShopAt.x, kShopAt.y, kShopSize, kShopSize, 0, kShopSize, "Cash\\CashWeb.tga", UI_SOUND_NONE);
    // Shows what the model already holds, without waiting for the next list notification.
    FillSlots();
}

// ---------------------------------------------------------------- slots

void NewCashshopStorageViewer::FillSlots()
{
    if (m_pGrid == nullptr)
        return;
    // Emptied before the model is tested, so without a model no old cells remain.
    m_pGrid->RemoveAllItem();
    if (m_kModel == nullptr)
        return;
    for (int i = 0; i < m_kModel->GetStorageCount(); ++i) {
        const cItemData* pSlot = m_kModel->GetStorageSlot(i);
        // A missing slot gets no cell, but the index still counts on: with slot 1 missing the
        // cells have the ids 0 and 2. Look cells up by id, not by their place in the grid.
        if (pSlot == nullptr)
            continue;
        auto* pLine = new cString;
        cString::sICON* pIcon = pLine->AddIcon(kIconSize, kIconSize, kItemIconKind, static_cast<int>(pSlot->GetId()),
                                               static_cast<int>(pSlot->GetCount()));
        // Type 0 is an empty slot: its cell is kept with a hidden icon, so the items behind it do
        // not move up.
        pIcon->SetVisible(pSlot->m_nType != 0);
        auto* pCell = new cGridListBoxItem(i, kIconSize, kIconSize);
        pCell->SetItem(pLine);
        pCell->SetUserData(new StorageItemInfo(pSlot->GetId()));
        m_pGrid->AddItem(pCell);
    }
}

// Changes only the stored item id and the icon's visibility. The icon keeps the id and count it
// was made with, so a different item in the slot needs FillSlots.
void NewCashshopStorageViewer::UpdateSlot(int nIndex)
{
    cGridListBoxItem* pCell = m_pGrid != nullptr ? m_pGrid->GetItemFromID(nIndex) : nullptr;
    const cItemData* pSlot = m_kModel != nullptr ? m_kModel->GetStorageSlot(nIndex) : nullptr;
    ItemInfo* pInfo = InfoOf(pCell);
    if (pSlot == nullptr || pInfo == nullptr)
        return;
    pInfo->nItemID = pSlot->GetId();
    if (cString::sICON* pIcon = GetCellIcon(nIndex))
        pIcon->SetVisible(pSlot->m_nType != 0);
}

cString::sICON* NewCashshopStorageViewer::GetCellIcon(int nIndex) const
{
    const cGridListBoxItem* pCell = m_pGrid != nullptr ? m_pGrid->GetItemFromID(nIndex) : nullptr;
    if (pCell == nullptr || pCell->GetItem() == nullptr)
        return nullptr;
    // The cast relies on the element type asked for in the search; a null result stays null.
    return static_cast<cString::sICON*>(pCell->GetItem()->FindElementByType(cString::ICON));
}

void NewCashshopStorageViewer::OnSlotRightClick(const cGridListBoxItem* pCell)
{
    const ItemInfo* pInfo = InfoOf(pCell);
    // An item id of 0 stops the click, which is why UpdateSlot must renew the id once a slot is
    // emptied.
    if (pCell == nullptr || !pCell->IsEnable() || pInfo == nullptr || pInfo->nItemID == 0 || m_kModel == nullptr)
        return;
    m_kModel->ConfirmTakeOut(pCell->m_nID, pInfo->nItemID);
}

void NewCashshopStorageViewer::OnGridRightClick(UI::UIEventMng*, void* pArgument)
{
    OnSlotRightClick(static_cast<const cGridListBoxItem*>(pArgument));
}

void NewCashshopStorageViewer::Notify(const int& nNotifyID, ContentsStream& kStream)
{
    switch (nNotifyID) {
    case NewCashshopContents::NOTIFY_STORAGE_LIST:
        FillSlots();
        break;
    case NewCashshopContents::NOTIFY_STORAGE_SLOT_CLEARED: {
        // Stays -1 when the stream carries no index; FillSlots gives out ids from 0, so no cell
        // has it.
        int32_t nIndex = -1;
        if (!kStream.IsEnd())
            kStream.ReadInt(nIndex);
        UpdateSlot(nIndex);
        break;
    }
    default:
        break;
    }
}

// ---------------------------------------------------------------- frame and mouse

void NewCashshopStorageViewer::Update(float*)
{
    // Tested before the drag, and the return keeps a window that was just told to close from being
    // moved. Without a model the window is closed by its type.
    if (cServer_Reward::IsBlocked()) {
        if (m_kModel != nullptr)
            m_kModel->ToggleStorage();
        else
            cGameInterface::CloseWindowSafe(kWindowType);
        PrintMessageByCode(kMsgNpcOrBattle);
        return;
    }
    UpdateMoveWindow();
}

int NewCashshopStorageViewer::Update_ForMouse()
{
    const int nResult = cBaseWindow::Update_ForMouse();
    if (nResult == 0)
        return 0;
    // The order matters: a button that takes the mouse ends the pass before the grid is touched,
    // since a close click may have taken the grid away. Only the local result is returned then.
    if (ButtonsTakeMouse() || GridTakesMouse())
        return nResult;
    const CsPoint kRoot = GetRootClient();
    // Reached only when no button took the mouse. The close button lies inside this strip (y 7 to
    // 23 of 28), so testing the strip first would start a drag on a close click.
    if (g_pCursor != nullptr &&
        g_pCursor->CheckClickBox(kRoot.x, kRoot.y, kWidth, kTitleStripHeight) != CCursor::OUTSIDE)
        BeginMoveWindow();
    return nResult;
}

bool NewCashshopStorageViewer::ButtonsTakeMouse()
{
    const struct
    {
        cButton* pButton;
        void (NewCashshopContents::*pfnClick)();
    } kButtons[] = {{m_pClose, &NewCashshopContents::ToggleStorage},
                    {m_pRefresh, &NewCashshopContents::RequestStorage},
                    {m_pShop, &NewCashshopContents::OpenShop}};
    for (const auto& kButton : kButtons) {
        // Any state but 0 claims the mouse and ends the loop, yet only the completed click calls
        // the model.
        const int nState = kButton.pButton != nullptr ? kButton.pButton->Update_ForMouse() : 0;
        if (nState == 0)
            continue;
        // The close click closes the window: nothing of it is touched afterwards.
        if (nState == kClicked && m_kModel != nullptr)
            (m_kModel.Get()->*kButton.pfnClick)();
        return true;
    }
    return false;
}

bool NewCashshopStorageViewer::GridTakesMouse()
{
    if (m_pGrid == nullptr || g_pCursor == nullptr)
        return false;
    const CsPoint kCursor = g_pCursor->GetPos();
    if (!m_pGrid->IsInside(kCursor))
        return false;
    // The grid takes the cursor as it is, while HitTest wants it relative to the grid. With the
    // grid at (157, 187) a cursor at (200, 200) becomes (43, 13), the second column of the first
    // row.
    m_pGrid->Update_ForMouse(kCursor.x, kCursor.y);
    const CsPoint kGrid = m_pGrid->GetClient();
    const cGridListBoxItem* pCell = m_pGrid->HitTest({kCursor.x - kGrid.x, kCursor.y - kGrid.y});
    const cItemData* pSlot = pCell != nullptr && m_kModel != nullptr ? m_kModel->GetStorageSlot(pCell->m_nID) : nullptr;
    const cString::sICON* pIcon = pCell != nullptr ? GetCellIcon(pCell->m_nID) : nullptr;
    // An empty cell or a gap has no tooltip but still counts as taken, so the window's drag test
    // is skipped.
    if (pSlot == nullptr || pSlot->m_nType == 0 || pIcon == nullptr || g_pTooltipMng == nullptr)
        return true;
    const CsPoint kAt = pIcon->GetPos();
    // Placed by the icon's 32 x 32 square, not by the cursor, so it stays put while the mouse
    // moves within a cell. The cast is needed because the model hands out its slots as const.
    g_pTooltipMng->GetTooltip()->SetTooltip(kAt.x, kAt.y, kIconSize, kIconSize, kTooltipWidth, cTooltip::KIND_ITEM,
                                            static_cast<int>(pSlot->GetId()), 0, kWindowType, 0, 0, 0, 0, 0,
                                            const_cast<cItemData*>(pSlot));
    return true;
}

void NewCashshopStorageViewer::Render()
{
    RenderScript();
}

void NewCashshopStorageViewer::ResetDevice()
{
    ResetDeviceScript();
}
