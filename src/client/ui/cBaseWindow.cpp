/*
 * Carries the shared life of a game window: opening with an optional sound, closing, the
 * mouse-over test and dragging. Open leads to the derived Create, which calls BeginCreate to set
 * the created and shown flags; Close runs back through CloseInternal and ResetWindow to the
 * derived Destroy. A drag needs BeginMoveWindow on the press, then UpdateMoveWindow while the
 * button is held.
 */
#include "client/ui/cBaseWindow.h"

#include "client/ui/CCursor.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cWindow.h"

void cBaseWindow::CloseInternal()
{
    ResetWindow();
    ReleaseScrollBarDrag();
}

void cBaseWindow::ResetWindow()
{
    // Destroy runs only for a created window, and the flag is cleared below, so a repeated reset
    // does not destroy the controls twice.
    if (m_bCreated)
        Destroy();
    m_ptLayoutRes = {};
    m_bShow = false;
    m_bCreated = false;
}

void cBaseWindow::Open(int nValue, bool bSound)
{
    if (bSound)
        PlayOpenSound();
    Create(nValue);
}

bool cBaseWindow::Close(bool bSound)
{
    if (!m_bEnable)
        return false;
    if (bSound)
        PlayCloseSound();
    CloseInternal();
    return true;
}

void cBaseWindow::PlayOpenSound()
{
    PlayInterfaceSound(UI_SOUND_WINDOW_OPEN);
}

void cBaseWindow::PlayCloseSound()
{
    PlayInterfaceSound(UI_SOUND_WINDOW_CLOSE);
}

int cBaseWindow::Update_ForMouse()
{
    if (!IsShowWindow())
        return 0;
    const int nState = m_pRoot != nullptr ? m_pRoot->CheckMouse() : CCursor::OUTSIDE;
    switch (nState) {
    case CCursor::PRIMARY_DOWN:
    case CCursor::SECONDARY_DOWN:
    case CCursor::MIDDLE_DOWN:
        m_bMouseOver = true;
        return 2;
    case CCursor::OUTSIDE:
        if (m_bMouseOver) {
            OnMouseOutWindow();
            m_bMouseOver = false;
        }
        return 0;
    default:
        m_bMouseOver = true;
        return 1;
    }
}

bool cBaseWindow::OnDropIcon(int nKind, int nId, int nCount)
{
    (void)nKind;
    (void)nId;
    (void)nCount;
    return false;
}

bool cBaseWindow::OnPressIcon(int nKind, int nId, int nCount)
{
    (void)nKind;
    (void)nId;
    (void)nCount;
    return false;
}

CsPoint cBaseWindow::UpdateMoveWindow()
{
    if (!m_bDragging)
        return {};
    // Any state but PRIMARY_HELD ends the drag, PRIMARY_DOWN included, so the cursor must already
    // report held at the first call after BeginMoveWindow.
    if (g_pCursor == nullptr || g_pCursor->GetButtonState() != CCursor::PRIMARY_HELD) {
        m_bDragging = false;
        return {};
    }
    const CsPoint kPos = g_pCursor->GetPos();
    CsPoint kDelta{kPos.x - m_ptDrag.x, kPos.y - m_ptDrag.y};
    // The drag point advances only when the move is accepted; after a refusal the next delta is
    // still measured from the old point.
    if (MoveWindow(kDelta)) {
        m_ptDrag = kPos;
        ResetChildPosition();
    }
    return kDelta;
}

bool cBaseWindow::BeginCreate()
{
    const bool bFirst = !m_bCreated;
    m_bCreated = true;
    m_bShow = true;
    return bFirst;
}

bool cBaseWindow::IsName(const char* pcName) const
{
    return !m_szName.empty() && pcName != nullptr && m_szName == pcName;
}

void cBaseWindow::BeginMoveWindow()
{
    if (!m_bMovable || g_pCursor == nullptr || g_pCursor->GetButtonState() != CCursor::PRIMARY_DOWN)
        return;
    m_bDragging = true;
    m_ptDrag = g_pCursor->GetPos();
}
