#pragma once
// The read view of the battle system content (content id 30) for the loading screen (whether a battle
// runs and the set-up of the battle it announced) and for the contents that refuse to open in battle
// mode (the cash shop) or while the player is registered for a battle (the party's invitations). The
// content implements IBattleSystemQuery.

#include "client/shell/contents/TContentsAdapter.h"
#include "client/shell/contents/eContentsID.h"

#include <cstdint>
#include <string>
#include <vector>

// One member of a battle: its team, whether it is the highlighted member, and its picture file.
struct sBATTLE_MEMBER
{
    uint8_t nTeam = 0;
    uint8_t bHighlight = 0;
    std::string strPicture;
};

// A battle's set-up as the battle system holds it (all 0 and no members without a battle).
struct sBATTLE_SETUP
{
    uint8_t nOwnTeam = 0;
    int nValue = 0;
    int nType = 0;
    std::vector<sBATTLE_MEMBER> kMembers;
};

class IBattleSystemQuery
{
public:
    virtual bool IsBattlePlaying() const = 0;
    virtual sBATTLE_SETUP GetBattleSetup() const = 0;
    // The player is registered for a battle (waiting for it to begin).
    virtual bool IsRegistered() const = 0;

protected:
    ~IBattleSystemQuery() = default;
};

class AdaptBattleSystem : public TContentsAdapter<IBattleSystemQuery, CONTENTS_BATTLE_SYSTEM>
{
public:
    bool IsBattlePlaying() const;         // false while unbound
    sBATTLE_SETUP GetBattleSetup() const; // the empty set-up while unbound
    bool IsRegistered() const;            // false while unbound
    // Bound, and the play mode (g_nPlayMode) is 2, the battle mode.
    bool IsBattleMode() const;
};
