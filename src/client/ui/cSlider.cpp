/*
 * Turns mouse input into a value counted from the range minimum and keeps the thumb's x in step
 * with it. ResetRange derives the pixels per value, PlaceThumb maps the value to an x, and
 * UpdateMouse maps a dragged x back to a value. The drag state and the last cursor point carry a
 * drag from one update to the next. Init sets the thumb limits but not the scale, so SetRange or
 * ResetRange has to follow it.
 */
#include "client/ui/cSlider.h"

#include "client/ui/CCursor.h"
#include "client/ui/cButton.h"
#include "client/ui/cSprite.h"

#include <algorithm>

namespace {

constexpr int kThumbMinX = 16;
// For a width of 200 the limit is 165: the thumb then ends at 184, 7 pixels short of the right
// arrow at 191, just as kThumbMinX leaves 7 pixels after the left arrow.
constexpr int kThumbRightGap = 35;  // thumb maximum x = width - this
constexpr float kDisabledAlpha = 0.3f;

cButton* MakeArrow(cWindow* pParent, int x, int y, const char* pcTexture, bool bScale)
{
    auto* pButton = new cButton;
    pButton->Init(pParent, x, y, cSlider::BUTTON_WIDTH, cSlider::BUTTON_HEIGHT, pcTexture, bScale);
    pButton->SetTexToken(cSlider::BUTTON_WIDTH, 0);  // state cells side by side
    return pButton;
}

} // namespace

cSlider::~cSlider()
{
    Delete();
}

void cSlider::Delete()
{
    delete m_pLeftButton;
    // Cleared pointers let Delete run again, from Init or the destructor, without freeing twice.
    m_pLeftButton = nullptr;
    delete m_pRightButton;
    m_pRightButton = nullptr;
    delete m_pThumb;
    m_pThumb = nullptr;
}

void cSlider::Init(cWindow* pParent, int x, int y, int nWidth, int nHeight, bool bScale)
{
    Delete();  // a second Init replaces the parts
    cWindow::Init(pParent, x, y, nWidth, nHeight, bScale);
    m_nThumbY = (nHeight - THUMB_SIZE) / 2;
    m_pThumb = new cSprite;
    m_pThumb->Init(this, 0, m_nThumbY, THUMB_SIZE, THUMB_SIZE, "Control_G\\Slider\\Bar.tga", bScale, 1.0f, 1.0f,
                   1.0f);
    const int nButtonY = (nHeight - BUTTON_HEIGHT) / 2;
    m_pLeftButton = MakeArrow(this, 0, nButtonY, "Control_G\\Slider\\Lbtn.tga", bScale);
    m_pRightButton = MakeArrow(this, nWidth - BUTTON_WIDTH, nButtonY, "Control_G\\Slider\\Rbtn.tga", bScale);
    m_nThumbMinX = kThumbMinX;
    m_nThumbMaxX = nWidth - kThumbRightGap;
    m_nThumbX = m_nThumbMinX;
    m_nDragState = 0;
    m_nCurValue = 0;
    m_nStep = 1;
    m_nLastResult = 0;
    m_bEnabled = true;
}

void cSlider::SetRange(int nMin, int nMax)
{
    m_nRangeMin = nMin;
    m_nRangeMax = nMax;
    ResetRange();
}

void cSlider::ResetRange()
{
    // Counts steps, not values: a range of 1 to 5 gives 4, so the stored value runs from 0 to 4.
    m_nValueCount = m_nRangeMax - m_nRangeMin;
    if (m_nValueCount <= 0) {
        // Nothing to choose from: no pixels per value to divide by.
        m_nCurValue = 0;
        m_fPixelsPerValue = 0.0f;
    } else {
        m_nCurValue = std::min(m_nCurValue, m_nValueCount);
        // A width of 200 and 10 steps give (165 - 16) / 10 = 14.9 pixels per value.
        m_fPixelsPerValue = static_cast<float>(m_nThumbMaxX - m_nThumbMinX) / static_cast<float>(m_nValueCount);
    }
    PlaceThumb();
}

void cSlider::PlaceThumb()
{
    // Truncates to a whole pixel: at 14.9 pixels per value, value 3 is 44.7 and lands at x 16 + 44
    // = 60.
    m_nThumbX = m_nThumbMinX + static_cast<int>(m_fPixelsPerValue * static_cast<float>(m_nCurValue));
}

void cSlider::SetCurValue(int v)
{
    // A reversed range has a negative count, and std::clamp needs an upper bound that is not below
    // the lower one.
    m_nCurValue = std::clamp(v - m_nRangeMin, 0, std::max(m_nValueCount, 0));
    PlaceThumb();
}

