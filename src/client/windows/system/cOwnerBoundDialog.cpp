#include "client/windows/system/cOwnerBoundDialog.h"

#include "client/shell/ShellGlobals.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"
#include "client/shell/event/sCHAT_MSG.h"
#include "client/ui/HostHooks.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"

namespace OwnerBoundDialog {

bool IsOwnerHeld(int nOwnerType, int nOwnerSubID)
{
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
    UI::GetHostHooks().SetNullRenderTarget();
}

bool IsClicked(cButton* pButton)
{
    constexpr int kClicked = 4;
    return pButton != nullptr && pButton->Update_ForMouse() == kClicked;
}

void CloseChatInput()
{
    constexpr int kChatInputCode = 3345;
    if (g_pGameEventMng == nullptr)
        return;
    sCHAT_MSG kClose(0, kChatInputCode);
    kClose.nFlag = 0;  // 0 closes the line
    g_pGameEventMng->FireEvent(GE_SYSTEM_MESSAGE, &kClose);
}

} // namespace OwnerBoundDialog
