/*
 * Puts a text on a camera-facing quad in the world, using the measuring and rasterising of cText
 * but not its sprite. Init creates the quad and has to succeed before Render draws anything;
 * SetText3D later swaps size and texture on that same quad. Attached images are quads of their own
 * that survive a new Init or text and are drawn after the text in the order they were added, each
 * one moving the running x for the next. Scale and alpha reach text and images alike, colour only
 * the text.
 */
#include "client/ui/cText3D.h"

#include <cmath>
#include <cwchar>
#include <iterator>

cText3D::~cText3D()
{
    m_pBillboard.reset();
    DeleteImages();
}

bool cText3D::Init(const sTEXTINFO& kInfo)
{
    if (kInfo.pFont == nullptr || !kInfo.pFont->IsCreated())
        return false;
    if (kInfo.szText.empty()) {
        // Built from a copy: the caller's record keeps its empty text (overhead labels keep using it).
        sTEXTINFO kSpace = kInfo;
        kSpace.szText = L" ";
        // Recurses only once, since the copy's text is no longer empty. m_kInfo then holds the
        // space, not the empty string.
        return Init(kSpace);
    }
    m_kInfo = kInfo;
    m_nWidth = 0;
    m_nHeight = 0;
    // With the mask on, AdvanceOf and DrawChar would put the mask character in place of each
    // character.
    SetMask(false);
    ReleasePicture();
    // Dropped before measuring, so an Init that fails in MakeGlyphs leaves no quad and Render
    // draws nothing, images included.
    m_pBillboard.reset();
    if (!MakeGlyphs())
        return false;
    MakeTexture();
    m_pBillboard = std::make_unique<CBillboard>();
    m_pBillboard->Init(static_cast<float>(m_nWidth) * 0.5f, static_cast<float>(m_nHeight) * 0.5f, m_spTexture);
    m_pBillboard->SetColor(m_kInfo.fRed, m_kInfo.fGreen, m_kInfo.fBlue);
    return true;
}

bool cText3D::SetText3D(const wchar_t* pText)
{
    if (!HasCreatedFont())
        return false;
    const wchar_t* pNew = pText != nullptr ? pText : L"";
    if (m_kInfo.szText == pNew)
        return false;
    if (pNew[0] == 0) {
        if (!m_spTexture)
            return false;
        m_spTexture = nullptr;
        m_spPixelData = nullptr;
        m_nWidth = 0;
        m_nHeight = 0;
        m_kInfo.szText.clear();
        return true;
    }
    m_kInfo.szText = pNew;
    ReleasePicture();
    if (!MakeGlyphs())
        return false;
    MakeTexture();
    // The halves are cut to whole numbers here: a width of 15 gives 7, while Init passes 7.5.
    if (m_pBillboard)
        m_pBillboard->SetTexture(static_cast<int>(static_cast<float>(m_nWidth) * 0.5f),
                                 static_cast<int>(static_cast<float>(m_nHeight) * 0.5f), m_spTexture);
    return true;
}

void cText3D::SetTextNumber3D(int nValue)
{
    wchar_t szNumber[16];
    std::swprintf(szNumber, std::size(szNumber), L"%d", nValue);
    SetText3D(szNumber);
}

void cText3D::SetColor(float r, float g, float b)
{
    if (m_pBillboard)
        m_pBillboard->SetColor(r, g, b);
}

void cText3D::SetAlpha(float a)
{
    if (m_pBillboard)
        m_pBillboard->SetAlpha(a);
    // Reaches the images attached at this moment; AddImageUV does not pass an earlier alpha on to
    // a new one.
    for (const auto& pImage : m_kImages)
        pImage->pBillboard->SetAlpha(a);
}

float cText3D::ImageOffsetX(float g, float fRunningX)
{
    // With a running x of 50, an offset of 40 gives 90, 10 stays 10 and -40 gives -90.
    if (g > 31.0f)
        return fRunningX + g;
    if ((g > 1.0f && g < 31.0f) || g == 0.0f || (g > -31.0f && g < 0.0f))
        return g;
    return g - fRunningX;  // g <= -31, g == 31, 0 < g <= 1
}

void cText3D::Render(float x, float y, float z, float fOffsetX, float fOffsetY, float fScale)
{
    if (!m_pBillboard)
        return;
    const float fSize = std::fabs(fScale);
    m_pBillboard->SetScale(fSize);
    m_pBillboard->DrawAt(x, y, z, fOffsetX, fOffsetY);
    float fRunningX = m_pBillboard->GetHalfWidth();
    for (const auto& pImage : m_kImages) {
        const float g = pImage->fOffsetX;
        pImage->pBillboard->SetScale(fSize);
        pImage->pBillboard->DrawAt(x, y, z, ImageOffsetX(g, fRunningX), pImage->fOffsetY);
        // From a half width of 50, an image with offset 40 and half width 8 is drawn at 90 and
        // leaves 98, so a second one like it lands at 138.
        fRunningX += g + pImage->fHalfWidth;
    }
}

void cText3D::AddImage(NiTexture* pTexture, float fOffsetX, float fOffsetY, float fHalfWidth, float fHalfHeight)
{
    AddImageUV(pTexture, fOffsetX, fOffsetY, 0.0f, 1.0f, 0.0f, 1.0f, fHalfWidth, fHalfHeight);
}

void cText3D::AddImageUV(NiTexture* pTexture, float fOffsetX, float fOffsetY, float fLeft, float fRight, float fTop,
                         float fBottom, float fHalfWidth, float fHalfHeight)
{
    auto pImage = std::make_unique<sIMAGE>();
    pImage->fHalfWidth = fHalfWidth;
    pImage->fHalfHeight = fHalfHeight;
    pImage->fOffsetX = fOffsetX;
    pImage->fOffsetY = fOffsetY;
    pImage->spTexture = pTexture;
    pImage->pBillboard = std::make_unique<CBillboard>();
    pImage->pBillboard->InitUV(fHalfWidth, fHalfHeight, fLeft, fRight, fTop, fBottom, pTexture);
    m_kImages.push_back(std::move(pImage));
}

void cText3D::DeleteImages()
{
    m_kImages.clear();
    m_kImages.shrink_to_fit();
}
