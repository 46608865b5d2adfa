// Bags, warehouses and slot time-outs: the inventory's open slot count (3924), the warehouse's size
// (3925), a slot whose time ran out (3983), the relocation's name check (50001) and its request and
// answer (3985), the windows the server closes (3943) and the close flag it clears (3944).
#include "client/network/cCliGame.h"

#include "client/network/FrameReads.h"
#include "client/network/GameEvents.h"
#include "client/network/GamePayloads.h"
#include "client/network/GameProtocol.h"
#include "client/network/ItemPayloads.h"
#include "client/network/MessageFields.h"
#include "client/network/port/IPlayerData.h"
#include "client/network/port/WindowTypes.h"

#include "client/shell/IMessageBoxes.h"
#include "client/shell/IWindows.h"

#include "net/NetLog.h"
#include "net/packet/cPacket.h"

#include <array>

namespace {

using net::IPlayerData;

// FireAchieveCheck sends these two as the first word of its event, to tell an inventory size from
// a warehouse size.
constexpr uint32_t kAchieveInvenSize = 103;
constexpr uint32_t kAchieveWarehouseSize = 104;

// The open slot counts that begin a new bag, and the bag page the inventory window re-opens with.
struct sBAG_STEP
{
    uint16_t nSlots;
    int32_t nSubID;
};
// Each count is one past a multiple of 21: 22 is 21 + 1, 43 is 42 + 1 and 64 is 63 + 1. Only an
// exact match counts, so 43 selects page 2 while 44 selects nothing.
constexpr std::array<sBAG_STEP, 3> kBagSteps = {{{22, 1}, {43, 2}, {64, 3}}};
static_assert(kBagSteps.size() == 3, "one step per further bag");

// What a slot time-out's container byte names: a slot array of the player data with its size, or a
// warehouse whose content hears of it (game event 62 with the warehouse's number).
struct sTIME_OUT_PLACE
{
    uint8_t nContainer;
    IPlayerData::eContainer eWhere;
    int32_t nSlots; // -1: the player data knows the size (GetItemSlot answers false past it)
};
// Containers 2 and 9 are left out on purpose, as RecvSlotTimeOut_3983 deals with them before it
// searches here. A size is a count, so 84 allows the indexes 0 to 83.
constexpr std::array<sTIME_OUT_PLACE, 5> kTimeOutPlaces = {{
    {0, IPlayerData::CONTAINER_INVEN, 84},
    {1, IPlayerData::CONTAINER_EQUIP, 12},
    {4, IPlayerData::CONTAINER_FOURTH, -1},
    {5, IPlayerData::CONTAINER_SPECIAL, 1},
    {6, IPlayerData::CONTAINER_CASH, 49},
}};
static_assert(kTimeOutPlaces.size() == 5, "containers 0, 1, 4, 5 and 6");
constexpr uint8_t kTimeOutWarehouse = 2;
constexpr uint8_t kTimeOutShareStash = 9;
constexpr uint8_t kSpecialContainer = 5;

// Returns null for a container without a row. The pointer leads into the constant table, so it
// stays valid and the caller owns nothing.
const sTIME_OUT_PLACE* FindTimeOutPlace(uint8_t nContainer)
{
    for (const sTIME_OUT_PLACE& kPlace : kTimeOutPlaces)
        if (kPlace.nContainer == nContainer)
            return &kPlace;
    return nullptr;
}

// The server's codes for the windows it closes.
struct sCLOSE_CODE
{
    uint32_t nCode;
    int32_t nWindow;
};
constexpr std::array<sCLOSE_CODE, 4> kCloseCodes = {{{7702, 75}, {7703, 83}, {7704, 58}, {7705, 57}}};
static_assert(kCloseCodes.size() == 4, "warehouse, archive viewer, egg scan, egg sale");
constexpr int kMsgWindowClosed = 30362;

// The event gets a pointer to a local array of three words, the last of them always 0, so a
// listener that needs the values later must copy them.
void FireAchieveCheck(uint32_t nKind, uint32_t nValue)
{
    uint32_t aCheck[3] = {nKind, nValue, 0};
    net::FireGameEvent(net::GE_ACHIEVE_CHECK, aCheck);
}

} // namespace

