// Cash storage: the storage's records (3930, 3935), a record taken into the inventory or the equipment
// (3936), the cash shop's values (3931) and the cash request's result (3929), with their senders.
#include "client/network/cCliGame.h"

#include "client/network/CarePayloads.h"
#include "client/network/FrameReads.h"
#include "client/network/GameEvents.h"
#include "client/network/GameProtocol.h"
#include "client/network/ItemPayloads.h"
#include "client/network/port/IPlayerData.h"

#include "net/NetLog.h"
#include "net/packet/cPacket.h"

#include <vector>

namespace {

// Sends the cash requests and turns their answers into player data changes, game events and
// completed requests. An answer with fixed fields is read whole before it has any effect, while a
// record list whose count cannot be read simply comes back empty. Requests are matched by number:
// SendCash_3936 registers 40 and RecvCashTake_3936 completes it; the list answers complete 4 and
// 16 and hand their records over in the same call. Plain values go out through SendValues, and
// only the variable key list is built step by step in m_Packet.
constexpr int kCashRecords = 49; // what cData_Cash holds
constexpr int kItemRecordSize = static_cast<int>(sizeof(cItemData));
constexpr int32_t kRequestCashResult = 2;
constexpr int32_t kRequestCashStorage = 4;
constexpr int32_t kRequestCashList = 16;
constexpr int32_t kRequestCashTake = 40;

constexpr uint8_t kTakeToInven = 0;
constexpr uint8_t kTakeToEquip = 1;
// Equipment indexes from 13 on travel 21 higher than the slot they name.
constexpr int kEquipIndexShiftFrom = 13;
constexpr int kEquipIndexShift = 21;
constexpr int kEquipSlots = 12;
constexpr int32_t kRewardKindCash = 2;

// A signed count of whole records: none for a count below 1; the records that end inside the frame,
// of which the first 49 are kept.
std::vector<cItemData> ReadCashRecords(cPacket& kPacket, const char* szFunction)
{
    int16_t nCount = 0;
    std::vector<cItemData> kItems;
    // A failed read and a count of 0 or less look the same to the callers, which then complete
    // their request with no records.
    if (!net::ReadFields(kPacket, szFunction, nCount) || nCount <= 0)
        return kItems;
    // Records past the 49th are still popped so that the read position moves over them: a count of
    // 60 with 60 whole records pops 60 and keeps 49. A partial record at the end is not touched.
    for (int i = 0; i < nCount && kPacket.GetReadRemaining() >= kItemRecordSize; ++i) {
        cItemData kItem{};
        kPacket.pop(kItem);
        if (static_cast<int>(kItems.size()) < kCashRecords)
            kItems.push_back(kItem);
    }
    return kItems;
}

} // namespace

// ---------------------------------------------------------------- senders

void cCliGame::SendCashStorageOpen_3930() { SendValues(protocol::TypeCashStorageOpen); }
void cCliGame::SendCashList_3935() { SendValues(protocol::TypeCashList); }

void cCliGame::SendCash_3936(uint16_t nKey)
{
    // Registered before the keys go out, so the request is already known when the answer completes
    // it. SendCashKeys_3936 called on its own registers nothing.
    net::GetPlayerData().RegisterRequest(kRequestCashTake);
    SendCashKeys_3936(&nKey, 1);
}

void cCliGame::SendCashKeys_3936(const uint16_t* pKeys, size_t nKeys)
{
    m_Packet.Begin(protocol::TypeCashTake);
    m_Packet.push(static_cast<uint16_t>(nKeys));
    for (size_t i = 0; i < nKeys; ++i)
        m_Packet.push(pKeys[i]);
    m_Packet.Finish();
    SendGuarded();
}

void cCliGame::SendCashShop_3931(uint16_t nValue) { SendValues(protocol::TypeCashShop3931, nValue); }
void cCliGame::SendItem_3929(uint32_t nA, uint32_t nB, int16_t nC) { SendValues(protocol::TypeCashResult, nA, nB, nC); }

