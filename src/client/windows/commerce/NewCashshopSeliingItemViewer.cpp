// The catalogue grid's life, its events and its paging.
#include "client/windows/commerce/NewCashshopSeliingItemViewer.h"

#include "client/ui/CCursor.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cGridListBox.h"
#include "client/ui/cText.h"

#include "base/StringFormat.h"

#include <algorithm>
#include <string>

namespace {

// Shows one sub-category of the catalogue page by page in a fixed set of slots, which are refilled
// rather than rebuilt. Create makes the grid, the page buttons and the slots; ShowItems then hides
// all slots, works out the page and fills them with the packages that match the search. The
// category, sub-category and page it stores are what the page buttons start from. Clicks in the
// grid go the other way, to the model, with the product taken from the data attached to the cell
// or button.
constexpr char kGlow[] = "Cash\\NewCashShop\\Store_win_glow.tga";
constexpr char kPrevTexture[] = "Cash\\NewCashShop\\Store_btn_A1.tga";
constexpr char kNextTexture[] = "Cash\\NewCashShop\\Store_btn_A2.tga";
constexpr CsPoint kGridSize{551, 570};
constexpr int kRowGap = 1;
constexpr int kColumns = 3;
constexpr CsPoint kPrevAt{205, 580};
constexpr CsPoint kNextAt{325, 580};
constexpr CsPoint kPageButtonSize{18, 20};
constexpr CsPoint kPageTextAt{275, 580};
constexpr int kPageTextPoints = 13;
constexpr int kButtonClicked = 1;

using Model = NewCashshopContents;
using ButtonType = NewCashshopSeliingItemViewer::ItemButtonType;

// Gives null both for missing data and for data of another type, so callers need a single null
// test.
const ButtonType* ButtonTypeOf(const CUSTOMDATA* pData) { return dynamic_cast<const ButtonType*>(pData); }

} // namespace

NewCashshopSeliingItemViewer::NewCashshopSeliingItemViewer()
    : ItemViewer({Model::NOTIFY_SHOW_PACKAGE, Model::NOTIFY_SALE_ENDED, Model::NOTIFY_SEARCH, Model::NOTIFY_HISTORY})
{
}

NewCashshopSeliingItemViewer::~NewCashshopSeliingItemViewer()
{
    DeleteScript();
}

void NewCashshopSeliingItemViewer::DeleteScript()
{
    // The slots hold pointers to grid cells, so they are dropped before the base call removes the
    // controls.
    m_kSlots.clear();
    cScriptUI::DeleteScript();
    m_pGrid = nullptr;
    m_pNext = m_pPrev = nullptr;
    m_pPageText = nullptr;
}

const NewCashshopSeliingItemViewer::sItemSlot* NewCashshopSeliingItemViewer::GetSlot(int nSlot) const
{
    // Looks up without inserting. The result points into the map and must not be kept past
    // DeleteScript or Create, which both empty it.
    const auto it = m_kSlots.find(nSlot);
    return it != m_kSlots.end() ? &it->second : nullptr;
}

