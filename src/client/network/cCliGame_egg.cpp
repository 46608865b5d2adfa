// Eggs: the egg scan's finds (3922), the egg sale (3923), items gained from a box answer (3937), a partner
// hatched from an egg item (3955) and the senders of the egg, hatch and partner-name requests.
#include "client/network/cCliGame.h"

#include "client/network/FrameReads.h"
#include "client/network/GameEvents.h"
#include "client/network/GamePayloads.h"
#include "client/network/GameProtocol.h"
#include "client/network/GameRules.h"
#include "client/network/ItemPayloads.h"
#include "client/network/MessageFields.h"
#include "client/network/port/IGameCharacter.h"
#include "client/network/port/IGameWorld.h"
#include "client/network/port/IPlayerData.h"
#include "client/network/port/WindowTypes.h"

#include "client/shell/IMessageBoxes.h"
#include "client/shell/IWindows.h"

#include "net/NetLog.h"
#include "net/packet/cPacket.h"

namespace {

// Given to CompleteRequestItems with each item of a 3937 answer.
constexpr int32_t kRequestItemGain = 11;
constexpr uint8_t kGainedFlag = 1;
// The own tamer's box-opening animations and the one that ends them.
constexpr uint32_t kOpeningAniFirst = 901107;
// Either opening animation counts as a box being opened. RecvItemGain_3937 changes the tamer only
// when one of the two is playing.
constexpr uint32_t kOpeningAniSecond = 901108;
constexpr uint32_t kOpenedAni = 901109;
constexpr int32_t kControlSlotAction = 1;

// The next entry's item id, or false at an id of 0 or at the frame's end.
bool NextItemID(cPacket& kPacket, uint32_t& nItemID)
{
    // Fewer than four bytes left is treated as the normal end of the list, so no short frame is
    // reported and the remaining bytes stay unread.
    if (kPacket.GetReadRemaining() < static_cast<int>(sizeof nItemID))
        return false;
    kPacket.pop(nItemID);
    return nItemID != 0;
}

} // namespace

// ---------------------------------------------------------------- senders

void cCliGame::SendPartner_3922(uint32_t nOpenValue, uint32_t nNpcID, uint32_t nIndex)
{
    SendValues(protocol::TypeEggScan, nOpenValue, nNpcID, nIndex);
}

void cCliGame::SendPartner_3923(uint32_t nOpenValue, uint32_t nNpcID, uint32_t nIndex)
{
    SendValues(protocol::TypeEggSell, nOpenValue, nNpcID, nIndex);
    // Fired as soon as the request has been handed over, without waiting for the server. The
    // answer has its own event, GE_EGG_SOLD.
    net::FireGameEvent(net::GE_EGG_SELL_OPENED, nullptr);
}

void cCliGame::SendMsgBoxAnswer_3937(uint32_t nValue) { SendValues(protocol::TypeItemGain, nValue); }
void cCliGame::SendHatch_3946(uint32_t nValue) { SendValues(protocol::TypeHatch3946, nValue); }
void cCliGame::SendHatch_3947(uint32_t nValue) { SendValues(protocol::TypeHatch3947, nValue); }

void cCliGame::SendMisc_3955(uint32_t nPosition, uint32_t nSlot, const wchar_t* szName)
{
    m_Packet.Begin(protocol::TypeItemHatch);
    m_Packet.push(nPosition);
    m_Packet.push(nSlot);
    // The name goes last, after the two numbers.
    PushWideCString(m_Packet, szName);
    m_Packet.Finish();
    SendGuarded();
}

// ---------------------------------------------------------------- answers

void cCliGame::RecvEggScan_3922()
{
    constexpr char kFunction[] = "cCliGame::RecvEggScan_3922";
    cPacket& kPacket = *GetPacket();
    IWindows& kWindows = GetWindows();
    // Ends the window's wait before any entry is read, so an answer with an empty list releases it
    // too.
    if (kWindows.IsShowWindow(WT_OVREL_SCAN))
        kWindows.EndWindowWait(WT_OVREL_SCAN);
    net::FireGameEvent(net::GE_EGG_SCAN_BEGIN, nullptr);
    net::sEGG_SCAN_ENTRY kEntry;
    while (NextItemID(kPacket, kEntry.nItemID)) {
        // An entry cut off after its id ends the loop. The entries before it have already been
        // added and stay in the inventory.
        if (!net::ReadFields(kPacket, kFunction, kEntry.nRate, kEntry.nCount, kEntry.nTime))
            break;
        // Only the display depends on the window. The item is added below even if the player has
        // closed it.
        if (kWindows.IsShowWindow(WT_OVREL_SCAN))
            net::FireGameEvent(net::GE_EGG_SCAN_ENTRY, &kEntry);
        net::GetPlayerData().AddInvenItem(
            net::MakeItemSlot(kEntry.nItemID, static_cast<uint16_t>(kEntry.nCount), kEntry.nRate, kGainedFlag, kEntry.nTime, true),
            false);
    }
    if (kWindows.IsShowWindow(WT_OVREL_SCAN))
        kWindows.RefreshWindow(WT_OVREL_SCAN, 0, 0);
}

