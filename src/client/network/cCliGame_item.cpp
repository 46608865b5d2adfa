// Item use and item moves: the use request (3901) with its client-side refusals, the server's answers
// to uses and moves (3901, 3902, 3904, 3905, 3907, 4009), the item notice (3933) and the small item
// senders.
#include "client/network/cCliGame.h"

#include "client/network/FrameReads.h"
#include "client/network/GameProtocol.h"
#include "client/network/ItemPayloads.h"
#include "client/network/port/IPlayerData.h"
#include "client/network/port/WindowTypes.h"

#include "client/shell/IMessageBoxes.h"
#include "client/shell/IWindows.h"
#include "client/table/CsItemMng.h"
#include "client/table/CsItemMng_records.h"

#include "net/packet/cPacket.h"

#include <array>
#include <string>

namespace {

constexpr int kMsgTradeOpen = 30028;
constexpr int kMsgPersonalStoreOpen = 30357;

// A use refusal's reason and the message it prints.
struct sUSE_FAIL
{
    uint32_t nReason;
    int nCode;
};
constexpr uint32_t kReasonNamed = 1;      // the code names the item
constexpr uint32_t kReasonEggScan = 13;   // the egg-scan window is emptied first
// Reasons are matched one by one, so a number missing from this table prints nothing. The slot is
// unlocked all the same, because RecvItemUseFail_3902 does that outside the lookup.
constexpr std::array<sUSE_FAIL, 15> kUseFails = {{
    {1, 20029}, {2, 16002}, {3, 13002}, {4, 30336}, {5, 16001}, {6, 17004}, {7, 17005}, {9, 30501},
    {10, 30505}, {12, 30585}, {13, 11002}, {14, 30705}, {15, 30338}, {16, 11010}, {17, 11009},
}};
static_assert(kUseFails.size() == 15, "reasons 1 to 17 without 8 and 11");

// Null means the reason has no message; it is not an error for the caller.
const sUSE_FAIL* FindUseFail(uint32_t nReason)
{
    for (const sUSE_FAIL& kFail : kUseFails)
        if (kFail.nReason == nReason)
            return &kFail;
    return nullptr;
}

// The item table's name of an item, or "" when the table lacks it.
std::wstring ItemName(uint32_t nItemID)
{
    // The name is returned as a string of its own, so callers can hand its data() to
    // PrintMessageByCode as a writable buffer.
    if (g_pItemMng == nullptr)
        return L"";
    const CsItemMng::sINFO* pInfo = FindRecord(g_pItemMng->GetItemMap(), nItemID);
    return pInfo != nullptr ? pInfo->szName : L"";
}

// An item notice about a quest item: the record's time kind and class that mark it.
constexpr uint8_t kQuestItemTimeKind = 3;
// RecvItemNotice_3933 asks for both the time kind and this class; an item with only one of them
// gets the ordinary notice.
constexpr uint16_t kQuestItemClass = 173;
constexpr int kMsgItemNotice = 20029;

// Position bases: a position is the container's base plus the slot index, so 4007 is slot 7 of the
// fourth container.
constexpr int kFourthContainer = 4000;
constexpr int kSpecialContainer = 5000;

constexpr int kResultUnlock = 1;
constexpr int kResultRefused = 2;
constexpr int kMsgItemResult = 30452;
constexpr int kMsgItemState = 30454;

} // namespace

// ---------------------------------------------------------------- senders

void cCliGame::SendItemUse_3901(int16_t nTarget, uint16_t nPosition)
{
    // A use is refused while m_bMoving is set, without a message, or while a trade or personal
    // store window shows. The trade window is tested first, so at most one message appears. After
    // a refusal nothing is sent and no answer will come, so the slot has to be unlocked here. The
    // request carries the target before the position, whereas the answer in RecvItemUse_3901 has
    // the position first.
    IWindows& kWindows = GetWindows();
    bool bSend = m_bMoving == 0;
    if (bSend && kWindows.IsShowWindow(WT_TRADE)) {
        PrintMessageByCode(kMsgTradeOpen);
        bSend = false;
    } else if (bSend && kWindows.IsShowWindow(WT_PERSON_STORE)) {
        PrintMessageByCode(kMsgPersonalStoreOpen);
        bSend = false;
    }
    if (!bSend) {
        net::GetPlayerData().UnlockPos(nPosition);
        return;
    }
    SendValues(protocol::TypeItemUse3901, nTarget, nPosition);
}

void cCliGame::SendItemTo_3909(uint16_t nPosition, uint64_t nValue, int16_t nValue2)
{
    if (m_bMoving != 0)
        return;
    // The 64-bit value travels as two 32-bit words, low half first.
    SendValues(protocol::TypeItemTo, nPosition, static_cast<uint32_t>(nValue), static_cast<uint32_t>(nValue >> 32),
               nValue2);
}

