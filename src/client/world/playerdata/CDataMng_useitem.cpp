// CDataMng's item use: the checks an item passes before it is used, the level requirements with the
// attached items, and the use request.
#include "client/world/playerdata/CDataMng.h"

#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/network/port/IGameWindows.h"
#include "client/object/CsC_AvObject.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/flow/CFlowMgr.h"
#include "client/table/CsQuestMng.h"
#include "client/table/CsQuestMng_records.h"
#include "client/table/RecordLookup.h"
#include "client/world/playerdata/ItemUseFields.h"
#include "client/world/IWorldHost.h"
#include "client/world/skills/cBuffList.h"
#include "client/world/ICharacters.h"

#include <algorithm>

namespace {

constexpr int kMsgPositionBusy = 10004;
constexpr int kMsgPartnerLevel = 11013;
constexpr int kMsgTamerLevel = 11042;
constexpr int kMsgQuestNeeded = 14008;
constexpr int kMsgCooldown = 13002;
constexpr int kMsgBattleRule = 16002;
constexpr int kMsgEventRefused = 30412;
constexpr int kMsgNotHere = 30455;
constexpr int kMsgExpired = 30362;
constexpr int kTalkBattleRule = 30011;

constexpr int kEventAskItemUse = 347; // a handler sets the byte: no item may be used now

// Flows in which no item is used: 8 silently, 10 and 11 with a word.
constexpr int kFlowSilent = 8;
constexpr int kFlowBusyFirst = 10;
constexpr int kFlowBusyLast = 11;

constexpr uint8_t kPartnerResting = 1;
constexpr uint32_t kBuffBlocksItems = 0x100;
constexpr int32_t kPlayModeNoItems = 2;

// Both ends count, so types 21 and 31 are equipment. UseItem relies on this for the worn test and
// for letting equipment pass before the expiry check.
bool IsEquipmentType(uint16_t nType) { return nType >= 21 && nType <= 31; }

int32_t LevelOf(CsC_AvObject* pCharacter)
{
    // A missing character or one without base stats counts as level 0, so a requirement of 1 or
    // more refuses it and a requirement of 0 still passes.
    const CsC_AvObject::sBASE_STAT* pStat = pCharacter != nullptr ? pCharacter->GetBaseStat() : nullptr;
    return pStat != nullptr ? pStat->m_nLevel : 0;
}

// Chooses which of a record's two level requirements is compared, so that one search serves both
// tamer and partner.
enum class eREQUIRED { TAMER, PARTNER };

int32_t RequiredLevel(const CsItemMng::sINFO& kItem, eREQUIRED eWho)
{
    return eWho == eREQUIRED::TAMER ? ItemUse::RequiredTamerLevel(kItem) : ItemUse::RequiredPartnerLevel(kItem);
}

// The largest requirement of the item (none: 0) and of the slot's attached items the table holds.
int32_t LargestRequirement(const CsItemMng::sINFO* pItem, const cItemData* pSlot, eREQUIRED eWho)
{
    // An item that needs level 20 with attached items that need 35 and 50 gives 50. Without a slot
    // or an item table, only the item's own requirement counts.
    int32_t nLargest = pItem != nullptr ? RequiredLevel(*pItem, eWho) : 0;
    if (pSlot == nullptr || g_pItemMng == nullptr)
        return nLargest;
    const auto& kMap = g_pItemMng->GetItemMap();
    for (uint16_t nAttached : pSlot->m_nSocket) {
        // A zero marks a socket with nothing attached.
        if (nAttached == 0)
            continue;
        if (const CsItemMng::sINFO* pAttached = FindRecord(kMap, nAttached))
            nLargest = std::max(nLargest, RequiredLevel(*pAttached, eWho));
    }
    return nLargest;
}

// Null without an item table, in which case LargestRequirement starts from 0.
const CsItemMng::sINFO* SlotRecord(const cItemData& kSlot)
{
    return g_pItemMng != nullptr ? FindRecord(g_pItemMng->GetItemMap(), kSlot.GetId()) : nullptr;
}

} // namespace

