/*
 * Keeps a value between 0 and a maximum and shows it as a gauge image of matching width and as
 * formatted text. SetProgressPos is the way in for a new value: it clamps, fires the events and
 * calls MakeText and UpdateGauge. Images and the text object take their size or place from the
 * control when they are made, so Init comes before the setters, and SetTextInfo before
 * SetUseTextObject. Render draws the text itself when there is no text object.
 */
#include "client/ui/cUI_ProgressBar.h"

#include "client/ui/IUiHost.h"
#include "client/ui/cSprite.h"

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <iterator>

namespace {

// Takes the pointer by reference so that it ends as null; Delete can then run again from the
// destructor without freeing a part twice.
template <class T> void DeletePart(T*& pPart)
{
    delete pPart;
    pPart = nullptr;
}

// Truncates and then clamps: 0.5 gives 127, 1.5 gives 382 and so 255, and a negative value gives
// 0.
uint32_t ColorByte(float f)
{
    return static_cast<uint32_t>(std::clamp(static_cast<int>(f * 255.0f), 0, 255));
}

} // namespace

cUI_ProgressBar::~cUI_ProgressBar()
{
    Delete();
}

void cUI_ProgressBar::Delete()
{
    DeletePart(m_pBack);
    DeletePart(m_pGauge);
    DeletePart(m_pFront);
    DeletePart(m_pText);
}

void cUI_ProgressBar::Init(cWindow* pParent, int x, int y, int nWidth, int nHeight, bool bScale)
{
    cWindow::Init(pParent, x, y, nWidth, nHeight, bScale);
    m_rcGauge = {0, 0, nWidth, nHeight};
    m_fMax = static_cast<float>(nWidth);
}

cSprite* cUI_ProgressBar::MakeImage(int x, int y, int nWidth, int nHeight, const char* pcTexture)
{
    auto* pSprite = new cSprite;
    pSprite->Init(this, x, y, nWidth, nHeight, pcTexture, false, 1.0f, 1.0f, 1.0f);
    return pSprite;
}

void cUI_ProgressBar::SetBackImage(const char* pcTexture)
{
    DeletePart(m_pBack);
    m_pBack = MakeImage(0, 0, m_ptSize.x, m_ptSize.y, pcTexture);
}

void cUI_ProgressBar::SetFrontImage(const char* pcTexture)
{
    DeletePart(m_pFront);
    m_pFront = MakeImage(0, 0, m_ptSize.x, m_ptSize.y, pcTexture);
}

void cUI_ProgressBar::SetGuageImage(const char* pcTexture)
{
    DeletePart(m_pGauge);
    m_pGauge = MakeImage(m_rcGauge.left, m_rcGauge.top, m_rcGauge.right - m_rcGauge.left,
                         m_rcGauge.bottom - m_rcGauge.top, pcTexture);
    // MakeImage gave the sprite the full rectangle; this cuts it to the current value, so an image
    // swapped halfway shows the right length at once.
    UpdateGauge();
}

void cUI_ProgressBar::SetGuageRect(int nLeft, int nTop, int nRight, int nBottom)
{
    m_rcGauge = {nLeft, nTop, nRight, nBottom};
    if (m_pGauge == nullptr)
        return;
    // The full size has to be set first, because UpdateGauge replaces only the width and reads the
    // height back from the sprite.
    m_pGauge->SetSize(nRight - nLeft, nBottom - nTop);
    m_pGauge->SetPos(nLeft, nTop);
    UpdateGauge();
}

void cUI_ProgressBar::UpdateGauge()
{
    if (m_pGauge == nullptr)
        return;
    // A maximum of 0 has no fraction to show: an empty gauge.
    int nWidth = 0;
    // A rectangle 200 wide with a value of 30 out of 120 gives 200 * 30 / 120 = 50.
    if (m_fMax > 0.0f)
        nWidth = static_cast<int>(static_cast<float>(m_rcGauge.right - m_rcGauge.left) * m_fCurrent / m_fMax);
    m_pGauge->SetSize(nWidth, m_pGauge->GetSize().y);
}

// Only stores the settings. Text drawn directly by Render uses them from the next frame, while an
// existing text object keeps its own until SetUseTextObject makes a new one.
void cUI_ProgressBar::SetTextInfo(const cText::sTEXTINFO& kInfo)
{
    m_kTextInfo = kInfo;
}

void cUI_ProgressBar::SetUseTextObject(bool bUse)
{
    DeletePart(m_pText);
    if (!bUse)
        return;
    const uint32_t uAlign = m_kTextInfo.uAlign;
    int x = 0;
    // The point is the anchor for the alignment: a control of 200 by 20 centred both ways gives
    // (100, 10). Centre is tested first, so it wins when the right flag is set as well.
    if ((uAlign & cText::ALIGN_CENTER) != 0)
        x = m_ptSize.x >> 1;
    else if ((uAlign & cText::ALIGN_RIGHT) != 0)
        x = m_ptSize.x;
    int y = 0;
    if ((uAlign & cText::ALIGN_VCENTER) != 0)
        y = m_ptSize.y >> 1;
    else if ((uAlign & cText::ALIGN_BOTTOM) != 0)
        y = m_ptSize.y;
    m_pText = new cText;
    m_pText->Init(this, x, y, m_kTextInfo, false);
}

