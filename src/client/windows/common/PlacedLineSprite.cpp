/*
 * Creates a sprite, hands it to the line and returns the line's element so that the caller can
 * adjust it further.
 */
#include "client/windows/common/PlacedLineSprite.h"

#include "client/ui/cSprite.h"

cString::sSPRITE* AddPlacedLineSprite(cString& kLine, int x, int y, int nWidth, int nHeight, const char* pcTexture,
                                      float fColour)
{
    auto* pSprite = new cSprite;
    pSprite->Init(nullptr, 0, 0, nWidth, nHeight, pcTexture, false, fColour, fColour, fColour);
    cString::sSPRITE* pElement = kLine.AddSprite(pSprite, x, y);
    pElement->SetDeleteControl(1);
    // Clears only the element's width; the sprite keeps the nWidth given to Init.
    pElement->m_nWidth = 0;
    return pElement;
}
