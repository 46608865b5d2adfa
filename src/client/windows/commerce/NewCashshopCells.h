#pragma once
// What the cash shop's cell viewers (the catalogue grid, the home strips, the best column and the cart)
// share: the parts of a cell line, each standing at its own offset from the cell's corner, and the
// package icons, which are cells of the icon manager's pages (icon number n: page n / 100, cell n % 100).

#include "client/ui/UITypes.h"
#include "client/ui/cString.h"

#include <cstdint>

class cSprite;

namespace CashshopCells {

// Icon number n is cell n % kIconPageDivisor of page n / kIconPageDivisor.
constexpr uint32_t kIconPageDivisor = 100;

// The element stands at its offsets: it no longer pushes the elements after it along the line.
template <class T> T* Placed(T* pElement)
{
    pElement->m_nWidth = 0;
    return pElement;
}

cString::sTEXT* AddText(cString& kLine, const cText::sTEXTINFO& kInfo, int x, int y);
// The line owns the sprite.
cString::sSPRITE* AddSprite(cString& kLine, cSprite* pSprite, CsPoint kAt);
// A picture of the texture cut into cells of (cell width, cell height), showing cell 0; the line owns it.
cString::sIMAGE* AddImage(cString& kLine, const char* pcTexture, CsPoint kAt, int nWidth, int nHeight, int nCellWidth,
                          int nCellHeight);
// A sprite of the size that shows a package icon (hidden until ShowIcon), owned by the line.
cString::sSPRITE* AddIcon(cString& kLine, cSprite*& pIcon, CsPoint kAt, int nSize);

// The icon number's page exists with its texture.
bool HasIconPage(uint32_t nIconNumber);
// The sprite shows the icon number's cell of its page at the size; hidden (false) when the page, its
// texture or the cell is missing.
bool ShowIcon(cSprite& kSprite, uint32_t nIconNumber, int nSize);

} // namespace CashshopCells
