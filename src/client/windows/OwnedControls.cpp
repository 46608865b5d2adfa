/*
 * Makes a sprite, button or text on a given parent and hands it over ready for use. Each function
 * creates the control, runs its Init and returns it in a std::unique_ptr, so the caller is the
 * owner and must keep the result for as long as the control is wanted.
 */
#include "client/windows/OwnedControls.h"

#include "client/ui/cButton.h"
#include "client/ui/cSprite.h"
#include "client/ui/cText.h"

std::unique_ptr<cSprite> MakeOwnedSprite(cWindow* pParent, int x, int y, int nWidth, int nHeight, const char* pcTexture)
{
    auto pSprite = std::make_unique<cSprite>();
    pSprite->Init(pParent, x, y, nWidth, nHeight, pcTexture, false, 1.0f, 1.0f, 1.0f);
    return pSprite;
}

std::unique_ptr<cButton> MakeOwnedButton(cWindow* pParent, int x, int y, int nWidth, int nHeight, int nCellX,
                                         int nCellY, const char* pcTexture, int nSound)
{
    auto pButton = std::make_unique<cButton>();
    pButton->Init(pParent, x, y, nWidth, nHeight, pcTexture, false);
    pButton->SetTexToken(nCellX, nCellY);
    pButton->SetClickSound(nSound);
    return pButton;
}

std::unique_ptr<cText> MakeOwnedText(cWindow* pParent, int x, int y, const wchar_t* pText, int nPointSize, float r,
                                     float g, float b, uint32_t uAlign)
{
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(nPointSize, r, g, b);
    // Set after InitDefaultFont, so the caller's alignment and text stand whatever the defaults
    // put there.
    kInfo.uAlign = uAlign;
    kInfo.SetText(pText);
    auto pTextObject = std::make_unique<cText>();
    pTextObject->Init(pParent, x, y, kInfo, false);
    return pTextObject;
}
