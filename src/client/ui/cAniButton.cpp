/*
 * Turns mouse input into a button state and a frame number, and draws that frame as a slice of the
 * texture. Update_ForMouse sets the state and fires the events, UpdateAni advances the frame while
 * the state matches the animate state, and Render converts the frame to texture coordinates. They
 * share m_nState, m_nCurrentFrame and m_bPressed, the last of which remembers that a press began
 * on this button.
 */
#include "client/ui/cAniButton.h"

#include "client/ui/CCursor.h"

void cAniButton::SetCellSize(int nCellWidth, int nCellHeight)
{
    // Converts pixels to a share of the texture: a 32 pixel cell on a 256 pixel wide texture gives
    // 0.125.
    m_fCellU = nCellWidth != 0 ? static_cast<float>(nCellWidth) * m_fInvTexWidth : 1.0f;
    m_fCellV = nCellHeight != 0 ? static_cast<float>(nCellHeight) * m_fInvTexHeight : 1.0f;
    m_fOriginU = 0.0f;
    m_fOriginV = 0.0f;
    // Both sizes 0 would divide by zero: the count is kept, as when both are given.
    if (nCellWidth == 0 && nCellHeight != 0)
        m_nCellCount = static_cast<int>(m_fInvTexHeight / static_cast<float>(nCellHeight));
    else if (nCellWidth != 0 && nCellHeight == 0)
        m_nCellCount = static_cast<int>(m_fInvTexWidth / static_cast<float>(nCellWidth));
}

void cAniButton::Render()
{
    if (!m_bVisible)
        return;
    // Drawing in the normal state also drops a remembered press, so one left behind by
    // OnMouseLeave ends here.
    if (m_nState == STATE_NORMAL)
        m_bPressed = false;
    m_nLastState = m_nState;
    if (NiScreenElementsData* pData = GetScreenData()) {
        // With a cell width of 0.25 and origin 0, frame 2 covers 0.5 to 0.75 across.
        const float k = static_cast<float>(m_nCurrentFrame);
        pData->SetTextures(0, 0, m_fOriginU + k * m_fCellU, m_fOriginV + k * m_fCellV,
                           m_fOriginU + (k + 1.0f) * m_fCellU, m_fOriginV + (k + 1.0f) * m_fCellV);
    }
    cSprite::Render();
}

void cAniButton::UpdateAni(float fElapsed)
{
    if (m_nAnimateState == 0 || m_nAnimateState != m_nState || m_nLastFrame < 1)
        return;
    // With loop start 1 and last frame 3 the frames run 0, 1, 2, 3, 1, 2, 3; unless m_nLoop is 1
    // they stop at 3.
    const auto Step = [this]() {
        if (m_nCurrentFrame < m_nLastFrame)
            ++m_nCurrentFrame;
        else if (m_nLoop == 1)
            m_nCurrentFrame = m_nLoopStart;
    };
    m_fTimer -= fElapsed;
    // Without a positive frame time the loop below would never end: one frame per update instead.
    if (m_fFrameTime <= 0.0f) {
        if (m_fTimer < 0.0f) {
            m_fTimer = 0.0f;
            Step();
        }
        return;
    }
    // Catches up after a long update: timer 0.05, elapsed 0.3 and frame time 0.1 leave -0.25, so
    // three steps bring it back to 0.05.
    while (m_fTimer < 0.0f) {
        m_fTimer += m_fFrameTime;
        Step();
    }
}

int cAniButton::Update_ForMouse()
{
    if (m_nState == STATE_DISABLED || !m_bVisible) {
        // Forgetting the press here keeps it from turning into a click once the button is enabled
        // or visible again.
        m_bPressed = false;
        m_nCurrentFrame = 0;
        return 0;
    }
    const int nPressedFrame = m_nCellCount - 1;
    switch (CheckMouse()) {
    case CCursor::OUTSIDE:
        // While the mouse button stays held outside, a press begun here keeps its pressed look; a
        // hold begun elsewhere changes nothing.
        if (g_pCursor != nullptr && g_pCursor->GetButtonState() == CCursor::PRIMARY_HELD) {
            if (m_bPressed) {
                m_nCurrentFrame = nPressedFrame;
                m_nState = STATE_PRESSED;
            }
            return 0;
        }
        m_nState = STATE_NORMAL;
        // Letting go outside cancels the press without a click event.
        m_bPressed = false;
        m_nCurrentFrame = 0;
        return 0;
    case CCursor::PRIMARY_DOWN:
        PlayClickSound();
        m_nCurrentFrame = nPressedFrame;
        m_nState = STATE_PRESSED;
        m_bPressed = true;
        // Fired after the state is set, so a handler already sees the button as pressed.
        FireUIEvent(0, nullptr);
        return 2;
    case CCursor::PRIMARY_UP:
        if (m_bPressed) {
            FireUIEvent(1, nullptr);
            return 4;
        }
        m_nState = STATE_OVER;
        return 1;
    case CCursor::PRIMARY_HELD:
        if (m_bPressed) {
            m_nCurrentFrame = nPressedFrame;
            m_nState = STATE_PRESSED;
            return 3;
        }
        // The mouse button was pressed elsewhere and dragged onto this one, which counts as
        // hovering.
        m_nState = STATE_OVER;
        return 1;
    default:
        m_nState = STATE_OVER;
        return 1;
    }
}

void cAniButton::OnMouseOver()
{
    if (m_nState != STATE_DISABLED)
        m_nState = STATE_OVER;
}

void cAniButton::OnMouseLeave()
{
    if (m_nState != STATE_DISABLED)
        m_nState = STATE_NORMAL;
}

void cAniButton::OnMouseDown()
{
    if (m_nState == STATE_DISABLED)
        return;
    m_nState = STATE_PRESSED;
    m_bPressed = true;
}

void cAniButton::OnMouseUp()
{
    if (m_nState != STATE_DISABLED && m_bPressed)
        m_nState = STATE_NORMAL;
}

void cAniButton::OnMousePressed()
{
    if (m_nState != STATE_DISABLED && m_bPressed)
        m_nState = STATE_PRESSED;
}
