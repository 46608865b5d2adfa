// The game client's seal, encyclopedia and evolution store messages: the seal companions shown beside
// tamers, the encyclopedia entries, rewards and options, the own partner's values, the capsule evolution,
// the evolution store and the spirit and fusion results.
#include "client/network/cCliGame.h"

#include "client/network/CarePayloads.h"
#include "client/network/GameEvents.h"
#include "client/network/SealSize.h"
#include "client/network/GameProtocol.h"
#include "client/network/GameRules.h"
#include "client/network/MessageFields.h"
#include "client/network/port/IGameCharacter.h"
#include "client/network/port/IGameWindows.h"
#include "client/network/port/IGameWorld.h"
#include "client/network/port/IPlayerData.h"
#include "client/network/port/WindowTypes.h"

#include "client/shell/IMessageBoxes.h"
#include "client/shell/IWindows.h"
#include "client/table/CsItemMng.h"
#include "client/table/CsItemMng_records.h"
#include "client/table/CsZavoViruziMng.h"
#include "client/table/CsZavoViruziMng_records.h"
#include "client/table/RecordLookup.h"

#include "net/NetAssert.h"
#include "net/packet/cPacket.h"

#include <cstdio>
#include <vector>

namespace {

using net::IGameCharacter;

constexpr int kWaitingBox = 10019;
constexpr int kMsgItemGained = 11023;
constexpr int kMsgRewardTaken = 30671;
constexpr int kMsgSealShown = 30654;
constexpr int kMsgCapsuleSuccess = 30661;
constexpr int kMsgCapsuleFail = 30660;
// Used when the seal table is not loaded or no seal in it has the model.
constexpr float kSealDefaultSize = 0.1f;
// The table keeps sizes in hundredths: 25 becomes 0.25.
constexpr float kSealSizeUnit = 0.01f;
constexpr uint16_t kOptionCooldownReset = 100;
// Options 0 to 2 carry an end time in the frame. 100 is handled apart from them, and any other
// number is reported in the chat.
constexpr uint16_t kLastTimedOption = 2;
constexpr uint16_t kCapsuleSuccess = 1;
constexpr uint16_t kCapsuleFail = 2;
constexpr int32_t kMercenaryRecords = 7; // records 0 to 6: slots 1 to 7
// The highest slot SendSpirit_PelkoToSpirit accepts, so 1 to 3 pass and 4 is refused.
constexpr uint8_t kSpiritSlotLimit = 3;
constexpr wchar_t kCooldownResetLine[] = L"\uC2A4\uD0AC \uCFE8\uD0C0\uC784 \uCD08\uAE30\uD654 \uD6A8\uACFC \uBC1C\uB3D9";

// In the frame a pair takes 5 bytes, a byte and a uint32. The fields are popped one at a time
// because the struct in memory may be padded.
struct sITEM_COUNT
{
    uint8_t nCount;
    uint32_t nItemID;
};

// Pairs of a count and an item id until a count of 0 (which ends the list and carries no id) or the
// frame's end.
std::vector<sITEM_COUNT> ReadItemPairs(cPacket& kPacket)
{
    // The closing 0 is consumed, so a second list can follow at once: 2, id, 1, id, 0 gives two
    // pairs and leaves the read position at the next field. RecvSpirit_3240 depends on this.
    std::vector<sITEM_COUNT> kPairs;
    while (kPacket.GetReadRemaining() > 0) {
        sITEM_COUNT kPair{};
        kPacket.pop(kPair.nCount);
        if (kPair.nCount == 0)
            break;
        kPacket.pop(kPair.nItemID);
        // A pair whose id is cut off is dropped, while the pairs read before it are kept and
        // returned.
        if (kPacket.IsMalformed())
            break;
        kPairs.push_back(kPair);
    }
    return kPairs;
}

// Takes the items from the inventory by id. An id listed twice is decreased twice, once for each
// pair.
void RemoveItems(const std::vector<sITEM_COUNT>& kPairs)
{
    for (const sITEM_COUNT& kPair : kPairs)
        net::GetPlayerData().DecreaseItemById(kPair.nItemID, kPair.nCount);
}

// Null when the table is not loaded as well as when it lacks the id, so callers need only one
// test.
const CsItemMng::sINFO* FindItem(uint32_t nItemID)
{
    return g_pItemMng != nullptr ? FindRecord(g_pItemMng->GetItemMap(), nItemID) : nullptr;
}

// An item the table knows, with the grade colour its name carries into messages; null otherwise.
const CsItemMng::sINFO* ShownItem(uint32_t nItemID, float (&aColor)[3])
{
    // The colour is filled only for a known item. Otherwise the caller's array keeps what it held.
    const CsItemMng::sINFO* pItem = FindItem(nItemID);
    if (pItem != nullptr)
        net::GetPlayerData().GetItemColor(nItemID, aColor);
    return pItem;
}

// Only drops the const for the message call. The pointer still refers to the table's own text, so
// it must not be written through.
wchar_t* ItemName(const CsItemMng::sINFO& kItem)
{
    return const_cast<wchar_t*>(kItem.szName);
}

// Clears the mercenary record of a slot (1 to 7); a slot outside the records clears nothing.
void ClearMercenarySlot(uint8_t nSlot)
{
    // Slots come straight from the frame and records count from 0: slot 1 clears record 0 and slot
    // 7 record 6. The test keeps slot 0 from becoming index -1.
    if (nSlot >= 1 && nSlot <= kMercenaryRecords)
        net::GetPlayerData().ClearTacticsSlot(nSlot - 1);
}

// Builds the frame that showing and hiding a seal have in common. It does not send it; the caller
// must call SendGuarded afterwards.
void SendSealRequest(cPacket& kPacket, uint16_t nType, uint16_t nSeal)
{
    kPacket.Begin(nType);
    kPacket.push(nSeal);
    kPacket.Finish();
}

} // namespace

