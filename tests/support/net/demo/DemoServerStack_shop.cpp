// The game server's side of the NPC's shop: the store's item list when the client opens it, a purchase
// paid from the player's money into the bag, a sale out of the bag for half the price; and the bag itself,
// filled the way the client fills its own.
#include "DemoServerStack.h"
#include "FieldLine.h"

#include "client/network/GameProtocol.h"

#include <algorithm>
#include <iterator>

namespace demo {

namespace {

constexpr size_t kBuyMoreSize = 13; // npc, count, good index, item count, and the exchange form's value

// A linear search by item id, where a purchase instead indexes kShopGoods directly. The pointer
// leads into that constant table, so it stays valid; null means the shop does not sell the item.
const Good* FindGood(uint32_t itemID)
{
    const auto it = std::find_if(std::begin(kShopGoods), std::end(kShopGoods),
                                 [itemID](const Good& good) { return good.itemID == itemID; });
    return it != std::end(kShopGoods) ? &*it : nullptr;
}

// What the shop pays for one item.
uint64_t SalePrice(uint32_t itemID)
{
    const Good* good = FindGood(itemID);
    // Integer division rounds an odd price down; the present goods give 15, 10 and 25. An item
    // outside the goods list still brings 1, so anything in the bag can be sold.
    return good != nullptr ? good->price / kSaleDivisor : 1;
}

// The log text of the changed slots, such as " slot3=5001x7"; an emptied slot reads "=0x0". No
// changes give an empty string, so a refusal's line ends after the money.
std::string Changes(const std::vector<SlotChange>& changes)
{
    std::string told;
    for (const SlotChange& change : changes)
        told += " slot" + std::to_string(change.index) + "=" + std::to_string(change.itemID) + "x" +
                std::to_string(change.count);
    return told;
}

} // namespace

// Puts all `count` items into the bag or none, and returns the touched slots with their new
// totals. An empty result means nothing changed: no room, a count of 0, or item id 0. Purchases
// and the "grant" command both fill the bag through here.
std::vector<SlotChange> AddToBag(std::array<BagSlot, kBagSlots>& bag, uint32_t itemID, uint32_t count)
{
    // The work is done on a copy, so running out of room halfway leaves the real bag as it was.
    std::array<BagSlot, kBagSlots> after = bag;
    std::vector<SlotChange> changes;
    uint32_t left = count;
    // The first pass tops up stacks of the same item, the second opens empty slots. Adding 10 to a
    // bag with 95 of the item in slot 3 and slot 0 empty puts 4 into slot 3 (now 99) and 6 into
    // slot 0.
    for (int pass = 0; pass < 2 && left > 0; ++pass) {
        for (size_t i = 0; i < after.size() && left > 0; ++i) {
            BagSlot& slot = after[i];
            const bool fits = pass == 0 ? slot.itemID == itemID && slot.count < kStackSize : slot.itemID == 0;
            // Id 0 marks an empty slot, so as an item it would match empty slots in the first
            // pass; skipping it leaves `left` above 0 and the call fails.
            if (!fits || itemID == 0)
                continue;
            const uint32_t taken = std::min<uint32_t>(left, kStackSize - slot.count);
            slot.itemID = itemID;
            slot.count = static_cast<uint16_t>(slot.count + taken);
            left -= taken;
            changes.push_back({static_cast<uint8_t>(i), itemID, slot.count});
        }
    }
    if (left > 0 || count == 0)
        return {};
    bag = after;
    // The second pass may touch a lower slot than the first did (3, then 0 in the example above),
    // so the changes are put in slot order. No slot appears twice, as a slot filled in one pass
    // does not fit the other.
    std::sort(changes.begin(), changes.end(),
              [](const SlotChange& a, const SlotChange& b) { return a.index < b.index; });
    return changes;
}

void DemoServerStack::OnStoreItems(const test::PeerFrame& frame)
{
    FieldLine in(frame, Head(KIND_GAME, frame.connection, DemoLog::kReceived) + "3979 StoreItems");
    const uint32_t npc = in.U32("npc");
    const bool complete = in.Complete();
    if (npc != kNpc.tableID)
        in.Note("(not the demo NPC: an empty list)");
    m_log.Write(in.Line());
    if (!complete)
        return;
    const std::vector<BagSlot> none;
    // The list holds what the player has sold to the shop, not kShopGoods: those goods do not
    // travel in this answer, and a purchase names one by its index.
    const std::vector<BagSlot>& list = npc == kNpc.tableID ? m_soldToShop : none;
    std::string told = "3979 StoreItems count=" + std::to_string(list.size());
    for (const BagSlot& item : list)
        told += " " + std::to_string(item.itemID) + "x" + std::to_string(item.count);
    Send(KIND_GAME, frame.connection, {{{protocol::TypeStoreItems, StoreItems(list).Data()}, told}});
}

void DemoServerStack::OnStoreBuy(const test::PeerFrame& frame)
{
    FieldLine in(frame, Head(KIND_GAME, frame.connection, DemoLog::kReceived) + "3915 StoreBuy");
    const uint32_t npc = in.U32("npc");
    in.U8("count");
    const uint32_t index = in.U32("good");
    const uint16_t count = in.U16("items");
    // The fields before this one take 4 + 1 + 4 + 2 = 11 bytes; only the 13-byte form has the last
    // two, so they are read just for that size.
    if (frame.payload.size() == kBuyMoreSize)
        in.U16("value");
    const bool complete = in.Complete();
    DemoCharacter* character = PlayingCharacter();
    // The index comes from the client, so it is checked against the table before the table is
    // read.
    const Good* good = npc == kNpc.tableID && index < std::size(kShopGoods) ? &kShopGoods[index] : nullptr;
    const uint64_t cost = good != nullptr ? static_cast<uint64_t>(good->price) * count : 0;
    std::vector<SlotChange> changes;
    // The order matters: AddToBag changes the bag as soon as it succeeds, so it runs only once the
    // good and the money are settled, and the money is taken only after the bag has accepted the
    // items.
    if (good == nullptr)
        in.Note("(no such good: refused)");
    else if (character == nullptr || count == 0 || character->money < cost)
        in.Note("(too little money: refused)");
    else if ((changes = AddToBag(character->bag, good->itemID, count)).empty())
        in.Note("(no room in the bag: refused)");
    else
        character->money -= cost;
    m_log.Write(in.Line());
    if (!complete || character == nullptr)
        return;
    // A refusal is answered too, with the unchanged money and no slots.
    Send(KIND_GAME, frame.connection,
         {{{protocol::TypeStoreBuy, StoreBought(character->money, changes).Data()},
           "3915 StoreBought money=" + std::to_string(character->money) + Changes(changes)}});
}

void DemoServerStack::OnStoreSell(const test::PeerFrame& frame)
{
    FieldLine in(frame, Head(KIND_GAME, frame.connection, DemoLog::kReceived) + "3916 StoreSell");
    const uint32_t npc = in.U32("npc");
    in.U8("count");
    const uint8_t index = in.U8("slot");
    const uint16_t count = in.U16("items");
    const bool complete = in.Complete();
    DemoCharacter* character = PlayingCharacter();
    std::vector<SlotChange> changes;
    if (npc != kNpc.tableID || character == nullptr) {
        in.Note("(not the demo NPC: refused)");
    } else if (index >= kBagSlots || count == 0 || character->bag[index].count < count) {
        // The index is tested before the bag is read with it. An empty slot holds 0 items, so any
        // count of 1 or more is refused there as well.
        in.Note("(not that many there: refused)");
    } else {
        BagSlot& slot = character->bag[index];
        // Copied before the slot may be cleared below, because the shop's list still needs the id.
        const uint32_t itemID = slot.itemID;
        character->money += SalePrice(itemID) * count;
        slot.count = static_cast<uint16_t>(slot.count - count);
        if (slot.count == 0)
            slot.itemID = 0;
        // The slot is told as it stands after the sale: 2 of 5 potions sold gives 30 money and a
        // slot of 3, all 5 sold gives item 0, count 0.
        changes.push_back({index, slot.itemID, slot.count});
        // Each sale adds an entry of its own, even for an item already listed; OnStoreItems sends
        // them in this order.
        m_soldToShop.push_back({itemID, count});
    }
    m_log.Write(in.Line());
    if (!complete || character == nullptr)
        return;
    Send(KIND_GAME, frame.connection,
         {{{protocol::TypeStoreSell, StoreSold(character->money, changes).Data()},
           "3916 StoreSold money=" + std::to_string(character->money) + Changes(changes)}});
}

} // namespace demo
