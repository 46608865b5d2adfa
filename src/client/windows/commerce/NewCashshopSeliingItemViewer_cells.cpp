// The catalogue grid's cells: the parts of a cell, emptying one, and what a package puts into it.
#include "client/windows/commerce/NewCashshopSeliingItemViewer.h"

#include "client/shell/TranslateKorToEng.h"
#include "client/ui/cButton.h"
#include "client/ui/cGridListBox.h"
#include "client/ui/cSprite.h"
#include "client/ui/cStringList.h"
#include "client/ui/cStringParser.h"
#include "client/windows/commerce/NewCashshopCells.h"

#include "base/StringFormat.h"

namespace {

// Builds the cells of the catalogue grid and refills them in place. BuildSlot puts the parts of a
// cell into one cString line, gives the line to a grid item and keeps pointers to the parts in an
// sItemSlot. HideSlot and FillSlot work through those pointers, so changing page needs no new
// controls. FillSlot leaves the icon, the prices and the name to one helper each, and the package
// and product ids go into the user data of the cell and its three buttons.
constexpr int kPointSize = 11;
constexpr char kCellBackground[] = "Cash\\NewCashShop\\Store_win_bg.tga";
constexpr char kMarkTexture[] = "Cash\\NewCashShop\\CashShop_Ribbon.tga";
// Spelled with one b, unlike the mark texture above: the two strings name different files.
constexpr char kDiscountTexture[] = "Cash\\NewCashShop\\CashShop_Ribon.tga";
constexpr char kCashIconTexture[] = "Cash\\NewCashShop\\Store_icon_C.tga";
constexpr char kGiftTexture[] = "Cash\\NewCashShop\\Store_btn_N1.tga";
constexpr char kBuyTexture[] = "Cash\\NewCashShop\\Store_btn_N2.tga";
constexpr char kCartTexture[] = "Cash\\NewCashShop\\Store_btn_N3.tga";
constexpr CsPoint kIconAt{51, 16};
constexpr int kIconSize = 80;
constexpr CsPoint kMarkAt{2, 2};
constexpr int kMarkSize = 64;
constexpr CsPoint kDiscountAt{54, 16};
constexpr int kPriceY = 130;
// Half the cell width, 183 / 2 = 91, so centred texts stand in the middle of the cell.
constexpr int kCentreX = 91;
constexpr int kStruckX = 80;
// Only a starting place and size: ShowPrices moves and stretches the line whenever it shows it.
constexpr CsPoint kStrikeAt{0, 135};
constexpr CsPoint kStrikeSize{10, 2};
constexpr int kSalePriceX = 168;
constexpr int kNameY = 103;
constexpr CsPoint kCashIconAt{20, 125};
constexpr int kCashIconSize = 24;
constexpr CsPoint kButtonSize{54, 30};
// The three buttons are 54 wide at a step of 57, which leaves 3 pixels between them; the last ends
// at 121 + 54 = 175 of 183.
constexpr int kGiftX = 7;
constexpr int kCartX = 64;
constexpr int kBuyX = 121;
constexpr int kButtonY = 151;
// Lies within the button row (151 to 181), which works because FillSlot shows either the buttons
// or this text.
constexpr int kSaleEndedY = 158;
constexpr float kWhite[3] = {0.98f, 0.98f, 0.98f};
constexpr float kYellow[3] = {0.98f, 0.98f, 0.0f};
constexpr float kGreen[3] = {0.0f, 0.98f, 0.0f};
constexpr float kGrey[3] = {0.5f, 0.5f, 0.5f};
constexpr float kRed[3] = {0.98f, 0.1f, 0.1f};
constexpr wchar_t kSaleEnded[] = L"판매 종료";
constexpr uint32_t kMarkCells[] = {1, 2, 3}; // the mark ribbon cells a package shows

using ButtonType = NewCashshopSeliingItemViewer::ItemButtonType;

cText::sTEXTINFO CellText(const float (&afColour)[3], uint32_t uAlign, const wchar_t* pText)
{
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(kPointSize, afColour[0], afColour[1], afColour[2]);
    kInfo.uAlign = uAlign;
    kInfo.SetText(pText);
    return kInfo;
}

// The kind goes both into the user data and into the line's AddButton call. The returned pointer
// is for the slot; the button itself belongs to the line.
cButton* AddCellButton(cString& kLine, const char* pcTexture, int x, int nKind)
{
    auto* pButton = new cButton;
    pButton->Init(nullptr, 0, 0, kButtonSize.x, kButtonSize.y, pcTexture, false);
    pButton->SetTexToken(0, kButtonSize.y);
    pButton->SetUserData(new ButtonType(nKind));
    CashshopCells::Placed(kLine.AddButton(pButton, nKind, x, kButtonY, kButtonSize.x, kButtonSize.y));
    return pButton;
}

// A null control, missing user data or user data of another type all end in a null cast, and then
// nothing is written.
void SetIds(cWindow* pControl, int nPackageID, int nProductID)
{
    if (auto* pType = pControl != nullptr ? dynamic_cast<ButtonType*>(pControl->GetUserData()) : nullptr) {
        pType->nPackageID = nPackageID;
        pType->nProductID = nProductID;
    }
}

void SetIds(cGridListBoxItem* pCell, int nPackageID, int nProductID)
{
    if (auto* pType = pCell != nullptr ? dynamic_cast<ButtonType*>(pCell->GetUserData()) : nullptr) {
        pType->nPackageID = nPackageID;
        pType->nProductID = nProductID;
    }
}

bool IsMarkCell(uint32_t nCell)
{
    for (const uint32_t nMark : kMarkCells) {
        if (nCell == nMark)
            return true;
    }
    return false;
}

} // namespace

