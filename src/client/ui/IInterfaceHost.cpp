/*
 * Supplies the window manager's fallback when no window library has installed a host: actions do
 * nothing and queries answer false or 0. None of the operations is pure virtual, so an
 * implementation may override just the parts it provides. The manager reaches the current host
 * through GetInterfaceHost, and SetInterfaceHost swaps it.
 */
#include "client/ui/IInterfaceHost.h"

#include "base/InstalledSeam.h"

namespace UI {

void IInterfaceHost::CreatePart(int /*nPart*/) {}

void IInterfaceHost::DestroyPart(int /*nPart*/) {}

void IInterfaceHost::UpdatePart(int /*nPart*/, float /*fElapsed*/) {}

bool IInterfaceHost::RenderPart(int /*nPart*/, int /*nLayer*/)
{
    return false;
}

void IInterfaceHost::ResetDevicePart(int /*nPart*/) {}

bool IInterfaceHost::PopUpMenuMouse()
{
    return false;
}

bool IInterfaceHost::IsPopUpMenuOpen()
{
    return false;
}

void IInterfaceHost::ClosePopUpMenu() {}

bool IInterfaceHost::DialogExists(int /*nDialog*/)
{
    return false;
}

void IInterfaceHost::CloseDialog(int /*nDialog*/) {}

void IInterfaceHost::ConfirmDialog(int /*nDialog*/) {}

void IInterfaceHost::ResetDeviceDialog(int /*nDialog*/) {}

void IInterfaceHost::DeleteDialog(int /*nDialog*/) {}

void IInterfaceHost::RenderTalkScene() {}

bool IInterfaceHost::RenderMercenaryPortrait(int /*nSlot*/, int /*x*/, int /*y*/, int /*nWidth*/, int /*nHeight*/)
{
    return false;
}

void IInterfaceHost::RenderNoticeLines() {}

void IInterfaceHost::RenderNpcCloseUp() {}

void IInterfaceHost::ResetDeviceHatchReveal() {}

int IInterfaceHost::GetCardSceneState()
{
    return 0;
}

// 0 is also the number of the world mode, so without a host the game counts as being in the world.
int IInterfaceHost::GetGameMode()
{
    return 0;
}

void IInterfaceHost::OpenChatInput(const wchar_t* /*pcText*/) {}

bool IInterfaceHost::ShowWindowTab(int /*nType*/, int /*nTab*/)
{
    return false;
}

bool IInterfaceHost::IsSortRunning()
{
    return false;
}

int IInterfaceHost::GetBagCount()
{
    return 0;
}

bool IInterfaceHost::IsPending(int /*nKind*/)
{
    return false;
}

bool IInterfaceHost::IsSkillPending()
{
    return false;
}

bool IInterfaceHost::IsPartnerInBattle()
{
    return false;
}

namespace {
InstalledSeam<IInterfaceHost> s_kInterfaceHost;
}

// Fetch the host anew for each use: a reference kept across SetInterfaceHost still names the
// earlier implementation.
IInterfaceHost& GetInterfaceHost()
{
    return s_kInterfaceHost.Get();
}

// Passing the returned pointer to a later call puts the earlier state back, even when it is null.
IInterfaceHost* SetInterfaceHost(IInterfaceHost* pHooks)
{
    return s_kInterfaceHost.Set(pHooks);
}

} // namespace UI