void cCliGame::SendDropItem(uint16_t nIndex, int32_t nX, int32_t nY, int16_t nCount)
{
    // Packs X into the low half and Y into the high half, so SendItemTo_3909 sends X and then Y:
    // the point (100, 200) goes out as 100, 200. Casting X to unsigned first matters for negative
    // values, since -1 would otherwise be sign-extended and overwrite the whole Y half with ones.
    const uint64_t nPoint = static_cast<uint32_t>(nX) | (static_cast<uint64_t>(static_cast<uint32_t>(nY)) << 32);
    SendItemTo_3909(nIndex, nPoint, nCount);
}

void cCliGame::SendItem_3910(uint16_t nPosition)
{
    // Dropped silently while m_bMoving is set, as in SendItemTo_3909; the short senders below have
    // no such gate.
    if (m_bMoving != 0)
        return;
    SendValues(protocol::TypeItem3910, nPosition);
}

void cCliGame::SendItemUse_3968(uint16_t nPosition, int16_t nValue) { SendValues(protocol::TypeItem3968, nPosition, nValue); }
void cCliGame::SendItem_3971(uint16_t nValue) { SendValues(protocol::TypeItem3971, nValue); }
void cCliGame::SendItem_3972(uint16_t nValue, uint32_t nValue2) { SendValues(protocol::TypeItem3972, nValue, nValue2); }
void cCliGame::SendMsgBoxAnswer_3984(uint16_t nPosition) { SendValues(protocol::TypeItemUseConfirm, nPosition); }
void cCliGame::SendMsgBoxAnswer_4005(uint8_t nA, int16_t nB) { SendValues(protocol::TypeMsgBox4005, nA, nB); }

// ---------------------------------------------------------------- answers

void cCliGame::RecvItemUse_3901()
{
    uint16_t nPosition = 0;
    int16_t nTarget = 0;
    if (net::ReadFields(*GetPacket(), "cCliGame::RecvItemUse_3901", nPosition, nTarget))
        net::GetPlayerData().OnItemUsed(nPosition, nTarget);
}

void cCliGame::RecvItemUseFail_3902()
{
    uint16_t nPosition = 0;
    uint32_t nItemID = 0;
    uint32_t nReason = 0;
    if (!net::ReadFields(*GetPacket(), "cCliGame::RecvItemUseFail_3902", nPosition, nItemID, nReason))
        return;
    if (const sUSE_FAIL* pFail = FindUseFail(nReason)) {
        // The window is cleared before the message is printed, and only for this reason.
        if (nReason == kReasonEggScan)
            GetWindows().ClearWindow(WT_OVREL_SCAN);
        if (nReason == kReasonNamed) {
            // kName must live until the print call returns, as the call gets a pointer into it. An
            // item missing from the table gives an empty name, and the message is still printed.
            std::wstring kName = ItemName(nItemID);
            PrintMessageByCode(pFail->nCode, kName.data());
        } else {
            PrintMessageByCode(pFail->nCode);
        }
    }
    // Runs for every complete refusal, known reason or not, as a position left locked would have
    // no other release on this path.
    net::GetPlayerData().UnlockPos(nPosition);
}

void cCliGame::RecvItemMove()
{
    uint16_t nFrom = 0;
    uint16_t nTo = 0;
    // The server settles a move in one of two ways: here the pair of positions is applied, and in
    // RecvItemMoveFail_3905 the same pair is cancelled.
    if (net::ReadFields(*GetPacket(), "cCliGame::RecvItemMove", nFrom, nTo))
        net::GetPlayerData().ApplyItemMove(nFrom, nTo);
}

void cCliGame::RecvItemMoveFail_3905()
{
    uint16_t nFrom = 0;
    uint16_t nTo = 0;
    if (net::ReadFields(*GetPacket(), "cCliGame::RecvItemMoveFail_3905", nFrom, nTo))
        net::GetPlayerData().CancelItemMove(nFrom, nTo);
}

void cCliGame::RecvItemResult_4009()
{
    constexpr char kFunction[] = "cCliGame::RecvItemResult_4009";
    cPacket& kPacket = *GetPacket();
    uint8_t nResult = 0;
    int16_t nState = 0;
    if (!net::ReadFields(kPacket, kFunction, nResult, nState))
        return;
    // The layout depends on the result: only result 1 is followed by a position, so reading one
    // for other results would run past their fields. The position is 32 bits wide here, unlike the
    // 16-bit one in the other answers.
    if (nResult == kResultUnlock) {
        uint32_t nPosition = 0;
        if (!net::ReadFields(kPacket, kFunction, nPosition))
            return;
        net::GetPlayerData().UnlockPos(static_cast<int32_t>(nPosition));
    } else if (nResult == kResultRefused) {
        PrintMessageByCode(kMsgItemResult);
    }
    // The state is judged separately from the result, so a message can follow an unlock as well.
    if (nState == 1)
        PrintMessageByCode(kMsgItemResult);
    else if (nState == 3 || nState == 4)
        PrintMessageByCode(kMsgItemState);
}

void cCliGame::SendAccessory_3969(uint32_t nA, uint16_t nB, uint16_t nC, int32_t nD)
{
    m_Packet.Begin(protocol::TypeAccessory);
    m_Packet.push(nA);
    m_Packet.push(nB);
    m_Packet.push(nC);
    // -1 means the last field is absent, and the frame is then one byte shorter. Any other value
    // adds its low 8 bits, so 255 is sent as a real byte and is not confused with -1.
    if (nD != -1)
        m_Packet.push(static_cast<uint8_t>(nD));
    m_Packet.Finish();
    SendGuarded();
}

