// The team-match requests, the card-vote event and the NPC event items (3124 to 3128): the senders of the
// team-match and card-vote windows and the handlers that keep the vote counts and take the used event items out of the inventory and the
// warehouses.
#include "client/network/cCliGame.h"

#include "client/network/AchievePayloads.h"
#include "client/network/FrameReads.h"
#include "client/network/GameEvents.h"
#include "client/network/GameProtocol.h"
#include "client/network/GameRules.h"
#include "client/network/port/IGameWindows.h"
#include "client/network/port/IPlayerData.h"
#include "client/network/port/WindowTypes.h"

#include "client/shell/IMessageBoxes.h"
#include "client/shell/IWindows.h"
#include "client/table/CsBaseMng.h"
#include "client/table/CsItemMng.h"
#include "client/table/CsItemMng_records.h"
#include "client/table/CsNpcMng.h"
#include "client/table/CsNpcMng_records.h"
#include "client/table/RecordLookup.h"
#include "client/table/sNPC_TYPE_BASE.h"

#include "net/packet/cPacket.h"

#include <cstdint>
#include <iterator>
#include <vector>

namespace {

constexpr int kWaitingBox = 10019;
constexpr int kMsgEventItem = 20029;
constexpr int32_t kEventItemBoxValues[] = {1, 7}; // the item id follows
constexpr int32_t kInvenSlots = 84;
constexpr int kSlotPairSize = 6; // slot, count

struct sSLOT_COUNT
{
    uint16_t nSlot = 0;
    uint32_t nCount = 0;
};

// A count and that many (slot, count) pairs; false for a short frame or a count the frame cannot hold.
bool ReadSlotPairs(cPacket& kPacket, const char* szFunction, std::vector<sSLOT_COUNT>& kPairs)
{
    uint16_t nCount = 0;
    if (!net::ReadFields(kPacket, szFunction, nCount) || !net::CountFits(kPacket, nCount, kSlotPairSize, szFunction))
        return false;
    kPairs.resize(nCount);
    for (sSLOT_COUNT& kPair : kPairs)
        if (!net::ReadFields(kPacket, szFunction, kPair.nSlot, kPair.nCount))
            return false;
    return true;
}

// Lowers the inventory slots of the pairs; slots past the inventory are skipped.
void LowerInvenSlots(const std::vector<sSLOT_COUNT>& kPairs)
{
    for (const sSLOT_COUNT& kPair : kPairs)
        if (kPair.nSlot < kInvenSlots)
            net::LowerInvenSlot(kPair.nSlot, kPair.nCount);
}

// The warehouse entries of the pairs whose slot lies below the container's slot count, for any item.
net::SlotUses WarehouseUses(const std::vector<sSLOT_COUNT>& kPairs, int32_t nSlots)
{
    net::SlotUses kUses;
    for (const sSLOT_COUNT& kPair : kPairs)
        if (kPair.nSlot < nSlots)
            kUses.push_back(net::sSLOT_USE{kPair.nSlot, kPair.nCount, 0});
    return kUses;
}

// The event items an NPC lists, or null when the table has no such NPC or it lists none.
const sNPC_ITEM_LIST* FindNpcItems(uint32_t nNpcID)
{
    const CsNpcMng::sNPC* pNpc = g_pNpcMng != nullptr ? FindRecord(g_pNpcMng->GetNpcMap(), nNpcID) : nullptr;
    return pNpc != nullptr ? dynamic_cast<const sNPC_ITEM_LIST*>(pNpc->GetTypeRecord()) : nullptr;
}

} // namespace

// ---------------------------------------------------------------- senders

void cCliGame::SendNpcEvent_3124(uint32_t nTamerID, uint32_t nNpcID)
{
    SendValues(protocol::TypeNpcEvent3124, nTamerID, nNpcID);
}

void cCliGame::SendVantorMatch_3125(uint32_t nTamerID, uint32_t nNpcID, uint32_t nInvenSlot, uint32_t nCount,
                                    uint8_t nItemIndex)
{
    SendValues(protocol::TypeVantorMatch3125, nTamerID, nNpcID, nInvenSlot, nCount, nItemIndex);
}

