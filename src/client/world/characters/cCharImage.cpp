/*
 * Draws and owns the portrait sprites, treating a size that was never set as nothing to draw.
 */
#include "client/world/characters/cCharImage.h"

void cCharImage::RenderSprite(eSIZE eSize, const CsPoint& kPos, const CsPoint& kSize)
{
    cSprite* pSprite = GetSprite(eSize);
    if (pSprite == nullptr)
        return;
    // Both parts must be zero to get the default: (0, 0) draws the large sprite at 83 x 72, while
    // (0, 40) is passed on with width 0.
    const bool bDefault = kSize.x == 0 && kSize.y == 0;
    pSprite->RenderSize(kPos.x, kPos.y, bDefault ? kDefaultSize[eSize][0] : kSize.x,
                        bDefault ? kDefaultSize[eSize][1] : kSize.y);
}

void cCharImage::ResetPosition()
{
    for (auto& pSprite : m_pSprites) {
        if (pSprite != nullptr)
            pSprite->ResetDevice();
    }
}

void cCharImage::SetSprite(eSIZE eSize, std::unique_ptr<cSprite> pSprite)
{
    // A sprite passed with a size out of range is destroyed, since this call already owns it.
    if (eSize < 0 || eSize >= SIZE_COUNT)
        return;
    m_pSprites[eSize] = std::move(pSprite);
}

cSprite* cCharImage::GetSprite(eSIZE eSize) const
{
    if (eSize < 0 || eSize >= SIZE_COUNT)
        return nullptr;
    return m_pSprites[eSize].get();
}
