// cScrollBar: building from a style, range and thumb arithmetic, placing and drawing.
#include "client/ui/cScrollBar.h"

#include "client/ui/cButton.h"
#include "client/ui/cSprite.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Turns a row range and a page size into the geometry of a thumb, and draws it between two arrow
// buttons. Init builds the parts from this style table and leaves the bar inactive until CalcBar
// runs. Changes of range, page or height go through CalcBar, which derives the active flag, thumb
// length, last position and pixels per row; UpdateBarPos then turns the current row into the
// rectangle that Render draws. The parts are created and deleted together, so the up button alone
// tells whether they exist.
constexpr std::array<cScrollBar::sSTYLE, cScrollBar::STYLE_COUNT> kStyles = {{
    {"Control_G\\Scroll01\\ScrollButton1.tga", "Control_G\\Scroll01\\ScrollButton2.tga",
     "Control_G\\Scroll01\\ScrollBarTop.tga", "Control_G\\Scroll01\\ScrollBar.tga",
     "Control_G\\Scroll01\\ScrollBarBottom.tga", "Control_G\\Scroll01\\ScrollBG.tga", 15, 2},
    {"Control_G\\Scroll02\\ScrollButton1.tga", "Control_G\\Scroll02\\ScrollButton2.tga",
     "Control_G\\Scroll02\\ScrollBarTop.tga", "Control_G\\Scroll02\\ScrollBar.tga",
     "Control_G\\Scroll02\\ScrollBarBottom.tga", "Control_G\\Scroll02\\ScrollBG.tga", 15, 2},
    // The gotcha style takes its track from the Scroll02 folder; the names keep their mixed case.
    {"GotchaMachine\\gotcha_scrollbutton1.tga", "GotchaMachine\\gotcha_ScrollButton2.tga",
     "GotchaMachine\\gotcha_ScrollBarTop.tga", "GotchaMachine\\gotcha_ScrollBar.tga",
     "GotchaMachine\\gotcha_ScrollBarBottom.tga", "Control_G\\Scroll02\\ScrollBG.tga", 27, 2},
    {"Encyclopedia\\Scroll\\ScrollUpBtn.tga", "Encyclopedia\\Scroll\\ScrollDownBtn.tga",
     "Encyclopedia\\Scroll\\ScrollBar_Top.tga", "Encyclopedia\\Scroll\\ScrollBar_Mid.tga",
     "Encyclopedia\\Scroll\\ScrollBar_Bot.tga", "Encyclopedia\\Scroll\\ScrollBG.tga", 14, 2},
    {"ZavoViruzi\\common_scroll_btn_01.tga", "ZavoViruzi\\common_scroll_btn_02.tga",
     "ZavoViruzi\\common_scroll_bar_01.tga", "ZavoViruzi\\common_scroll_bar_02.tga",
     "ZavoViruzi\\common_scroll_bar_03.tga", "ZavoViruzi\\common_scroll_bg_02.tga", 16, 8},
}};
static_assert(kStyles.size() == cScrollBar::STYLE_COUNT);

// The thumb never gets shorter than its two caps plus this.
constexpr int kThumbMinExtra = 4;
constexpr uint32_t kRepeatInterval = 100;
// The most rows a single StepToPoint call may move.
constexpr int kPageStep = 5;

cButton* MakeArrowButton(cWindow* pParent, int y, int nWidth, int nHeight, const char* pcTexture, int nCellHeight,
                         bool bScale)
{
    auto* pButton = new cButton;
    pButton->Init(pParent, 0, y, nWidth, nHeight, pcTexture, bScale);
    pButton->SetTexToken(0, nCellHeight);
    // Arrows start disabled because a new bar has nothing to scroll; CalcBar enables them.
    pButton->SetEnable(false);
    return pButton;
}

cSprite* MakePart(cWindow* pParent, int y, int nWidth, int nHeight, const char* pcTexture, bool bScale)
{
    auto* pSprite = new cSprite;
    pSprite->Init(pParent, 0, y, nWidth, nHeight, pcTexture, bScale, 1.0f, 1.0f, 1.0f);
    return pSprite;
}

