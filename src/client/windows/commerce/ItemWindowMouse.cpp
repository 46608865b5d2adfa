/*
 * Small mouse helpers that an item window calls during its frame. They keep no state of their own
 * and read the global cursor, input and player data; without those they report nothing to do.
 */
#include "client/windows/commerce/ItemWindowMouse.h"

#include "client/shell/IMessageBoxes.h"
#include "client/table/cItemData.h"
#include "client/ui/CCursor.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInput.h"
#include "client/world/playerdata/CDataMng.h"

namespace ItemWindowMouse {

namespace {

constexpr int kClicked = 4;
constexpr int kMsgPositionBusy = 10004;

} // namespace

bool UpdateCloseButton(cButton* pClose, cBaseWindow& kWindow)
{
    if (pClose == nullptr)
        return false;
    const int nClose = pClose->Update_ForMouse();
    // Close comes only on a click, but the answer is true for any nonzero button result, so the
    // window's pass also ends while the button merely reacts to the mouse.
    if (nClose == kClicked)
        kWindow.Close(true);
    return nClose != 0;
}

void MoveByStrip(cBaseWindow& kWindow, int nWidth, int nHeight)
{
    if (g_pCursor == nullptr)
        return;
    const CsPoint kRoot = kWindow.GetRootClient();
    if (g_pCursor->CheckClickBox(kRoot.x, kRoot.y, nWidth, nHeight) != CCursor::OUTSIDE)
        kWindow.BeginMoveWindow();
}

CsPoint CursorPoint(const cScriptUI& kWindow)
{
    const CsPoint kPos = g_pCursor != nullptr ? g_pCursor->GetPos() : CsPoint{};
    return kWindow.MousePosToWindowPos(kPos.x, kPos.y);
}

bool CanStartDrag()
{
    // The icon test keeps a second drag from starting while something is already carried.
    return g_pCursor != nullptr && g_pCursor->GetButtonState() == CCursor::PRIMARY_HELD &&
           g_pCursor->GetIconKind() == CCursor::ICON_NONE;
}

bool RefuseLocked(int nPos)
{
    // Without the player data no position counts as locked.
    if (g_pDataMng == nullptr || !g_pDataMng->IsLockedPos(nPos))
        return false;
    PrintMessageByCode(kMsgPositionBusy);
    return true;
}

bool WantsSplit(const cItemData& kItem)
{
    const bool bShiftAlone = g_pGameInput != nullptr && g_pGameInput->IsShiftDown();
    // A stack of 1 has nothing to divide, so Shift makes no difference there; a stack of 2 is the
    // smallest that splits.
    return bShiftAlone && kItem.GetCount() > 1 && !kItem.IsTimeLimited();
}

} // namespace ItemWindowMouse
