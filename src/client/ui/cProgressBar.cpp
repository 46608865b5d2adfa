/*
 * Turns a value and its range into a bar length in pixels, and draws the bar and its text from
 * that stored result. SetBarPos does the arithmetic and remembers the range ends it used; Render
 * and RenderAt both go through Draw, which calls DrawBar for the images and MakeText for the text.
 * Owners write the range fields directly, so a new range shows only after the next SetBarPos. Init
 * makes the images but does not compute a length.
 */
#include "client/ui/cProgressBar.h"

#include "client/shell/ShellGlobals.h"
#include "client/ui/IUiHost.h"
#include "client/ui/cSprite.h"

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <iterator>

namespace {

constexpr float kDesignWidth = 1024.0f;
// The end images' names differ from the bar's in the character before ".tga".
constexpr size_t kSuffixDigitFromEnd = 5;

cSprite* MakeImage(cWindow* pParent, int nWidth, int nHeight, const std::string& kTexture, bool bScale)
{
    auto* pSprite = new cSprite;
    pSprite->Init(pParent, 0, 0, nWidth, nHeight, kTexture.c_str(), bScale, 1.0f, 1.0f, 1.0f);
    return pSprite;
}

// Takes the pointer by reference so the member itself becomes null, which lets Delete run
// repeatedly and lets the drawing code test for a missing image.
template <class T> void DeletePart(T*& pPart)
{
    delete pPart;
    pPart = nullptr;
}

} // namespace

cProgressBar::~cProgressBar()
{
    Delete();
}

void cProgressBar::Delete()
{
    DeletePart(m_pBar);
    DeletePart(m_pMiddle);
    DeletePart(m_pRight);
}

void cProgressBar::Init(cWindow* pParent, int nDrawMode, int x, int y, int nWidth, int nHeight, int nLeftWidth,
                        int nRightWidth, const char* pcTexture, bool bScale)
{
    Delete();  // a second Init replaces the images
    cWindow::Init(pParent, x, y, nWidth, nHeight, bScale);
    m_nDrawMode = nDrawMode;
    m_nLeftWidth = nLeftWidth;
    m_nRightWidth = nRightWidth;
    const std::string kTexture = pcTexture != nullptr ? pcTexture : "";
    m_pBar = MakeImage(this, nLeftWidth, nHeight, kTexture, bScale);
    // The middle and right images stay null on this path, since Delete has just cleared them;
    // DrawBar copes with that.
    if (nDrawMode != DRAW_THREE_PARTS || kTexture.size() < kSuffixDigitFromEnd)
        return;
    std::string kName = kTexture;
    // For "Bar1.tga", 8 characters long, this is index 3, the '1'.
    const size_t uDigit = kName.size() - kSuffixDigitFromEnd;
    kName[uDigit] = '2';
    // One pixel wide is enough, because DrawBar gives the width it needs on each draw.
    m_pMiddle = MakeImage(this, 1, nHeight, kName, bScale);
    kName[uDigit] = '3';
    m_pRight = MakeImage(this, nRightWidth, nHeight, kName, bScale);
}

bool cProgressBar::SetBarPos(int nValue)
{
    // The range ends are compared too, because an owner may have changed them while the value
    // stayed the same.
    if (nValue == m_nValue && m_nRangeMin == m_nLastMin && m_nRangeMax == m_nLastMax)
        return false;
    m_nLastMin = m_nRangeMin;
    m_nLastMax = m_nRangeMax;
    m_nValue = std::min(std::max(nValue, m_nRangeMin), m_nRangeMax);

    // 64-bit differences: the ends may lie anywhere in the 32-bit range.
    const int64_t iSpan = int64_t{m_nRangeMax} - m_nRangeMin;
    float fRatio = 1.0f;  // an empty range is a full bar
    if (iSpan > 0)
        fRatio = std::min(static_cast<float>(int64_t{m_nValue} - m_nRangeMin) / static_cast<float>(iSpan), 1.0f);
    m_fFillFactor = fRatio;
    if (m_bScale)
        m_fFillFactor *= static_cast<float>(g_nScreenWidth) / kDesignWidth;
    // Fractions of a pixel are dropped. Value 50 in a range of 0 to 200 gives a ratio of 0.25, so
    // a width of 400 fills 100 pixels. With m_bScale on a screen 2048 wide the factor doubles to
    // 0.5 and the length to 200.
    m_nBarLength = static_cast<int>(static_cast<float>(m_ptSize.x) * m_fFillFactor);
    return true;
}

void cProgressBar::SetColor(float r, float g, float b)
{
    for (cSprite* pImage : {m_pBar, m_pMiddle, m_pRight}) {
        if (pImage != nullptr)
            pImage->SetColor(r, g, b);
    }
}

