// The game client's partner care messages: the care slot list and its storage moves, the care-slot
// actions, the own partner's evolution slots, a partner's enchant values and the battle tag.
#include "client/network/cCliGame.h"

#include "client/network/CarePayloads.h"
#include "client/network/GameEvents.h"
#include "client/network/GameProtocol.h"
#include "client/network/MessageFields.h"
#include "client/network/port/IGameCharacter.h"
#include "client/network/port/IGameWindows.h"
#include "client/network/port/IGameWorld.h"
#include "client/network/port/IPlayerData.h"

#include "client/shell/IMessageBoxes.h"

#include "client/table/CsBaseMng.h"

#include "net/packet/cPacket.h"

#include <algorithm>
#include <cstring>

namespace {

using net::IGameCharacter;
using Entry = sStartCharacterEntry;

constexpr uint32_t kSlotRequestDone = 1888; // the list's end: request 3 is answered
// Ends the list without completing the request. Both end marks travel in the same word as the slot
// numbers, so real slots have to stay clear of 1888 and 1999.
constexpr uint32_t kSlotListEnd = 1999;
constexpr int32_t kRequestCareSlots = 3;
constexpr int32_t kRequestBattleTag = 31;
constexpr uint32_t kPositionBase = 1000;
// The number of positions in a full care slot list and of orders in message 3226. Neither count is
// sent, so changing this shifts every read that follows in those frames.
constexpr int kPositionCount = 3;
constexpr int kWaitingBox = 10019;
constexpr int kMsgTacticsRefused = 11014;
constexpr int32_t kCareSlotSound = 19;
constexpr int32_t kBattleTagItemType = 164;
constexpr char kBattleTagEffect[] = "system\\BattleTag.nif";
constexpr uint32_t kBattleTagFlags = 528;

// The hit sound of each tamer model that has one.
struct sTAMER_HIT_SOUND
{
    uint32_t nModelID;
    const char* szFile;
};
constexpr sTAMER_HIT_SOUND kTamerHitSounds[] = {
    {80001, "game\\Tamer_Hit_80001.wav"},
    {80002, "game\\Tamer_Hit_80002.wav"},
    {80003, "game\\Tamer_Hit_80003.wav"},
    {80004, "game\\Tamer_Hit_80004.wav"},
};
// A new sound needs this count raised as well, or the build stops here.
static_assert(std::size(kTamerHitSounds) == 4);

// Returns null for a model that is not in the table, so the caller has to test the result before
// playing it.
const char* TamerHitSound(uint32_t nModelID)
{
    for (const sTAMER_HIT_SOUND& kSound : kTamerHitSounds)
        if (kSound.nModelID == nModelID)
            return kSound.szFile;
    return nullptr;
}

int32_t CareSlotCount()
{
    // Without the base table the count is 0, and RecvPelkoCareSlotList then reads no records at
    // all.
    return g_pBaseMng != nullptr ? g_pBaseMng->GetLimit().nPelkoArchiveSlots : 0;
}

// The rest of a care slot entry after its slot word: the partner record (evolution slots from slot 1),
// the 3, 10 and 1 words and up to 17 record entries (those past 17 are read and dropped). False when the
// entry ran past the frame.
bool ReadCareEntry(cPacket& kPacket, Entry& kEntry)
{
    // The reads follow the order of the frame and are not tested one by one; the packet's
    // malformed state is tested at the end and decides the result.
    cCliGame::ReadPartnerRecord(kPacket, kEntry, 1);
    for (uint16_t& nWord : kEntry.aThreeWords)
        kPacket.pop(nWord);
    for (uint16_t& nWord : kEntry.aTenWords)
        kPacket.pop(nWord);
    kPacket.pop(kEntry.nWordF);
    uint8_t nCount = 0;
    kPacket.pop(nCount);
    // Only the stored count is capped. For a count of 20 it becomes 17, while the loop still reads
    // all 20 so that the next slot word is found in its place.
    kEntry.nEntryCount = static_cast<uint8_t>(std::min<int>(nCount, Entry::kEntryCount));
    // Testing the malformed state on each pass stops a large count from looping on after the frame
    // has run out.
    for (int i = 0; i < nCount && !kPacket.IsMalformed(); ++i) {
        Entry::sENTRY kRead;
        kPacket.pop(kRead.nKey);
        // Each 8-byte part is a block taken only when it lies inside the frame.
        if (kPacket.GetReadRemaining() >= 8)
            kPacket.PopBlock(&kRead.aValue[0], 8);
        if (kPacket.GetReadRemaining() >= 8)
            kPacket.PopBlock(&kRead.aValue[2], 8);
        // Keeps entries past the end of the array from being written; they were read only to move
        // the packet forward.
        if (i < Entry::kEntryCount)
            kEntry.aEntry[i] = kRead;
    }
    return !kPacket.IsMalformed();
}

} // namespace