// Makes the cell of one index with placeholder texts. Calling it again for the same index replaces
// the map entry.
void NewCashshopSeliingItemViewer::BuildSlot(int nSlot)
{
    sItemSlot kSlot;
    kSlot.nSlot = nSlot;
    auto* pLine = new cString;

    // The background gets no pointer in the slot; it is shown and hidden by the loops over all
    // elements.
    auto* pBackground = new cSprite;
    pBackground->Init(nullptr, 0, 0, kCellWidth, kCellHeight, kCellBackground, false, 1.0f, 1.0f, 1.0f);
    CashshopCells::AddSprite(*pLine, pBackground, {0, 0});
    kSlot.pIcon = new cSprite;
    // Made as a render target without a texture name, because the picture changes with the package
    // and comes from ShowIcon.
    kSlot.pIcon->InitRenderTarget(nullptr, 0, 0, kIconSize, kIconSize, false, 1.0f, 1.0f, 1.0f);
    kSlot.pIconElement = CashshopCells::AddSprite(*pLine, kSlot.pIcon, kIconAt);
    kSlot.pMark = CashshopCells::AddImage(*pLine, kMarkTexture, kMarkAt, kMarkSize, kMarkSize, 0, kMarkSize);
    kSlot.pDiscount =
        CashshopCells::AddImage(*pLine, kDiscountTexture, kDiscountAt, kIconSize, kIconSize, kIconSize, kIconSize);
    kSlot.pPrice = CashshopCells::AddText(*pLine, CellText(kYellow, cText::ALIGN_CENTER, L"0"), kCentreX, kPriceY);
    auto* pStrike = new cSprite;
    pStrike->InitColor(nullptr, 0, 0, kStrikeSize.x, kStrikeSize.y, 1.0f, 0.0f, 0.0f, 1.0f, false);
    kSlot.pStrike = CashshopCells::AddSprite(*pLine, pStrike, kStrikeAt);
    kSlot.pSalePrice = CashshopCells::AddText(*pLine, CellText(kGreen, cText::ALIGN_RIGHT, L"0"), kSalePriceX, kPriceY);
    kSlot.pName = CashshopCells::AddText(*pLine, CellText(kWhite, cText::ALIGN_CENTER, L" "), kCentreX, kNameY);
    auto* pCashIcon = new cSprite;
    pCashIcon->Init(nullptr, 0, 0, kCashIconSize, kCashIconSize, kCashIconTexture, false, 1.0f, 1.0f, 1.0f);
    kSlot.pCashIcon = CashshopCells::AddSprite(*pLine, pCashIcon, kCashIconAt);
    // Added as gift, buy, cart, but the x positions put them on the screen as gift, cart, buy.
    kSlot.pGift = AddCellButton(*pLine, kGiftTexture, kGiftX, ButtonType::KIND_GIFT);
    kSlot.pBuy = AddCellButton(*pLine, kBuyTexture, kBuyX, ButtonType::KIND_BUY);
    kSlot.pCart = AddCellButton(*pLine, kCartTexture, kCartX, ButtonType::KIND_CART);
    const wchar_t* const pSaleEnded = TranslateKorToEng(kSaleEnded);
    kSlot.pSaleEnded = CashshopCells::AddText(*pLine, CellText(kRed, cText::ALIGN_CENTER, pSaleEnded), kCentreX,
                                   kSaleEndedY);

    kSlot.pCell = new cGridListBoxItem(nSlot, kCellWidth, kCellHeight);
    kSlot.pCell->SetItem(pLine);
    kSlot.pCell->SetUserData(new ButtonType(ButtonType::KIND_CELL));
    if (m_pGrid != nullptr)
        m_pGrid->AddItem(kSlot.pCell);
    // Hidden before it is stored, so a new cell shows nothing until FillSlot. The map keeps a copy
    // of the struct, whose pointers lead to the same parts.
    HideSlot(kSlot);
    m_kSlots[nSlot] = kSlot;
}