void cCliGame::SendCardVote_3126() { SendValues(protocol::TypeCardVote3126); }

void cCliGame::SendCardVote_3127(uint8_t nCard, uint32_t nCount, uint32_t nNpcID)
{
    SendValues(protocol::TypeCardVote3127, nCard, nCount, nNpcID);
}

// ---------------------------------------------------------------- handlers

void cCliGame::RecvCardVote_3126()
{
    uint32_t nRenewTime = 0;
    uint32_t aCountsA[5] = {};
    uint32_t aCountsB[5] = {};
    cPacket& kPacket = *GetPacket();
    kPacket.pop(nRenewTime);
    for (uint32_t& nCount : aCountsA)
        kPacket.pop(nCount);
    for (uint32_t& nCount : aCountsB)
        kPacket.pop(nCount);
    if (IsShortFrame(kPacket, "cCliGame::RecvCardVote_3126"))
        return;
    net::IGameWindows& kWindows = net::GetGameWindows();
    kWindows.SetCardVoteData(nRenewTime, aCountsA, aCountsB);
    if (GetWindows().IsShowWindow(WT_EVENT_TAVRIK))
        GetWindows().RefreshWindow(WT_EVENT_TAVRIK, 0, 0);
    else
        net::ShowChatLine(L"타브릭 이벤트 윈도우 생성 실패", net::kChatLineNotice);
}

void cCliGame::RecvCardVote_3127()
{
    std::vector<sSLOT_COUNT> kPairs;
    if (!ReadSlotPairs(*GetPacket(), "cCliGame::RecvCardVote_3127", kPairs))
        return;
    LowerInvenSlots(kPairs);
    CloseMessageBoxByCode(kWaitingBox, false);
}

void cCliGame::RecvNpcEventItem_3128()
{
    cPacket& kPacket = *GetPacket();
    constexpr char kFunction[] = "cCliGame::RecvNpcEventItem_3128";
    uint32_t nNpcID = 0;
    std::vector<sSLOT_COUNT> kInven, kWarehouse, kShareStash;
    if (!net::ReadFields(kPacket, kFunction, nNpcID) || !ReadSlotPairs(kPacket, kFunction, kInven) ||
        !ReadSlotPairs(kPacket, kFunction, kWarehouse) || !ReadSlotPairs(kPacket, kFunction, kShareStash))
        return;
    net::IGameWindows& kWindows = net::GetGameWindows();
    kWindows.CloseSeparate(WT_EVENT_TAVRIK);
    LowerInvenSlots(kInven);
    const CsBaseMng::sLIMIT kLimit = g_pBaseMng != nullptr ? g_pBaseMng->GetLimit() : CsBaseMng::sLIMIT{};
    net::SlotUses kWarehouseUses = WarehouseUses(kWarehouse, kLimit.nWarehouseSlots);
    net::FireGameEvent(net::GE_WAREHOUSE_USE, &kWarehouseUses);
    net::SlotUses kShareStashUses = WarehouseUses(kShareStash, kLimit.nShareWarehouseSlots);
    net::FireGameEvent(net::GE_SHARE_STASH_USE, &kShareStashUses);

    const sNPC_ITEM_LIST* pItems = FindNpcItems(nNpcID);
    if (pItems == nullptr)
        return;
    for (int32_t i = 0; i < pItems->GetItemCount(); ++i) {
        const CsItemMng::sINFO* pItem = pItems->GetItemRecord(i);
        if (pItem == nullptr)
            continue;
        PrintMessageByCode(kMsgEventItem, const_cast<wchar_t*>(pItem->szName));
        const int32_t aValues[] = {kEventItemBoxValues[0], kEventItemBoxValues[1], pItems->GetItemID(i)};
        GetMessageBoxes().KeepValuesInLastBox(aValues, static_cast<int>(std::size(aValues)));
    }
    for (int32_t nItemID : pItems->m_listItemID)
        net::GetPlayerData().LockItem(static_cast<uint32_t>(nItemID));
}
