// The purchase views' shared parts: the binding, the product grid and its cells, and the option lines.
#include "client/windows/commerce/NewCashshopPurchaseSubViewer.h"

#include "client/ui/cGridListBox.h"
#include "client/ui/cIcon.h"
#include "client/ui/cImage.h"
#include "client/ui/cSprite.h"
#include "client/ui/cStringList.h"
#include "client/ui/cStringParser.h"
#include "client/windows/commerce/CashShopRecords.h"
#include "client/windows/commerce/NewCashshopCells.h"

#include "base/StringFormat.h"

#include <algorithm>
#include <string>

namespace {

constexpr char kCellPicture[] = "Cash\\NewCashShop\\Store_pop_list.tga";
constexpr char kGlow[] = "Cash\\NewCashShop\\Store_win_glow.tga";
constexpr char kMarkTexture[] = "Cash\\NewCashShop\\CashShop_Ribbon.tga";
constexpr char kDiscountTexture[] = "Cash\\NewCashShop\\CashShop_Ribon.tga";
constexpr char kCashIcon[] = "Cash\\NewCashShop\\Store_icon_C.tga";
constexpr float kWhite[3] = {0.98f, 0.98f, 0.98f};
constexpr float kYellow[3] = {0.98f, 0.98f, 0.0f};

// Makes a ribbon picture for a cell and picks which part of the texture it shows through nCell.
// The image is created here and kept nowhere else, so SetDeleteControl(1) leaves its deletion to
// the line element.
cString::sIMAGE* AddCellImage(cString& kLine, const char* pcTexture, CsPoint kAt, int nSize, int nCellWidth,
                              int nCellHeight, uint32_t nCell)
{
    auto* pImage = new cImage;
    pImage->Init(nullptr, 0, 0, nSize, nSize, pcTexture, false, 1.0f, 1.0f, 1.0f);
    pImage->SetTexToken(nCellWidth, nCellHeight);
    cString::sIMAGE* pElement = CashshopCells::Placed(kLine.InsertImage(pImage, static_cast<int>(nCell), kAt.x, kAt.y));
    pElement->SetDeleteControl(1);
    return pElement;
}

} // namespace

NewCashshopPurchaseSubViewer::NewCashshopPurchaseSubViewer()
{
    BindContents();
}

bool NewCashshopPurchaseSubViewer::BindContents()
{
    // False means that no model was found. The views can still be created then, and their filling
    // code tests m_kModel before using it.
    return m_kModel.Bind() != nullptr;
}

void NewCashshopPurchaseSubViewer::DeleteControls()
{
    // The stored cells hold plain pointers into lines that belong to the grid's items, so they are
    // dropped before the controls go. The grid pointer is reset last.
    m_kCells.clear();
    cScriptUI::DeleteScript();
    m_pGrid = nullptr;
}

// The colour is taken as a reference to an array of exactly three floats, so an array of another
// length does not compile.
cText::sTEXTINFO NewCashshopPurchaseSubViewer::TextInfo(const float (&afColour)[3], uint32_t uAlign,
                                                        const std::wstring& strText)
{
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(kPointSize, afColour[0], afColour[1], afColour[2]);
    kInfo.uAlign = uAlign;
    kInfo.SetText(strText);
    return kInfo;
}

NewCashshopPurchaseSubViewer::sPeriodIcon NewCashshopPurchaseSubViewer::PeriodIcon(int nPeriodKind)
{
    // The last two numbers are the icon's y in an option line and in a grid cell. They bring icons
    // of different heights to about the same middle: in a cell 77 + 10/2 = 82 for pieces, and 75 +
    // 15/2 = 82.5 for days.
    switch (nPeriodKind) {
    case PERIOD_PIECES:
        return {"Cash\\Shop\\Each.tga", {16, 10}, 3, 77};
    case PERIOD_DAYS:
        return {"Cash\\Shop\\Day.tga", {14, 15}, 0, 75};
    case PERIOD_LONG:
        return {"Cash\\Shop\\Long.tga", {17, 9}, 4, 78};
    default:
        // An unknown kind gives a null texture; callers must test pcTexture before making a sprite
        // from it.
        return {};
    }
}

// ---------------------------------------------------------------- the grid and its cells

