/*
 * Builds a page of three stacked strips of package cells and passes the cursor on to them. Create
 * opens the panel and then has BuildStrip make each strip; BuildStrip walks the model's package
 * list for that sub category and hands the packages on sale to AddCell. The strips become child
 * controls, while m_apStrips keeps plain pointers to them for GetStrip and Update_ForMouse, with
 * null for a sub category without a list. DeleteScript must therefore empty that array whenever
 * the controls are taken down.
 */
#include "client/windows/commerce/NewCashshopMainViewer.h"

#include "client/ui/CCursor.h"
#include "client/ui/cGridListBox.h"
#include "client/ui/cSprite.h"
#include "client/ui/cStringList.h"
#include "client/ui/cStringParser.h"
#include "client/windows/commerce/NewCashshopCells.h"

#include <iterator>

namespace {

constexpr CsPoint kPanelAt{16, 106};
constexpr CsPoint kPanelSize{551, 571};
constexpr int kStripWidth = 551;
constexpr int kStripStep = 190;
constexpr int kHomeMain = NewCashshopContents::kHomeCategory;
constexpr char kGlow[] = "Cash\\NewCashShop\\Store_main_glow.tga";
constexpr char kCellBackground[] = "Cash\\NewCashShop\\Store_main.tga";
constexpr char kMarkTexture[] = "Cash\\NewCashShop\\CashShop_Ribbon.tga";
constexpr char kDiscountTexture[] = "Cash\\NewCashShop\\CashShop_Ribon.tga";
constexpr char kMarkStripTexture[] = "Cash\\NewCashShop\\Store_typo.tga";
constexpr CsPoint kIconAt{28, 16};
constexpr int kIconSize = 80;
constexpr CsPoint kMarkAt{4, 4};
constexpr int kMarkSize = 64;
constexpr CsPoint kDiscountAt{30, 16};
constexpr int kDiscountSize = 80;
constexpr CsPoint kNameAt{68, 105};
constexpr int kNameWidth = 117;
constexpr int kNamePoints = 9;
constexpr CsPoint kMarkStripAt{20, 145};
constexpr CsPoint kMarkStripSize{92, 44};
constexpr float kTint = 0.98f;

using Info = NewCashshopMainViewer::MainItemInfo;

// The wrapped name: every piece of every line as its own text, after the pieces before it on its line
// and below the lines before it.
void AddName(cString& kLine, const std::wstring& strName)
{
    // Without the parser or a name the function adds nothing, and the cell keeps its other parts.
    if (g_pStringParser == nullptr || strName.empty())
        return;
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(kNamePoints, kTint, kTint, kTint);
    kInfo.uAlign = cText::ALIGN_CENTER;
    cStringList kLines;
    g_pStringParser->AddStringList(&kLines, kNameWidth, strName.c_str(), &kInfo);
    int y = kNameAt.y;
    // Two pieces 40 and 30 wide on the first line go to x 68 and 108, both at y 105. If that line
    // is 14 high, the next one starts again at x 68, at y 119.
    for (cString* pLine : kLines.GetList()) {
        int x = kNameAt.x;
        for (cString::sELEMENT* pElement : pLine->GetElements()) {
            if (pElement->GetType() != cString::TEXT)
                continue;
            auto* pText = static_cast<cString::sTEXT*>(pElement);
            cText::sTEXTINFO kPiece = pText->m_kText.GetInfo();
            CashshopCells::AddText(kLine, kPiece, x, y);
            x += pElement->m_nWidth;
        }
        y += pLine->GetMaxSize().y;
    }
}

} // namespace

NewCashshopMainViewer::NewCashshopMainViewer() : ItemViewer({}) {}

NewCashshopMainViewer::~NewCashshopMainViewer()
{
    // A virtual call in a destructor runs this class's own version, so the strip pointers are
    // cleared here too.
    DeleteScript();
}

void NewCashshopMainViewer::DeleteScript()
{
    cScriptUI::DeleteScript();
    m_apStrips.fill(nullptr);
}

cGridListBox* NewCashshopMainViewer::GetStrip(int nSubID) const
{
    // Sub categories count from 1 and the array from 0, so 1 gives entry 0 and 3 gives entry 2; 0
    // or 4 gives null instead of reading outside the array.
    return nSubID >= 1 && nSubID <= kStripCount ? m_apStrips[static_cast<size_t>(nSubID - 1)] : nullptr;
}

