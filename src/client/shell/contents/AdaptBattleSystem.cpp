/*
 * Answers battle questions through the bound content, testing the binding on each call.
 */
#include "client/shell/contents/AdaptBattleSystem.h"

#include "client/shell/ShellGlobals.h"

bool AdaptBattleSystem::IsBattlePlaying() const
{
    return GetContents() != nullptr && GetContents()->IsBattlePlaying();
}

sBATTLE_SETUP AdaptBattleSystem::GetBattleSetup() const
{
    return GetContents() != nullptr ? GetContents()->GetBattleSetup() : sBATTLE_SETUP{};
}

bool AdaptBattleSystem::IsRegistered() const
{
    return GetContents() != nullptr && GetContents()->IsRegistered();
}

bool AdaptBattleSystem::IsBattleMode() const
{
    constexpr int32_t kBattlePlayMode = 2;
    // The mode comes from a shell global, not from the content, so mode 2 still gives false while
    // unbound.
    return GetContents() != nullptr && g_nPlayMode == kBattlePlayMode;
}
