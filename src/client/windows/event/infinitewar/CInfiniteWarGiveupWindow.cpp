/*
 * Supplies the give-up confirmation's look, text and two buttons to the shared pop-up base and
 * passes the player's choice to the stage model. The window keeps no state of its own. Closing
 * also goes through the model.
 */
#include "client/windows/event/infinitewar/CInfiniteWarGiveupWindow.h"

#include "client/windows/common/ServiceRange.h"

InfiniteWarPopup::sLOOK CInfiniteWarGiveupWindow::GetLook() const
{
    return {"CommonUI\\CommonUI_popup_Warring.tga", "INFINITEWAR_GIVEUP_WINDOW_TITLE", 110};
}

std::wstring CInfiniteWarGiveupWindow::BuildMessage()
{
    return PointsAndReturnMap("INFINITEWAR_GIVEUP_WINDOW_MESSAGE");
}

void CInfiniteWarGiveupWindow::AddBottomButtons()
{
    AddBottomButton(91, "INFINITEWAR_GIVEUP_WINDOW_OK_BTN");
    AddBottomButton(254, "INFINITEWAR_GIVEUP_WINDOW_CANCEL_BTN");
}

// The index follows the order in which AddBottomButtons adds the buttons: 0 is OK, the other is
// cancel.
void CInfiniteWarGiveupWindow::OnBottomButton(size_t nIndex, CInfiniteWarContents& kModel)
{
    if (nIndex == 0)
        kModel.SendGiveup();
    else
        kModel.ShowGiveupWindow(false);
}

bool CInfiniteWarGiveupWindow::OnEscape()
{
    if (CInfiniteWarContents* pModel = GetModel())
        pModel->ShowGiveupWindow(false);
    return true;
}

bool CInfiniteWarGiveupWindow::CloseWhenOutOfRange()
{
    CInfiniteWarContents* pModel = GetModel();
    CNpc* pNpc = pModel != nullptr ? pModel->GetTargetNpc() : nullptr;
    // Without a talked NPC there is no distance to measure, so the window stays open.
    if (pNpc == nullptr || ServiceRange::IsInReach(kWindowType, pNpc, 0.0f, 0.0f))
        return false;
    pModel->ShowGiveupWindow(false);
    return true;
}
