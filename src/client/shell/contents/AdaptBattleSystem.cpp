#include "client/shell/contents/AdaptBattleSystem.h"

bool AdaptBattleSystem::IsBattlePlaying() const
{
    return GetContents() != nullptr && GetContents()->IsBattlePlaying();
}

sBATTLE_SETUP AdaptBattleSystem::GetBattleSetup() const
{
    return GetContents() != nullptr ? GetContents()->GetBattleSetup() : sBATTLE_SETUP{};
}