void cProgressBar::SetAlpha(float fAlpha)
{
    for (cSprite* pImage : {m_pBar, m_pMiddle, m_pRight}) {
        if (pImage != nullptr)
            pImage->SetAlpha(fAlpha);
    }
}

void cProgressBar::ResetDevice()
{
    cWindow::ResetDevice();
    for (cSprite* pImage : {m_pBar, m_pMiddle, m_pRight}) {
        if (pImage != nullptr)
            pImage->ResetDevice();
    }
}

std::wstring cProgressBar::MakeText() const
{
    wchar_t szText[64] = {};
    const bool bNoValue = m_nValue == NO_VALUE;
    switch (m_nTextMode) {
    case TEXT_COUNT:
        if (bNoValue)
            return L"? / ?";
        // Uses the maximum of the last update rather than m_nRangeMax, so the text agrees with the
        // bar length until SetBarPos runs again.
        std::swprintf(szText, std::size(szText), L"%d / %d", m_nValue, m_nLastMax);
        break;
    case TEXT_PERCENT: {
        if (bNoValue)
            return L"? %";
        // A maximum of 0 shows 0 rather than dividing by it.
        const int64_t iPercent = m_nLastMax != 0 ? int64_t{m_nValue} * 100 / m_nLastMax : 0;
        return std::to_wstring(iPercent) + L" %";
    }
    case TEXT_PERCENT_DECIMAL: {
        const double dPercent = m_nLastMax != 0 ? m_nValue * 100.0 / m_nLastMax : 0.0;
        std::swprintf(szText, std::size(szText), L"%.3f %%", dPercent);
        break;
    }
    // The buffer stays empty for other modes, and Draw then writes no text.
    default:
        break;
    }
    return szText;
}

void cProgressBar::Render()
{
    // The images are children of the bar and need no further offset, while the text goes straight
    // to the host and needs the bar's position.
    Draw(0, 0, m_ptClient.x, m_ptClient.y);
}

void cProgressBar::RenderAt(int x, int y)
{
    Draw(x, y, x, y);
}

void cProgressBar::Draw(int x, int y, int tx, int ty)
{
    if (!m_bVisible)
        return;
    if (m_nBarLength != 0 && m_nValue != NO_VALUE)
        DrawBar(x, y);

    const std::wstring kText = MakeText();
    if (kText.empty())
        return;
    // The text takes its alpha from the middle image, which exists only in DRAW_THREE_PARTS;
    // without one it is opaque.
    const float fAlpha = m_pMiddle != nullptr ? m_pMiddle->GetColor().a : 1.0f;
    // Clamped to one byte before it is shifted into the top of the colour. An alpha of 0.5 gives
    // 127, so the white text colour becomes 0x7FFFFFFF.
    const uint32_t uAlpha = static_cast<uint32_t>(std::clamp(static_cast<int>(fAlpha * 255.0f), 0, 255));
    UI::GetUiHost().DrawTextShadow(tx + m_ptSize.x / 2, ty - 1, (uAlpha << 24) | 0x00FFFFFFu, kText.c_str(), UI::TEXT_CENTER);
}

void cProgressBar::DrawBar(int x, int y)
{
    const int h = m_ptSize.y;
    const int nLength = m_nBarLength;
    switch (m_nDrawMode) {
    case DRAW_STRETCH:
        if (m_pBar != nullptr)
            m_pBar->RenderSize(x, y, nLength, h);
        break;
    case DRAW_CUT:
        // The picture is cut at the fill, not squeezed.
        if (m_pBar != nullptr)
            m_pBar->RenderUV(x, y, nLength, h, 0.0f, 0.0f, m_fFillFactor, 1.0f);
        break;
    // The parts appear from left to right as the bar grows. With a left width of 10 and a right
    // width of 6, length 8 draws the left end squeezed to 8; length 14 draws the left end and 4 of
    // the middle; length 50 draws the left end, 34 of the middle and the right end at x + 44.
    case DRAW_THREE_PARTS:
        if (m_pBar == nullptr)
            break;
        if (nLength <= m_nLeftWidth) {
            m_pBar->RenderSize(x, y, nLength, h);
            break;
        }
        m_pBar->RenderSize(x, y, m_nLeftWidth, h);
        // Without both other images, as after a texture name too short to number, the left end is
        // all that is drawn.
        if (m_pMiddle == nullptr || m_pRight == nullptr)
            break;
        if (nLength <= m_nLeftWidth + m_nRightWidth) {
            m_pMiddle->RenderSize(x + m_nLeftWidth, y, nLength - m_nLeftWidth, h);
            break;
        }
        m_pMiddle->RenderSize(x + m_nLeftWidth, y, nLength - m_nLeftWidth - m_nRightWidth, h);
        m_pRight->RenderSize(x + nLength - m_nRightWidth, y, m_nRightWidth, h);
        break;
    default:
        break;
    }
}
