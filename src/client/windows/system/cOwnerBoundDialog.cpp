/*
 * Holds the parts of the owner-bound lifecycle that do not depend on the dialog's class, which
 * keeps the game interface, shell and UI host headers out of the template's header.
 */
#include "client/windows/system/cOwnerBoundDialog.h"

#include "client/shell/ShellGlobals.h"
#include "client/shell/event/sCHAT_MSG.h"
#include "client/ui/IUiHost.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"

namespace OwnerBoundDialog {

bool IsOwnerHeld(int nOwnerType, int nOwnerSubID)
{
    // With no game interface or a hidden owner nothing counts as held, so NewInstance goes ahead.
    if (g_pGameIF == nullptr || !g_pGameIF->IsShowWindow(nOwnerType, nOwnerSubID))
        return false;
    const cBaseWindow* pOwner = g_pGameIF->GetWindow(nOwnerType, nOwnerSubID);
    return pOwner != nullptr && !pOwner->IsEnableWindow();
}

float* FrameElapsed()
{
    return &g_fDeltaTime;
}

void LeaveRenderTarget()
{
    UI::GetUiHost().SetNullRenderTarget();
}

bool IsClicked(cButton* pButton)
{
    constexpr int kClicked = 4;
    return pButton != nullptr && pButton->Update_ForMouse() == kClicked;
}

void CloseChatInput()
{
    constexpr int kChatInputCode = 3345;
    constexpr int kCloseLine = 0;
    FireChatLine(0, kChatInputCode, std::wstring(), kCloseLine);
}

} // namespace OwnerBoundDialog