// The lock is tested before the container, so a locked position of any container gets the busy
// message, while an unlocked one outside the inventory is ignored without a word.
void CDataMng::UseItemByPos(int32_t nPos)
{
    if (IsLockedPos(nPos)) {
        PrintMessageByCode(kMsgPositionBusy);
        return;
    }
    if (ContainerOf(nPos) != kPosInven)
        return;
    UseItemFromInventory(nPos);
}

// This form looks up the record from the slot's own id. The form below that takes a record is for
// callers that already hold one, and its slot may be null.
int32_t CDataMng::GetRequiredTamerLevel(const cItemData& kSlot)
{
    return LargestRequirement(SlotRecord(kSlot), &kSlot, eREQUIRED::TAMER);
}

int32_t CDataMng::GetRequiredPartnerLevel(const cItemData& kSlot)
{
    return LargestRequirement(SlotRecord(kSlot), &kSlot, eREQUIRED::PARTNER);
}

int32_t CDataMng::GetRequiredTamerLevel(const CsItemMng::sINFO& kItem, const cItemData* pSlot)
{
    return LargestRequirement(&kItem, pSlot, eREQUIRED::TAMER);
}

int32_t CDataMng::GetRequiredPartnerLevel(const CsItemMng::sINFO& kItem, const cItemData* pSlot)
{
    return LargestRequirement(&kItem, pSlot, eREQUIRED::PARTNER);
}

// User kinds 0, 1 and 3 mean the tamer. The result is null for an unlisted kind and may be null
// when the character is absent, so callers must test it.
CsC_AvObject* CDataMng::GetItemUser(const CsItemMng::sINFO& kItem)
{
    ICharacters& kSeam = GetCharacters();
    switch (ItemUse::UserKind(kItem)) {
    case 0:
    case 1:
    case 3:
        return kSeam.GetPlayerTamer();
    case ItemUse::kUserPartner:
        return kSeam.GetPlayerPartner();
    default:
        return nullptr;
    }
}

