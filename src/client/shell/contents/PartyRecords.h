#pragma once
// The party as the party content (content 31) keeps it, read by the windows and the maps through the
// content itself or its read view AdaptPartySystem: the party's identity, the player's own slot, the
// leader's slot, the loot rule and one record per other member with its tamer and partner creature.
// The content owns every record; a reader keeps no pointer past the frame (a member is freed when it
// leaves). The protocol's own records of the party messages (sPARTY_INFO, sPARTY_MEMBER in
// client/network/GamePayloads.h) are other types: this namespace keeps the two apart.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class cCharImage;

namespace party {

// One character of a member: its tamer or its partner creature.
struct sPARTY_CHAR
{
    uint16_t nObjectID = 0; // world object id (kind << 12 | index)
    uint32_t nTypeID = 0;   // tamer: model id; partner: creature type id
    int16_t nLevel = 0;
    std::wstring strName;
    uint32_t nHPWord = 0; // current HP in the low half, maximum in the high half
    uint32_t nDSWord = 0; // the same for DS
    uint32_t nModelID = 0; // partner only: the creature table's model id of the type
    std::string strPortraitPath; // the model's portrait file (folder, base name, "S.tga")
    cCharImage* pPortrait = nullptr; // counted reference held by the content; null when none

    uint16_t GetHP() const { return static_cast<uint16_t>(nHPWord & 0xFFFFu); }
    uint16_t GetMaxHP() const { return static_cast<uint16_t>(nHPWord >> 16); }
    uint16_t GetDS() const { return static_cast<uint16_t>(nDSWord & 0xFFFFu); }
    uint16_t GetMaxDS() const { return static_cast<uint16_t>(nDSWord >> 16); }
};

// One other member of the party (the player is never one).
struct sPARTY_MEMBER
{
    int32_t nMapID = 0;
    int32_t nChannel = 0;
    int32_t nSlot = 0;
    int32_t nTamerX = 0;
    int32_t nTamerY = 0;
    int32_t nPartnerX = 0;
    int32_t nPartnerY = 0;
    sPARTY_CHAR kTamer;
    sPARTY_CHAR kPartner;
    uint8_t bOutOfSight = 0; // 1 while the member's tamer is not visible to the client
};

struct sPARTY_INFO
{
    static constexpr int32_t kNoLeader = -1;

    uint32_t nPartyID = 0; // 0: the player is in no party
    int32_t nMySlot = 0;
    int32_t nLeaderSlot = kNoLeader;
    int32_t nLootRule = 0;  // 0 basic, 1 free-for-all or random (by the random flag), 2 in turn
    int32_t nRandom = 0;    // with rule 1: 1 random roll, 0 free-for-all
    int32_t nGradeRule = 0; // 1 all items, 2 magic and better, 3 rare and better, 4 epic
    std::vector<std::unique_ptr<sPARTY_MEMBER>> kMembers; // in the order they were added

    bool IsInParty() const { return nPartyID != 0; }
};

} // namespace party