// ---------------------------------------------------------------- senders

void cCliGame::SendItem_3204(uint32_t nNpc)
{
    // m_Packet is a member shared by the senders here, so each has to go through Begin, its
    // pushes, Finish and SendGuarded before another one starts.
    m_Packet.Begin(protocol::TypeCareSlotList);
    m_Packet.push(nNpc);
    m_Packet.push(static_cast<uint32_t>(0));
    m_Packet.Finish();
    SendGuarded();
}

void cCliGame::SendPartnerStorage_3201(uint32_t nFirst, uint32_t nSecond, uint32_t nNpcID)
{
    m_Packet.Begin(protocol::TypePartnerStorage);
    m_Packet.push(nFirst);
    m_Packet.push(nSecond);
    m_Packet.push(nNpcID);
    m_Packet.Finish();
    SendGuarded();
}

void cCliGame::SendPartnerStorage_3243(uint32_t nPosition1, uint32_t nPosition2, uint32_t nNpcID)
{
    // Both positions have to be 1000 or more: 999 with 1000 sends nothing, and the caller is not
    // told. The test stands before Begin so that a refused swap leaves m_Packet untouched.
    if (nPosition1 < kPositionBase || nPosition2 < kPositionBase)
        return;
    m_Packet.Begin(protocol::TypeStorageSwap);
    m_Packet.push(nPosition1);
    m_Packet.push(nPosition2);
    m_Packet.push(nNpcID);
    m_Packet.Finish();
    SendGuarded();
}

void cCliGame::SendPartnerStorage_3226()
{
    // The request has no fields, but it still goes through Begin and Finish like the others.
    m_Packet.Begin(protocol::TypeStorageOrders);
    m_Packet.Finish();
    SendGuarded();
}

void cCliGame::SendTactics_3227(uint8_t nSlot, uint32_t nFirst, uint32_t nSecond)
{
    m_Packet.Begin(protocol::TypeTactics3227);
    // The slot goes out as one byte, ahead of two 32-bit values; the parameter types set these
    // widths.
    m_Packet.push(nSlot);
    m_Packet.push(nFirst);
    m_Packet.push(nSecond);
    m_Packet.Finish();
    SendGuarded();
}

void cCliGame::SendTactics_3229(uint8_t nSlot)
{
    m_Packet.Begin(protocol::TypeTactics3229);
    m_Packet.push(nSlot);
    m_Packet.Finish();
    SendGuarded();
}

void cCliGame::SendTactics_3231(uint32_t nFirst, uint32_t nPosition)
{
    m_Packet.Begin(protocol::TypeTactics3231);
    m_Packet.push(nFirst);
    m_Packet.push(nPosition);
    m_Packet.Finish();
    SendGuarded();
}

// ---------------------------------------------------------------- the care slot list

void cCliGame::RecvPelkoCareSlotList()
{
    // Works in two parts. The header has to be complete or the whole list is dropped; the records
    // after it are read as far as they go, and the event is fired with those that were read whole.
    cPacket& kPacket = *GetPacket();
    sCARE_SLOT_LIST kList;
    kPacket.pop(kList.nListKind);
    // Only a full list carries the open slots and the positions. For any other kind the records
    // follow directly after the kind, so reading these fields then would misplace everything
    // behind them.
    if (kList.nListKind == sCARE_SLOT_LIST::kFullList) {
        kPacket.pop(kList.nOpenSlots);
        for (int32_t nOrder = 0; nOrder < kPositionCount; ++nOrder) {
            uint32_t nPosition = 0;
            kPacket.pop(nPosition);
            // The map goes from position to order: positions 1003, 1001, 1003 give 1003 order 0
            // and 1001 order 1.
            kList.mapPositions.emplace(nPosition, nOrder); // a repeated position keeps its first order
        }
    }
    if (IsShortFrame(kPacket, "cCliGame::RecvPelkoCareSlotList"))
        return;
    // With a count of 0 the loop below is skipped, but the list event is still fired, without
    // records.
    kList.nSlotCount = CareSlotCount();
    bool bRequestDone = false;
    // Bounded by the table's slot count and by the frame: a list cut short ends where the frame does.
    uint32_t nSlot = 0;
    while (kList.nSlotCount > 0 && kPacket.GetReadRemaining() > 0) {
        kPacket.pop(nSlot);
        // Both end marks are tested before ReadCareEntry, because no record follows them.
        if (nSlot == kSlotRequestDone) {
            net::GetPlayerData().CompleteRequest(kRequestCareSlots, 0);
            // Remembered here so that the done event can be fired after the list event rather than
            // from inside the loop.
            bRequestDone = true;
            break;
        }
        if (nSlot == kSlotListEnd)
            break;
        // Each record gets its own shared object, so a handler may keep one by copying the pointer
        // after kList is gone. A record that fails to read is dropped, and those before it stay.
        auto pEntry = std::make_shared<Entry>();
        if (!ReadCareEntry(kPacket, *pEntry))
            break;
        kList.mapRecords.emplace(nSlot, std::move(pEntry)); // the first record of a slot is kept
        // The test comes after the record is stored: with a count of 10, a record for slot 9 lets
        // the loop go on, while one for slot 10 is kept and ends it.
        if (nSlot >= static_cast<uint32_t>(kList.nSlotCount))
            break;
    }
    // Handlers get the list first and the done event second, both with the same payload, so the
    // records are already known when the list is reported as done.
    net::FireGameEvent(net::GE_CARE_SLOT_LIST, &kList);
    if (bRequestDone)
        net::FireGameEvent(net::GE_CARE_SLOT_LIST_DONE, &kList);
}

