// The NPC finder's mouse pass and its go-to request.
#include "client/windows/hud/cNpcFind.h"

#include "client/ui/CCursor.h"
#include "client/ui/cButton.h"
#include "client/ui/cScrollBar.h"
#include "client/windows/common/MessageBoxActions.h"
#include "client/windows/common/cMessageBox.h"
#include "client/world/characters/CNpc.h"
#include "client/world/characters/CNpcMng.h"

// Asks the close button, the find button, the list, the scroll bar and the drag strip in turn. A
// click on either button (result 4) ends the pass, so it cannot also reach a line or start a drag.
int cNpcFind::Update_ForMouse()
{
    const int nResult = cBaseWindow::Update_ForMouse();
    if (nResult == 0)
        return nResult;
    if (m_pClose != nullptr && m_pClose->Update_ForMouse() == 4) {
        Close(true);
        return nResult;
    }
    if (m_pFind != nullptr && m_pFind->Update_ForMouse() == 4) {
        RequestGoTo(m_nSelected);
        return nResult;
    }

    const CsPoint kRoot = GetRootClient();
    CsPoint kPos{kRoot.x + kHitX, kRoot.y + kListY};
    int nValue = 0;
    int nLine = -1;
    switch (m_kLines.Update_ForMouse(&nValue, &nLine, kPos, kLineGap, kHitWidth, kHitHeight)) {
    case CCursor::NONE:
        m_nHover = nLine;
        // A line out of range still becomes the hover index but gets no bar.
        if (IsLineEnabled(nLine))
            m_bHoverShown = true;
        break;
    case CCursor::PRIMARY_DOWN:
        m_nHover = nLine;
        m_bPressed = true;
        break;
    case CCursor::PRIMARY_UP:
        m_nHover = nLine;
        if (!m_bPressed)
            return 1;
        m_bPressed = false;
        if (!IsLineEnabled(nLine))
            break;
        // The first click selects, a further click on the same line sends the request.
        if (nLine == m_nSelected) {
            RequestGoTo(nLine);
        } else {
            m_nSelected = nLine;
            m_bSelectionShown = true;
            if (m_pFind != nullptr)
                m_pFind->SetEnable(true);
        }
        break;
    default:
        break;
    }

    const bool bBarUsed = m_pScrollBar != nullptr && m_pScrollBar->Update_ForMouse() != 0;
    if (!bBarUsed && g_pCursor != nullptr) {
        const CsPoint kCursor = g_pCursor->GetPos();
        if (kCursor.y >= kRoot.y && kCursor.y < kRoot.y + kDragHeight)
            BeginMoveWindow();
    }
    return nResult;
}

// The range may have changed since the selection, so the flag is tested again; it also guarantees
// that GetString below finds the line.
void cNpcFind::RequestGoTo(int nLine)
{
    if (!IsLineEnabled(nLine))
        return;
    const int nNpcID = m_kLines.GetString(nLine)->m_anTag[TAG_NPC];
    const CNpc* pNpc = g_pNpcObjMng != nullptr ? g_pNpcObjMng->GetNpc(static_cast<uint32_t>(nNpcID)) : nullptr;
    if (pNpc == nullptr || pNpc->GetNpcRecord() == nullptr)
        return;
    if (cMessageBox* pBox = MessageBoxActions::Print(kRequestCode, const_cast<wchar_t*>(pNpc->GetNpcRecord()->szName)))
        pBox->m_nValue1 = nNpcID;
}