// Builds the frame in the member m_Packet that the other senders use too, so Begin, the pushes,
// Finish and SendGuarded must run as one sequence with no other sender in between. The push order
// is the field order of the request: server number, then name.
void cCliGame::SendRelocateRequestA(uint32_t nServerID, const wchar_t* szName)
{
    m_Packet.Begin(protocol::TypeServerRelocate);
    m_Packet.push(nServerID);
    PushWideCString(m_Packet, szName);
    m_Packet.Finish();
    SendGuarded();
}

void cCliGame::SendRelocateRequestB(uint16_t nA, uint32_t nB, const wchar_t* szText)
{
    m_Packet.Begin(protocol::TypeRelocate);
    m_Packet.push(nA);
    m_Packet.push(nB);
    PushWideCString(m_Packet, szText);
    m_Packet.Finish();
    SendGuarded();
}

void cCliGame::RecvInvenSize_3924()
{
    // The new count is stored before the pages are recounted, and both happen before the window
    // re-opens. The window is re-opened only if it is already showing, so a size message never
    // brings up a closed inventory. The achievement check fires for every size, including those
    // that start no new bag.
    uint16_t nSlots = 0;
    if (!net::ReadFields(*GetPacket(), "cCliGame::RecvInvenSize_3924", nSlots))
        return;
    net::IPlayerData& kData = net::GetPlayerData();
    kData.SetInvenSlotCount(nSlots);
    kData.RecountInvenPages();
    IWindows& kWindows = GetWindows();
    for (const sBAG_STEP& kStep : kBagSteps)
        if (kStep.nSlots == nSlots && kWindows.IsShowWindow(WT_INVENTORY))
            kWindows.ReopenWindow(WT_INVENTORY, kStep.nSubID);
    FireAchieveCheck(kAchieveInvenSize, nSlots);
}

void cCliGame::RecvWarehouseSize_3925()
{
    uint16_t nValue = 0;
    if (!net::ReadFields(*GetPacket(), "cCliGame::RecvWarehouseSize_3925", nValue))
        return;
    // The event takes an address, not a value, so the 16-bit size is first widened into a 32-bit
    // variable of its own.
    uint32_t nSize = nValue;
    net::FireGameEvent(net::GE_WAREHOUSE_VALUE, &nSize);
    FireAchieveCheck(kAchieveWarehouseSize, nValue);
}

void cCliGame::RecvSlotTimeOut_3983()
{
    constexpr char kFunction[] = "cCliGame::RecvSlotTimeOut_3983";
    uint8_t nContainer = 0;
    uint8_t nIndex = 0;
    if (!net::ReadFields(*GetPacket(), kFunction, nContainer, nIndex))
        return;
    // The warehouses have no slot array here, so their index goes out unchecked in the event and
    // the player data is not touched. Container 9 with index 12 fires {1, 12}; container 2 with
    // the same index fires {0, 12}.
    if (nContainer == kTimeOutWarehouse || nContainer == kTimeOutShareStash) {
        uint32_t aPlace[2] = {nContainer == kTimeOutWarehouse ? 0u : 1u, nIndex};
        net::FireGameEvent(net::GE_SLOT_TIME_OUT, aPlace);
        return;
    }
    const sTIME_OUT_PLACE* pPlace = FindTimeOutPlace(nContainer);
    if (pPlace == nullptr)
        return;
    // The special slot is one slot whatever the index says.
    const int32_t nSlot = nContainer == kSpecialContainer ? 0 : nIndex;
    // Container 1 has 12 slots, so index 11 passes and 12 is logged and dropped. A size of -1
    // skips this test and leaves the bound to GetItemSlot below.
    if (pPlace->nSlots >= 0 && nSlot >= pPlace->nSlots) {
        NET_LOG_ERROR(kFunction, "index %d outside container %d", static_cast<int>(nIndex), static_cast<int>(nContainer));
        return;
    }
    net::IPlayerData& kData = net::GetPlayerData();
    cItemData kItem{};
    // Type 0 marks an empty slot. A time-out for a slot that has been emptied meanwhile therefore
    // changes nothing.
    if (!kData.GetItemSlot(pPlace->eWhere, nSlot, kItem) || kItem.m_nType == 0)
        return;
    kData.ExpireItemSlot(pPlace->eWhere, nSlot);
}