// The cell itself stays in the grid; its elements vanish and its ids return to 0, the mark of an
// empty slot.
void NewCashshopSeliingItemViewer::HideSlot(sItemSlot& kSlot)
{
    if (kSlot.pCell != nullptr && kSlot.pCell->GetItem() != nullptr) {
        for (cString::sELEMENT* pElement : kSlot.pCell->GetItem()->GetElements())
            pElement->SetVisible(false);
    }
    SetIds(kSlot.pCell, 0, 0);
    for (cButton* pButton : {kSlot.pGift, kSlot.pBuy, kSlot.pCart})
        SetIds(pButton, 0, 0);
}

void NewCashshopSeliingItemViewer::FillSlot(sItemSlot& kSlot, const sCashPackage& kPackage)
{
    if (kSlot.pCell == nullptr || kSlot.pCell->GetItem() == nullptr)
        return;
    // Everything is shown first, since an earlier package or HideSlot may have switched parts off.
    // The steps that hide a part must therefore come after this loop.
    for (cString::sELEMENT* pElement : kSlot.pCell->GetItem()->GetElements())
        pElement->SetVisible(true);
    ShowIcon(kSlot, kPackage.nIconNumber);

    const int nPackageID = static_cast<int>(kPackage.nPackageID);
    const int nProductID = static_cast<int>(kPackage.nSelectedProduct);
    SetIds(kSlot.pCell, nPackageID, nProductID);
    for (cButton* pButton : {kSlot.pGift, kSlot.pBuy, kSlot.pCart})
        SetIds(pButton, nPackageID, nProductID);

    ShowPrices(kSlot, kPackage);
    // Unlike the mark, the discount ribbon is not hidden for any value here; only its cell number
    // changes.
    if (kSlot.pDiscount != nullptr && kSlot.pDiscount->m_pImage != nullptr)
        kSlot.pDiscount->m_nCell = static_cast<int>(kPackage.nDiscountCell);
    ShowName(kSlot, kPackage.strName);
    if (kSlot.pMark != nullptr) {
        // A mark cell of 2 shows ribbon cell 2; a value outside the list, such as 0 or 7, sets
        // cell 0 and hides the ribbon.
        const bool bMark = IsMarkCell(kPackage.nMarkCell);
        kSlot.pMark->m_nCell = bMark ? static_cast<int>(kPackage.nMarkCell) : 0;
        kSlot.pMark->SetVisible(bMark);
    }
    // Outside the sale period the buttons give way to the text, but the ids set above stay, so the
    // cell still stands for its package.
    const bool bOnSale = NewCashshopContents::IsOnSale(kPackage);
    for (cButton* pButton : {kSlot.pGift, kSlot.pBuy, kSlot.pCart})
        pButton->SetVisible(bOnSale);
    kSlot.pSaleEnded->SetVisible(!bOnSale);
}

