/*
 * Shows the model's cart as a strip of icon cells and turns clicks on them into purchases or
 * removals. Create builds the strip, and Fill then makes one cell for each cart entry, keeping
 * pointers to the cell and its icon in m_kSlots. Notify later changes those same cells in place.
 * The product id in a cell's user data links display and input: ShowProduct and Notify write it,
 * and the click handlers read it before they call the model. The map's pointers are not owning, so
 * they must not outlive the controls.
 */
#include "client/windows/commerce/NewCashshopCartViewer.h"

#include "client/ui/CCursor.h"
#include "client/ui/cGridListBox.h"
#include "client/ui/cSprite.h"
#include "client/windows/commerce/CashShopRecords.h"
#include "client/windows/commerce/NewCashshopCells.h"

namespace {

constexpr char kGlow[] = "Cash\\NewCashShop\\Store_win_glow.tga";
constexpr char kSlotBackground[] = "Cash\\NewCashShop\\Store_bg_slot.tga";
constexpr CsPoint kPanelAt{710, 570};
constexpr CsPoint kPanelSize{300, 110};
constexpr CsPoint kStripAt{0, 3};
constexpr CsPoint kIconAt{2, 2};

using Info = NewCashshopCartViewer::CartItemInfo;

// Null both for a missing cell and for user data of another type, so callers need only this one
// test before they use the cell.
Info* InfoOf(const cGridListBoxItem* pCell)
{
    return pCell != nullptr ? dynamic_cast<Info*>(pCell->GetUserData()) : nullptr;
}

} // namespace

NewCashshopCartViewer::NewCashshopCartViewer() : ItemViewer({NewCashshopContents::NOTIFY_CART_ADD, NewCashshopContents::NOTIFY_CART_REMOVE}) {}

NewCashshopCartViewer::~NewCashshopCartViewer()
{
    DeleteScript();
}

void NewCashshopCartViewer::DeleteScript()
{
    // The slots point into cells that go with the controls, so the map is emptied before the base
    // class takes those down. The strip pointer is reset last, which makes Update_ForMouse answer
    // 0 from then on.
    m_kSlots.clear();
    cScriptUI::DeleteScript();
    m_pStrip = nullptr;
}

const NewCashshopCartViewer::sCartSlot* NewCashshopCartViewer::GetSlot(int nSlot) const
{
    const auto it = m_kSlots.find(nSlot);
    return it != m_kSlots.end() ? &it->second : nullptr;
}

// Also 0 for a slot whose product the catalogue does not know, because ShowProduct then never
// writes the id.
int NewCashshopCartViewer::GetSlotProduct(int nSlot) const
{
    const sCartSlot* pSlot = GetSlot(nSlot);
    const Info* pInfo = pSlot != nullptr ? InfoOf(pSlot->pCell) : nullptr;
    return pInfo != nullptr ? pInfo->nProductID : 0;
}

void NewCashshopCartViewer::Create(cWindow* pParent)
{
    InitScriptWithParent(pParent, nullptr, kPanelAt.x, kPanelAt.y, kPanelSize.x, kPanelSize.y, false);
    m_pStrip = new cGridListBox;
    m_pStrip->Init(GetRoot(), kStripAt.x, kStripAt.y, kPanelSize.x, kPanelSize.y, 0, 0, kCellSize, kCellSize, 0,
                   cGridListBox::ANCHOR_TOP_LEFT, nullptr, false, 0);
    m_pStrip->SetUseMouseOver(true);
    m_pStrip->SetMouseOverImg(kGlow);
    m_pStrip->SetSelectImg(kGlow);
    m_pStrip->SetHighlightBehind(false);
    m_pStrip->SetUseSelect(true);
    m_pStrip->AddEvent(cGridListBox::EVENT_SELECT_SAME, this, &NewCashshopCartViewer::OnSelectSame);
    m_pStrip->AddEvent(cGridListBox::EVENT_SECONDARY_UP, this, &NewCashshopCartViewer::OnRightClick);
    AddChildControl(m_pStrip);
    // Has to come after the strip is set up, since Fill adds its cells to m_pStrip without testing
    // it.
    Fill();
}

