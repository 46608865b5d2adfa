// The NPC store: purchase and sale requests (3915, 3916) with their count byte, the consigned store's
// requests (3978, 3979), and the results the server sends back as game events 87, 88 and 90.
#include "client/network/cCliGame.h"

#include "client/network/FrameReads.h"
#include "client/network/GameEvents.h"
#include "client/network/GameProtocol.h"
#include "client/network/ItemPayloads.h"

#include "net/packet/cPacket.h"

#include <vector>

namespace {

// The count byte of a store request is reserved right after the NPC key and written once the entry is
// in: the request always carries one entry.
constexpr int kCountSlotID = 312;
constexpr int kCountSlotSize = 1;
constexpr uint8_t kOneEntry = 1;

// These sizes must equal the bytes that ReadFields takes per entry in the receivers below.
// CountFits uses them to judge the count, so a field added to an entry has to be added here as
// well.
constexpr int kBuyEntrySize = 9;   // index, item id, count, two bytes
constexpr int kSellEntrySize = 7;  // index, item id, count
// An item record is popped as one whole cItemData, so its size in memory is also its size on the
// wire. A member added to that struct changes the message format.
constexpr int kItemRecordSize = static_cast<int>(sizeof(cItemData));

// The slot is found by its id, so this works at any point between ReserveSlot and Finish, whatever
// was pushed in the meantime.
void WriteCount(cPacket& kPacket)
{
    if (uint8_t* pCount = kPacket.GetSlotPosition(kCountSlotID))
        *pCount = kOneEntry;
}

} // namespace

// ---------------------------------------------------------------- senders

void cCliGame::SendStore_3915(uint32_t nNpcKey, uint32_t nItemIndex, uint16_t nItemCount)
{
    m_Packet.Begin(protocol::TypeStoreBuy);
    m_Packet.push(nNpcKey);
    // The reservation fixes the place of the count byte: NPC key, count, then the entry. Moving it
    // below the next push would put the count in the middle of the entry.
    m_Packet.ReserveSlot(kCountSlotID, kCountSlotSize);
    m_Packet.push(nItemIndex);
    m_Packet.push(nItemCount);
    WriteCount(m_Packet);
    m_Packet.Finish();
    SendGuarded();
}

// This goes out under the same message type as SendStore_3915, but its entry has one more 16-bit
// word: 8 bytes where the other has 6. The count byte is 1 in both, so it does not tell the two
// forms apart.
void cCliGame::SendStore_3915b(uint32_t nNpcKey, uint32_t nItemIndex, uint16_t nItemCount, uint16_t nValue)
{
    m_Packet.Begin(protocol::TypeStoreBuy);
    m_Packet.push(nNpcKey);
    m_Packet.ReserveSlot(kCountSlotID, kCountSlotSize);
    m_Packet.push(nItemIndex);
    m_Packet.push(nItemCount);
    m_Packet.push(nValue);
    WriteCount(m_Packet);
    m_Packet.Finish();
    SendGuarded();
}

void cCliGame::SendStore_3916(uint32_t nNpcKey, uint8_t nInvenIndex, uint16_t nItemCount)
{
    // The count is known in advance, so it is passed as an ordinary value between the key and the
    // entry and needs no slot. The item is named by its one-byte inventory index, not by a 32-bit
    // index as in a purchase.
    SendValues(protocol::TypeStoreSell, nNpcKey, kOneEntry, nInvenIndex, nItemCount);
}

void cCliGame::SendStore_3978(uint32_t nA, uint16_t nB) { SendValues(protocol::TypeStore3978, nA, nB); }
void cCliGame::SendStore_3979(uint32_t nA) { SendValues(protocol::TypeStoreItems, nA); }

// ---------------------------------------------------------------- results

void cCliGame::RecvStoreBuy_3915()
{
    constexpr char kFunction[] = "cCliGame::RecvStoreBuy_3915";
    cPacket& kPacket = *GetPacket();
    net::sSTORE_BUY kBuy;
    uint8_t nCount = 0;
    // The count is checked against the rest of the frame before the list is sized: 3 entries need
    // 27 bytes. Because of this the reads in the loop don't test their results.
    if (!net::ReadFields(kPacket, kFunction, kBuy.nMoney, nCount) ||
        !net::CountFits(kPacket, nCount, kBuyEntrySize, kFunction))
        return;
    kBuy.kEntries.resize(nCount);
    for (net::sSTORE_BUY::sENTRY& kEntry : kBuy.kEntries)
        net::ReadFields(kPacket, kFunction, kEntry.nIndex, kEntry.nItemID, kEntry.nCount, kEntry.nA, kEntry.nB);
    // The payload is a local that is destroyed on return, so a handler that needs the entries
    // later must copy them.
    net::FireGameEvent(net::GE_STORE_BUY, &kBuy);
}

