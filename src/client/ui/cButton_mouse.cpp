// cButton: the mouse pass and the mouse hooks.
#include "client/ui/cButton.h"

#include "client/ui/CCursor.h"

namespace {

void TakePress()
{
    if (g_pCursor != nullptr)
        g_pCursor->SetButtonState(CCursor::PRIMARY_HELD);
}

} // namespace

int cButton::Update_ForMouse()
{
    if (!m_bVisible)
        return 0;
    // Dropping the press here means that a button disabled or locked while held down does not
    // report a click when the mouse is released after it is usable again.
    if (m_nState == STATE_DISABLED || m_bLocked) {
        m_bPressed = false;
        return 0;
    }
    const int s = CheckMouse();
    switch (s) {
    case CCursor::PRIMARY_DOWN:
        if (m_bPressed)
            return 0;
        // The press is taken either way (the cursor reports it held), so no other control sees it.
        if (!m_bHoverSeen) {
            m_bHoverSeen = true;
            TakePress();
            return 0;
        }
        m_nState = STATE_PRESSED;
        PlayClickSound();
        m_bPressed = true;
        FireUIEvent(0, nullptr);
        TakePress();
        return 2;
    case CCursor::PRIMARY_UP:
        m_nState = STATE_OVER;
        // A click needs both halves over the button: the press fires event 0 and returns 2, the
        // release fires event 1 and returns 4. A release whose press began elsewhere only gives
        // the over look.
        if (m_bPressed) {
            m_bPressed = false;
            FireUIEvent(1, nullptr);
            return 4;
        }
        break;
    case CCursor::PRIMARY_HELD:
        if (m_bPressed) {
            m_nState = STATE_PRESSED;
            return 3;
        }
        break;
    case CCursor::OUTSIDE:
        // A press dragged off the button stays alive while the mouse button is held, so coming
        // back and releasing inside still clicks. Once released outside, the code below forgets
        // the press and no event 1 fires.
        if (g_pCursor != nullptr && g_pCursor->GetButtonState() == CCursor::PRIMARY_HELD && m_bPressed) {
            m_nState = STATE_PRESSED;
            return 2;
        }
        m_bHoverSeen = false;
        m_nState = STATE_NORMAL;
        m_bPressed = false;
        return 0;
    default:
        break;
    }
    if (m_nState == STATE_PRESSED)
        return 1;
    m_bHoverSeen = true;
    m_nState = STATE_OVER;
    return 1;
}

void cButton::OnMouseOver()
{
    if (CheckMouse() != CCursor::OUTSIDE && m_nState != STATE_DISABLED)
        m_nState = STATE_OVER;
}

void cButton::OnMouseLeave()
{
    if (CheckMouse() == CCursor::OUTSIDE && m_nState != STATE_DISABLED)
        m_nState = STATE_NORMAL;
}

// Like the other hooks here, this sets only look and flag; sounds and UI events come from
// Update_ForMouse.
void cButton::OnMouseDown()
{
    if (CheckMouse() == CCursor::OUTSIDE || m_nState == STATE_DISABLED)
        return;
    m_nState = STATE_PRESSED;
    m_bPressed = true;
}

void cButton::OnMouseUp()
{
    if (CheckMouse() != CCursor::OUTSIDE && m_nState != STATE_DISABLED && m_bPressed)
        m_nState = STATE_NORMAL;
}

void cButton::OnMousePressed()
{
    if (CheckMouse() != CCursor::OUTSIDE && m_nState != STATE_DISABLED && m_bPressed)
        m_nState = STATE_PRESSED;
}