void cCliGame::RecvEggSell_3923()
{
    net::sEGG_SOLD kSold;
    // On a failed read neither the event nor the window refresh happens, so no half-read sale is
    // shown.
    if (!net::ReadFields(*GetPacket(), "cCliGame::RecvEggSell_3923", kSold.nA, kSold.nMoney))
        return;
    net::FireGameEvent(net::GE_EGG_SOLD, &kSold);
    IWindows& kWindows = GetWindows();
    if (kWindows.IsShowWindow(WT_OVREL_SELL))
        kWindows.RefreshWindow(WT_OVREL_SELL, 0, 0);
}

void cCliGame::RecvItemGain_3937()
{
    constexpr char kFunction[] = "cCliGame::RecvItemGain_3937";
    cPacket& kPacket = *GetPacket();
    uint32_t nItemID = 0;
    while (NextItemID(kPacket, nItemID)) {
        uint8_t nRate = 0;
        uint16_t nCount = 0;
        uint32_t nTime = 0;
        if (!net::ReadFields(kPacket, kFunction, nRate, nCount, nTime))
            break;
        const cItemData kItem = net::MakeItemSlot(nItemID, nCount, nRate, kGainedFlag, nTime, true);
        // Each entry is completed by itself as a list of one, so those before a cut-off entry
        // still count.
        net::GetPlayerData().CompleteRequestItems(kRequestItemGain, 1, &kItem);
    }
    net::IGameCharacter* pTamer = net::GetGameWorld().GetTamerUser();
    if (pTamer == nullptr)
        return;
    const uint32_t nAni = pTamer->GetAnimation();
    // Any other animation means the tamer is no longer opening a box, so its lock and animation
    // are left alone.
    if (nAni != kOpeningAniFirst && nAni != kOpeningAniSecond)
        return;
    // The lock is released together with the change to the closing animation, and this happens
    // even when the list held no items.
    pTamer->SetControlLock(kControlSlotAction, false);
    pTamer->SetAnimation(kOpenedAni, 1.0f);
}

void cCliGame::RecvRClickPelkoHatch()
{
    constexpr char kFunction[] = "cCliGame::RecvRClickPelkoHatch";
    constexpr int kMsgHatchRefused = 30535;
    constexpr uint32_t kTacticsRecords = 7; // the mercenary records 0 to 6: slots 1 to 7
    cPacket& kPacket = *GetPacket();
    uint8_t nSuccess = 0;
    if (!net::ReadFields(kPacket, kFunction, nSuccess))
        return;
    // A refusal is just this one byte as far as the code reads; the other fields are read only
    // after a success.
    if (nSuccess == 0) {
        PrintMessageByCode(kMsgHatchRefused);
        return;
    }
    uint32_t nPosition = 0;
    uint32_t nSlot = 0;
    sStartCharacterEntry kEntry;
    // The tests run left to right, which is also the frame's order: position, slot, then the
    // partner record. The short-frame check comes last, and nothing is stored until all have
    // passed.
    if (!net::ReadFields(kPacket, kFunction, nPosition, nSlot) || !ReadPartnerRecord(kPacket, kEntry) ||
        IsShortFrame(kPacket, kFunction))
        return;
    // Checked before the subtraction below. A slot of 0 would otherwise become record -1, and 8
    // would become record 7, past the last one.
    if (nSlot < 1 || nSlot > kTacticsRecords) {
        NET_LOG_ERROR(kFunction, "slot %u dropped", nSlot);
        return;
    }
    net::IPlayerData& kData = net::GetPlayerData();
    // Slots count from 1 and records from 0, so slot 1 fills record 0 and slot 7 fills record 6.
    kData.SetTacticsCharInfo(static_cast<int32_t>(nSlot) - 1, kEntry);
    cItemData kEgg{};
    // The egg is copied out before TakeOneInvenItem uses it up, because the capture animation
    // needs its id and the slot may be empty afterwards.
    kData.GetItemSlot(net::IPlayerData::CONTAINER_INVEN, static_cast<int32_t>(nPosition), kEgg);
    net::StartCaptureAnimation(kEgg.GetId());
    net::TakeOneInvenItem(static_cast<int32_t>(nPosition));
    AnnounceHatchedPartner(kEntry);
    // The event takes a pointer, so the zero needs a variable of its own.
    uint32_t nZero = 0;
    net::FireGameEvent(net::GE_EGG_HATCHED, &nZero);
}
