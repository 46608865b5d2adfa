/*
 * Supplies the answers for a player without data and holds the installed player object that the
 * formulas read.
 */
#include "client/shell/formula/IGameFormulaPlayer.h"

#include "base/InstalledSeam.h"

// Like the two getters below, it leaves its output untouched on false, so callers must test the
// result first.
bool IGameFormulaPlayer::GetTamerLevel(int32_t& /*nLevel*/) const
{
    return false;
}

bool IGameFormulaPlayer::GetPartner(uint32_t& /*nCreatureId*/, int32_t& /*nLevel*/) const
{
    return false;
}

bool IGameFormulaPlayer::GetEquipSlot(int /*nSlot*/, sEQUIP_SLOT& /*kSlot*/) const
{
    return false;
}

void IGameFormulaPlayer::GetBuffList(int /*nList*/, std::vector<sBUFF>& /*vecBuffs*/) const {}

int32_t IGameFormulaPlayer::GetPlayMode() const
{
    return 0;
}

namespace {
InstalledSeam<IGameFormulaPlayer> s_kPlayer;
}

IGameFormulaPlayer& GetGameFormulaPlayer()
{
    return s_kPlayer.Get();
}

IGameFormulaPlayer* SetGameFormulaPlayer(IGameFormulaPlayer* pPlayer)
{
    return s_kPlayer.Set(pPlayer);
}
