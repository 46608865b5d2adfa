// Raising and focusing windows: the raise queue is worked off once per frame.

#include "client/ui/cGameInterface.h"

#include "client/ui/cBaseWindow.h"

void cGameInterface::ProcessFocus()
{
    const auto KillCurrentFocus = [this]() {
        if (m_pFocusedFixed != nullptr)
            m_pFocusedFixed->OnKillFocus();
        else if (m_kShownWindows.GetSize() > 0)
            Shown(0)->OnKillFocus();
    };
    // Requests are worked off in the order they were queued, so a later one ends up above an
    // earlier one. The flag at the same index tells whether focus calls go with the raise.
    for (int q = 0; q < m_kRaiseQueue.GetSize(); ++q) {
        cBaseWindow* pWindow = m_kRaiseQueue.GetAt<cBaseWindow>(q);
        const bool bFocus = q < m_kRaiseFlags.GetSize() && m_kRaiseFlags[q] != 0;
        if (pWindow == nullptr)
            continue;
        if (pWindow->IsFixed()) {
            if (pWindow == m_pFocusedFixed)
                continue;
            if (bFocus)
                KillCurrentFocus();
            m_pFocusedFixed = pWindow;
            if (bFocus)
                pWindow->OnSetFocus();
            continue;
        }
        if (m_kShownWindows.GetSize() > 0 && Shown(0) == pWindow) {
            m_pFocusedFixed = nullptr;
            continue;
        }
        int nIndex = -1;
        for (int i = 1; i < m_kShownWindows.GetSize(); ++i) {
            if (Shown(i) == pWindow) {
                nIndex = i;
                break;
            }
        }
        if (nIndex < 0)
            continue;  // not in the list (deleted meanwhile): nothing to raise
        if (bFocus)
            KillCurrentFocus();
        // Cleared only after KillCurrentFocus, which needs it to find the window that is losing
        // the focus.
        m_pFocusedFixed = nullptr;
        int nNew = 0;
        // Looks upward for the nearest stay-on-top window and stops right below it. Example:
        // raising index 4 with such a window at index 1 gives nNew = 2; the windows at 2 and 3
        // move down to 3 and 4. With none above, the window goes to index 0.
        for (int i = nIndex - 1; i >= 0; --i) {
            if (Shown(i)->IsStayOnTop()) {
                nNew = i + 1;
                break;
            }
        }
        for (int i = nIndex; i > nNew; --i)
            m_kShownWindows[i] = m_kShownWindows[i - 1];
        m_kShownWindows[nNew] = pWindow;
        if (bFocus)
            pWindow->OnSetFocus();
    }
    m_kRaiseQueue.RemoveAll();
    m_kRaiseFlags.RemoveAll();
}