// ---------------------------------------------------------------- items gained and slot locks

void cCliGame::RecvItemAdd_3942()
{
    uint8_t nDropped = 0;
    uint32_t nItemID = 0;
    uint32_t nCount = 0;
    uint8_t nRate = 0;
    uint32_t nTime = 0;
    // nDropped is read only to reach the fields behind it. Nothing is added unless all five fields
    // arrived.
    if (net::ReadFields(*GetPacket(), "cCliGame::RecvItemAdd_3942", nDropped, nItemID, nCount, nRate, nTime))
        net::GetPlayerData().AddInvenItem(net::MakeItemSlot(nItemID, nCount, nRate, 0, nTime, false), false);
}

void cCliGame::RecvItemUseGain_3948()
{
    constexpr char kFunction[] = "cCliGame::RecvItemUseGain_3948";
    constexpr int kEntrySize = 12;
    constexpr uint8_t kGainedFlag = 1;
    cPacket& kPacket = *GetPacket();
    uint16_t nPosition = 0;
    uint16_t nTarget = 0;
    uint32_t nCount = 0;
    if (!net::ReadFields(kPacket, kFunction, nPosition, nTarget, nCount))
        return;
    net::IPlayerData& kData = net::GetPlayerData();
    // The use is applied before the list is checked, so it stands even if the count is then
    // rejected.
    kData.OnItemUsed(nPosition, static_cast<int16_t>(nTarget));
    // An entry is three 32-bit fields, 12 bytes in all. The count comes from the server and is
    // checked against the frame here because the loop does not test its reads.
    if (!net::CountFits(kPacket, nCount, kEntrySize, kFunction))
        return;
    for (uint32_t i = 0; i < nCount; ++i) {
        uint32_t nItemID = 0;
        uint32_t nItemCount = 0;
        uint32_t nExpiry = 0;
        net::ReadFields(kPacket, kFunction, nItemID, nItemCount, nExpiry);
        kData.AddInvenItem(net::MakeItemSlot(nItemID, nItemCount, 0, kGainedFlag, nExpiry, true), true);
    }
}

void cCliGame::RecvSlotLock_3934()
{
    constexpr int kContainerSize = 1000;
    int16_t nPosition = 0;
    uint8_t nValue = 0;
    if (!net::ReadFields(*GetPacket(), "cCliGame::RecvSlotLock_3934", nPosition, nValue))
        return;
    // Integer division strips the slot index: 5003 / 1000 * 1000 gives 5000, and the remainder 3
    // is the index. Positions of other containers, and negative ones, match neither base and are
    // ignored.
    const int nContainer = nPosition / kContainerSize * kContainerSize;
    net::IPlayerData::eContainer eWhere;
    if (nContainer == kFourthContainer)
        eWhere = net::IPlayerData::CONTAINER_FOURTH;
    else if (nContainer == kSpecialContainer)
        eWhere = net::IPlayerData::CONTAINER_SPECIAL;
    else
        return;
    const int32_t nIndex = nPosition % kContainerSize;
    net::IPlayerData& kData = net::GetPlayerData();
    cItemData kItem{};
    if (!kData.GetItemSlot(eWhere, nIndex, kItem))
        return;
    // The slot is read whole, changed in this one field and written back, so the rest of the item
    // is kept.
    kItem.m_nBound = nValue;
    kData.SetItemSlot(eWhere, nIndex, kItem);
}

void cCliGame::RecvItemNotice_3933()
{
    uint8_t nA = 0;
    uint8_t nB = 0;
    uint32_t nItemID = 0;
    uint8_t nC = 0;
    if (!net::ReadFields(*GetPacket(), "cCliGame::RecvItemNotice_3933", nA, nB, nItemID, nC) || g_pItemMng == nullptr)
        return;
    const CsItemMng::sINFO* pInfo = FindRecord(g_pItemMng->GetItemMap(), nItemID);
    if (pInfo == nullptr)
        return;
    // For a quest item the notice drops the quest whose number is in nCol49, if the player has it,
    // and returns without a message either way.
    if (pInfo->nTimeKind == kQuestItemTimeKind && pInfo->nClass == kQuestItemClass) {
        net::IPlayerData& kData = net::GetPlayerData();
        const auto nQuestID = static_cast<uint32_t>(pInfo->nCol49);
        if (kData.HasQuest(nQuestID))
            kData.DropQuest(nQuestID);
        return;
    }
    std::wstring kName = pInfo->szName;
    PrintMessageByCode(kMsgItemNotice, kName.data());
    // The order differs from the frame's: nC comes first, then nA and nB. The values are attached
    // after the message is printed, and no other message may come between, since the call picks
    // its box by being the last one.
    const int32_t aValues[3] = {nC, nA, nB};
    GetMessageBoxes().KeepValuesInLastBox(aValues, 3);
}