// Takes the pointer by reference so that the member itself becomes null. That makes a repeated
// Delete harmless and lets HasParts answer false afterwards.
template <class T> void DeletePart(T*& pPart)
{
    delete pPart;
    pPart = nullptr;
}

} // namespace

cScrollBar::cScrollBar()
{
    m_kRepeat.m_uInterval = kRepeatInterval;
}

cScrollBar::~cScrollBar()
{
    Delete();
}

const cScrollBar::sSTYLE* cScrollBar::GetStyle(int nStyle)
{
    if (nStyle < 0 || nStyle >= STYLE_COUNT)
        return nullptr;
    return &kStyles[static_cast<size_t>(nStyle)];
}

void cScrollBar::Delete()
{
    DeletePart(m_pUpButton);
    DeletePart(m_pDownButton);
    DeletePart(m_pThumbTop);
    DeletePart(m_pThumbMiddle);
    DeletePart(m_pThumbBottom);
    DeletePart(m_pTrack);
    m_nRenderCount = -1;
}

void cScrollBar::Init(int nStyle, cWindow* pParent, int x, int y, int nWidth, int nHeight, int nButtonWidth,
                      int nButtonHeight, int nWheelLeft, int nWheelTop, int nWheelRight, int nWheelBottom,
                      int nRenderCount, bool bScale)
{
    Delete();  // a second Init replaces the parts
    cWindow::Init(pParent, x, y, nWidth, nHeight, bScale);
    // Stored relative to the bar so that the area follows when the bar moves: a bar at x 200 with
    // a wheel area starting at 20 keeps a left edge of -180.
    m_rcWheel = {nWheelLeft - x, nWheelTop - y, nWheelRight - x, nWheelBottom - y};
    m_kRepeat.m_uInterval = kRepeatInterval;
    m_nPageStep = kPageStep;
    m_nRenderCount = nRenderCount;
    m_bActive = false;
    m_nDragState = DRAG_NONE;
    m_nButtonWidth = nButtonWidth;
    m_nButtonHeight = nButtonHeight;
    // The track is what the two arrows leave: a height of 200 with buttons 15 high gives 170.
    m_nTrackLength = nHeight - 2 * nButtonHeight;

    // An unknown style skips this block, leaving the fields set but no parts, which the HasParts
    // checks elsewhere rely on.
    if (const sSTYLE* pStyle = GetStyle(nStyle)) {
        m_nTopCapHeight = pStyle->nCapHeight;
        m_nBottomCapHeight = pStyle->nCapHeight;
        m_pUpButton = MakeArrowButton(this, 0, nButtonWidth, nButtonHeight, pStyle->pcUpButton,
                                      pStyle->nButtonCellHeight, bScale);
        m_pDownButton = MakeArrowButton(this, nHeight - nButtonHeight, nButtonWidth, nButtonHeight,
                                        pStyle->pcDownButton, pStyle->nButtonCellHeight, bScale);
        // The thumb parts are only drawn at offsets from the bar (Render).
        m_pThumbTop = MakePart(this, 0, nButtonWidth, m_nTopCapHeight, pStyle->pcThumbTop, bScale);
        // The middle piece has no size of its own, since its length varies with the range; Render
        // supplies it on every draw.
        m_pThumbMiddle = MakePart(this, 0, 0, 0, pStyle->pcThumbMiddle, bScale);
        m_pThumbBottom = MakePart(this, 0, nButtonWidth, m_nBottomCapHeight, pStyle->pcThumbBottom, bScale);
        m_pTrack = MakePart(this, nButtonHeight, nButtonWidth, m_nTrackLength, pStyle->pcTrack, bScale);
    }

    // Cleared on every Init, so an owner that wants auto-hide must set it afterwards.
    m_bAutoHide = false;
    m_nMaxPos = 0;
    m_nCurPos = 0;
}