void NewCashshopPurchaseSubViewer::CreateGrid(CsPoint kSize, int nCellWidth)
{
    m_pGrid = new cGridListBox;
    m_pGrid->Init(GetRoot(), 0, 0, kSize.x, kSize.y, 0, 0, nCellWidth, kCellHeight, 0, cGridListBox::ANCHOR_TOP_LEFT,
                  nullptr, false, 1);
    m_pGrid->SetUseMouseOver(true);
    m_pGrid->SetMouseOverImg(kGlow);
    m_pGrid->SetHighlightBehind(false);
    AddChildControl(m_pGrid);
}

bool NewCashshopPurchaseSubViewer::HasIconSheet(uint32_t nIconNumber)
{
    // The integer division maps a range of icon numbers to one sheet, so this proves that the
    // sheet exists, not that the single icon does. Callers ask before MakeProductCell.
    return g_pIcon != nullptr && g_pIcon->GetSheet(static_cast<int>(nIconNumber / CashshopCells::kIconPageDivisor)) != nullptr;
}

cString::sSPRITE* NewCashshopPurchaseSubViewer::AddCellSprite(cString& kLine, const char* pcTexture, CsPoint kAt,
                                                              CsPoint kSize)
{
    auto* pSprite = new cSprite;
    pSprite->Init(nullptr, 0, 0, kSize.x, kSize.y, pcTexture, false, 1.0f, 1.0f, 1.0f);
    return CashshopCells::AddSprite(kLine, pSprite, kAt);
}

NewCashshopPurchaseSubViewer::sProductCell NewCashshopPurchaseSubViewer::MakeProductCell(const std::wstring& strName,
                                                                                         uint32_t nIconNumber,
                                                                                         uint32_t nMark, int nNameWidth)
{
    sProductCell kCell;
    // The line is allocated here and only gets an owner in AddCell, so every cell made must be
    // passed on to AddCell.
    kCell.pLine = new cString;
    cString& kLine = *kCell.pLine;
    AddCellSprite(kLine, kCellPicture, {0, 0}, {330, kCellHeight});

    CashshopCells::AddIcon(kLine, kCell.pIcon, kIconAt, kIconSize);
    CashshopCells::ShowIcon(*kCell.pIcon, nIconNumber, kIconSize);

    // Each wrapped line of the name centred on the same x, one under the other.
    cText::sTEXTINFO kName = TextInfo(kWhite, cText::ALIGN_CENTER, strName);
    // The wrapped lines serve only as a source of strings. Each string is added again to the
    // cell's own line with the same white, centred text info.
    std::vector<std::wstring> kLines;
    cStringList kWrapped;
    if (g_pStringParser != nullptr && !strName.empty())
        g_pStringParser->AddStringListValue(&kWrapped, nNameWidth, strName.c_str(), &kName);
    for (const cString* pWrapped : kWrapped.GetList()) {
        const auto* pText = dynamic_cast<const cString::sTEXT*>(pWrapped->GetElement(0));
        if (pText != nullptr)
            kLines.push_back(pText->m_kText.GetInfo().GetText());
    }
    // Reached with no parser, an empty name or no text in the result. The whole name then becomes
    // one line, so kNameLines has at least one entry.
    if (kLines.empty())
        kLines.push_back(strName);
    int nY = kNameTop;
    for (const std::wstring& strLine : kLines) {
        kName.SetText(strLine);
        cString::sTEXT* pText = CashshopCells::AddText(kLine, kName, kNameCentreX, nY);
        kCell.kNameLines.push_back(pText);
        nY += pText->m_kText.GetHeight();
    }

    // Mark value 0 means no mark, so no picture is added for it.
    if (nMark != 0)
        kCell.pMark = AddCellImage(kLine, kMarkTexture, {0, 0}, kMarkSize, 0, kMarkSize, nMark);
    return kCell;
}

void NewCashshopPurchaseSubViewer::ShowDiscount(sProductCell& kCell, uint32_t nRibbonCell)
{
    // Changes both the line and kCell.pDiscount, so it has to be called before AddCell copies the
    // cell.
    kCell.pDiscount = AddCellImage(*kCell.pLine, kDiscountTexture, kDiscountAt, kDiscountSize, kDiscountSize,
                                   kDiscountSize, nRibbonCell);
}

