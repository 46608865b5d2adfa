#pragma once
// Where an item the player right-clicks in a bag goes: to the window in use when there is one, else it
// is used. The order, in one place:
//   1. the personal store (56), while shown, may take the item for its list;
//   2. the egg scan (58), else the egg sale (57), else the team match (134) window, while shown;
//   3. while the accessory window (136) is shown, an item it cannot take is refused (10004);
//   4. by the NPC manager's interaction kind (the NPC or item window in use): the NPC store (55) and the
//      trade (77) hear game events 94 and 105 with the index; the hatching (64), element check (73),
//      element attach (74) and warehouse (75) windows take it while shown; kinds 54, 59, 60, 83, 114, 149
//      and 177 (none) use the item; any other kind does nothing.
//
// The windows of steps 1, 2 and 4 that take items register a taker for their window type. A shown
// window of those steps ends the route whether it takes the item or not; one without a taker takes
// nothing.

#include "client/network/port/WindowTypes.h"

#include "base/Registry.h"

#include <cstdint>

class cInventoryItemTaker
{
public:
    // The item at the inventory index is offered while the window is shown: the window takes it or
    // speaks its own refusal.
    virtual void TakeItem(int32_t nIndex) { (void)nIndex; }

protected:
    ~cInventoryItemTaker() = default;
};

namespace InventoryItemRoute {

// The interaction kinds that use the item (window types; 114 the own tamer as target, 177 none).
constexpr int kUseKinds[] = {WT_TALK, WT_QUEST_REV, WT_QUEST_COMP, WT_PELKO_ARCHIVE, 114, WT_ITEM_PRODUCTION, 177};
// Game events that carry a pointer to the inventory index.
constexpr int kEventSellToStore = 94;
constexpr int kEventOfferToTrade = 105;

// Registers (null: removes) the taker of a window type and returns the one it replaces. The taker must
// outlive its registration.
cInventoryItemTaker* RegisterTaker(int nWindowType, cInventoryItemTaker* pTaker);
cInventoryItemTaker* FindTaker(int nWindowType);
// The registered takers by window type (what an installation keeps to put back).
Registry<cInventoryItemTaker*>& Takers();

// What the route does with the item; the bag window runs the item use itself for USE.
enum eSTEP : int { DONE = 0, USE = 1 };
// Runs the route for the item at the inventory index (the item is known to be there).
eSTEP Route(int32_t nIndex, uint16_t nItemType);

} // namespace InventoryItemRoute