// Looks a model up among all seals by walking the map, since the map is not keyed by model. The
// walk does not stop at a match, so if several seals share a model the last one in map order gives
// the size.
float net::SealCompanionSize(uint32_t nModelID)
{
    float fSize = kSealDefaultSize;
    if (g_pZavoViruziMng == nullptr)
        return fSize;
    for (const auto& kSeal : g_pZavoViruziMng->GetSealMap())
        if (static_cast<uint32_t>(kSeal.second->nModelId) == nModelID)
            fSize = kSeal.second->nScale * kSealSizeUnit;
    return fSize;
}

// ---------------------------------------------------------------- senders

void cCliGame::SendZavoViruzi_3232(uint16_t nSeal)
{
    SendSealRequest(m_Packet, protocol::TypeSealShow, nSeal);
    SendGuarded();
}

void cCliGame::SendZavoViruzi_3233(uint16_t nSeal)
{
    SendSealRequest(m_Packet, protocol::TypeSealHide, nSeal);
    SendGuarded();
}

// The request is the bare message type without fields. RecvEncyclopedia_3234 takes the entries
// that come back.
void cCliGame::SendEncyclopedia_3234()
{
    m_Packet.Begin(protocol::TypeEncyclopedia);
    m_Packet.Finish();
    SendGuarded();
}

void cCliGame::SendMsgBoxAnswer_3235(uint32_t nEntryID)
{
    m_Packet.Begin(protocol::TypeEncyclopediaReward);
    m_Packet.push(nEntryID);
    m_Packet.Finish();
    SendGuarded();
}

void cCliGame::SendMsgBoxAnswer_3236(uint32_t nValue)
{
    m_Packet.Begin(protocol::TypePartnerValues);
    m_Packet.push(nValue);
    m_Packet.Finish();
    SendGuarded();
}

// The text is written between the two numbers, so the place of nValue in the frame depends on the
// text's length.
void cCliGame::SendEvolutionStore_3239(uint32_t nKind, const wchar_t* szText, uint32_t nValue)
{
    m_Packet.Begin(protocol::TypeEvolutionStore);
    m_Packet.push(nKind);
    PushWideCString(m_Packet, szText);
    m_Packet.push(nValue);
    m_Packet.Finish();
    SendGuarded();
}

// All refusals come before Begin, so a bad call leaves the shared m_Packet untouched and sends
// nothing. A slot outside 1 to 3 shows an assert box, while a null password is dropped silently.
void cCliGame::SendSpirit_PelkoToSpirit(uint8_t nSlot, const wchar_t* szPassword, uint32_t nValue)
{
    if (nSlot == 0) {
        // "nDelSlot:0 현재 선택중인 펠코 제거 불가" (the partner in use cannot be removed)
        ShowAssertBox("cCliGame::SendSpirit_PelkoToSpirit", "nDelSlot>0", "%s",
                      "nDelSlot:0 \xC7\xF6\xC0\xE7 \xBC\xB1\xC5\xC3\xC1\xDF\xC0\xCE \xC6\xE7\xC4\xDA "
                      "\xC1\xA6\xB0\xC5 \xBA\xD2\xB0\xA1");
        return;
    }
    if (nSlot > kSpiritSlotLimit) {
        ShowAssertBox("cCliGame::SendSpirit_PelkoToSpirit", "nDelSlot<nLimit::Pelko", "nDelSlot:%d error", nSlot);
        return;
    }
    if (szPassword == nullptr)
        return;
    m_Packet.Begin(protocol::TypeSpirit);
    m_Packet.push(nSlot);
    PushAccountPassword(m_Packet, szPassword);
    m_Packet.push(nValue);
    m_Packet.Finish();
    SendGuarded();
}

