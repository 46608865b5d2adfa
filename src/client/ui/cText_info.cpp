// cText::sTEXTINFO: the style and string of a text.
#include "client/ui/cText.h"

#include <cwchar>
#include <iterator>

cText::sTEXTINFO::~sTEXTINFO()
{
    pFont = nullptr;
}

void cText::sTEXTINFO::Init(CFont* pFontIn, int nFontSizeIn, float r, float g, float b)
{
    pFont = pFontIn;
    nFontSize = nFontSizeIn;
    fRed = r;
    fGreen = g;
    fBlue = b;
    // Shadow, bold level and alignment are reset on each call, so a caller who wants other values
    // sets them afterwards.
    bShadow = 1;
    nBoldLevel = 0;
    uAlign = ALIGN_LEFT;
}

void cText::sTEXTINFO::InitDefaultFont(int nFontSizeIn, float r, float g, float b)
{
    // The font is stored unchecked; its users test for null and IsCreated themselves.
    Init(CFont::GetFirstFont(), nFontSizeIn, r, g, b);
}

void cText::sTEXTINFO::SetHelpStyle(const CsHelp::sSTRING::sPIECE& kPiece)
{
    // A size value of 13 gives 12 points, and a colour byte of 51 gives 0.2.
    Init(CFont::GetFirstFont(), kPiece.nFontSize - 1, kPiece.aColor[0] / 255.0f, kPiece.aColor[1] / 255.0f,
         kPiece.aColor[2] / 255.0f);
    // Has to follow Init, which sets the level to 0.
    nBoldLevel = kPiece.nValue2;
}

void cText::sTEXTINFO::AddText(const wchar_t* pText)
{
    if (pText != nullptr)
        szText += pText;
}

void cText::sTEXTINFO::SetTextNumber(int nValue)
{
    wchar_t szNumber[16];
    std::swprintf(szNumber, std::size(szNumber), L"%d", nValue);
    szText = szNumber;
}

int cText::sTEXTINFO::GetLineHeight() const
{
    return pFont != nullptr && pFont->IsCreated() ? pFont->GetLineHeight(nFontSize) : 0;
}

int cText::sTEXTINFO::GetBaseline() const
{
    return pFont != nullptr && pFont->IsCreated() ? pFont->GetBaseline(nFontSize) : 0;
}

int cText::sTEXTINFO::GetTextWidth() const
{
    const CFont* pFirst = CFont::GetFirstFont();
    if (pFirst == nullptr || !pFirst->IsCreated())
        return 0;
    FT_Face hFace = pFirst->GetFace(nFontSize);
    int nWidth = 0;
    // Each advance is cut to whole pixels before adding: three of 6.5 pixels give 18, where
    // CalSize adds first and gets 19, plus its 2.
    for (wchar_t ch : szText)
        nWidth += GetCharAdvance(hFace, ch);  // 0 for a carriage return
    return nWidth;
}

int cText::sTEXTINFO::GetBoldPercent(int nBoldLevel)
{
    // DrawChar turns the percentage into whole pixels: level 5 at 25 pixels per em gives 2, level
    // 1 at 12 gives 0 and no visible change.
    return nBoldLevel >= 1 && nBoldLevel <= 5 ? 3 + nBoldLevel : 0;
}
