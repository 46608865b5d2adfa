// cText: building the picture and the sprite, changing the text, drawing.
#include "client/ui/cText.h"

#include "engine/main/image/NiPixelFormat.h"

#include <cwchar>
#include <iterator>

namespace {

// Texture preferences of a text picture: 32-bit true colour, one-bit alpha, no mipmaps (the renderer's
// numbering of pixel layouts and alpha formats).
constexpr uint32_t kLayoutTrueColour32 = 2;
constexpr uint32_t kAlphaBinary = 1;
constexpr NiTexture::FormatPrefs kTextPrefs{kLayoutTrueColour32, kAlphaBinary, NiTexture::FormatPrefs::MIPMAP_NO};

} // namespace

cText::~cText()
{
    Delete();
}

// The sprite goes first, because it was handed the texture that ReleasePicture lets go of
// afterwards. The record and the measured size stay as they are.
void cText::Delete()
{
    m_kSprite.Delete();
    ReleasePicture();
}

void cText::ReleasePicture()
{
    m_spTexture = nullptr;
    m_spPixelData = nullptr;
    m_kAlpha.clear();
    // clear alone keeps the capacity; this asks for the buffer's memory to be given back as well.
    m_kAlpha.shrink_to_fit();
}

// --- building ---

void cText::Init(cWindow* pParent, int x, int y, const sTEXTINFO& kInfo, bool bScale)
{
    Build(pParent, x, y, kInfo, bScale, nullptr);
}

void cText::InitStencil(cWindow* pParent, int x, int y, const sTEXTINFO& kInfo, bool bScale,
                        NiStencilProperty* pStencil)
{
    Build(pParent, x, y, kInfo, bScale, pStencil);
}

void cText::Build(cWindow* pParent, int x, int y, const sTEXTINFO& kInfo, bool bScale, NiStencilProperty* pStencil)
{
    // Leaves before anything is touched, so a failed call keeps the earlier record, picture and
    // sprite.
    if (kInfo.pFont == nullptr || !kInfo.pFont->IsCreated())
        return;
    // Copied before measuring, because MakeGlyphs and MakeTexture read string, font and shadow
    // from m_kInfo and not from the argument.
    m_kInfo = kInfo;
    m_nWidth = 0;
    m_nHeight = 0;
    // A text built again keeps nothing of its former picture.
    ReleasePicture();
    const float r = m_kInfo.fRed;
    const float g = m_kInfo.fGreen;
    const float b = m_kInfo.fBlue;
    // True means only that the text measured wide enough. When the pixel data could not be
    // allocated, MakeTexture leaves m_spTexture null and the sprite is still built with the
    // measured size.
    if (MakeGlyphs()) {
        MakeTexture();
        if (pStencil != nullptr)
            m_kSprite.InitTexStencil(pParent, x, y, m_nWidth, m_nHeight, m_spTexture, bScale, pStencil, r, g, b);
        else
            m_kSprite.InitTex(pParent, x, y, m_nWidth, m_nHeight, m_spTexture, bScale, r, g, b);
    } else {
        // The quad is built even without a picture, so a later SetText has a sprite to give its
        // texture to. An empty string arrives here with width 2 and the line height.
        if (pStencil != nullptr)
            m_kSprite.InitRenderTargetStencil(pParent, x, y, m_nWidth, m_nHeight, bScale, pStencil, r, g, b);
        else
            m_kSprite.InitRenderTarget(pParent, x, y, m_nWidth, m_nHeight, bScale, r, g, b);
    }
}

bool cText::MakeGlyphs()
{
    CsPoint kSize;
    // The size holds 2 pixels more than the advances: a sum of 640 in 26.6 is 10 pixels and gives
    // width 12. DrawGlyphs starts its pen at 1, which leaves a column on the right for the shadow.
    // The baseline goes straight into m_nBaseline, where DrawChar reads it.
    const bool bFits = CalSize(kSize, m_nBaseline, m_kInfo.szText.c_str());
    m_nWidth = kSize.x;
    m_nHeight = kSize.y;
    if (!bFits)
        return false;
    if (AllocatePicture())
        DrawGlyphs();
    return true;
}

bool cText::MakeGlyphsWrap(int nMaxWidth)
{
    CsPoint kSize;
    std::wstring kWrapped;
    const bool bFits = CalSizeWrap(kSize, m_nBaseline, m_kInfo.szText.c_str(), kWrapped, nMaxWidth);
    // Must be stored before drawing: DrawGlyphsWrap finds its line breaks in the record's text,
    // and the height was counted from those same breaks.
    m_kInfo.szText = kWrapped;
    m_nWidth = kSize.x;
    m_nHeight = kSize.y;
    if (!bFits)
        return false;
    if (AllocatePicture())
        DrawGlyphsWrap();
    return true;
}