// ---------------------------------------------------------------- seal companions

void cCliGame::RecvZavoViruzi_3232()
{
    // Both ids are popped before anything is checked, so the one IsShortFrame call covers them
    // both. The object is looked up earlier, but it is not used if the frame turns out short.
    cPacket& kPacket = *GetPacket();
    uint16_t nTamerID = 0;
    uint16_t nLeaderID = 0;
    kPacket.pop(nTamerID);
    kPacket.pop(nLeaderID);
    // Id 0 is never looked up and counts as no tamer.
    IGameCharacter* pTamer = nTamerID != 0 ? net::GetGameWorld().FindObjectByUID16(nTamerID) : nullptr;
    if (IsShortFrame(kPacket, "cCliGame::RecvZavoViruzi_3232") || pTamer == nullptr || g_pZavoViruziMng == nullptr)
        return;
    // A leader the table lacks names no companion: the current one stays.
    const CsZavoViruziMng::sSEAL_LEADER* pLeader = g_pZavoViruziMng->FindSubEntry(nLeaderID);
    if (pLeader == nullptr)
        return;
    const uint32_t nModelID = static_cast<uint32_t>(pLeader->nModelId);
    // The old companion is removed first, so that a tamer does not end up with two when the leader
    // changes.
    pTamer->RemoveSealCompanion();
    pTamer->CreateSealCompanion(nModelID, net::SealCompanionSize(nModelID));
    // Companions change on any tamer found, but the event and the message are kept for the user's
    // own one.
    if (pTamer->GetKind() == IGameCharacter::KIND_TAMER_USER) {
        // The seal collection keeps the new leader's card id.
        sSEAL_CHANGED kChanged;
        kChanged.nSecond = nLeaderID;
        net::FireGameEvent(net::GE_SEAL_CHANGED, &kChanged);
        PrintMessageByCode(kMsgSealShown);
    }
}

void cCliGame::RecvZavoViruzi_3233()
{
    cPacket& kPacket = *GetPacket();
    uint16_t nTamerID = 0;
    uint16_t nIgnored = 0;
    kPacket.pop(nTamerID);
    // The second field has no use here, but it is popped so that a frame without it is still
    // recognised as short.
    kPacket.pop(nIgnored);
    IGameCharacter* pTamer = nTamerID != 0 ? net::GetGameWorld().FindObjectByUID16(nTamerID) : nullptr;
    if (IsShortFrame(kPacket, "cCliGame::RecvZavoViruzi_3233") || pTamer == nullptr)
        return;
    pTamer->RemoveSealCompanion();
    if (pTamer->GetKind() == IGameCharacter::KIND_TAMER_USER) {
        // The record is sent with its default values. In RecvZavoViruzi_3232 the leader's id is
        // filled in, and that is how the two changes differ for a listener.
        sSEAL_CHANGED kChanged;
        net::FireGameEvent(net::GE_SEAL_CHANGED, &kChanged);
    }
}

// ---------------------------------------------------------------- encyclopedia

void cCliGame::RecvEncyclopedia_3234()
{
    cPacket& kPacket = *GetPacket();
    int32_t nCount = 0;
    kPacket.pop(nCount);
    // Each entry is handed on as soon as it is complete. If the frame breaks off at the third, the
    // first two have already been fired, but the window is not opened and the waiting box stays. A
    // count of 0 or less skips the loop and still opens the window.
    for (int32_t i = 0; i < nCount && !kPacket.IsMalformed(); ++i) {
        sENCYCLOPEDIA_ENTRY kEntry;
        kPacket.pop(kEntry.nEntryID);
        kPacket.pop(kEntry.nValue);
        for (uint8_t& nFlag : kEntry.aFlag)
            kPacket.pop(nFlag);
        for (uint16_t& nValue : kEntry.aValue)
            kPacket.pop(nValue);
        kPacket.pop(kEntry.nValue2);
        kPacket.pop(kEntry.nValue3);
        if (IsShortFrame(kPacket, "cCliGame::RecvEncyclopedia_3234"))
            return;
        net::FireGameEvent(net::GE_ENCYCLOPEDIA_ENTRY, &kEntry);
    }
    // Needed besides the check in the loop: when the count itself is missing, the loop may not run
    // at all.
    if (IsShortFrame(kPacket, "cCliGame::RecvEncyclopedia_3234"))
        return;
    // The entries have gone out by now, so the opened event tells listeners that the list is
    // complete. The waiting box is closed last.
    GetWindows().OpenWindow(WT_ENCYCLOPEDIA);
    net::FireGameEvent(net::GE_ENCYCLOPEDIA_OPENED, nullptr);
    CloseMessageBoxByCode(kWaitingBox, false);
}