void cCliGame::RecvStoreSell_3916()
{
    constexpr char kFunction[] = "cCliGame::RecvStoreSell_3916";
    cPacket& kPacket = *GetPacket();
    net::sSTORE_SELL kSell;
    uint8_t nCount = 0;
    // It follows the same steps as the purchase result, but an entry ends after its count, so 3
    // entries need 21 bytes.
    if (!net::ReadFields(kPacket, kFunction, kSell.nMoney, nCount) ||
        !net::CountFits(kPacket, nCount, kSellEntrySize, kFunction))
        return;
    kSell.kEntries.resize(nCount);
    for (net::sSTORE_SELL::sENTRY& kEntry : kSell.kEntries)
        net::ReadFields(kPacket, kFunction, kEntry.nIndex, kEntry.nItemID, kEntry.nCount);
    net::FireGameEvent(net::GE_STORE_SELL, &kSell);
}

void cCliGame::RecvStoreItems_3979()
{
    constexpr char kFunction[] = "cCliGame::RecvStoreItems_3979";
    cPacket& kPacket = *GetPacket();
    uint32_t nCount = 0;
    // The count is 32 bits wide here, so this test must stay ahead of the vector: without it a bad
    // count would decide how much memory is allocated.
    if (!net::ReadFields(kPacket, kFunction, nCount) || !net::CountFits(kPacket, nCount, kItemRecordSize, kFunction))
        return;
    std::vector<cItemData> kItems(nCount);
    for (cItemData& kItem : kItems)
        kPacket.pop(kItem);
    net::FireGameEvent(net::GE_STORE_ITEMS, &kItems);
}

void cCliGame::RecvStoreResult_3978()
{
    constexpr char kFunction[] = "cCliGame::RecvStoreResult_3978";
    // This is the wire size of one entry from nFirst to nLast, including both option arrays. It
    // has to follow any change to the ReadFields call in the loop below.
    constexpr int kEntrySize = 46;
    constexpr uint8_t kResultValue = 0;
    constexpr uint8_t kResultList = 1;
    cPacket& kPacket = *GetPacket();
    uint8_t nResult = 0;
    if (!net::ReadFields(kPacket, kFunction, nResult))
        return;
    // The result byte decides the body: 0 is followed by one 32-bit value and fires its own event,
    // 1 by money and a list. Any other result is dropped without an event.
    if (nResult == kResultValue) {
        uint32_t nValue = 0;
        if (net::ReadFields(kPacket, kFunction, nValue))
            net::FireGameEvent(net::GE_CONSIGN_VALUE, &nValue);
        return;
    }
    if (nResult != kResultList)
        return;
    net::sCONSIGN_RESULT kResult;
    uint8_t nCount = 0;
    if (!net::ReadFields(kPacket, kFunction, kResult.nMoney, nCount) || !net::CountFits(kPacket, nCount, kEntrySize, kFunction))
        return;
    kResult.kEntries.resize(nCount);
    for (net::sCONSIGN_RESULT::sENTRY& kEntry : kResult.kEntries)
        net::ReadFields(kPacket, kFunction, kEntry.nFirst, kEntry.nItemID, kEntry.nCount, kEntry.aBytes[0], kEntry.aBytes[1],
                        kEntry.aBytes[2], kEntry.aOptionKinds, kEntry.aOptionValues, kEntry.nLast);
    net::FireGameEvent(net::GE_CONSIGN_RESULT, &kResult);
}

void cCliGame::RecvStoreInfo_3982()
{
    constexpr char kFunction[] = "cCliGame::RecvStoreInfo_3982";
    constexpr int kPairSize = 8;
    cPacket& kPacket = *GetPacket();
    net::sSTORE_INFO kInfo;
    uint32_t nCount = 0;
    // Six header values come before the count, and all are read in one call so that a failure
    // leaves before the list is sized. Each pair is two 32-bit words, so 4 pairs need 32 bytes.
    if (!net::ReadFields(kPacket, kFunction, kInfo.nA, kInfo.nB, kInfo.nC, kInfo.nD, kInfo.nE, kInfo.nF, nCount) ||
        !net::CountFits(kPacket, nCount, kPairSize, kFunction))
        return;
    kInfo.kPairs.resize(nCount);
    for (std::pair<uint32_t, uint32_t>& kPair : kInfo.kPairs)
        net::ReadFields(kPacket, kFunction, kPair.first, kPair.second);
    net::FireGameEvent(net::GE_STORE_INFO, &kInfo);
}