void NewCashshopMainViewer::Create(cWindow* pParent)
{
    // The panel comes first because BuildStrip places each strip under GetRoot().
    InitScriptWithParent(pParent, nullptr, kPanelAt.x, kPanelAt.y, kPanelSize.x, kPanelSize.y, false);
    for (int nSubID = 1; nSubID <= kStripCount; ++nSubID)
        m_apStrips[static_cast<size_t>(nSubID - 1)] = BuildStrip(nSubID);
}

cGridListBox* NewCashshopMainViewer::BuildStrip(int nSubID)
{
    auto* pStrip = new cGridListBox;
    // Strips 1, 2 and 3 start at y 0, 190 and 380. The step equals the cell height, so they touch
    // without overlapping, and four cells of 136 (544) fit in the width of 551.
    pStrip->Init(GetRoot(), 0, kStripStep * (nSubID - 1), kStripWidth, kCellHeight, 0, 0, kCellWidth, kCellHeight, 0,
                 cGridListBox::ANCHOR_TOP_LEFT, nullptr, false, 0);
    pStrip->SetMouseOverImg(kGlow);
    pStrip->SetHighlightBehind(false);
    pStrip->SetUseSelect(false);
    ShowProductOnClick(*pStrip);
    const std::list<sCashPackage>* pList = m_kModel != nullptr ? m_kModel->GetPackageList(kHomeMain, nSubID) : nullptr;
    // Only a missing list drops the strip; an empty list still gives an empty strip. The strip is
    // not a child control yet, so it is deleted by hand here.
    if (pList == nullptr) {
        delete pStrip;
        return nullptr;
    }
    int nIndex = 0;
    for (const sCashPackage& kPackage : *pList) {
        // The id is taken before the sale test, so it stays the package's position in the list:
        // with the second of three packages off sale, the cells get ids 0 and 2.
        const int nCellID = nIndex++;
        if (NewCashshopContents::IsOnSale(kPackage))
            AddCell(*pStrip, nCellID, nSubID, kPackage);
    }
    AddChildControl(pStrip);
    return pStrip;
}

void NewCashshopMainViewer::AddCell(cGridListBox& kStrip, int nCellID, int nSubID, const sCashPackage& kPackage)
{
    // Tested before anything is allocated, so a package without an icon page leaves nothing behind
    // to free.
    if (!CashshopCells::HasIconPage(kPackage.nIconNumber))
        return;
    auto* pLine = new cString;
    auto* pBackground = new cSprite;
    pBackground->Init(nullptr, 0, 0, kCellWidth, kCellHeight, kCellBackground, false, kTint, kTint, kTint);
    CashshopCells::AddSprite(*pLine, pBackground, {0, 0});
    cSprite* pIcon = nullptr;
    CashshopCells::AddIcon(*pLine, pIcon, kIconAt, kIconSize);
    CashshopCells::ShowIcon(*pIcon, kPackage.nIconNumber, kIconSize);
    CashshopCells::AddImage(*pLine, kMarkTexture, kMarkAt, kMarkSize, kMarkSize, kMarkSize, kMarkSize)->m_nCell =
        nSubID;
    CashshopCells::AddImage(*pLine, kDiscountTexture, kDiscountAt, kDiscountSize, kDiscountSize, kDiscountSize,
                            kDiscountSize)
        ->m_nCell = static_cast<int>(kPackage.nDiscountCell);
    AddName(*pLine, kPackage.strName);
    CashshopCells::AddImage(*pLine, kMarkStripTexture, kMarkStripAt, kMarkStripSize.x, kMarkStripSize.y,
                            kMarkStripSize.x, kMarkStripSize.y)
        ->m_nCell = static_cast<int>(kPackage.nMarkCell);

    auto* pCell = new cGridListBoxItem(nCellID, kCellWidth, kCellHeight);
    pCell->SetItem(pLine);
    // The cell carries its product id as user data, separate from nCellID, which only gives the
    // list position.
    pCell->SetUserData(new Info(static_cast<int>(kPackage.nSelectedProduct)));
    kStrip.AddItem(pCell);
}

int NewCashshopMainViewer::Update_ForMouse()
{
    if (g_pCursor == nullptr)
        return 0;
    const CsPoint kCursor = g_pCursor->GetPos();
    bool bOver = false;
    for (cGridListBox* pStrip : m_apStrips) {
        // The loop does not stop at the first hit: the later strips must see the cursor as well,
        // even when an earlier one has already answered.
        if (pStrip != nullptr && pStrip->Update_ForMouse(kCursor.x, kCursor.y) != 0)
            bOver = true;
    }
    return bOver ? 1 : 0;
}
