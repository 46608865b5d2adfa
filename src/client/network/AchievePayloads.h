#pragma once
// The game events and payload records of the quest, warehouse-use and item reward storage messages.
// Payloads live on the firing handler's stack and are valid only while GameEventMng::FireEvent runs.
// The reward taken (event 145) carries sITEM_REWARD_NOTE (CarePayloads.h) with kind 4.

#include <cstdint>
#include <map>
#include <vector>

namespace net {

enum eAchieveEvent : int {
    GE_WAREHOUSE_USE = 53,    // SlotUses: warehouse slots to lower
    GE_SHARE_STASH_USE = 54,  // SlotUses: shared warehouse slots to lower
    GE_ITEM_REWARD_LIST = 144, // sITEM_REWARD_LIST
};

constexpr int32_t kRewardKindTaken = 4; // sITEM_REWARD_NOTE's kind for a reward taken from the storage

// One slot of a container to lower by a count; item id 0 lowers any item.
struct sSLOT_USE
{
    uint32_t nSlot = 0;
    uint32_t nCount = 0;
    uint32_t nItemID = 0;
    bool operator==(const sSLOT_USE&) const = default;
};
using SlotUses = std::vector<sSLOT_USE>;

// The stored reward indices in the order received (order 0, 1, 2 ... to index).
struct sITEM_REWARD_LIST
{
    uint32_t nZero = 0;
    std::map<uint32_t, uint8_t> kIndices;
};

} // namespace net
