/*
 * Lets the window manager run with none of the upper window libraries present. Actions fall
 * through to empty bodies, and queries answer false or 0, which reads as closed, absent or idle.
 * Callers reach the current object through GetGameInterfaceHooks, and SetGameInterfaceHooks swaps
 * it in the same file-local seam, so a later Get sees the change.
 */
#include "client/ui/GameInterfaceHooks.h"

#include "base/InstalledSeam.h"

namespace UI {

void GameInterfaceHooks::CreatePart(int /*nPart*/) {}

void GameInterfaceHooks::DestroyPart(int /*nPart*/) {}

void GameInterfaceHooks::UpdatePart(int /*nPart*/, float /*fElapsed*/) {}

bool GameInterfaceHooks::RenderPart(int /*nPart*/, int /*nLayer*/)
{
    // False reports that nothing was drawn, whichever part or layer was asked for.
    return false;
}

void GameInterfaceHooks::ResetDevicePart(int /*nPart*/) {}

bool GameInterfaceHooks::PopUpMenuMouse()
{
    // False leaves the mouse unclaimed by the menu.
    return false;
}

bool GameInterfaceHooks::IsPopUpMenuOpen()
{
    return false;
}

void GameInterfaceHooks::ClosePopUpMenu() {}

bool GameInterfaceHooks::DialogExists(int /*nDialog*/)
{
    return false;
}

void GameInterfaceHooks::CloseDialog(int /*nDialog*/) {}

void GameInterfaceHooks::ConfirmDialog(int /*nDialog*/) {}

void GameInterfaceHooks::ResetDeviceDialog(int /*nDialog*/) {}

void GameInterfaceHooks::DeleteDialog(int /*nDialog*/) {}

void GameInterfaceHooks::RenderTalkScene() {}

bool GameInterfaceHooks::RenderMercenaryPortrait(int /*nSlot*/, int /*x*/, int /*y*/, int /*nWidth*/, int /*nHeight*/)
{
    return false;
}

void GameInterfaceHooks::RenderNoticeLines() {}

void GameInterfaceHooks::RenderNpcCloseUp() {}

void GameInterfaceHooks::ResetDeviceHatchReveal() {}

int GameInterfaceHooks::GetCardSceneState()
{
    return 0;
}

int GameInterfaceHooks::GetGameMode()
{
    // 0 is also the value of the world mode, so a caller can't tell the default from a game that
    // is really in the world.
    return 0;
}

void GameInterfaceHooks::OpenChatInput(const wchar_t* /*pcText*/) {}

bool GameInterfaceHooks::ShowWindowTab(int /*nType*/, int /*nTab*/)
{
    return false;
}

bool GameInterfaceHooks::IsSortRunning()
{
    return false;
}

int GameInterfaceHooks::GetBagCount()
{
    return 0;
}

bool GameInterfaceHooks::IsPending(int /*nKind*/)
{
    return false;
}

bool GameInterfaceHooks::IsSkillPending()
{
    return false;
}

bool GameInterfaceHooks::IsPartnerInBattle()
{
    return false;
}

namespace {
InstalledSeam<GameInterfaceHooks> s_kGameInterfaceHooks;
}

GameInterfaceHooks& GetGameInterfaceHooks()
{
    return s_kGameInterfaceHooks.Get();
}

GameInterfaceHooks* SetGameInterfaceHooks(GameInterfaceHooks* pHooks)
{
    // Keep the returned pointer to put the earlier object back afterwards.
    return s_kGameInterfaceHooks.Set(pHooks);
}

} // namespace UI