void cSlider::SetEnableSlider(bool bEnable)
{
    m_bEnabled = bEnable;
    const float fAlpha = bEnable ? 1.0f : kDisabledAlpha;
    for (cSprite* pPart : {static_cast<cSprite*>(m_pLeftButton), static_cast<cSprite*>(m_pRightButton), m_pThumb}) {
        if (pPart != nullptr)
            pPart->SetAlpha(fAlpha);
    }
    ResetRange();
}

void cSlider::SetPosRender(int x, int y)
{
    SetPos(x, y);
    for (cSprite* pPart : {static_cast<cSprite*>(m_pLeftButton), static_cast<cSprite*>(m_pRightButton), m_pThumb}) {
        if (pPart != nullptr)
            pPart->ResetDevice();
    }
    Render();
}

void cSlider::Render()
{
    // Init builds all three parts and Delete drops them together, so the thumb's pointer answers
    // for the arrows too.
    if (!m_bVisible || m_pThumb == nullptr)
        return;
    m_pLeftButton->Render();
    m_pRightButton->Render();
    // The thumb sprite already stands at the thumb's y; it is moved along x only.
    m_pThumb->RenderAt(m_nThumbX, 0);
}

void cSlider::ResetDevice()
{
    cWindow::ResetDevice();
    for (cSprite* pPart : {static_cast<cSprite*>(m_pLeftButton), static_cast<cSprite*>(m_pRightButton), m_pThumb}) {
        if (pPart != nullptr)
            pPart->ResetDevice();
    }
}

CsRect cSlider::ThumbRect() const
{
    return {m_nThumbX, m_nThumbY, m_nThumbX + THUMB_SIZE, m_nThumbY + THUMB_SIZE};
}

int cSlider::Update_ForMouse()
{
    m_nLastResult = UpdateMouse();
    return m_nLastResult;
}

int cSlider::UpdateMouse()
{
    if (!m_bEnabled || !m_bVisible || m_pThumb == nullptr || g_pCursor == nullptr)
        return RESULT_NONE;
    const CsPoint kCursor = g_pCursor->GetPos();
    const CsPoint kPoint = ScreenToLocal(kCursor.x, kCursor.y);
    const int nState = g_pCursor->GetButtonState();

    if (m_nDragState == 0) {
        if (nState == CCursor::PRIMARY_DOWN && ThumbRect().PtInRect(kPoint)) {
            m_ptLast = kPoint;
            m_nDragState = 1;
            // The grab itself answers RESULT_MOVED, so that result does not prove that the value
            // changed.
            return RESULT_MOVED;
        }
    } else {
        if (nState == CCursor::PRIMARY_HELD) {
            const int dx = kPoint.x - m_ptLast.x;
            // The point advances even while the thumb is held at a limit, so the thumb turns back
            // as soon as the cursor does.
            m_ptLast = kPoint;
            // An empty range has no values to move over: the thumb stays.
            if (m_fPixelsPerValue != 0.0f) {
                m_nThumbX = std::clamp(m_nThumbX + dx, m_nThumbMinX, std::max(m_nThumbMaxX, m_nThumbMinX));
                // Adding half a step rounds to the nearest value: at 14.9 pixels per value an
                // offset of 37 gives 2 and 38 gives 3.
                const float fValues =
                    (static_cast<float>(m_nThumbX - m_nThumbMinX) + m_fPixelsPerValue * 0.5f) / m_fPixelsPerValue;
                m_nCurValue = std::clamp(static_cast<int>(fValues), 0, m_nValueCount);
            }
            return RESULT_MOVED;
        }
        if (nState == CCursor::PRIMARY_UP)
            PlaceThumb();  // snaps to the value grid
        m_nDragState = 0;
    }

    // The arrows act on a completed click (release), not on the press.
    if (m_pLeftButton->Update_ForMouse() == 4) {
        m_nCurValue = std::max(m_nCurValue - m_nStep, 0);
        PlaceThumb();
        return RESULT_MOVED;
    }
    if (m_pRightButton->Update_ForMouse() == 4) {
        // The outer max covers a reversed range: a count of -3 would otherwise become the value.
        m_nCurValue = std::max(std::min(m_nCurValue + m_nStep, m_nValueCount), 0);
        PlaceThumb();
        return RESULT_MOVED;
    }
    return ThumbRect().PtInRect(kPoint) ? RESULT_OVER_THUMB : RESULT_NONE;
}