void cScrollBar::ChangeGBImg(const char* pcTexture, bool bScale)
{
    if (!HasParts())
        return;
    DeletePart(m_pTrack);
    m_pTrack = MakePart(this, m_nButtonHeight, m_nButtonWidth, m_ptSize.y - 2 * m_nButtonHeight, pcTexture, bScale);
}

void cScrollBar::ReSize(int nWidth, int nHeight, int nWheelLeft, int nWheelTop, int nWheelRight, int nWheelBottom)
{
    if (!HasParts())
        return;
    m_pDownButton->SetPos(0, nHeight - m_nButtonHeight);
    m_pTrack->SetSize(nWidth, nHeight - 2 * m_nButtonHeight);
    m_rcWheel = {nWheelLeft - m_ptLocal.x, nWheelTop - m_ptLocal.y, nWheelRight - m_ptLocal.x,
                 nWheelBottom - m_ptLocal.y};
    // Must precede CalcBar, which scales the thumb from this length.
    m_nTrackLength = nHeight - 2 * m_nButtonHeight;
    CalcBar();
    UpdateBarPos();
}

bool cScrollBar::SetRange(int nMin, int nMax)
{
    if (!HasParts())
        return m_bActive;
    // An unchanged range skips the recalculation, so an owner can pass its row count repeatedly at
    // little cost.
    if (nMin != m_nRangeMin || nMax != m_nRangeMax) {
        m_nRangeMin = nMin;
        m_nRangeMax = nMax;
        CalcBar();
    }
    return m_bActive;
}

void cScrollBar::SetRenderCount(int nCount)
{
    if (!HasParts() || nCount == m_nRenderCount)
        return;
    m_nRenderCount = nCount;
    CalcBar();
}

void cScrollBar::AddMaxRange(int nLimit)
{
    // With a limit of 100 a maximum of 99 still grows to 100, and the next call changes nothing.
    if (!HasParts() || m_nRangeMax + 1 > nLimit)
        return;
    ++m_nRangeMax;
    CalcBar();
}

// Example: range 0 to 50, page 10 and track 170 give a thumb of 170 * 10 / 50 = 34, a last
// position of 40 and (170 - 34) / 40 = 3.4 pixels per row. At row 40 the thumb has moved 136
// pixels and ends exactly at the end of the track.
void cScrollBar::CalcBar()
{
    if (!HasParts())
        return;
    const int nSpan = m_nRangeMax - m_nRangeMin;
    // A range that just fills the page does not scroll either. This also keeps the last position
    // at 1 or more in the other branch, where it is a divisor.
    if (nSpan <= m_nRenderCount) {
        m_bActive = false;
        m_nCurPos = 0;
        m_nMaxPos = 0;
    } else {
        if (!m_bActive)
            m_nCurPos = 0;  // a bar that starts scrolling starts at the top
        m_bActive = true;
        const float fLength = static_cast<float>(m_nTrackLength) * static_cast<float>(m_nRenderCount) /
                              static_cast<float>(nSpan);
        // Long lists would shrink the thumb to nothing: 1000 rows with a page of 10 on a track of
        // 170 give 1 pixel, which is raised to 8 with caps of 2.
        m_nThumbLength = std::max(static_cast<int>(fLength), m_nTopCapHeight + m_nBottomCapHeight + kThumbMinExtra);
        m_nMaxPos = nSpan - m_nRenderCount;
        // When rows disappear, the position is pulled back to the last full page.
        m_nCurPos = std::min(m_nCurPos, m_nMaxPos);
        m_rcTrack = {0, m_nButtonHeight, m_nButtonWidth, m_nButtonHeight + m_nTrackLength};
        m_fPixelsPerPos =
            static_cast<float>(std::abs(m_nTrackLength - m_nThumbLength)) / static_cast<float>(m_nMaxPos);
        UpdateBarPos();
    }
    m_pUpButton->SetEnable(m_bActive);
    m_pDownButton->SetEnable(m_bActive);
}

