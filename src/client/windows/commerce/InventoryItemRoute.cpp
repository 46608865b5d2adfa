/*
 * Decides what a right click on a bag item does, by testing windows in a fixed order and stopping
 * at the first that claims the click. Windows that take items are reached through a registry of
 * takers keyed by window type, so this code need not know their classes; store and trade are
 * reached by game events instead. USE leaves the work to the caller, DONE means nothing is left to
 * do.
 */
#include "client/windows/commerce/InventoryItemRoute.h"

#include "client/shell/IMessageBoxes.h"
#include "client/shell/event/GameEventMng.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/character/cAccessory.h"
#include "client/world/characters/CNpcMng.h"

#include <algorithm>
#include <iterator>

namespace InventoryItemRoute {
namespace {

constexpr int kMsgPositionBusy = 10004;

bool IsShown(int nType) { return cGameInterface::IsShowWindowSafe(nType); }

// The shown window's taker gets the item (a window without one takes nothing).
void Offer(int nWindowType, int32_t nIndex)
{
    if (cInventoryItemTaker* pTaker = FindTaker(nWindowType))
        pTaker->TakeItem(nIndex);
}

int InteractionKind() { return g_pNpcObjMng != nullptr ? g_pNpcObjMng->GetWindowType() : CNpcMng::kNoWindow; }

} // namespace

cInventoryItemTaker* RegisterTaker(int nWindowType, cInventoryItemTaker* pTaker)
{
    // Null is turned into a removal, so the registry holds no null takers from this function.
    if (pTaker == nullptr)
        return Takers().Unregister(nWindowType);
    return Takers().Register(nWindowType, pTaker);
}

cInventoryItemTaker* FindTaker(int nWindowType)
{
    cInventoryItemTaker* const* ppTaker = Takers().Find(nWindowType);
    return ppTaker != nullptr ? *ppTaker : nullptr;
}

Registry<cInventoryItemTaker*>& Takers()
{
    // Built on first use, so a registration made during static initialisation finds it ready.
    static Registry<cInventoryItemTaker*> s_kTakers;
    return s_kTakers;
}

eSTEP Route(int32_t nIndex, uint16_t nItemType)
{
    if (IsShown(WT_PERSON_STORE)) {
        Offer(WT_PERSON_STORE, nIndex);
        return DONE;
    }
    // The order is the priority: with egg scan and team match both shown, the scan gets the item.
    for (int nWindow : {WT_OVREL_SCAN, WT_OVREL_SELL, WT_VANTOR_MATCHING}) {
        if (IsShown(nWindow)) {
            Offer(nWindow, nIndex);
            return DONE;
        }
    }
    if (IsShown(WT_ACCESSORY) && !cAccessory::CanOffer(nItemType)) {
        PrintMessageByCode(kMsgPositionBusy);
        return DONE;
    }
    const int nKind = InteractionKind();
    if (std::find(std::begin(kUseKinds), std::end(kUseKinds), nKind) != std::end(kUseKinds))
        return USE;
    switch (nKind) {
    case WT_STORE:
        // The event carries the address of this function's parameter, which is valid only until
        // Route returns.
        FireGameEvent(kEventSellToStore, &nIndex);
        break;
    case WT_TRADE:
        if (IsShown(WT_TRADE))
            FireGameEvent(kEventOfferToTrade, &nIndex);
        break;
    case WT_MAKE_TACTICS:
    case WT_ELEMENT_CHECK:
    case WT_ELEMENT_ATTACH:
    case WT_WAREHOUSE:
        // The interaction kind is itself a window type, so one number serves both the shown test
        // and the taker lookup.
        if (IsShown(nKind))
            Offer(nKind, nIndex);
        break;
    default:
        break;
    }
    return DONE;
}

} // namespace InventoryItemRoute
