#include "client/windows/OwnedControls.h"

#include "client/ui/cSprite.h"
#include "client/ui/cText.h"

cSprite* MakeOwnedSprite(cWindow* pParent, int x, int y, int nWidth, int nHeight, const char* pcTexture)
{
    auto* pSprite = new cSprite;
    pSprite->Init(pParent, x, y, nWidth, nHeight, pcTexture, false, 1.0f, 1.0f, 1.0f);
    return pSprite;
}

cText* MakeOwnedText(cWindow* pParent, int x, int y, const wchar_t* pText, int nPointSize, float r, float g, float b,
                     uint32_t uAlign)
{
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(nPointSize, r, g, b);
    kInfo.uAlign = uAlign;
    kInfo.SetText(pText);
    auto* pTextObject = new cText;
    pTextObject->Init(pParent, x, y, kInfo, false);
    return pTextObject;
}

void FreeOwnedText(cText*& pText)
{
    delete pText;
    pText = nullptr;
}