void NewCashshopSeliingItemViewer::Create(cWindow* pParent)
{
    InitScriptWithParent(pParent, nullptr, kAreaAt.x, kAreaAt.y, kAreaSize.x, kAreaSize.y, false);
    m_pGrid = new cGridListBox;
    m_pGrid->Init(GetRoot(), 0, 0, kGridSize.x, kGridSize.y, 0, kRowGap, kCellWidth, kCellHeight, 0,
                  cGridListBox::ANCHOR_TOP_LEFT, nullptr, false, kColumns);
    // Raised when the cell already selected is chosen again, so the first click selects and the
    // next one previews.
    m_pGrid->AddEvent(cGridListBox::EVENT_SELECT_SAME, this, &NewCashshopSeliingItemViewer::OnCellReselect);
    m_pGrid->AddEvent(cGridListBox::EVENT_BUTTON, this, &NewCashshopSeliingItemViewer::OnCellButton);
    m_pGrid->SetUseMouseOver(true);
    m_pGrid->SetMouseOverImg(kGlow);
    m_pGrid->SetSelectImg(kGlow);
    m_pGrid->SetUseSelect(true);
    m_pGrid->SetHighlightBehind(false);
    AddChildControl(m_pGrid);

    m_pPrev = AddButton(kPrevAt.x, kPrevAt.y, kPageButtonSize.x, kPageButtonSize.y, 0, kPageButtonSize.y,
                        kPrevTexture, UI_SOUND_NONE);
    m_pPrev->AddEvent(kButtonClicked, this, &NewCashshopSeliingItemViewer::OnPrevClick);
    m_pNext = AddButton(kNextAt.x, kNextAt.y, kPageButtonSize.x, kPageButtonSize.y, 0, kPageButtonSize.y,
                        kNextTexture, UI_SOUND_NONE);
    m_pNext->AddEvent(kButtonClicked, this, &NewCashshopSeliingItemViewer::OnNextClick);
    cText::sTEXTINFO kPage;
    kPage.InitDefaultFont(kPageTextPoints, 0.98f, 0.98f, 0.98f);
    kPage.uAlign = cText::ALIGN_CENTER;
    kPage.SetText(L"0 / 0");
    m_pPageText = AddText(&kPage, kPageTextAt.x, kPageTextAt.y);

    m_kSlots.clear();
    // Slots are numbered from 0 without gaps; ShowItems counts upwards through the same numbers
    // and stops at the first one it cannot find.
    for (int nSlot = 0; nSlot < kSlotCount; ++nSlot)
        BuildSlot(nSlot);
}

int NewCashshopSeliingItemViewer::Update_ForMouse()
{
    // The page buttons are asked before the grid. Their page change runs through the events
    // registered in Create, so only whether they took the mouse matters here.
    if (m_pPrev != nullptr && m_pPrev->Update_ForMouse() != 0)
        return 1;
    if (m_pNext != nullptr && m_pNext->Update_ForMouse() != 0)
        return 1;
    if (m_pGrid == nullptr || g_pCursor == nullptr)
        return 0;
    const CsPoint kCursor = g_pCursor->GetPos();
    return m_pGrid->Update_ForMouse(kCursor.x, kCursor.y) != 0 ? 1 : 0;
}

void NewCashshopSeliingItemViewer::ShowItems(int nMainID, int nSubID, int nPage, int nPackageID)
{
    // Hiding everything first keeps old products from showing on a short last page, or when the
    // sub-category is not found and the method returns early.
    for (auto& [nSlot, kSlot] : m_kSlots)
        HideSlot(kSlot);
    m_nMainID = nMainID;
    m_nSubID = nSubID;
    const sCashSubCategory* pSub = m_kModel != nullptr ? m_kModel->GetSubCategory(nMainID, nSubID) : nullptr;
    if (pSub == nullptr)
        return;

    m_nShownCount = NewCashshopContents::CountSearchMatches(pSub);
    // Rounds up, with at least one page. If a page held 9 slots, 19 matches would give 2 + 1 = 3
    // pages, 18 would give 2, and 0 would give 1. The minimum also keeps the clamp below valid, as
    // its upper bound may not be under 1.
    m_nPageCount = m_nShownCount / kSlotCount + (m_nShownCount % kSlotCount != 0 || m_nShownCount == 0 ? 1 : 0);
    // The model's page of a shown product counts every package, the grid only those matching the search.
    m_nPage = std::clamp(nPage, 1, m_nPageCount);
    if (m_pPageText != nullptr) {
        std::wstring strPage;
        FormatW(strPage, L"%d / %d", m_nPage, m_nPageCount);
        m_pPageText->SetText(strPage.c_str());
    }

    // Only packages that match the search count toward the page and fill the slots.
    const int nFirst = m_nPage * kSlotCount - kSlotCount;
    int nIndex = 0;
    int nNextSlot = 0;
    int nChosenSlot = -1;
    for (const sCashPackage& kPackage : pSub->kPackages) {
        if (kPackage.nSearchMatch == 0)
            continue;
        // The index advances for skipped matches too. With 9 slots, page 2 starts at index 9: the
        // first nine matches are passed over and the tenth lands in slot 0.
        if (nIndex++ < nFirst)
            continue;
        const auto itSlot = m_kSlots.find(nNextSlot);
        if (itSlot == m_kSlots.end())
            break;
        FillSlot(itSlot->second, kPackage);
        // A package number of 0 means that no cell is to be selected; the page buttons pass it.
        if (nPackageID != 0 && kPackage.nPackageID == static_cast<uint32_t>(nPackageID))
            nChosenSlot = nNextSlot;
        ++nNextSlot;
    }

    if (m_pGrid == nullptr)
        return;
    // The cells now hold other products, so the old selection is released even when no new one
    // follows.
    m_pGrid->ReleaseSelect();
    if (nChosenSlot >= 0)
        m_pGrid->SetSelectItem(m_kSlots[nChosenSlot].pCell, false);
}