// ---------------------------------------------------------------- answers

void cCliGame::RecvCashStorage_3930()
{
    std::vector<cItemData> kItems = ReadCashRecords(*GetPacket(), "cCliGame::RecvCashStorage_3930");
    // The event carries a pointer to a local vector, so a listener that needs the records after
    // this method returns has to copy them.
    net::FireGameEvent(net::GE_CASH_STORAGE, &kItems);
    net::GetPlayerData().CompleteRequestItems(kRequestCashStorage, static_cast<int32_t>(kItems.size()), kItems.data());
}

void cCliGame::RecvCashItems_3935()
{
    std::vector<cItemData> kItems = ReadCashRecords(*GetPacket(), "cCliGame::RecvCashItems_3935");
    net::GetPlayerData().CompleteRequestItems(kRequestCashList, static_cast<int32_t>(kItems.size()), kItems.data());
}

void cCliGame::RecvCashTake_3936()
{
    constexpr char kFunction[] = "cCliGame::RecvCashTake_3936";
    uint8_t nTarget = 0;
    uint8_t nIndex = 0;
    uint32_t nItemID = 0;
    uint16_t nCount = 0;
    uint8_t nRate = 0;
    uint32_t nTime = 0;
    uint16_t nValue = 0;
    if (!net::ReadFields(*GetPacket(), kFunction, nTarget, nIndex, nItemID, nCount, nRate, nTime, nValue))
        return;
    net::IPlayerData& kData = net::GetPlayerData();
    kData.RecheckQuests();
    const cItemData kItem = net::MakeItemSlot(nItemID, nCount, nRate, 0, nTime, false);
    // A target other than 0 or 1 stores nothing, yet the note and the completion below still run,
    // so request 40 is answered either way.
    if (nTarget == kTakeToInven) {
        kData.AddInvenItem(kItem, true);
    } else if (nTarget == kTakeToEquip) {
        // Indexes 0 to 11 are slots as they stand and 21 to 32 become slots 0 to 11. Index 12
        // stays 12 and 13 to 20 turn negative (13 gives -8), so the range check below turns them
        // away.
        const int nSlot = nIndex >= kEquipIndexShiftFrom ? nIndex - kEquipIndexShift : nIndex;
        if (nSlot >= 0 && nSlot < kEquipSlots)
            kData.SetEquipSlot(nSlot, kItem);
        else
            NET_LOG_ERROR(kFunction, "equipment index %d names no slot", static_cast<int>(nIndex));
    }
    // Second check, after the item has been placed; moved above the placing it would run on data
    // without the new item.
    kData.RecheckQuests();
    sITEM_REWARD_NOTE kNote;
    kNote.nKind = kRewardKindCash;
    kNote.nSecond = nValue;
    kNote.nFirst = 0;
    net::FireGameEvent(net::GE_ITEM_REWARD, &kNote);
    kData.CompleteRequest(kRequestCashTake, nValue);
    // The close flag is looked at last, after the request is completed, and goes only when the
    // cash state word is 0.
    if (kData.GetCashStateWord() == 0 && GetCloseFlag())
        SetCloseFlag(false);
}

void cCliGame::RecvCashResult_3929()
{
    uint8_t nResult = 0;
    uint64_t nValue = 0;
    // A short frame completes nothing, so request 2 is left as it was.
    if (net::ReadFields(*GetPacket(), "cCliGame::RecvCashResult_3929", nResult, nValue))
        net::GetPlayerData().CompleteRequestValue(kRequestCashResult, nResult, nValue);
}

void cCliGame::RecvCashShop_3931()
{
    net::sCASH_SHOP_VALUES kValues;
    if (net::ReadFields(*GetPacket(), "cCliGame::RecvCashShop_3931", kValues.nA, kValues.nB, kValues.nC, kValues.nD,
                        kValues.nE, kValues.nF, kValues.nG, kValues.nH, kValues.nI, kValues.nJ))
        net::FireGameEvent(net::GE_CASH_SHOP_VALUES, &kValues);
}
