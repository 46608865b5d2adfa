// The game server's side of the egg scan: a scan request names the bag slot of the egg; one egg of it and
// the scan fee are taken, what the scan finds goes into the bag the way the client fills its own, and the
// answer tells the find. A request for a slot without the scannable egg, without the money for the fee
// or without room for the find is logged and left unanswered.
#include "DemoServerStack.h"
#include "FieldLine.h"

#include "client/network/GameProtocol.h"

namespace demo {

namespace {

constexpr uint8_t kFindRate = 100;

// 3922's answer: the finds (item, rate, count, time), ended by an item id of 0.
test::PayloadBuilder EggScanned(uint32_t itemID, uint16_t count)
{
    test::PayloadBuilder found;
    found.U32(itemID).U8(kFindRate).U16(count).U32(0).U32(0);
    return found;
}

} // namespace

void DemoServerStack::OnEggScan(const test::PeerFrame& frame)
{
    FieldLine in(frame, Head(KIND_GAME, frame.connection, DemoLog::kReceived) + "3922 EggScan");
    in.U32("open");
    in.U32("npc");
    const uint32_t index = in.U32("slot");
    const bool complete = in.Complete();
    DemoCharacter* character = PlayingCharacter();
    std::array<BagSlot, kBagSlots> after{};
    bool scanned = false;
    if (character == nullptr || index >= kBagSlots || character->bag[index].itemID != kScanEggItemID) {
        in.Note("(no egg to scan there: refused)");
    } else if (character->money < kScanFee) {
        in.Note("(too little money for the fee: refused)");
    } else {
        after = character->bag;
        if (--after[index].count == 0)
            after[index] = {};
        scanned = !AddToBag(after, kScanFindItemID, kScanFindCount).empty();
        if (!scanned)
            in.Note("(no room for the find: refused)");
    }
    m_log.Write(in.Line());
    if (!complete || !scanned)
        return;
    character->bag = after;
    character->money -= kScanFee;
    Send(KIND_GAME, frame.connection,
         {{{protocol::TypeEggScan, EggScanned(kScanFindItemID, kScanFindCount).Data()},
           "3922 EggScanned item=" + std::to_string(kScanFindItemID) + " count=" + std::to_string(kScanFindCount) +
               " money=" + std::to_string(character->money)}});
}

} // namespace demo
