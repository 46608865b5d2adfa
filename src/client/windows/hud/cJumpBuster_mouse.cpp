// The teleport list's mouse pass and its move request.
#include "client/windows/hud/cJumpBuster.h"

#include "client/object/CsC_World.h"
#include "client/table/CsMapListMng.h"
#include "client/ui/CCursor.h"
#include "client/ui/cButton.h"
#include "client/ui/cScrollBar.h"
#include "client/windows/common/HudRecords.h"
#include "client/windows/common/MessageBoxActions.h"
#include "client/windows/common/cMessageBox.h"

#include "client/shell/IMessageBoxes.h"

// Takes the mouse through the base window, the close button, the move button, the drag strip, the
// scroll bars and then the lists. A button that reacts ends the pass, so a click on it cannot also
// start a drag or pick a line.
int cJumpBuster::Update_ForMouse()
{
    const int nResult = cBaseWindow::Update_ForMouse();
    if (nResult == 0)
        return 0;
    if (m_pClose != nullptr) {
        if (const int nClose = m_pClose->Update_ForMouse(); nClose != 0) {
            // State 4 is the one that acts; another nonzero state just uses up the pass.
            if (nClose == 4)
                Close(true);
            return nResult;
        }
    }
    if (m_pMove != nullptr) {
        if (const int nMove = m_pMove->Update_ForMouse(); nMove != 0) {
            if (nMove == 4)
                RequestMove();
            return nResult;
        }
    }
    if (g_pCursor != nullptr) {
        const CsPoint kRoot = GetRootClient();
        const CsPoint kCursor = g_pCursor->GetPos();
        // Only the height is compared: with the root at y 150 the strip covers 150 to 177.
        if (kCursor.y >= kRoot.y && kCursor.y < kRoot.y + kDragHeight)
            BeginMoveWindow();
    }
    for (sLIST& kList : m_akList) {
        if (kList.pScrollBar != nullptr)
            kList.pScrollBar->Update_ForMouse();
    }

    const int nWorld = HitTest(LIST_WORLD);
    // A release on the world already chosen rebuilds nothing, so the area list and its selection
    // survive.
    if (nWorld != -1 && nWorld != m_akList[LIST_WORLD].nSelected) {
        const cString* pLine = m_akList[LIST_WORLD].kLines.GetString(nWorld);
        if (pLine != nullptr && pLine->m_pOwnerData != nullptr)
            BuildAreaList(*static_cast<const CsWorldMapMng::sWORLD*>(pLine->m_pOwnerData));
    }
    // Stored after the test above, which needs the previous selection.
    if (nWorld != -1)
        m_akList[LIST_WORLD].nSelected = nWorld;

    // Comes after a possible rebuild, so the areas are tested against the new world's lines.
    const int nArea = HitTest(LIST_AREA);
    if (nArea != -1 && nArea != m_akList[LIST_AREA].nSelected && m_pMove != nullptr)
        m_pMove->SetEnable(true);
    if (nArea != -1)
        m_akList[LIST_AREA].nSelected = nArea;
    return nResult;
}

int cJumpBuster::HitTest(int nList)
{
    sLIST& kList = m_akList[nList];
    const CsPoint kRoot = GetRootClient();
    CsPoint kPos{kRoot.x + kHitX[nList], kRoot.y + kHitTop};
    int nValue = 0;
    int nLine = -1;
    const int nState = kList.kLines.Update_ForMouse(&nValue, &nLine, kPos, kLineGap, kHitWidth, kHitHeight);
    // Off the list the flags are not touched; Render has already taken the hover down.
    if (nState == CCursor::OUTSIDE)
        return -1;
    kList.nHover = nLine;
    kList.bHoverShown = true;
    if (nState != CCursor::PRIMARY_UP)
        return -1;
    // Only the flag is set here. The caller stores the index, since it must first compare the line
    // with the old one.
    kList.bSelectionShown = true;
    return nLine;
}

void cJumpBuster::RequestMove()
{
    const cString* pLine = m_akList[LIST_AREA].kLines.GetString(m_akList[LIST_AREA].nSelected);
    if (pLine == nullptr)
        return;
    const int nMapId = pLine->m_anTag[TAG_VALUE];
    if (static_cast<uint32_t>(nMapId) == CsC_GetWorld().GetMapID()) {
        PrintMessageByCode(m_nKey == kSkillKey ? kSkillHereMessage : kItemHereMessage);
        return;
    }
    // An unknown map gives an empty name, and the box still opens with the map id attached.
    const CsMapListMng::sMAP* pMap = g_pMapListMng != nullptr ? g_pMapListMng->FindMap(nMapId) : nullptr;
    const int nCode = m_nKey == kSkillKey ? kSkillBox : kItemBox;
    cMessageBox* pBox =
        MessageBoxActions::Print(nCode, const_cast<wchar_t*>(pMap != nullptr ? HudRecords::MapName(*pMap) : L""));
    if (pBox == nullptr)
        return;
    pBox->m_nValue1 = m_nItemPos;
    pBox->m_nValue2 = nMapId;
}
