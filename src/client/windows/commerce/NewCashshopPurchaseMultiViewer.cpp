// The purchase dialog's view of several products.
#include "client/windows/commerce/NewCashshopPurchaseMultiViewer.h"

#include "client/ui/CCursor.h"
#include "client/ui/cGridListBox.h"
#include "client/ui/cScrollBar.h"
#include "client/windows/commerce/CashShopRecords.h"
#include "client/windows/commerce/NewCashshopCells.h"

#include "base/StringFormat.h"

#include <string>

namespace {

constexpr char kCashIcon[] = "Cash\\NewCashShop\\Store_icon_C.tga";
constexpr int kScrollStyle = 4;
constexpr CsPoint kScrollSize{16, 450};
constexpr float kWhite[3] = {0.98f, 0.98f, 0.98f};
constexpr float kYellow[3] = {0.98f, 0.98f, 0.0f};

} // namespace

void NewCashshopPurchaseMultiViewer::Create(cWindow* pParent)
{
    InitScriptWithParent(pParent, nullptr, kAreaAt.x, kAreaAt.y, kAreaSize.x, kAreaSize.y, false);
    // The grid spans the full 350 while its cells are 330 wide, which leaves the right edge free
    // for the 16 wide scroll bar at x 334.
    CreateGrid(kAreaSize, kCellWidth);
    auto* pBar = new cScrollBar;
    pBar->Init(kScrollStyle, m_pGrid, kAreaSize.x - kScrollSize.x, 0, kScrollSize.x, kScrollSize.y, kScrollSize.x,
               kScrollSize.x, 0, 0, kAreaSize.x, kAreaSize.y, 1, false);
    m_pGrid->AddScrollBar(pBar);
}

void NewCashshopPurchaseMultiViewer::SetData(const std::list<int>& kPurchaseList)
{
    // Cleared before the model is tested, so without a model the view ends up empty and does not
    // keep old products.
    ClearCells();
    if (m_kModel == nullptr)
        return;
    for (const int nProductID : kPurchaseList) {
        const sCashProduct* pProduct = m_kModel->FindProduct(nProductID);
        if (pProduct == nullptr)
            continue;
        const uint32_t nIcon = CashShopRecords::IconNumber(*pProduct);
        // Unlike a product that is no longer found, a missing sheet ends the whole filling; the
        // cells added before it stay.
        if (!HasIconSheet(nIcon))
            return;
        sProductCell kCell = MakeProductCell(pProduct->kName, nIcon, CashShopRecords::MarkValue(*pProduct), kNameWidth);
        // Zero and negative values get no ribbon, and DiscountCell is called with positive values
        // only.
        if (const int32_t nDiscount = CashShopRecords::DiscountValue(*pProduct); nDiscount > 0)
            ShowDiscount(kCell, CashShopRecords::DiscountCell(nDiscount));
        // Has to run before AddCell, which stores a copy of kCell: pointers set afterwards would
        // be missing from the stored cell.
        AddPriceParts(kCell, *pProduct);
        AddCell(kCell, kCellWidth);
    }
}

void NewCashshopPurchaseMultiViewer::AddPriceParts(sProductCell& kCell, const sCashProduct& kProduct)
{
    cString& kLine = *kCell.pLine;
    // A period kind without a picture comes back with a null texture, and then both the icon and
    // the count are left out.
    if (const sPeriodIcon kIcon = PeriodIcon(CashShopRecords::PeriodKind(kProduct)); kIcon.pcTexture != nullptr) {
        kCell.pPeriodIcon = AddCellSprite(kLine, kIcon.pcTexture, {kPeriodIconX, kIcon.nCellY}, kIcon.kSize);
        const cText::sTEXTINFO kValue = TextInfo(kWhite, cText::ALIGN_LEFT,
                                                 std::to_wstring(CashShopRecords::PeriodValue(kProduct)));
        kCell.pPeriodValue = CashshopCells::AddText(kLine, kValue, kPeriodValueAt.x, kPeriodValueAt.y);
    }
    const cText::sTEXTINFO kPrice =
        TextInfo(kYellow, cText::ALIGN_RIGHT, FormatNumberGrouped(CashShopRecords::SalePrice(kProduct)));
    // The price is right-aligned at x 270, so longer numbers grow to the left, away from the cash
    // icon at x 280.
    kCell.pPrice = CashshopCells::AddText(kLine, kPrice, kPriceAt.x, kPriceAt.y);
    AddCellSprite(kLine, kCashIcon, kCashIconAt, {kCashIconSize, kCashIconSize});
}

int NewCashshopPurchaseMultiViewer::Update_ForMouse()
{
    if (m_pGrid == nullptr || g_pCursor == nullptr)
        return 0;
    const CsPoint kCursor = g_pCursor->GetPos();
    // The grid gets the cursor wherever it is; the answer comes from IsInside alone, not from the
    // grid's own result.
    m_pGrid->Update_ForMouse(kCursor.x, kCursor.y);
    return m_pGrid->IsInside(kCursor) ? 1 : 0;
}
