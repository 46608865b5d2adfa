// CDataMng's item use by type: what an item of each type does once the general checks let it be used
// (one table of handlers, looked up by the item's type).
#include "client/network/port/WindowTypes.h"
#include "client/world/playerdata/CDataMng.h"

#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/object/CsC_AvObject.h"
#include "client/shell/CServiceConfig.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/cResist.h"
#include "client/shell/contents/AdaptPelkoArchiveSystem.h"
#include "client/shell/contents/AdaptWareHouse.h"
#include "client/shell/event/GameEventMng.h"
#include "client/table/CsBaseMng.h"
#include "client/table/CsParcelMng.h"
#include "client/table/CsPelkoMng.h"
#include "client/table/RecordLookup.h"
#include "client/table/CsSkillMng_records.h"
#include "client/ui/cGameInterface.h"
#include "client/world/characters/CMonster.h"
#include "client/world/playerdata/ItemUseFields.h"
#include "client/world/playerdata/ItemUseHandlers.h"
#include "client/world/quest/QuestItemEffect.h"
#include "client/world/IWorldHost.h"
#include "client/world/ICharacters.h"
#include "client/world/skills/cSkillList.h"
#include "client/world/characters/cType.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>

namespace {

constexpr int kMsgPositionBusy = 10004;
constexpr int kMsgNoChipSlot = 11019;
constexpr int kMsgConfirmParcel = 30160;
constexpr int kMsgReservedPartner = 30162;
constexpr int kMsgPartnerTooHigh = 30640;
constexpr int kMsgNotListed = 31000;
constexpr int kMsgListed = 31001;
constexpr int kMsgNotListedFood = 31002;
constexpr int kMsgBattleRegistered = 40013;
constexpr int kMsgConfirmExpand = 20021;
constexpr int kMsgExpandLimit = 20024;
constexpr int kMsgResetPartnerSkills = 30300;
constexpr int kMsgConfirmUse = 30534;
constexpr int kMsgConfirmTamerChangeTo = 30538;
constexpr int kMsgConfirmTamerChange = 30539;
constexpr int kMsgConfirmChangeSkill = 30581;
constexpr int kMsgTooManyChangeSkills = 30582;
constexpr int kMsgNoLockedSlot = 10030;
constexpr int kMsgWrongTarget = 11101;
constexpr int kMsgBattleRule = 16002;
constexpr int kMsgTamerFlagSet = 30675;
constexpr int kMsgConfirmTamerFlag = 30676;
constexpr int kMsgBagTooFull = 30501;

constexpr int kEventAskPartnerItem = 270; // {effect value, answer byte}: a set byte keeps the request back
constexpr int kEventPartnerItem = 312;
constexpr int kEventRelocateItem = 334;   // the position: the server relocation starts from the item
constexpr int kEventAskBattleRegistered = 330; // one byte: set while registered for a battle

// The tamer change windows.

constexpr uint16_t kParcelFoodSub = 92;
constexpr uint16_t kParcelListedSub = 21;

constexpr int32_t kEquipTargetBase = 979;  // types 21-32 go to equipment slot type - 21 (1000 + type - 21)
constexpr int32_t kInventoryLimit = 84;
constexpr int32_t kMercenarySlotLimit = 3;
constexpr int32_t kKindInventoryExpand = 5; // the pending requests and the box's third values
constexpr int32_t kKindWarehouseExpand = 6;
constexpr int32_t kKindStorageExpand = 7;
constexpr int32_t kKindTamerChange = 9;
constexpr int32_t kPlayModeNormal = 1;
constexpr uint32_t kTamerModelBase = 80004; // + sub type: the tamer a change item turns the player into
constexpr int32_t kBoxMercenarySlot = 44;
constexpr int32_t kMaxPartnerChangeSkills = 2;
// The effect codes of a target item: the monster's model must be the effect value, or (18601 to 18606) a
// class value 1 to 6 of its monster record.
constexpr int32_t kTargetByModel = 18600;
constexpr int32_t kTargetByClassFirst = 18601;
constexpr int32_t kTargetByClassLast = 18606;

} // namespace