void cCliGame::RecvRelocate_3985()
{
    uint32_t nValue = 0;
    if (net::ReadFields(*GetPacket(), "cCliGame::RecvRelocate_3985", nValue))
        net::FireGameEvent(net::GE_RELOCATE_RESULT, &nValue);
}

void cCliGame::RecvWindowClose_3943()
{
    uint32_t nCode = 0;
    if (!net::ReadFields(*GetPacket(), "cCliGame::RecvWindowClose_3943", nCode))
        return;
    // A code without a row closes no window, yet the message below is still printed.
    for (const sCLOSE_CODE& kClose : kCloseCodes)
        if (kClose.nCode == nCode)
            GetWindows().CloseWindow(kClose.nWindow);
    PrintMessageByCode(kMsgWindowClosed);
}

void cCliGame::RecvCloseFlag_3944()
{
    uint8_t nDropped = 0;
    if (!net::ReadFields(*GetPacket(), "cCliGame::RecvCloseFlag_3944", nDropped))
        return;
    // The byte read above only has to be present; its value plays no part in clearing the flag.
    if (GetCloseFlag())
        SetCloseFlag(false);
}

void cCliGame::RecvPcbangItems_3941()
{
    constexpr int32_t kPcbangSlots = 7;
    // All seven slots are read in one go, so a short frame leaves the stored items as they were
    // and opens no window. The items are stored before the window opens.
    std::array<cItemData, kPcbangSlots> aItems{};
    if (!net::ReadFields(*GetPacket(), "cCliGame::RecvPcbangItems_3941", aItems))
        return;
    net::GetPlayerData().SetPcbangItems(aItems.data(), kPcbangSlots);
    GetWindows().OpenWindow(WT_PCROOM_INVENTORY);
}

void cCliGame::RecvItemLetter_3939()
{
    constexpr char kFunction[] = "cCliGame::RecvItemLetter_3939";
    cPacket& kPacket = *GetPacket();
    net::sITEM_LETTER kLetter;
    uint32_t nItemID = 0;
    int16_t nCount = 0;
    wchar_t szText[256] = {};
    if (!net::ReadFields(kPacket, kFunction, kLetter.nValue, nItemID, nCount, kLetter.nRate))
        return;
    PopWideText(kPacket, szText);
    uint8_t nLines = 0;
    if (!net::ReadFields(kPacket, kFunction, nLines))
        return;
    // The item number and count arrive as separate fields and are packed into one word here. The
    // count is read as signed and passed on as its unsigned 16-bit pattern.
    kLetter.nItemWord = cItemData::PackType(nItemID, static_cast<uint16_t>(nCount));
    kLetter.strText = szText;
    // Each line is a kind byte followed by a text. szText is one buffer reused for every line,
    // which is why the letter's main text is taken into strText before this loop starts.
    for (uint8_t i = 0; i < nLines; ++i) {
        uint8_t nKind = 0;
        if (!net::ReadFields(kPacket, kFunction, nKind))
            return;
        PopWideText(kPacket, szText);
        kLetter.kLines.emplace_back(nKind, szText);
    }
    // The PopWideText calls above are not tested one by one, so this check decides at the end
    // whether the letter is complete; a short frame fires no event. The letter is a local, valid
    // only while the event call runs.
    if (IsShortFrame(kPacket, kFunction))
        return;
    net::FireGameEvent(net::GE_ITEM_LETTER, &kLetter);
}