void cCliGame::RecvEncyclopediaReward_3235()
{
    cPacket& kPacket = *GetPacket();
    uint32_t nItemID = 0;
    uint16_t nCount = 0;
    kPacket.pop(nItemID);
    kPacket.pop(nCount);
    if (IsShortFrame(kPacket, "cCliGame::RecvEncyclopediaReward_3235"))
        return;
    // The frame names only the item and its count. Which entry was rewarded is asked of the
    // encyclopedia window, so that window must still hold the entry when the answer comes.
    net::GetPlayerData().MakeItem(nItemID, nCount);
    uint32_t nEntryID = net::GetGameWindows().GetEncyclopediaEntryID();
    net::FireGameEvent(net::GE_ENCYCLOPEDIA_REWARD, &nEntryID);
    const wchar_t* szName = net::PrintItemGained(nItemID, nCount);
    // PrintItemGained prints its own line and returns the name. The second message is added only
    // when there is a name and the count is not 1.
    if (szName != nullptr && nCount != 1)
        PrintMessageByCode(kMsgRewardTaken, const_cast<wchar_t*>(szName));
    CloseMessageBoxByCode(kWaitingBox, false);
}

// Reads the option number first, because it decides whether an end time follows. Options 0 to 2 go
// on to the event and the tamer's buff; the others leave early.
void cCliGame::RecvEncyclopediaOption_3237()
{
    cPacket& kPacket = *GetPacket();
    uint16_t nOption = 0;
    kPacket.pop(nOption);
    if (IsShortFrame(kPacket, "cCliGame::RecvEncyclopediaOption_3237"))
        return;
    // This option works at once on partner 0 and has no end time, so nothing more is read.
    if (nOption == kOptionCooldownReset) {
        if (IGameCharacter* pPelko = net::GetGameWorld().GetPelkoUser(0))
            pPelko->ResetSkillCooldowns(kCooldownResetLine);
        return;
    }
    // Covers 3 to 99 and everything above 100. The longest line, for 65535, has 30 characters and
    // fits the buffer.
    if (nOption > kLastTimedOption) {
        wchar_t szLine[64];
        std::swprintf(szLine, std::size(szLine), L"Over Max OptIdx - OptIdx:%d", static_cast<int>(nOption));
        net::ShowChatLine(szLine, net::kChatLineNotice);
        return;
    }
    // The event works as a question: a listener can write its answer through the pointer. The
    // value starts at 0, so with no listener the option goes on; any other answer stops it before
    // the end time is read.
    uint8_t nAnswer = 0;
    net::FireGameEvent(net::GE_ENCYCLOPEDIA_ASK, &nAnswer);
    if (nAnswer != 0)
        return;
    uint32_t nEndTime = 0;
    kPacket.pop(nEndTime);
    if (IsShortFrame(kPacket, "cCliGame::RecvEncyclopediaOption_3237"))
        return;
    // The option is widened into its own variable because the event is given an address, here that
    // of a uint32.
    uint32_t nIndex = nOption;
    net::FireGameEvent(net::GE_ENCYCLOPEDIA_OPTION, &nIndex);
    // The option event has already been fired, so an expired option is still announced and only
    // the buff is left out. With an end time of 1000 the buff is set at server time 1000 but not
    // at 1001. The cast makes the comparison signed and 64 bits wide.
    if (static_cast<int64_t>(nEndTime) < net::GetGameServerTime())
        return;
    if (IGameCharacter* pTamer = net::GetGameWorld().GetTamerUser())
        pTamer->SetBuffOption(nOption, nEndTime);
}

// ---------------------------------------------------------------- own partner values, capsule evolution