void NewCashshopSeliingItemViewer::Notify(const int& nNotifyID, ContentsStream& kStream)
{
    switch (nNotifyID) {
    case Model::NOTIFY_SHOW_PACKAGE: {
        // The stream carries main category, sub-category, page and package in this order, matching
        // the parameters of ShowItems.
        int32_t anValues[4] = {};
        for (int32_t& nValue : anValues)
            kStream.ReadInt(nValue);
        ShowItems(anValues[0], anValues[1], anValues[2], anValues[3]);
        break;
    }
    case Model::NOTIFY_SALE_ENDED:
    case Model::NOTIFY_SEARCH:
        ReturnToFirstPage();
        break;
    case Model::NOTIFY_HISTORY:
        // A history change matters only while the history category is on display; in another
        // category the player keeps the current page.
        if (m_kModel != nullptr && m_nMainID == m_kModel->GetHistoryCategory())
            ReturnToFirstPage();
        break;
    default:
        break;
    }
}

void NewCashshopSeliingItemViewer::OnPrevPage()
{
    // On page 1 nothing happens, so the list is not needlessly refilled.
    if (m_nPage - 1 >= 1)
        ShowItems(m_nMainID, m_nSubID, m_nPage - 1, 0);
}

void NewCashshopSeliingItemViewer::OnNextPage()
{
    if (m_nPage + 1 <= m_nPageCount)
        ShowItems(m_nMainID, m_nSubID, m_nPage + 1, 0);
}

void NewCashshopSeliingItemViewer::OnPrevClick(UI::UIEventMng*, void*) { OnPrevPage(); }
void NewCashshopSeliingItemViewer::OnNextClick(UI::UIEventMng*, void*) { OnNextPage(); }

void NewCashshopSeliingItemViewer::OnCellReselect(UI::UIEventMng*, void* pArgument)
{
    // The event passes an untyped pointer, so this cast must match the argument type of the event
    // registered in Create.
    const auto* pCell = static_cast<const cGridListBoxItem*>(pArgument);
    if (pCell == nullptr || !pCell->IsEnable() || m_kModel == nullptr)
        return;
    const ButtonType* pType = ButtonTypeOf(pCell->GetUserData());
    if (pType != nullptr && pType->nPackageID != 0)
        m_kModel->PreviewProduct(pType->nPackageID, pType->nProductID);
}

void NewCashshopSeliingItemViewer::OnCellButton(UI::UIEventMng*, void* pArgument)
{
    const auto* pElement = static_cast<const cString::sELEMENT*>(pArgument);
    // The element's type is tested before the cast to a button element below, as a static cast
    // does no check of its own.
    if (pElement == nullptr || pElement->GetType() != cString::BUTTON || m_kModel == nullptr)
        return;
    const cButton* pButton = static_cast<const cString::sBUTTON*>(pElement)->m_pButton;
    const ButtonType* pType = pButton != nullptr ? ButtonTypeOf(pButton->GetUserData()) : nullptr;
    // An emptied slot's buttons carry no product.
    if (pType == nullptr || pType->nKind == ButtonType::KIND_CELL || pType->nProductID == 0)
        return;
    // The button's kind tells the model what to do with the product, so all the buttons of a slot
    // share this handler.
    m_kModel->AddToPurchase(pType->nKind, pType->nProductID);
}