void NewCashshopCartViewer::Fill()
{
    m_kSlots.clear();
    if (m_kModel == nullptr)
        return;
    // The model's cart also holds its empty slots, with product 0. They get a cell here too, and
    // Notify relies on that: it fills existing cells and never creates one.
    for (const auto& [nSlot, nProductID] : m_kModel->GetCart()) {
        auto* pLine = new cString;
        auto* pBackground = new cSprite;
        pBackground->Init(nullptr, 0, 0, kCellSize, kCellSize, kSlotBackground, false, 1.0f, 1.0f, 1.0f);
        CashshopCells::AddSprite(*pLine, pBackground, {0, 0});
        sCartSlot kSlot;
        kSlot.nSlot = nSlot;
        // The icon is centred in the cell: an offset of 2 plus 46 pixels leaves 2 of the 50 on the
        // far side.
        CashshopCells::AddIcon(*pLine, kSlot.pIcon, kIconAt, kIconSize);
        kSlot.pCell = new cGridListBoxItem(nSlot, kCellSize, kCellSize);
        kSlot.pCell->SetItem(pLine);
        // The user data must be attached before ShowProduct, which gives up on a cell without it.
        kSlot.pCell->SetUserData(new Info);
        ShowProduct(kSlot, nProductID);
        m_pStrip->AddItem(kSlot.pCell);
        m_kSlots[nSlot] = kSlot;
    }
}

void NewCashshopCartViewer::ShowProduct(sCartSlot& kSlot, int nProductID)
{
    // An id of 0 or an unknown product leaves the cell as it is. For a cell fresh from Fill that
    // means a hidden icon and product 0.
    const sCashProduct* pProduct = nProductID != 0 && m_kModel != nullptr ? m_kModel->FindProduct(nProductID) : nullptr;
    Info* pInfo = InfoOf(kSlot.pCell);
    if (pProduct == nullptr || pInfo == nullptr)
        return;
    // The id is stored whether or not ShowIcon finds a picture, so a known product with no icon
    // can still be bought or removed.
    pInfo->nProductID = nProductID;
    CashshopCells::ShowIcon(*kSlot.pIcon, CashShopRecords::IconNumber(*pProduct), kIconSize);
}

int NewCashshopCartViewer::Update_ForMouse()
{
    if (m_pStrip == nullptr || g_pCursor == nullptr)
        return 0;
    const CsPoint kCursor = g_pCursor->GetPos();
    return m_pStrip->Update_ForMouse(kCursor.x, kCursor.y) != 0 ? 1 : 0;
}

void NewCashshopCartViewer::Notify(const int& nNotifyID, ContentsStream& kStream)
{
    // Both notifications carry the slot first, so it is read before the switch. The product id
    // follows it only for an addition.
    int32_t nSlot = -1;
    kStream.ReadInt(nSlot);
    const auto it = m_kSlots.find(nSlot);
    if (it == m_kSlots.end())
        return;
    switch (nNotifyID) {
    case NewCashshopContents::NOTIFY_CART_ADD: {
        int32_t nProductID = 0;
        kStream.ReadInt(nProductID);
        ShowProduct(it->second, nProductID);
        break;
    }
    case NewCashshopContents::NOTIFY_CART_REMOVE:
        // Only the icon and the id are reset. The cell stays for the next addition, and the click
        // handlers ignore it while its id is 0.
        it->second.pIcon->SetVisible(false);
        if (Info* pInfo = InfoOf(it->second.pCell))
            pInfo->nProductID = 0;
        break;
    default:
        break;
    }
}

void NewCashshopCartViewer::OnSelectSame(UI::UIEventMng*, void* pArgument)
{
    const auto* pCell = static_cast<const cGridListBoxItem*>(pArgument);
    const Info* pInfo = InfoOf(pCell);
    // A null cell gives a null pInfo, so this test must come first for IsEnable to be called on a
    // real cell.
    if (pInfo == nullptr || !pCell->IsEnable() || pInfo->nProductID == 0 || m_kModel == nullptr)
        return;
    m_kModel->AddToPurchase(NewCashshopContents::ORIGIN_BUY_ONE, pInfo->nProductID);
}

void NewCashshopCartViewer::OnRightClick(UI::UIEventMng*, void* pArgument)
{
    const auto* pCell = static_cast<const cGridListBoxItem*>(pArgument);
    const Info* pInfo = InfoOf(pCell);
    if (pInfo == nullptr || pInfo->nProductID == 0 || m_kModel == nullptr)
        return;
    // The cell id is the slot number Fill gave it. Nothing is redrawn here; the strip changes when
    // the model's notification reaches Notify.
    m_kModel->RemoveCartSlot(pCell->m_nID, pInfo->nProductID);
}
