#pragma once
// The player's own data as the game-rule formulas read it (IGameFormulaPlayer): the tamer's level from
// its user stat, the partner's creature and level, the twelve equipment slots of the player data and the
// partner's three buff lists (buffs, debuffs, system effects), with the play mode. Each answer is read
// at the moment it is asked, so it follows the characters and the player data as they come and go. The
// application installs one at start-up and removes it at shut-down. Main thread only.

#include "client/shell/formula/IGameFormulaPlayer.h"

#include <cstdint>
#include <vector>

struct cItemData;

// One item record as the formulas take an equipment or chip slot: the item word, rate, the three
// sockets with their rate bytes, the options, the end time and the item's effect value now.
IGameFormulaPlayer::sEQUIP_SLOT MakeFormulaEquipSlot(const cItemData& kItem);

class cWorldFormulaPlayer final : public IGameFormulaPlayer
{
public:
    bool GetTamerLevel(int32_t& nLevel) const override;
    bool GetPartner(uint32_t& nCreatureId, int32_t& nLevel) const override;
    bool GetEquipSlot(int nSlot, sEQUIP_SLOT& kSlot) const override;
    void GetBuffList(int nList, std::vector<sBUFF>& vecBuffs) const override;
    int32_t GetPlayMode() const override;
};