void cCliGame::RecvCareSlotCount_3205()
{
    cPacket& kPacket = *GetPacket();
    uint32_t nCount = 0;
    kPacket.pop(nCount);
    if (IsShortFrame(kPacket, "cCliGame::RecvCareSlotCount_3205"))
        return;
    net::FireGameEvent(net::GE_CARE_SLOT_COUNT, &nCount);
    net::GetGameWindows().PlayInterfaceSound(kCareSlotSound);
}

// ---------------------------------------------------------------- storage and care-slot actions

void cCliGame::RecvPartnerStorage_3201()
{
    cPacket& kPacket = *GetPacket();
    // The payload is the array itself, so handlers get a pointer to three uint32_t values in the
    // order of the frame.
    uint32_t aValue[3] = {};
    for (uint32_t& nValue : aValue)
        kPacket.pop(nValue);
    if (IsShortFrame(kPacket, "cCliGame::RecvPartnerStorage_3201"))
        return;
    net::FireGameEvent(net::GE_STORAGE_COST, aValue);
}

void cCliGame::RecvPartnerStorage_3243()
{
    cPacket& kPacket = *GetPacket();
    sSTORAGE_SWAP kSwap;
    kPacket.pop(kSwap.nFirstPosition);
    kPacket.pop(kSwap.nSecondPosition);
    if (IsShortFrame(kPacket, "cCliGame::RecvPartnerStorage_3243"))
        return;
    net::FireGameEvent(net::GE_STORAGE_SWAP, &kSwap);
}

void cCliGame::RecvPartnerStorage_3226()
{
    cPacket& kPacket = *GetPacket();
    StorageOrders kOrders;
    for (int32_t nOrder = 0; nOrder < kPositionCount; ++nOrder) {
        sSTORAGE_ORDER& kOrder = kOrders[nOrder];
        // The order number is the place in the frame and is not sent; only the three values after
        // it are read.
        kOrder.nOrder = nOrder;
        kPacket.pop(kOrder.nFirst);
        kPacket.pop(kOrder.nSecond);
        kPacket.pop(kOrder.nThird);
    }
    if (IsShortFrame(kPacket, "cCliGame::RecvPartnerStorage_3226"))
        return;
    // The waiting box closes only after a complete frame, once handlers have taken the orders. A
    // short frame returns above and leaves it open.
    net::FireGameEvent(net::GE_STORAGE_ORDERS, &kOrders);
    CloseMessageBoxByCode(kWaitingBox, false);
}

void cCliGame::RecvTactics_3227()
{
    cPacket& kPacket = *GetPacket();
    uint8_t nValue = 0;
    uint32_t aPayload[2] = {};
    kPacket.pop(nValue);
    // Read straight into the second element because the byte comes first in the frame; the byte is
    // widened into the first element once the frame has proved complete.
    kPacket.pop(aPayload[1]);
    if (IsShortFrame(kPacket, "cCliGame::RecvTactics_3227"))
        return;
    aPayload[0] = nValue;
    net::FireGameEvent(net::GE_TACTICS_3227, aPayload);
}