void cScrollBar::UpdateBarPos()
{
    // The offset is cut to whole pixels: row 7 at 3.4 pixels gives 23, so below a 15 pixel button
    // the thumb starts at 38.
    const int nTop = m_nButtonHeight + static_cast<int>(m_fPixelsPerPos * static_cast<float>(m_nCurPos));
    m_rcThumb = {0, nTop, m_nButtonWidth, nTop + m_nThumbLength};
}

void cScrollBar::SetPosClamped(int nPos)
{
    // The upper bound is never below 0, because CalcBar and Init set it to 0 or to a positive
    // count, so the clamp range is valid.
    m_nCurPos = std::clamp(nPos, 0, m_nMaxPos);
    UpdateBarPos();
}

void cScrollBar::SetCurPosIndex(int nIndex)
{
    if (!HasParts() || !m_bActive)
        return;
    // Callers pass rows from 0; a negative one is taken as the first row.
    SetPosClamped(nIndex);
}

void cScrollBar::MoveCurPos(int n)
{
    if (!HasParts() || !m_bActive)
        return;
    // The sign is inverted: from row 10, n = 3 leads to row 7.
    SetPosClamped(m_nCurPos - n);
}

void cScrollBar::EndDrag()
{
    if (HasParts() && m_bActive)
        UpdateBarPos();
    // Reset even for an inactive bar, so that no drag outlives the rows it was scrolling.
    m_nDragState = DRAG_NONE;
}

void cScrollBar::StepToPoint(const CsPoint& kPoint)
{
    // The direction is fixed before the first step: the thumb passing the point must not turn back.
    const int nDirection = kPoint.y < m_rcThumb.top ? -1 : 1;
    for (int i = 0; i < m_nPageStep; ++i) {
        if (m_rcThumb.PtInRect(kPoint))
            return;
        const int nPos = m_nCurPos + nDirection;
        if (nPos < 0 || nPos > m_nMaxPos) {
            // The position was already at this end, so the clamp leaves it unchanged and the thumb
            // rectangle still fits.
            m_nCurPos = std::clamp(nPos, 0, m_nMaxPos);
            return;
        }
        m_nCurPos = nPos;
        UpdateBarPos();
    }
}

void cScrollBar::SetAlpha(float fAlpha)
{
    if (!HasParts())
        return;
    m_pUpButton->SetAlpha(fAlpha);
    m_pDownButton->SetAlpha(fAlpha);
    m_pThumbTop->SetAlpha(fAlpha);
    m_pThumbMiddle->SetAlpha(fAlpha);
    m_pThumbBottom->SetAlpha(fAlpha);
    m_pTrack->SetAlpha(fAlpha);
}

void cScrollBar::Render()
{
    if (!m_bVisible || !HasParts() || (m_bAutoHide && !m_bActive))
        return;
    m_pUpButton->Render();
    m_pDownButton->Render();
    m_pTrack->Render();
    // Without auto-hide an inactive bar still shows its arrows and track, but no thumb.
    if (!m_bActive)
        return;
    const int nTop = m_rcThumb.top;
    m_pThumbTop->RenderAt(0, nTop);
    // Fills the gap between the caps: a thumb of 34 with caps of 2 leaves 30, starting 2 below its
    // top.
    m_pThumbMiddle->RenderSize(0, nTop + m_nTopCapHeight, m_nButtonWidth,
                               m_nThumbLength - m_nTopCapHeight - m_nBottomCapHeight);
    m_pThumbBottom->RenderAt(0, nTop + m_nThumbLength - m_nBottomCapHeight);
}

// The thumb rectangle needs no recalculation here, because its arithmetic is in unscaled control
// pixels.
void cScrollBar::ResetDevice()
{
    cWindow::ResetDevice();
    if (!HasParts())
        return;
    m_pUpButton->ResetDevice();
    m_pDownButton->ResetDevice();
    m_pThumbTop->ResetDevice();
    m_pThumbMiddle->ResetDevice();
    m_pThumbBottom->ResetDevice();
    m_pTrack->ResetDevice();
}