void cCliGame::RecvPartnerStats_3236()
{
    cPacket& kPacket = *GetPacket();
    uint16_t nMaxHP = 0;
    uint16_t nValue = 0;
    kPacket.pop(nMaxHP);
    kPacket.pop(nValue);
    IGameCharacter* pPelko = net::GetGameWorld().GetPelkoUser(0);
    if (IsShortFrame(kPacket, "cCliGame::RecvPartnerStats_3236") || pPelko == nullptr)
        return;
    // Both values replace the partner's stats outright; they are not differences.
    pPelko->SetStat(IGameCharacter::STAT_MAX_HP, nMaxHP);
    pPelko->SetStat(IGameCharacter::STAT_DS, nValue);
}

void cCliGame::RecvCapsuleEvolution_3238()
{
    cPacket& kPacket = *GetPacket();
    uint16_t nResult = 0;
    kPacket.pop(nResult);
    if (IsShortFrame(kPacket, "cCliGame::RecvCapsuleEvolution_3238"))
        return;
    if (nResult == kCapsuleSuccess)
        PrintMessageByCode(kMsgCapsuleSuccess);
    else if (nResult == kCapsuleFail)
        PrintMessageByCode(kMsgCapsuleFail);
    // The window is told about every result. One that is neither 1 nor 2 prints no message and
    // counts as not successful.
    net::GetGameWindows().NotifyCapsuleEvolution(nResult == kCapsuleSuccess);
}

// ---------------------------------------------------------------- evolution store, spirit, fusion

void cCliGame::RecvEvolutionStore_3239()
{
    cPacket& kPacket = *GetPacket();
    uint32_t nModelID = 0;
    uint64_t nMoney = 0;
    kPacket.pop(nModelID);
    kPacket.pop(nMoney);
    if (IsShortFrame(kPacket, "cCliGame::RecvEvolutionStore_3239"))
        return;
    // The list is read completely before the player's data changes. It has no short-frame check of
    // its own: if the frame ends early, the pairs read so far are used.
    const std::vector<sITEM_COUNT> kRemoved = ReadItemPairs(kPacket);
    // The frame carries the new total, so the money is set, while the items arrive as amounts to
    // take away.
    net::GetPlayerData().SetMoney(nMoney);
    RemoveItems(kRemoved);
    net::StartCaptureAnimation(nModelID);
    net::FireGameEvent(net::GE_EVOLUTION_STORE, nullptr);
}

void cCliGame::RecvSpirit_3240()
{
    cPacket& kPacket = *GetPacket();
    uint8_t nSlot = 0;
    uint64_t nMoney = 0;
    kPacket.pop(nSlot);
    kPacket.pop(nMoney);
    if (IsShortFrame(kPacket, "cCliGame::RecvSpirit_3240"))
        return;
    // The two lists lie directly behind each other, removed items first. Swapping these reads
    // would take away what the player should gain.
    const std::vector<sITEM_COUNT> kRemoved = ReadItemPairs(kPacket);
    const std::vector<sITEM_COUNT> kAdded = ReadItemPairs(kPacket);
    // A slot of 0 or above 7 clears nothing, but the money and item changes still follow.
    ClearMercenarySlot(nSlot);
    net::GetPlayerData().SetMoney(nMoney);
    RemoveItems(kRemoved);
    for (const sITEM_COUNT& kPair : kAdded) {
        net::GetPlayerData().MakeItem(kPair.nItemID, kPair.nCount);
        // A fresh colour for each item, so none is carried over from the item before. An item the
        // table lacks is still made, just without its message.
        float aColor[3] = {};
        if (const CsItemMng::sINFO* pItem = ShownItem(kPair.nItemID, aColor))
            PrintMessageByCode(kMsgItemGained, ItemName(*pItem), aColor);
    }
    net::FireGameEvent(net::GE_SPIRIT, nullptr);
}

// Both partners that went into the fusion leave their slots before money and items are settled.
// The capture animation comes last and shows the resulting model.
void cCliGame::RecvFusion_3241()
{
    cPacket& kPacket = *GetPacket();
    uint32_t nModelID = 0;
    uint8_t nFirstSlot = 0;
    uint8_t nSecondSlot = 0;
    uint64_t nMoney = 0;
    kPacket.pop(nModelID);
    kPacket.pop(nFirstSlot);
    kPacket.pop(nSecondSlot);
    kPacket.pop(nMoney);
    if (IsShortFrame(kPacket, "cCliGame::RecvFusion_3241"))
        return;
    const std::vector<sITEM_COUNT> kRemoved = ReadItemPairs(kPacket);
    ClearMercenarySlot(nFirstSlot);
    ClearMercenarySlot(nSecondSlot);
    net::GetPlayerData().SetMoney(nMoney);
    RemoveItems(kRemoved);
    net::StartCaptureAnimation(nModelID);
}
