/*
 * Supplies the shared infinite war pop-up with its all-clear look, message and single leave
 * button, and closes it on Esc.
 */
#include "client/windows/event/infinitewar/CInfiniteWarAllClearWindow.h"

InfiniteWarPopup::sLOOK CInfiniteWarAllClearWindow::GetLook() const
{
    return {"CommonUI\\CommonUI_popup.tga", "INFINITEWAR_ALLCLEAR_WINDOW_TITLE", 110};
}

std::wstring CInfiniteWarAllClearWindow::BuildMessage()
{
    return PointsAndReturnMap("INFINITEWAR_ALLCLEAR_WINDOW_WINDOW_MESSAGE");
}

void CInfiniteWarAllClearWindow::AddBottomButtons()
{
    AddBottomButton(173, "INFINITEWAR_ALLCLEAR_WINDOW_LEAVE_BTN");
}

bool CInfiniteWarAllClearWindow::OnEscape()
{
    // The model does the closing, so without one the window stays as it is.
    if (CInfiniteWarContents* pModel = GetModel())
        pModel->ShowAllClearWindow(false);
    return true;
}
