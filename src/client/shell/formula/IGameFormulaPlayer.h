#pragma once
// What the game-rule formulas read of the player's own data: the tamer's and the partner's levels, the
// partner's creature, the twelve equipment slots, the partner's three buff lists and the play mode. The
// player data lives in the world library far above the shell, so that library implements this interface
// and installs it once its data manager exists; tests install the recording fake the same way. The base
// answers as if the player had no tamer, no partner, no equipment and no buffs, in play mode 0, so the
// formulas that need the player's data answer 0. Main thread only.

#include <cstdint>
#include <vector>

class IGameFormulaPlayer {
public:
    static constexpr int kEquipSlotCount = 12;
    static constexpr int kSocketCount = 3;
    static constexpr int kOptionCount = 8;
    static constexpr int kBuffListCount = 3;

    // One equipment slot, copied out of the slot's item data.
    struct sEQUIP_SLOT {
        uint32_t nItemCode = 0;                  // the low 17 bits are the item id; 0: empty
        uint8_t nRate = 0;                       // the slot's rate, percent
        uint32_t aSocketItemCode[kSocketCount] = {};  // 0: empty socket
        uint8_t aSocketRate[kSocketCount] = {};
        uint16_t aOptionCode[kOptionCount] = {};      // the first 0 ends the options
        uint16_t aOptionValue[kOptionCount] = {};
        int32_t nTimeValue = -1;                 // end of a timed item's period in server seconds; -1 none
        int32_t nEffectValue = 0;                // the item data's effect value for its kind
    };

    // One active buff: the two skills of its table record and its level.
    struct sBUFF {
        uint32_t aSkillCode[2] = {};
        int32_t nLevel = 0;
    };

    virtual ~IGameFormulaPlayer() = default;

    // The level of the player's tamer; false while the player has no tamer.
    virtual bool GetTamerLevel(int32_t& nLevel) const;
    // The creature id and level of the player's partner; false while the player has no partner.
    virtual bool GetPartner(uint32_t& nCreatureId, int32_t& nLevel) const;
    // Equipment slot 0 to 11; false when the slot does not exist.
    virtual bool GetEquipSlot(int nSlot, sEQUIP_SLOT& kSlot) const;
    // The active entries of buff list 0 to 2 of the player's partner, appended to the vector (nothing
    // without a partner).
    virtual void GetBuffList(int nList, std::vector<sBUFF>& vecBuffs) const;
    // The play mode received with the initial game data (1 normal, 2 battle arena, 3 another world mode).
    virtual int32_t GetPlayMode() const;
};

// The installed player's data, or the base one (no player) when none is installed.
IGameFormulaPlayer& GetGameFormulaPlayer();
// Installs the player's data (null restores the base one) and returns the one it replaces (or null).
IGameFormulaPlayer* SetGameFormulaPlayer(IGameFormulaPlayer* pPlayer);
