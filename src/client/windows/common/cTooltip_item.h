#pragma once
// What the item tooltip's sections read, gathered once per build (cTooltip_item.cpp and
// cTooltip_itemparts.cpp only).

#include "client/table/CsItemMng.h"
#include "client/table/CsPelkoMng.h"
#include "client/table/cItemData.h"
#include "client/windows/common/cTooltip.h"

#include <cstdint>

struct cTooltip::sITEM_VIEW
{
    const CsItemMng::sINFO* pItem = nullptr;  // never null
    const cItemData* pSlot = nullptr;         // null: only an id is shown
    int64_t nOwner = 0;                       // the window type that shows the item
    bool bExpiredSlot = false;                // value3 = 1 and value4 = 0
    int32_t nType = 0;
    int32_t nServerTime = 0;
    bool bTimeOver = false;                   // the slot's period has run out
};

namespace item_tooltip {

// The window types that show the item tooltip and decide its sections.
enum eOWNER : int {
    OWNER_INVENTORY = 50,
    OWNER_STORE = 55,
    OWNER_WAREHOUSE = 75,
    OWNER_CASH_STORAGE = 176,
};

// The levels of the player's own tamer and partner in the character manager (0 without them) and the
// partner's creature record (null without it).
struct sOWN_LEVELS
{
    int32_t nTamer = 0;
    int32_t nPartner = 0;
    const CsPelkoMng::sINFO* pPartner = nullptr;
};
sOWN_LEVELS OwnLevels();

} // namespace item_tooltip
