#pragma once
// The purchase dialog's view of several products (buying the cart, or the rest of a partly failed
// purchase): one cell per product of the purchase list, four in view under a scroll bar, each with its
// period (icon and count), its sale price and the cash icon; the discount ribbon only for a product
// with a discount. Products the catalogue no longer has are skipped; the filling stops at the first
// product whose icon sheet is missing.

#include "client/windows/commerce/NewCashshopPurchaseSubViewer.h"

class NewCashshopPurchaseMultiViewer : public NewCashshopPurchaseSubViewer
{
public:
    static constexpr CsPoint kAreaAt{35, 75};
    static constexpr CsPoint kAreaSize{350, 408};
    static constexpr int kNameWidth = 330;
    static constexpr int kCellWidth = 330;
    static constexpr CsPoint kPeriodValueAt{140, 75};
    static constexpr int kPeriodIconX = 120;
    static constexpr CsPoint kPriceAt{270, 75};
    static constexpr CsPoint kCashIconAt{280, 70};
    static constexpr int kCashIconSize = 24;

    NewCashshopPurchaseMultiViewer() = default;
    ~NewCashshopPurchaseMultiViewer() override { DeleteControls(); }

    void Create(cWindow* pParent) override;
    // The product grid's own mouse; 1 when the cursor lies over it.
    int Update_ForMouse() override;
    void SetData(const std::list<int>& kPurchaseList) override;

private:
    // The period, the price and the cash icon of the product's cell.
    static void AddPriceParts(sProductCell& kCell, const sCashProduct& kProduct);
};