void NewCashshopSeliingItemViewer::ShowIcon(sItemSlot& kSlot, uint32_t nIconNumber)
{
    CashshopCells::ShowIcon(*kSlot.pIcon, nIconNumber, kIconSize);
}

// With list price 1500 and sale price 1200 the 1500 stands grey and struck around x 80 and the
// 1200 green, right-aligned at 168. The test is for equality, so any difference, in either
// direction, gives the struck form.
void NewCashshopSeliingItemViewer::ShowPrices(sItemSlot& kSlot, const sCashPackage& kPackage)
{
    cText& kPrice = kSlot.pPrice->m_kText;
    if (kPackage.nSalePrice == kPackage.nListPrice) {
        // Position and colour are set again because the slot may last have shown a struck grey
        // price.
        kSlot.pPrice->m_nOffsetX = kCentreX;
        kSlot.pPrice->SetText(FormatNumberGrouped(kPackage.nSalePrice).c_str());
        kSlot.pPrice->SetColor(kYellow[0], kYellow[1], kYellow[2]);
        kSlot.pStrike->SetVisible(false);
        kSlot.pSalePrice->SetText(L"");
        kSlot.pSalePrice->SetVisible(false);
        return;
    }
    kSlot.pPrice->m_nOffsetX = kStruckX;
    kSlot.pPrice->SetText(FormatNumberGrouped(kPackage.nListPrice).c_str());
    kSlot.pPrice->SetColor(kGrey[0], kGrey[1], kGrey[2]);
    // Measured after SetText, as the line must fit the new number. A width of 40 and a height of
    // 12 put the line at x 80 - 20 = 60 and y 130 + 6 = 136, 40 pixels long.
    const int nWidth = kPrice.GetWidth();
    if (cSprite* pStrike = kSlot.pStrike->m_pControl)
        pStrike->SetSize(nWidth, kStrikeSize.y);
    kSlot.pStrike->m_nOffsetX = kStruckX - nWidth / 2;
    kSlot.pStrike->m_nOffsetY = kPriceY + kPrice.GetHeight() / 2;
    kSlot.pStrike->SetVisible(true);
    kSlot.pSalePrice->SetText(FormatNumberGrouped(kPackage.nSalePrice).c_str());
    kSlot.pSalePrice->SetVisible(true);
}

void NewCashshopSeliingItemViewer::ShowName(sItemSlot& kSlot, const std::wstring& strName)
{
    // Wrapped at the name width, only the first line shows, with "..." when there was more.
    cText::sTEXTINFO kInfo = kSlot.pName->m_kText.GetTextInfo();
    // The full name stands when there is no parser to cut it.
    std::wstring strShown = strName;
    if (g_pStringParser != nullptr && !strName.empty()) {
        cStringList kLines;
        // kInfo is a copy of the element's text info, so the cut uses the cell's own font. The
        // result is read back from kInfo, and kLines is only there for the call.
        g_pStringParser->CutText(L"...", &kLines, kNameWidth, strName.c_str(), &kInfo);
        strShown = kInfo.GetText();
    }
    // An empty name becomes a single blank, the same text BuildSlot starts with.
    kSlot.pName->SetText(strShown.empty() ? L" " : strShown.c_str());
}
