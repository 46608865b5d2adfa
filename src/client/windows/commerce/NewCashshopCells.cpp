/*
 * Builds the parts of a cash shop cell and puts package icons into them. The Add functions place
 * an element at a fixed offset in a line, and those that take or create a control also hand it to
 * the line for deletion. Icons take two steps: AddIcon creates a hidden sprite, and ShowIcon later
 * points it at a cell of an icon page. ShowIcon and HasIconPage both find that page through
 * PageOf.
 */
#include "client/windows/commerce/NewCashshopCells.h"

#include "client/ui/cIcon.h"
#include "client/ui/cImage.h"
#include "client/ui/cSprite.h"

namespace {

using CashshopCells::kIconPageDivisor;

// Returns the page only when its texture exists as well, so callers need to test just the returned
// pointer. When there is no page, spTexture is reset to null.
const cIcon::sIcon_Sheet* PageOf(uint32_t nIconNumber, NiTexturePtr& spTexture)
{
    const int nPage = static_cast<int>(nIconNumber / kIconPageDivisor);
    const cIcon::sIcon_Sheet* pPage = g_pIcon != nullptr ? g_pIcon->GetSheet(nPage) : nullptr;
    spTexture = pPage != nullptr ? g_pIcon->GetSheetTexture(nPage) : NiTexturePtr();
    return spTexture != nullptr ? pPage : nullptr;
}

} // namespace

namespace CashshopCells {

cString::sTEXT* AddText(cString& kLine, const cText::sTEXTINFO& kInfo, int x, int y)
{
    return Placed(kLine.AddText(&kInfo, x, y));
}

cString::sSPRITE* AddSprite(cString& kLine, cSprite* pSprite, CsPoint kAt)
{
    cString::sSPRITE* pElement = Placed(kLine.AddSprite(pSprite, kAt.x, kAt.y));
    pElement->SetDeleteControl(1);
    return pElement;
}

cString::sIMAGE* AddImage(cString& kLine, const char* pcTexture, CsPoint kAt, int nWidth, int nHeight, int nCellWidth,
                          int nCellHeight)
{
    auto* pImage = new cImage;
    pImage->Init(nullptr, 0, 0, nWidth, nHeight, pcTexture, false, 1.0f, 1.0f, 1.0f);
    pImage->SetTexToken(nCellWidth, nCellHeight);
    cString::sIMAGE* pElement = Placed(kLine.InsertImage(pImage, 0, kAt.x, kAt.y));
    pElement->SetDeleteControl(1);
    return pElement;
}

cString::sSPRITE* AddIcon(cString& kLine, cSprite*& pIcon, CsPoint kAt, int nSize)
{
    // The caller gets the pointer back to pass to ShowIcon later, but must not delete the sprite
    // or use it after the line is gone.
    pIcon = new cSprite;
    pIcon->InitRenderTarget(nullptr, 0, 0, nSize, nSize, false, 0.98f, 0.98f, 0.98f);
    pIcon->SetVisible(false);
    return AddSprite(kLine, pIcon, kAt);
}

// Looks at the page only, not at the cell: ShowIcon can still fail for a number that passes here.
bool HasIconPage(uint32_t nIconNumber)
{
    NiTexturePtr spTexture;
    return PageOf(nIconNumber, spTexture) != nullptr;
}

bool ShowIcon(cSprite& kSprite, uint32_t nIconNumber, int nSize)
{
    // A page too small for the cell leaves the icon empty as a missing page does.
    NiTexturePtr spTexture;
    const cIcon::sIcon_Sheet* pPage = PageOf(nIconNumber, spTexture);
    const int nCell = static_cast<int>(nIconNumber % kIconPageDivisor);
    // The column and row counts are tested first because they are divisors below.
    if (pPage == nullptr || pPage->nColumns <= 0 || pPage->nRows <= 0 || nCell >= pPage->nColumns * pPage->nRows) {
        kSprite.SetVisible(false);
        return false;
    }
    // Number 523 is cell 23 of page 5. On a page of 10 columns and 10 rows that is column 3, row
    // 2, so the left edge is 0.3 and the top edge 0.2; the page's own steps give the right and
    // bottom edges.
    const int nColumn = nCell % pPage->nColumns;
    const int nRow = nCell / pPage->nColumns;
    kSprite.ChangeTextureObj(nSize, nSize, spTexture);
    const float fLeft = static_cast<float>(nColumn) / static_cast<float>(pPage->nColumns);
    const float fTop = static_cast<float>(nRow) / static_cast<float>(pPage->nRows);
    kSprite.SetUV(fLeft, fTop, fLeft + pPage->fStepU, fTop + pPage->fStepV);
    kSprite.SetVisible(true);
    return true;
}

} // namespace CashshopCells