namespace ItemUse {

int32_t sUSE::UserUID() const
{
    CsC_AvObject* pUser = kData.GetItemUser(kItem);
    return pUser != nullptr ? static_cast<int16_t>(pUser->GetID()) : 0;
}

void AskWithValues(int nCode, void* pText, std::initializer_list<int32_t> kValues)
{
    PrintMessageByCode(nCode, pText);
    GetMessageBoxes().KeepValuesInLastBox(std::data(kValues), static_cast<int>(kValues.size()));
}

void UseRequest(const sUSE& u) { u.kData.RequestItemUse(u.nPos, u.kItem); }

void PutOn(const sUSE& u) { u.kData.SendItemMove(u.nPos, kEquipTargetBase + Type(u.kItem), 0); }

} // namespace ItemUse

namespace {

using namespace ItemUse;

bool IsShown(int nType) { return cGameInterface::IsShowWindowSafe(nType); }

void PutIntoChipSlot(const sUSE& u)
{
    const int32_t nChip = u.kData.GetVokar().FindEmptyChip();
    if (nChip < 0) {
        PrintMessageByCode(kMsgNoChipSlot);
        return;
    }
    u.kData.SendItemMove(u.nPos, CDataMng::kPosChip + nChip, 0);
}

void PutOnDevice(const sUSE& u) { u.kData.SendItemMove(u.nPos, CDataMng::kPosDevice, 0); }

void PartnerItem(const sUSE& u)
{
    switch (ItemUse::SubType(u.kItem)) {
    case 1: {
        struct {
            int32_t nValue;
            uint8_t nKeep;
        } kAsk{ ItemUse::EffectValue(u.kItem), 0 };
        FireGameEvent(kEventAskPartnerItem, &kAsk);
        if (kAsk.nKeep == 0)
            UseRequest(u);
        return;
    }
    case 2: {
        CsC_AvObject* pPartner = GetCharacters().GetPlayerPartner();
        const wchar_t* szName = pPartner != nullptr ? pPartner->GetName() : nullptr;
        AskWithValues(kMsgResetPartnerSkills, const_cast<wchar_t*>(szName != nullptr ? szName : L""), { u.nPos, u.UserUID() });
        return;
    }
    case 20:
        FireGameEvent(kEventPartnerItem, nullptr);
        return;
    default:
        UseRequest(u);
    }
}

// A quest item counts for the quest it serves (on the current target where the quest asks for one); it is
// taken at once, without a request, since the quest data reports the progress itself.
void QuestItem(const sUSE& u)
{
    const uint32_t nEffect = u.kData.GetQuest().OnUseItem(u.kSlot, GetWorldHost().GetTarget());
    if (nEffect == 0)
        return;
    const int32_t nUserUID = u.UserUID();
    u.kData.LockPos(u.nPos);
    u.kData.OnItemUsed(nUserUID, u.nPos);
    QuestItemEffect::Play(nEffect, GetCharacters().GetPlayerTamer(), GetWorldHost().GetTarget());
}

bool IsParcelListed(uint32_t nTableID) { return g_pParcelMng != nullptr && g_pParcelMng->Contains(nTableID); }

// Partner food: some kinds only for partners the parcel list names; a partner already at the item's
// level (its sub type) is refused.
void PartnerFood(const sUSE& u)
{
    ICharacters& kSeam = GetCharacters();
    CsC_AvObject* pPartner = kSeam.GetPlayerPartner();
    const uint16_t nSub = ItemUse::SubType(u.kItem);
    if (nSub == kParcelFoodSub && !IsParcelListed(pPartner != nullptr ? kSeam.GetTableID(pPartner) : 0)) {
        PrintMessageByCode(kMsgNotListedFood);
        return;
    }
    const CsC_AvObject::sBASE_STAT* pStat = pPartner != nullptr ? pPartner->GetBaseStat() : nullptr;
    if (pStat != nullptr && pStat->m_nLevel < static_cast<int32_t>(nSub))
        UseRequest(u);
    else
        PrintMessageByCode(kMsgPartnerTooHigh, u.Name());
}

// Partner parcels: sub type 21 needs a partner the parcel list names, the others one it does not.
void PartnerParcel(const sUSE& u)
{
    ICharacters& kSeam = GetCharacters();
    CsC_AvObject* pPartner = kSeam.GetPlayerPartner();
    const uint32_t nTableID = pPartner != nullptr ? kSeam.GetTableID(pPartner) : 0;
    const bool bListed = IsParcelListed(nTableID);
    if (ItemUse::SubType(u.kItem) == kParcelListedSub ? !bListed : bListed) {
        PrintMessageByCode(bListed ? kMsgListed : kMsgNotListed);
        return;
    }
    if (CsPelkoMng::IsReservedPartnerId(nTableID)) {
        PrintMessageByCode(kMsgReservedPartner);
        return;
    }
    AskWithValues(kMsgConfirmParcel, nullptr, { u.nPos });
}

// An item that needs the world ready: refused while the player is registered for a battle, and not
// asked for while the world is loading or a portal move runs.
void WorldReadyItem(const sUSE& u)
{
    uint8_t nRegistered = 0;
    FireGameEvent(kEventAskBattleRegistered, &nRegistered);
    if (nRegistered != 0) {
        PrintMessageByCode(kMsgBattleRegistered);
        return;
    }
    if (g_pResist == nullptr || g_pResist->m_bWorldReady == 0)
        return;
    UseRequest(u);
}

// A partner-change skill item: the tamer holds at most two partner-change skills.
void PartnerChangeSkill(const sUSE& u)
{
    ICharacters& kSeam = GetCharacters();
    CsC_AvObject* pTamer = kSeam.GetPlayerTamer();
    const cSkillList* pList = pTamer != nullptr ? kSeam.GetSkillList(pTamer) : nullptr;
    int32_t nChangeSkills = 0;
    for (int32_t i = 0; pList != nullptr && i < pList->GetCount(); ++i) {
        const int32_t nAction = pList->GetSkill(i)->nAction;
        if (nAction >= cSkillList::ACTION_MERCENARY_1 && nAction <= cSkillList::ACTION_MERCENARY_3)
            ++nChangeSkills;
    }
    if (nChangeSkills >= kMaxPartnerChangeSkills) {
        PrintMessageByCode(kMsgTooManyChangeSkills);
        return;
    }
    AskWithValues(kMsgConfirmChangeSkill, u.Name(), { u.nPos });
}

// A character slot item needs a locked character slot on the current server to open.
void CharacterSlot(const sUSE& u)
{
    if (g_pServiceConfig == nullptr || g_pServiceConfig->GetCurrentServerLockedSlots() < 1) {
        PrintMessageByCode(kMsgNoLockedSlot);
        return;
    }
    u.kData.LockPos(u.nPos);
    if (net::g_pGame != nullptr)
        u.kData.RequestItemUse(u.nPos, u.kItem, false);
}

void MoneyBag(const sUSE& u)
{
    if (net::g_pGame != nullptr)
        u.kData.RequestItemUse(u.nPos, u.kItem, false);
}

// An expansion asks first, unless one of its kind waits or the storage is at its limit (a limit the
// tables do not give is not tested).
void Expand(const sUSE& u, int32_t nKind, int32_t nSlots, int32_t nLimit)
{
    if (u.kData.GetServerSync().IsPending(nKind)) {
        PrintMessageByCode(kMsgPositionBusy);
        return;
    }
    if (nLimit >= 0 && nSlots >= nLimit) {
        PrintMessageByCode(kMsgExpandLimit);
        return;
    }
    AskWithValues(kMsgConfirmExpand, u.Name(), { u.nPos, u.UserUID(), nKind });
}

void ExpandInventory(const sUSE& u)
{
    Expand(u, kKindInventoryExpand, static_cast<int32_t>(u.kData.GetInven().GetOpenSlotCount()), kInventoryLimit);
}

void ExpandWarehouse(const sUSE& u)
{
    const AdaptWareHouse* pWareHouse = u.kData.GetShared().pWareHouse.get();
    Expand(u, kKindWarehouseExpand, pWareHouse != nullptr ? pWareHouse->GetWarehouseSize() : 0,
           g_pBaseMng != nullptr ? g_pBaseMng->GetLimit().nWarehouseSlots : -1);
}

void ExpandPartnerStorage(const sUSE& u)
{
    const AdaptPelkoArchiveSystem* pStorage = u.kData.GetShared().pPelkoArchive.get();
    Expand(u, kKindStorageExpand, pStorage != nullptr ? pStorage->GetOpenedSlotCount() : 0,
           g_pBaseMng != nullptr ? g_pBaseMng->GetLimit().nPelkoArchiveSlots : -1);
}

// A tamer change item asks first: only in play mode 1, and not while a change waits, its windows show,
// or (for a given tamer) the player already plays that tamer.
void TamerChange(const sUSE& u)
{
    if (g_nPlayMode != kPlayModeNormal)
        return;
    const uint16_t nSub = ItemUse::SubType(u.kItem);
    CsC_AvObject* pTamer = GetCharacters().GetPlayerTamer();
    const bool bSameTamer = nSub != 0 && pTamer != nullptr && pTamer->GetModelID() == kTamerModelBase + nSub;
    if (u.kData.GetServerSync().IsPending(kKindTamerChange) || IsShown(WT_CHANGE_TAMER) ||
        IsShown(WT_CHANGE_ADVENTURE_TAMER) || bSameTamer) {
        PrintMessageByCode(kMsgPositionBusy);
        return;
    }
    AskWithValues(nSub == 0 ? kMsgConfirmTamerChange : kMsgConfirmTamerChangeTo, nullptr, { u.nPos });
}

void OpenMercenarySlot(const sUSE& u)
{
    if (u.kData.GetTactics().GetOpenSlotCount() >= kMercenarySlotLimit)
        return;
    AskWithValues(kMsgConfirmExpand, u.Name(), { u.nPos, u.UserUID(), kBoxMercenarySlot });
}

// An item used on the current target: only on a monster the item's effect code accepts; the tamer then
// walks within the range of the item's skill and uses it there.
bool AcceptsTarget(const CsItemMng::sINFO& kItem, CsC_AvObject& kTarget)
{
    const int32_t nCode = ItemUse::EffectCode(kItem);
    if (nCode == kTargetByModel)
        return static_cast<int32_t>(kTarget.GetModelID()) == ItemUse::EffectValue(kItem);
    if (nCode >= kTargetByClassFirst && nCode <= kTargetByClassLast) {
        // A monster whose record is not known is of no class.
        const CMonster* pMonster = AsMonster(&kTarget);
        const CsMonsterMng::sINFO* pRecord = pMonster != nullptr ? pMonster->GetMonsterRecord() : nullptr;
        return pRecord != nullptr && ItemUse::MonsterClass(*pRecord) == nCode - kTargetByModel;
    }
    return true;
}

void TargetItem(const sUSE& u)
{
    CsC_AvObject* pTarget = GetWorldHost().GetTarget();
    if (pTarget == nullptr)
        return;
    const bool bMonster = cType::GetClassOfUID(static_cast<uint32_t>(pTarget->GetID())) == cType::MONSTER;
    if (!bMonster || !AcceptsTarget(u.kItem, *pTarget)) {
        PrintMessageByCode(kMsgWrongTarget);
        return;
    }
    const CsSkillMng::sINFO* pSkill =
        g_pSkillMng != nullptr ? FindRecord(g_pSkillMng->GetSkillMap(), ItemUse::SkillCode(u.kItem)) : nullptr;
    ICharacters& kSeam = GetCharacters();
    if (CsC_AvObject* pTamer = kSeam.GetPlayerTamer())
        kSeam.ApproachAndUseItem(pTamer, pTarget, pSkill != nullptr ? pSkill->fRange : 0.0f, u.nPos);
}

// An item that sets the tamer's flag asks first: not again, and not in battle.
void TamerFlagItem(const sUSE& u)
{
    ICharacters& kSeam = GetCharacters();
    CsC_AvObject* pTamer = kSeam.GetPlayerTamer();
    if (pTamer == nullptr)
        return;
    if (kSeam.GetTamerFlag(pTamer) != 0) {
        PrintMessageByCode(kMsgTamerFlagSet);
        return;
    }
    if (kSeam.IsInBattle(pTamer)) {
        PrintMessageByCode(kMsgBattleRule);
        return;
    }
    u.kData.LockPos(u.nPos);
    AskWithValues(kMsgConfirmTamerFlag, nullptr, { u.UserUID(), u.nPos });
}

// The request goes first; the position waits for the answer from then on.
void MoneyValueItem(const sUSE& u)
{
    u.kData.RequestItemUse(u.nPos, u.kItem, false);
    u.kData.LockPos(u.nPos);
}

// A buff item: the skill record names no buffs of its own, so no held buff is compared with the item's
// (the tamer and partner buff checks have nothing to test) and the request goes at once.
void BuffItem(const sUSE& u) { UseRequest(u); }

// A partner skill item asks first; the box's answer sends the use.
void SkillItem(const sUSE& u) { u.kData.CheckSkillItem(u.kItem, u.nPos); }

// A box needs as many empty bag slots as it gives items.
void BoxItem(const sUSE& u)
{
    const int32_t nGives = g_pItemMng->GetBoxItemCount(u.kItem.nID);
    if (u.kData.GetInven().CountEmptySlots() < nGives) {
        PrintMessageByCode(kMsgBagTooFull);
        return;
    }
    UseRequest(u);
}

void ConfirmUse(const sUSE& u) { AskWithValues(kMsgConfirmUse, u.Name(), { u.nPos }); }

void RelocateServer(const sUSE& u)
{
    int32_t nPos = u.nPos;
    FireGameEvent(kEventRelocateItem, &nPos);
}

struct sHANDLER
{
    uint16_t nFirst;
    uint16_t nLast;
    void (*pfnUse)(const sUSE&);
};

const sHANDLER kHandlers[] = {
    { 21, 27, PutOn },
    { 28, 30, Accessory },
    { 31, 32, PutOn },
    { 52, 52, PutIntoChipSlot },
    { 53, 53, PutOnDevice },
    { 55, 57, EnchantItem },
    { 60, 60, PartnerFood },
    { 61, 61, UseRequest },
    { 62, 62, PartnerItem },
    { 63, 64, BuffItem },
    { 65, 65, UseRequest },
    { 67, 69, SkillItem },
    { 71, 71, UseRequest },
    { 72, 72, WorldReadyItem },
    { 76, 76, ShopItem },
    { 77, 77, PortableService },
    { 78, 78, UseRequest },
    { 85, 85, QuestItem },
    { 88, 88, MoneyBag },
    { 89, 89, PartnerParcel },
    { 90, 90, UseRequest },
    { 110, 110, AccessoryTool },
    { 150, 150, PartnerEvolutionPage },
    { 151, 151, BagFirstTarget },
    { 152, 152, BagSecondTarget },
    { 155, 155, ExpandInventory },
    { 157, 157, Teleport },
    { 156, 156, ExpandWarehouse },
    { 159, 159, OpenMercenarySlot },
    { 160, 160, ExpandPartnerStorage },
    { 163, 163, TamerChange },
    { 165, 169, Shout },
    { 170, 170, BoxItem },
    { 172, 172, MoneyValueItem },
    { 177, 177, ConfirmUse },
    { 180, 180, PartnerChangeSkill },
    { 181, 181, UseRequest },
    { 186, 186, TargetItem },
    { 188, 188, StorageItem },
    { 190, 190, Unseal },
    { 193, 193, CapsuleEvolution },
    { 194, 194, TamerFlagItem },
    { 197, 197, UseRequest },
    { 198, 198, RelocateServer },
    { 199, 199, CharacterSlot },
    { 201, 201, UseRequest },
    { 400, 400, PartnerEvolutionPage },
};

} // namespace

void CDataMng::UseItemFromInventory(int32_t nPos)
{
    if (!UseItem(nPos))
        return;
    const cItemData* pSlot = GetItemPtr(nPos);
    const CsItemMng::sINFO* pItem = FindRecord(g_pItemMng->GetItemMap(), pSlot->GetId());
    const uint16_t nType = ItemUse::Type(*pItem);
    for (const sHANDLER& kHandler : kHandlers) {
        if (nType >= kHandler.nFirst && nType <= kHandler.nLast) {
            kHandler.pfnUse(sUSE{ *this, nPos, *pSlot, *pItem });
            return;
        }
    }
}