void NewCashshopPurchaseSubViewer::AddCell(const sProductCell& kCell, int nWidth)
{
    // The id is the number of cells kept so far. A refused item uses up no number, so ids run from
    // 0 without gaps and match the index in m_kCells.
    auto* pItem = new cGridListBoxItem(static_cast<int>(m_kCells.size()), nWidth, kCellHeight);
    pItem->SetItem(kCell.pLine);
    // Without a grid, or when the grid refuses the item, nothing else holds it, so it is deleted
    // here. The cell is not recorded either, which keeps m_kCells in step with the grid.
    if (m_pGrid == nullptr || !m_pGrid->AddItem(pItem)) {
        delete pItem;
        return;
    }
    m_kCells.push_back(kCell);
}

void NewCashshopPurchaseSubViewer::ClearCells()
{
    // The cells are forgotten before RemoveAllItem, since their pointers lead into the items being
    // removed.
    m_kCells.clear();
    if (m_pGrid != nullptr)
        m_pGrid->RemoveAllItem();
}

// ---------------------------------------------------------------- option lines

void NewCashshopPurchaseSubViewer::MakeOptionText(const sCashProduct& kProduct, cString& kLine) const
{
    // Each part's slot is as wide as it needs; the offsets right-align the count and the price in theirs.
    const int nKind = CashShopRecords::PeriodKind(kProduct);
    int nColumn = 0;
    // Only pieces and days show a count; a long period has just its icon. nColumn adds up the
    // width used so far, so that the rest of the period column can be padded.
    if (nKind == PERIOD_PIECES || nKind == PERIOD_DAYS) {
        const cText::sTEXTINFO kInfo =
            TextInfo(kWhite, cText::ALIGN_LEFT, std::to_wstring(CashShopRecords::PeriodValue(kProduct)));
        cString::sTEXT* pNumber = kLine.AddText(&kInfo);
        const int nWidth = pNumber->m_kText.GetWidth();
        // If kNumberEnd were 20, a number 14 wide would be shifted by 6 and fill a slot of 20 plus
        // spacing. One 25 wide would get no shift and a slot of 25 plus spacing, so it pushes the
        // icon right and does not run into it.
        pNumber->m_nOffsetX = std::max(0, kNumberEnd - nWidth);
        pNumber->m_nWidth = std::max(kNumberEnd, nWidth) + kOptionSpacing;
        nColumn += pNumber->m_nWidth;
    }
    if (const sPeriodIcon kIcon = PeriodIcon(nKind); kIcon.pcTexture != nullptr) {
        auto* pSprite = new cSprite;
        pSprite->Init(nullptr, 0, 0, kIcon.kSize.x, kIcon.kSize.y, kIcon.pcTexture, false, 1.0f, 1.0f, 1.0f);
        kLine.AddSprite(pSprite, 0, kIcon.nLineY, kIcon.kSize.x, kIcon.kSize.y)->SetDeleteControl(1);
        nColumn += kIcon.kSize.x;
    }
    // The column is kPeriodColumn wide whatever it holds: an empty slot fills it.
    if (nColumn < kPeriodColumn)
        kLine.AddData(0, nullptr, 0)->m_nWidth = kPeriodColumn - nColumn;

    const cText::sTEXTINFO kPrice =
        TextInfo(kYellow, cText::ALIGN_LEFT, FormatNumberGrouped(CashShopRecords::SalePrice(kProduct)));
    cString::sTEXT* pPrice = kLine.AddText(&kPrice);
    const int nPriceWidth = pPrice->m_kText.GetWidth();
    // The price slot reuses kPeriodColumn as its least width. Shorter prices are pushed to its
    // right end, so the cash icons line up from option to option; a wider price widens the slot
    // and moves its icon.
    pPrice->m_nOffsetX = std::max(0, kPeriodColumn - nPriceWidth);
    pPrice->m_nWidth = std::max(kPeriodColumn, nPriceWidth) + kOptionSpacing;

    auto* pCash = new cSprite;
    pCash->Init(nullptr, 0, 0, kCashIconSize, kCashIconSize, kCashIcon, false, 1.0f, 1.0f, 1.0f);
    kLine.AddSprite(pCash, kCashIconOffset.x, kCashIconOffset.y, kCashIconSize, kCashIconSize)->SetDeleteControl(1);
    // Comes last because the slot widths above were set by hand after the elements had been added;
    // measured earlier, the line's size would miss them.
    kLine.CalMaxSize();
}