bool cText::AllocatePicture()
{
    m_spPixelData = new NiPixelData(static_cast<uint32_t>(m_nWidth), static_cast<uint32_t>(m_nHeight),
                                    NiPixelFormat::RGBA32, 1, 1);
    if (!m_spPixelData->HasStorage()) {
        // Larger than the engine takes: the text keeps its size but gets no picture.
        m_spPixelData = nullptr;
        return false;
    }
    // One byte per pixel, row after row. It has to start at zero because CopyGlyph writes only
    // inside the glyph boxes. The casts come before the product so that it is not computed in int.
    m_kAlpha.assign(static_cast<size_t>(m_nWidth) * static_cast<size_t>(m_nHeight), 0);
    return true;
}

void cText::MakeTexture()
{
    m_spTexture = nullptr;
    if (!m_spPixelData)
        return;
    if (m_kInfo.bShadow == 1)
        FillPixelsShadow(m_kAlpha.data(), m_nWidth, m_nHeight, m_spPixelData->GetPixels());
    else
        FillPixels(m_kAlpha.data(), m_nWidth, m_nHeight, m_spPixelData->GetPixels());
    m_spPixelData->MarkAsChanged();
    // The texture gets its own copy, and m_spPixelData stays with the text for GetPixelData.
    NiPixelDataPtr spCopy = new NiPixelData(*m_spPixelData);
    if (!spCopy->HasStorage())
        return;
    // Null when the device cannot take the picture (wider than its largest texture).
    m_spTexture = NiSourceTexture::CreateFromPixelData(spCopy, kTextPrefs);
}

// --- changing ---

bool cText::SetText(const wchar_t* pText)
{
    return ApplyText(pText, false, 0);
}

bool cText::SetText(const wchar_t* pText, int nMaxWidth)
{
    return ApplyText(pText, true, nMaxWidth);
}

bool cText::ApplyText(const wchar_t* pText, bool bWrap, int nMaxWidth)
{
    if (!HasCreatedFont())
        return false;
    // The texture tells whether there is a picture to drop, so a second empty text answers false.
    // The sprite is not informed; RenderAlign and RenderClip test m_spTexture and then draw
    // nothing.
    if (pText == nullptr || pText[0] == 0) {
        if (!m_spTexture)
            return false;
        m_spTexture = nullptr;
        m_spPixelData = nullptr;
        m_nWidth = 0;
        m_nHeight = 0;
        m_kInfo.szText.clear();
        return true;
    }
    // Comparing first saves measuring and rasterising when a caller sets the same string again and
    // again.
    if (m_kInfo.szText == pText)
        return false;
    m_kInfo.szText = pText;
    ReleasePicture();
    if (!(bWrap ? MakeGlyphsWrap(nMaxWidth) : MakeGlyphs()))
        return false;
    MakeTexture();
    // The quad's size follows the new string, so size and texture are handed over together; the
    // tint is then set again from the record.
    m_kSprite.ChangeTextureObj(m_nWidth, m_nHeight, m_spTexture);
    m_kSprite.SetColor(m_kInfo.fRed, m_kInfo.fGreen, m_kInfo.fBlue);
    return true;
}

void cText::SetTextNumber(int nValue)
{
    // Room for the longest int: "-2147483648" is 11 characters plus the terminator.
    wchar_t szNumber[16];
    std::swprintf(szNumber, std::size(szNumber), L"%d", nValue);
    SetText(szNumber);
}

void cText::SetColor(float r, float g, float b)
{
    // Kept in the record too, because ApplyText sets the sprite's colour from there after each new
    // picture.
    m_kInfo.fRed = r;
    m_kInfo.fGreen = g;
    m_kInfo.fBlue = b;
    m_kSprite.SetColor(r, g, b);
}

void cText::SetAlpha(float a)
{
    m_kSprite.SetAlpha(a);
}

void cText::ResetDevice()
{
    m_kSprite.ResetDevice();
}

// --- drawing ---

int cText::RenderAlign(int x, int y, uint32_t uFlags)
{
    if (!m_spTexture)
        return 0;
    // The cast cuts toward zero: a width of 15 gives -7, so x = 100 becomes 93.
    if (uFlags & ALIGN_CENTER)
        x += static_cast<int>(static_cast<float>(m_nWidth) * -0.5f);
    else if (uFlags & ALIGN_RIGHT)
        x -= m_nWidth;
    if (uFlags & ALIGN_VCENTER)
        y += static_cast<int>(static_cast<float>(m_nHeight) * -0.5f);
    else if (uFlags & ALIGN_BOTTOM)
        y -= m_nHeight;
    m_kSprite.RenderAt(x, y);
    return m_nWidth;
}

void cText::RenderClip(int x, int y)
{
    if (m_spTexture)
        m_kSprite.RenderAtClipped(x, y);
}