void cCliGame::RecvTactics_3229()
{
    cPacket& kPacket = *GetPacket();
    uint8_t nValue = 0;
    kPacket.pop(nValue);
    if (IsShortFrame(kPacket, "cCliGame::RecvTactics_3229"))
        return;
    // Widened so that the pointer given to handlers leads to a full 32-bit value and not to a
    // single byte.
    uint32_t nPayload = nValue;
    net::FireGameEvent(net::GE_TACTICS_3229, &nPayload);
}

void cCliGame::RecvTactics_3231()
{
    cPacket& kPacket = *GetPacket();
    sTACTICS_PAIR kPair;
    kPacket.pop(kPair.nFirst);
    if (IsShortFrame(kPacket, "cCliGame::RecvTactics_3231"))
        return;
    // A refusal is tested before the second value is read, so a frame that ends after the -1 is
    // handled as an answer and not as a short frame. It fires no event, but it prints a message
    // and closes the waiting box.
    if (kPair.nFirst == -1) {
        PrintMessageByCode(kMsgTacticsRefused);
        CloseMessageBoxByCode(kWaitingBox, false);
        return;
    }
    kPacket.pop(kPair.nSecond);
    if (IsShortFrame(kPacket, "cCliGame::RecvTactics_3231"))
        return;
    net::FireGameEvent(net::GE_TACTICS_3231, &kPair);
}

// ---------------------------------------------------------------- evolution slots and enchant values

void cCliGame::RecvEvolutionSlots_3213()
{
    cPacket& kPacket = *GetPacket();
    uint8_t nCount = 0;
    kPacket.pop(nCount);
    if (IsShortFrame(kPacket, "cCliGame::RecvEvolutionSlots_3213"))
        return;
    uint8_t aSlots[Entry::kEvoSlotCount][Entry::kEvoSlotSize] = {};
    // The returned number, not the received nCount, goes on to both users of the array, so they
    // take only as many slots as were kept.
    const uint8_t nKept = ReadEvoSlotsFromOne(kPacket, nCount, aSlots);
    net::GetPlayerData().SetPelkoEvoSlots(nKept, aSlots);
    // The slots live in the player data and on the partner object. The first is set even when
    // there is no partner object; a change to one call has to be matched in the other.
    if (IGameCharacter* pPelko = net::GetGameWorld().GetPelkoUser(0))
        pPelko->SetEvoSlots(nKept, aSlots);
}

void cCliGame::RecvEnchantValues_3214()
{
    cPacket& kPacket = *GetPacket();
    uint16_t nIndex = 0;
    uint16_t aValue[5] = {};
    kPacket.pop(nIndex);
    for (uint16_t& nValue : aValue)
        kPacket.pop(nValue);
    // The index may still be 0 from its start value if the frame was short. That does no harm,
    // because the test below returns before the partner found is used.
    IGameCharacter* pPelko = net::GetGameWorld().GetPelko(nIndex);
    if (IsShortFrame(kPacket, "cCliGame::RecvEnchantValues_3214") || pPelko == nullptr)
        return;
    // The enchant level (stored one lower) and the attack, block, critical and evasion levels.
    sENCHANT_STAT kStat;
    // The current values are loaded first, so that fields this message does not carry survive the
    // SetEnchantStat below.
    pPelko->GetEnchantStat(kStat);
    // A received level of 5 is stored as 4. The subtraction is done in int, hence the cast back to
    // 16 bits.
    kStat.nKind = static_cast<uint16_t>(aValue[0] - 1);
    kStat.nAttack = aValue[1];
    kStat.nBlock = aValue[2];
    kStat.nCritical = aValue[3];
    kStat.nEvasion = aValue[4];
    pPelko->SetEnchantStat(kStat);
    pPelko->ShowLevelEffect();
}

// ---------------------------------------------------------------- battle tag

void cCliGame::RecvBattleTag_3209()
{
    // The item is taken before the tamer is looked up, so this happens even when there is no tamer
    // object to show the effect on.
    net::GetPlayerData().TakeItemOfType(kBattleTagItemType, 0);
    IGameCharacter* pTamer = net::GetGameWorld().GetTamerUser();
    if (pTamer == nullptr)
        return;
    pTamer->AddEffect(kBattleTagEffect, 1.0f, kBattleTagFlags, 0.0f);
    // The sound is optional: a tamer whose model is not in the table gets the effect alone.
    if (const char* szSound = TamerHitSound(pTamer->GetModelID()))
        pTamer->PlaySound(szSound);
}

void cCliGame::RecvBattleTag_3210()
{
    // Completes request 31 without reading the frame; the effect and the sound belong to 3209
    // above.
    net::GetPlayerData().CompleteRequest(kRequestBattleTag, 0);
}