// The text stays empty until MakeText runs again, through SetMaxValue or a changed value in
// SetProgressPos.
void cUI_ProgressBar::SetStringType(int nMode)
{
    m_nTextMode = nMode;
    m_szText.clear();
}

void cUI_ProgressBar::SetMaxValue(float fMax)
{
    m_fMax = std::max(fMax, 0.0f);
    UpdateGauge();
    MakeText();
}

void cUI_ProgressBar::SetProgressPos(float fValue)
{
    fValue = std::max(std::min(fValue, m_fMax), 0.0f);
    // Compared after clamping, so pushing further past an end already reached fires no event.
    if (fValue == m_fCurrent)
        return;
    m_fCurrent = fValue;
    FireUIEvent(EVENT_CHANGED, nullptr);
    MakeText();
    UpdateGauge();
    const float fEnd = m_nDirection == DIR_DOWN ? 0.0f : m_fMax;
    // The exact comparison works because clamping stores the limit itself, not a value near it.
    if (m_fCurrent == fEnd)
        FireUIEvent(EVENT_END, nullptr);
}

void cUI_ProgressBar::SetRangeAndPos(float fValue, float fMax)
{
    // The maximum goes first because SetProgressPos clamps against it: going from a maximum of 100
    // to 150 out of 200 would otherwise stop at 100.
    SetMaxValue(fMax);
    SetProgressPos(fValue);
}

void cUI_ProgressBar::MakeText()
{
    m_szText.clear();
    // A maximum of 0 shows 0 percent rather than dividing by it.
    const int nPercent = m_fMax != 0.0f ? static_cast<int>(m_fCurrent * 100.0f / m_fMax) : 0;
    switch (m_nTextMode) {
    case TEXT_VALUE:
        m_szText = std::to_wstring(static_cast<int64_t>(m_fCurrent));
        break;
    case TEXT_VALUE_MAX:
        m_szText = std::to_wstring(static_cast<int64_t>(m_fCurrent)) + L" / " +
                   std::to_wstring(static_cast<int64_t>(m_fMax));
        break;
    case TEXT_DECIMAL_MAX: {
        // The largest float has 39 digits before the point, so the longest finite pair takes 39 +
        // 3 + 3 + 39 + 3 = 87 characters and fits.
        wchar_t szText[128] = {};
        std::swprintf(szText, std::size(szText), L"%.2f / %.2f", static_cast<double>(m_fCurrent),
                      static_cast<double>(m_fMax));
        m_szText = szText;
        break;
    }
    case TEXT_PERCENT:
        m_szText = std::to_wstring(nPercent) + L" %";
        break;
    case TEXT_PERCENT_FULL:
        m_szText = std::to_wstring(nPercent) + L" % / 100 %";
        break;
    default:
        break;
    }
    // Also runs for TEXT_NONE and unknown modes, which hand over an empty string and so clear the
    // text object.
    ApplyText();
}

void cUI_ProgressBar::ApplyText()
{
    if (m_pText != nullptr)
        m_pText->SetText(m_szText.c_str());
}

void cUI_ProgressBar::Render()
{
    if (!m_bVisible)
        return;
    if (m_pBack != nullptr)
        m_pBack->Render();
    if (m_pGauge != nullptr)
        m_pGauge->Render();
    if (m_pText != nullptr) {
        m_pText->Render();
    } else if (!m_szText.empty()) {
        UI::IUiHost& kHost = UI::GetUiHost();
        // Packs opaque alpha, red, green and blue from the top byte down: red 1, green 0.5 and
        // blue 0 give 0xFFFF7F00.
        const uint32_t uColor = 0xFF000000u | ColorByte(m_kTextInfo.fRed) << 16 | ColorByte(m_kTextInfo.fGreen) << 8 |
                                ColorByte(m_kTextInfo.fBlue);
        // The rectangle's size is the gauge rectangle's right and bottom values.
        const int x = m_ptClient.x + m_rcGauge.left;
        const int y = m_ptClient.y + m_rcGauge.top;
        if (m_kTextInfo.bShadow != 0)
            kHost.DrawTextRectShadow(x, y, m_rcGauge.right, m_rcGauge.bottom, uColor, m_kTextInfo.uAlign,
                                     m_szText.c_str());
        else
            kHost.DrawTextRect(x, y, m_rcGauge.right, m_rcGauge.bottom, uColor, m_kTextInfo.uAlign,
                               m_szText.c_str());
    }
    if (m_pFront != nullptr)
        m_pFront->Render();
}

void cUI_ProgressBar::ResetDevice()
{
    cWindow::ResetDevice();
    for (cSprite* pImage : {m_pBack, m_pGauge, m_pFront}) {
        if (pImage != nullptr)
            pImage->ResetDevice();
    }
    if (m_pText != nullptr)
        m_pText->ResetDevice();
}