// Only decides whether the item may be used; sending the request and taking the item happen
// elsewhere. The checks run from the general state of the game to the item itself, and the first
// that fails decides which message appears. Flow 8, a resting partner and an empty slot refuse
// without a message.
bool CDataMng::UseItem(int32_t nPos)
{
    // Without a flow manager the value is -1, which matches none of the refusing flows.
    const int nFlow = g_pFlowMgr != nullptr ? g_pFlowMgr->GetTopFlowID() : -1;
    if (nFlow == kFlowSilent)
        return false;
    if (nFlow >= kFlowBusyFirst && nFlow <= kFlowBusyLast) {
        PrintMessageByCode(kMsgPositionBusy);
        return false;
    }
    // Handlers answer by writing through the pointer, so the byte must start at 0: if none writes
    // to it, the use goes on.
    uint8_t nRefused = 0;
    FireGameEvent(kEventAskItemUse, &nRefused);
    if (nRefused != 0) {
        PrintMessageByCode(kMsgEventRefused);
        return false;
    }
    ICharacters& kSeam = GetCharacters();
    CsC_AvObject* pTamer = kSeam.GetPlayerTamer();
    CsC_AvObject* pPartner = kSeam.GetPlayerPartner();
    if (pPartner != nullptr && kSeam.GetRestState(pPartner) == kPartnerResting)
        return false;
    // The position may lie outside the inventory; the worn test below depends on equipped items
    // getting this far.
    const cItemData* pSlot = GetItemPtr(nPos);
    const CsItemMng::sINFO* pItem = pSlot != nullptr && pSlot->GetId() != 0 && g_pItemMng != nullptr
                                        ? FindRecord(g_pItemMng->GetItemMap(), pSlot->GetId())
                                        : nullptr;
    if (pItem == nullptr)
        return false;

    const cBuffList* pBuffs = pPartner != nullptr ? kSeam.GetBuffList(pPartner) : nullptr;
    // The play mode picks which test applies. In mode 2 only the item's own permission counts and
    // the buffs are not looked at; in other modes a partner buff with the blocking flag refuses
    // the item.
    if (g_nPlayMode == kPlayModeNoItems ? !ItemUse::UsableInPlayMode2(*pItem)
                                        : pBuffs != nullptr && (pBuffs->GetHoldFlags() & kBuffBlocksItems) != 0) {
        PrintMessageByCode(kMsgNotHere);
        return false;
    }

    // Without a tamer this is false, so an item meant only for battle is refused and one barred
    // from battle passes.
    const bool bInBattle = pTamer != nullptr && kSeam.IsInBattle(pTamer);
    const uint8_t nRule = ItemUse::BattleRule(*pItem);
    if (nRule == ItemUse::kRuleNotInBattle && bInBattle) {
        PrintMessageByCode(kMsgBattleRule);
        net::GetGameWindows().ShowPelkoTalk(kTalkBattleRule, nullptr);
        return false;
    }
    if (nRule == ItemUse::kRuleOnlyInBattle && !bInBattle) {
        PrintMessageByCode(kMsgBattleRule);
        return false;
    }

    const uint16_t nType = ItemUse::Type(*pItem);
    const uint16_t nGrade = ItemUse::Grade(*pItem);
    // Grades 10 and 13 lift the level check only for types 21 to 27 and 31: a type 27 item of
    // grade 10 skips it, a type 28 item of the same grade does not.
    const bool bCostumeGrade = ((nType >= 21 && nType <= 27) || nType == 31) && (nGrade == 10 || nGrade == 13);
    const bool bWorn = IsEquipmentType(nType) && ContainerOf(nPos) == kPosEquip;
    // Worn equipment skips the level check too, so a character below the requirement is not
    // stopped here from using a piece already worn.
    if (!bCostumeGrade && !bWorn && nType != 52) {
        int32_t nTamerNeed = GetRequiredTamerLevel(*pSlot);
        // An equal level is enough: a need of 30 passes at level 30 and fails at 29. The attached
        // items count in the need.
        if (nTamerNeed > LevelOf(pTamer)) {
            PrintMessageByCode(kMsgTamerLevel, &nTamerNeed);
            return false;
        }
        int32_t nPartnerNeed = GetRequiredPartnerLevel(*pSlot);
        if (nPartnerNeed > LevelOf(pPartner)) {
            PrintMessageByCode(kMsgPartnerLevel, &nPartnerNeed);
            return false;
        }
    }

    // Quest 0 means that no quest is required.
    if (const int32_t nQuest = ItemUse::RequiredQuest(*pItem); nQuest != 0 && !m_kQuest.IsCompleted(nQuest)) {
        if (const CsQuestMng::sINFO* pQuest = g_pQuestMng != nullptr ? g_pQuestMng->FindQuest(nQuest) : nullptr)
            PrintMessageByCode(kMsgQuestNeeded, const_cast<wchar_t*>(pQuest->szTitle));
        // The use is refused even when the quest has no record; only the message, which needs the
        // title, is left out.
        return false;
    }

    // The item table needs no null test here, because pItem could only be found with the table
    // present. An item without a time group has no cooldown to wait for.
    if (const CsItemMng::sCOOLDOWN* pCooldown = g_pItemMng->GetTimeGroup(*pItem);
        pCooldown != nullptr && !pCooldown->IsReady(g_dGameTime)) {
        PrintMessageByCode(kMsgCooldown);
        return false;
    }
    // Equipment is accepted here, before the expiry check, so an expired piece is not refused by
    // this method.
    if (IsEquipmentType(nType))
        return true;
    // An end time of -1 marks a limited item whose time has run out.
    if (ItemHasTimeLimit(*pItem) && pSlot->m_nEndTime == -1) {
        PrintMessageByCode(kMsgExpired);
        return false;
    }
    return true;
}

// Locks the position if asked, then sends the use to the server or, without a connection, confirms
// it on the spot.
void CDataMng::RequestItemUse(int32_t nPos, const CsItemMng::sINFO& kItem, bool bLock)
{
    // The lock must come before the request: without a connection OnItemUsed runs inside this call
    // and unlocks the position, and a lock set afterwards would stay.
    if (bLock)
        LockPos(nPos);
    CsC_AvObject* pUser = GetItemUser(kItem);
    // The request carries a 16-bit id, and 0 when the item has no user. OnItemUsed undoes the sign
    // change this can cause.
    const auto nUserUID = static_cast<int16_t>(pUser != nullptr ? pUser->GetID() : 0);
    if (net::g_pGame != nullptr)
        net::g_pGame->SendItemUse_3901(nUserUID, static_cast<uint16_t>(nPos));
    else
        OnItemUsed(nUserUID, nPos);
}
