// Items shown to the player: the item display list (3953) and a tamer's event-item model (3962).
#include "client/network/cCliGame.h"

#include "client/network/FrameReads.h"
#include "client/network/port/IGameCharacter.h"
#include "client/network/port/IGameWindows.h"
#include "client/network/port/IGameWorld.h"
#include "client/network/port/WindowTypes.h"

#include "client/shell/IWindows.h"

#include "client/table/cItemData.h"

#include "net/packet/cPacket.h"

#include <vector>

namespace {

// Passed to OpenWindowSub together with kItemShowValue. The two are separate arguments that happen
// to share the value 7, so changing one does not change the other.
constexpr int32_t kItemShowSub = 7;
constexpr int32_t kItemShowValue = 7;
constexpr int32_t kMsgItemGained = 11023;
constexpr uint16_t kTamerIndexMask = 0x0FFF; // a tamer key's low 12 bits are the tamer's index

struct sSHOWN_ITEM
{
    uint32_t nItemID;
    uint32_t nCount;
};

} // namespace

void cCliGame::RecvItemShow_3953()
{
    constexpr char kFunction[] = "cCliGame::RecvItemShow_3953";
    // An entry is two 32-bit fields, 4 + 4 = 8 bytes. Adding a field to the read loop means
    // raising this size too, because the loop relies on the count check and does not test its own
    // pops.
    constexpr int kEntrySize = 8;
    cPacket& kPacket = *GetPacket();
    uint8_t nCount = 0;
    if (!net::ReadFields(kPacket, kFunction, nCount) || !net::CountFits(kPacket, nCount, kEntrySize, kFunction))
        return;
    std::vector<sSHOWN_ITEM> kItems(nCount);
    for (sSHOWN_ITEM& kItem : kItems) {
        kPacket.pop(kItem.nItemID);
        kPacket.pop(kItem.nCount);
    }
    net::IGameWindows& kWindows = net::GetGameWindows();
    net::IGameCharacter* pTamer = net::GetGameWorld().GetTamerUser();
    if (pTamer != nullptr)
        GetWindows().OpenWindowSub(WT_BG_SPRITE, kItemShowSub, kItemShowValue);
    // Without an own tamer the window is not opened and no notice is given, but the entries are
    // still added.
    for (const sSHOWN_ITEM& kShown : kItems) {
        if (pTamer != nullptr) {
            cItemData kSlot{};
            // Only the packed id and count are set; the rest of the slot stays zeroed.
            kSlot.m_nType = cItemData::PackType(kShown.nItemID, kShown.nCount);
            pTamer->NoticeItem(kSlot, kMsgItemGained);
        }
        kWindows.AddItemShowEntry(kShown.nItemID);
    }
}

void cCliGame::RecvEventModel_3962()
{
    uint16_t nTamerKey = 0;
    uint32_t nItemID = 0;
    if (!net::ReadFields(*GetPacket(), "cCliGame::RecvEventModel_3962", nTamerKey, nItemID))
        return;
    // The upper four bits are dropped before the lookup, so a key of 0x8005 finds tamer index 5.
    if (net::IGameCharacter* pTamer = net::GetGameWorld().GetTamer(nTamerKey & kTamerIndexMask))
        pTamer->PlayEventItem(nItemID);
}
