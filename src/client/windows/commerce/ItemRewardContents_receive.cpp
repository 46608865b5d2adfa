// The gift storage model's receipts: the room tests in the inventory, the pending requests and the 3936
// and 16002 frames.
#include "client/windows/commerce/ItemRewardContents.h"

#include "client/network/GameProtocol.h"
#include "client/windows/commerce/CommerceRecords.h"
#include "client/windows/commerce/SendingGameClient.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/playerdata/cData_ServerSync.h"

#include "client/shell/IMessageBoxes.h"

#include <vector>

namespace {

// Without the player data the player counts as outside, so a PC-room-only gift is refused rather
// than requested.
bool IsOutsidePcRoom()
{
    return g_pDataMng == nullptr || g_pDataMng->GetPcRoom().nFlag == 0;
}

// The item is for PC-room players only and the player is not in a PC room.
bool IsRefusedOutsidePcRoom(const cItemData& kGift)
{
    // An item missing from the item table is not refused here, because nothing marks it as
    // PC-room-only.
    const CsItemMng::sINFO* pInfo = cData_Inven::FindItemInfo(kGift.GetId());
    return pInfo != nullptr && CommerceRecords::IsPcRoomOnly(*pInfo) && IsOutsidePcRoom();
}

// Needs g_pDataMng; the receipts that come here have tested it before.
void RegisterReceipt(int32_t nKey)
{
    g_pDataMng->GetServerSync().AddWait(ItemRewardContents::kReceiptRequest, nKey);
}

} // namespace

// This writes into the real slots, so a call belongs between SaveSlots and RestoreSlots. It does
// not test g_pDataMng; the callers do.
uint32_t ItemRewardContents::TryIntoInventory(uint32_t nItemID, uint32_t nCount)
{
    return g_pDataMng->GetInven().MakeItem(nItemID, nCount, 0);
}

// ---------------------------------------------------------------- paid gifts

void ItemRewardContents::ReceivePaidGift(int32_t nKey)
{
    const auto it = m_kPaidGifts.find(nKey);
    // A key whose record is already cleared sends nothing, so a second click on a received gift
    // makes no second request.
    if (it == m_kPaidGifts.end() || it->second.m_nType == 0)
        return;
    if (IsRefusedOutsidePcRoom(it->second)) {
        PrintMessageByCode(kMsgPcRoomOnly);
        return;
    }
    // The record goes only with a request that really leaves; the next list shows the server's state.
    cCliGame* pGame = SendingGameClient();
    if (pGame == nullptr)
        return;
    pGame->SendCash_3936(static_cast<uint16_t>(nKey));
    it->second = cItemData{};
}

void ItemRewardContents::ReceiveAllPaidGifts()
{
    // Counting the records that hold an item, not the map's entries, keeps a list of cleared gifts
    // from sending a frame without keys.
    if (CountPaidGifts() == 0 || g_pDataMng == nullptr)
        return;
    cData_Inven& kInven = g_pDataMng->GetInven();
    std::vector<uint16_t> kKeys;
    // One backup covers the whole loop. Each gift stays in the slots while the next is tried, so
    // they are tested together: with one free slot and two gifts that each need their own, the
    // first fits, the second does not, and nothing is requested.
    kInven.SaveSlots();
    for (const auto& [nKey, kGift] : m_kPaidGifts) {
        if (kGift.m_nType == 0)
            continue;
        if (IsRefusedOutsidePcRoom(kGift)) {
            // Each way out of the loop has to restore the slots, or the trial items would stay in
            // the player's inventory.
            kInven.RestoreSlots();
            PrintMessageByCode(kMsgPcRoomOnly);
            return;
        }
        if (TryIntoInventory(kGift.GetId(), kGift.GetCount()) != 0) {
            PrintMessageByCode(kMsgNoRoom);
            kInven.RestoreSlots();
            return;
        }
        // Keys are only gathered here; nothing leaves until every gift has passed, so one refusal
        // stops the whole request.
        kKeys.push_back(static_cast<uint16_t>(nKey));
    }
    // The additions only tested the room.
    kInven.RestoreSlots();

    cCliGame* pGame = SendingGameClient();
    if (pGame == nullptr)
        return;
    // The waits are registered only once a client that can send is at hand, one per key and ahead
    // of the frame. Unlike ReceivePaidGift, the records are not cleared here.
    for (const uint16_t nKey : kKeys)
        RegisterReceipt(nKey);
    pGame->SendCashKeys_3936(kKeys.data(), kKeys.size());
    // Held until the server's answer to the receipts (or the disconnect) clears it.
    pGame->SetCloseFlag(true);
}

// ---------------------------------------------------------------- compensations

void ItemRewardContents::SendCompensationFrame(cCliGame& kGame, uint8_t nFirst, const uint8_t* pIDs, size_t nIDs)
{
    // One wait with key 0 stands for the whole frame, however many reward ids it carries.
    RegisterReceipt(0);
    cPacket& kPacket = kGame.m_Packet;
    kPacket.Begin(protocol::TypeItemRewardTake);
    // The count byte comes first, then the ids: receiving rewards 7 and 12 together pushes 2, 7,
    // 12. The packet belongs to the game client, so it is filled, finished and sent in one go.
    kPacket.push(nFirst);
    for (size_t i = 0; i < nIDs; ++i)
        kPacket.push(pIDs[i]);
    kPacket.Finish();
    kGame.SendGuarded();
}

void ItemRewardContents::ReceiveCompensation(uint8_t nCount, uint8_t nRewardID)
{
    const CsRewardMng::sINFO* pReward = FindReward(nRewardID);
    if (pReward == nullptr || g_pDataMng == nullptr)
        return;
    cData_Inven& kInven = g_pDataMng->GetInven();
    kInven.SaveSlots();
    const uint32_t nLeft = TryIntoInventory(static_cast<uint32_t>(pReward->nItemId), pReward->nItemCount);
    // Restored before the result is looked at, so both outcomes leave the inventory as it was.
    kInven.RestoreSlots();
    if (nLeft != 0) {
        PrintMessageByCode(kMsgNoRoom);
        return;
    }
    // The entry stays in the list after the request; it becomes 0 through RemoveCompensation or
    // goes with the next list.
    if (cCliGame* pGame = SendingGameClient())
        SendCompensationFrame(*pGame, nCount, &nRewardID, 1);
}

void ItemRewardContents::ReceiveAllCompensations()
{
    if (CountCompensations() == 0 || g_pDataMng == nullptr)
        return;
    cData_Inven& kInven = g_pDataMng->GetInven();
    std::vector<uint8_t> kIDs;
    kInven.SaveSlots();
    for (const auto& [nKey, nRewardID] : m_kCompensations) {
        if (nRewardID == 0)
            continue;
        // The id is taken before its record is looked up, so an id without a reward record still
        // travels in the frame, only without a room test. ReceiveCompensation, in contrast, stops
        // on a missing record.
        kIDs.push_back(nRewardID);
        const CsRewardMng::sINFO* pReward = FindReward(nRewardID);
        if (pReward != nullptr &&
            TryIntoInventory(static_cast<uint32_t>(pReward->nItemId), pReward->nItemCount) != 0) {
            PrintMessageByCode(kMsgNoRoom);
            kInven.RestoreSlots();
            return;
        }
    }
    kInven.RestoreSlots();
    if (cCliGame* pGame = SendingGameClient())
        SendCompensationFrame(*pGame, static_cast<uint8_t>(kIDs.size()), kIDs.data(), kIDs.size());
}
