/*
 * Shows the cash shop's best sellers as one column of icon cells beside the catalogue. Create
 * builds the panel and its grid, then Fill asks the model for a shuffled list of package ids and
 * AddCell makes a cell for each one it can show. Clicks go through the base viewer's product
 * handler, so Update_ForMouse only has to feed the grid the cursor position.
 */
#include "client/windows/commerce/NewCashshopBestViewer.h"

#include "client/ui/CCursor.h"
#include "client/ui/cGridListBox.h"
#include "client/ui/cIcon.h"
#include "client/windows/commerce/NewCashshopCells.h"

#include <list>

namespace {

constexpr char kBackground[] = "Cash\\NewCashShop\\Store_bg_best.tga";
constexpr char kGlow[] = "Cash\\NewCashShop\\Store_win_glow.tga";
constexpr char kMarkTexture[] = "Cash\\NewCashShop\\CashShop_Ribbon.tga";
constexpr char kDiscountTexture[] = "Cash\\NewCashShop\\CashShop_Ribon.tga";
constexpr CsPoint kPanelAt{572, 110};
constexpr CsPoint kPanelSize{118, 570};
// The column is centred in the panel: 17 + 84 leaves 17 of the 118 pixels on the right. Its lower
// edge, 43 + 520 = 563, stays inside the height of 570.
constexpr CsPoint kColumnAt{17, 43};
constexpr CsPoint kColumnSize{84, 520};
constexpr int kRowGap = 20;
constexpr int kMarkSize = 64;
constexpr int kDiscountSize = 80;
constexpr CsPoint kDiscountAt{5, 5};
constexpr int kHomeMain = NewCashshopContents::kHomeCategory;

using Info = NewCashshopBestViewer::BestItemInfo;

} // namespace

// The empty id list registers for no notifications, so the column is filled by Create and does not
// follow later changes of the model.
NewCashshopBestViewer::NewCashshopBestViewer() : ItemViewer({}) {}

NewCashshopBestViewer::~NewCashshopBestViewer()
{
    DeleteScript();
}

void NewCashshopBestViewer::DeleteScript()
{
    cScriptUI::DeleteScript();
    // The grid goes with the script, so the pointer is cleared to keep Update_ForMouse from using
    // it afterwards.
    m_pColumn = nullptr;
}

void NewCashshopBestViewer::Create(cWindow* pParent)
{
    InitScriptWithParent(pParent, kBackground, kPanelAt.x, kPanelAt.y, kPanelSize.x, kPanelSize.y, false);
    m_pColumn = new cGridListBox;
    m_pColumn->Init(GetRoot(), kColumnAt.x, kColumnAt.y, kColumnSize.x, kColumnSize.y, 0, kRowGap, kCellSize,
                    kCellSize, 0, cGridListBox::ANCHOR_TOP_LEFT, nullptr, false, 1);
    m_pColumn->SetUseMouseOver(true);
    m_pColumn->SetMouseOverImg(kGlow);
    m_pColumn->SetHighlightBehind(false);
    // Cells are not kept selected; a click acts through the select-try event that
    // ShowProductOnClick subscribes to.
    m_pColumn->SetUseSelect(false);
    ShowProductOnClick(*m_pColumn);
    AddChildControl(m_pColumn);
    // Comes last because Fill uses the column without testing it.
    Fill();
}

void NewCashshopBestViewer::Fill()
{
    // Emptied before the tests below, so a missing icon set or model leaves an empty column
    // instead of old cells.
    m_pColumn->RemoveAllItem();
    if (g_pIcon == nullptr || m_kModel == nullptr)
        return;
    std::list<int> kOrder;
    m_kModel->GetShuffledBest(kHomeMain, kBestSubCategory, kOrder);
    for (const int nPackageID : kOrder) {
        const sCashPackage* pPackage = m_kModel->FindPackageById(kHomeMain, kBestSubCategory, nPackageID);
        // Packages that are not found or have no icon page are passed over without using up a
        // place, so later ones in the shuffled order can still fill the column.
        if (pPackage == nullptr || !CashshopCells::HasIconPage(pPackage->nIconNumber))
            continue;
        AddCell(*pPackage);
        // Tested after each added cell, so the column ends with at most kMaxCells.
        if (m_pColumn->GetItemCount() >= kMaxCells)
            return;
    }
}

void NewCashshopBestViewer::AddCell(const sCashPackage& kPackage)
{
    auto* pLine = new cString;
    cSprite* pIcon = nullptr;
    CashshopCells::AddIcon(*pLine, pIcon, {0, 0}, kCellSize);
    CashshopCells::ShowIcon(*pIcon, kPackage.nIconNumber, kCellSize);
    // The images are added in the order icon, mark, discount; the package's cell number picks
    // which part of the ribbon texture each one shows.
    CashshopCells::AddImage(*pLine, kMarkTexture, {0, 0}, kMarkSize, kMarkSize, kMarkSize, kMarkSize)->m_nCell =
        static_cast<int>(kPackage.nMarkCell);
    CashshopCells::AddImage(*pLine, kDiscountTexture, kDiscountAt, kDiscountSize, kDiscountSize, kDiscountSize,
                            kDiscountSize)
        ->m_nCell = static_cast<int>(kPackage.nDiscountCell);
    // The count before the cell is added serves as its index, so the first cell gets 0.
    auto* pCell = new cGridListBoxItem(m_pColumn->GetItemCount(), kCellSize, kCellSize);
    pCell->SetItem(pLine);
    // The cell carries the package's selected product, not the package id, since the model is
    // asked for a product on a click.
    pCell->SetUserData(new Info(static_cast<int>(kPackage.nSelectedProduct)));
    m_pColumn->AddItem(pCell);
}

int NewCashshopBestViewer::Update_ForMouse()
{
    if (m_pColumn == nullptr || g_pCursor == nullptr)
        return 0;
    const CsPoint kCursor = g_pCursor->GetPos();
    // Whatever nonzero value the grid returns is reported as 1, meaning that the column took the
    // mouse.
    return m_pColumn->Update_ForMouse(kCursor.x, kCursor.y) != 0 ? 1 : 0;
}
