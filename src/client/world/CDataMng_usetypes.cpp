// CDataMng's item use by type: what an item of each type does once the general checks let it be used
// (one table of handlers, looked up by the item's type).
#include "client/world/CDataMng.h"

#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/object/CsC_AvObject.h"
#include "client/shell/MessageHooks.h"
#include "client/shell/event/GameEventMng.h"
#include "client/table/RecordLookup.h"
#include "client/world/ItemUseFields.h"
#include "client/world/WorldHooks.h"
#include "client/world/cCharacterSeam.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>

namespace {

constexpr int kMsgPositionBusy = 10004;
constexpr int kMsgNoChipSlot = 11019;
constexpr int kMsgConfirmExpand = 20021;
constexpr int kMsgExpandLimit = 20024;
constexpr int kMsgResetPartnerSkills = 30300;
constexpr int kMsgConfirmUse = 30534;

constexpr int kEventAskPartnerItem = 270; // {effect value, answer byte}: a set byte keeps the request back
constexpr int kEventPartnerItem = 312;
constexpr int kEventRelocateItem = 334;   // the position: the server relocation starts from the item

constexpr int32_t kEquipTargetBase = 979;  // types 21-32 go to equipment slot type - 21 (1000 + type - 21)
constexpr int32_t kInventoryLimit = 84;
constexpr int32_t kMercenarySlotLimit = 3;
constexpr int32_t kKindInventoryExpand = 5; // the pending request and the box's third value
constexpr int32_t kBoxMercenarySlot = 44;

struct sUSE
{
    CDataMng& kData;
    int32_t nPos;
    const cItemData& kSlot;
    const CsItemMng::sINFO& kItem;

    // The user's id as the boxes and requests carry it (0 without a user).
    int32_t UserUID() const
    {
        CsC_AvObject* pUser = kData.GetItemUser(kItem);
        return pUser != nullptr ? static_cast<int16_t>(pUser->GetID()) : 0;
    }
    void* Name() const { return const_cast<wchar_t*>(kItem.szName); }
};

// A confirmation box: the message, then the values its answer uses.
void AskWithValues(int nCode, void* pText, std::initializer_list<int32_t> kValues)
{
    PrintMessageByCode(nCode, pText);
    GetMessageHooks().SetMessageBoxValues(std::data(kValues), static_cast<int>(kValues.size()));
}

void UseRequest(const sUSE& u) { u.kData.RequestItemUse(u.nPos, u.kItem); }

void PutOn(const sUSE& u) { u.kData.SendItemMove(u.nPos, kEquipTargetBase + ItemUse::Type(u.kItem), 0); }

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
        if (g_pGameEventMng != nullptr)
            g_pGameEventMng->FireEvent(kEventAskPartnerItem, &kAsk);
        if (kAsk.nKeep == 0)
            UseRequest(u);
        return;
    }
    case 2: {
        CsC_AvObject* pPartner = GetCharacterSeam().GetPlayerPartner();
        const wchar_t* szName = pPartner != nullptr ? pPartner->GetName() : nullptr;
        AskWithValues(kMsgResetPartnerSkills, const_cast<wchar_t*>(szName != nullptr ? szName : L""), { u.nPos, u.UserUID() });
        return;
    }
    case 20:
        if (g_pGameEventMng != nullptr)
            g_pGameEventMng->FireEvent(kEventPartnerItem, nullptr);
        return;
    default:
        UseRequest(u);
    }
}

// A quest item counts for the quest it serves (on the current target where the quest asks for one); it is
// taken at once, without a request, since the quest data reports the progress itself.
void QuestItem(const sUSE& u)
{
    const uint32_t nEffect = u.kData.GetQuest().OnUseItem(u.kSlot, GetWorldHooks().GetTarget());
    if (nEffect == 0)
        return;
    const int32_t nUserUID = u.UserUID();
    u.kData.LockPos(u.nPos);
    u.kData.OnItemUsed(nUserUID, u.nPos);
}

void MoneyBag(const sUSE& u)
{
    if (net::g_pGame != nullptr)
        u.kData.RequestItemUse(u.nPos, u.kItem, false);
}

void ExpandInventory(const sUSE& u)
{
    if (u.kData.GetServerSync().IsPending(kKindInventoryExpand)) {
        PrintMessageByCode(kMsgPositionBusy);
        return;
    }
    if (static_cast<int32_t>(u.kData.GetInven().GetOpenSlotCount()) >= kInventoryLimit) {
        PrintMessageByCode(kMsgExpandLimit);
        return;
    }
    AskWithValues(kMsgConfirmExpand, u.Name(), { u.nPos, u.UserUID(), kKindInventoryExpand });
}

void OpenMercenarySlot(const sUSE& u)
{
    if (u.kData.GetTactics().GetOpenSlotCount() >= kMercenarySlotLimit)
        return;
    AskWithValues(kMsgConfirmExpand, u.Name(), { u.nPos, u.UserUID(), kBoxMercenarySlot });
}

// The request goes first; the position waits for the answer from then on.
void MoneyValueItem(const sUSE& u)
{
    u.kData.RequestItemUse(u.nPos, u.kItem, false);
    u.kData.LockPos(u.nPos);
}

void ConfirmUse(const sUSE& u) { AskWithValues(kMsgConfirmUse, u.Name(), { u.nPos }); }

void RelocateServer(const sUSE& u)
{
    int32_t nPos = u.nPos;
    if (g_pGameEventMng != nullptr)
        g_pGameEventMng->FireEvent(kEventRelocateItem, &nPos);
}

struct sHANDLER
{
    uint16_t nFirst;
    uint16_t nLast;
    void (*pfnUse)(const sUSE&);
};

const sHANDLER kHandlers[] = {
    { 21, 27, PutOn },
    { 31, 32, PutOn },
    { 52, 52, PutIntoChipSlot },
    { 53, 53, PutOnDevice },
    { 61, 61, UseRequest },
    { 62, 62, PartnerItem },
    { 65, 65, UseRequest },
    { 71, 71, UseRequest },
    { 78, 78, UseRequest },
    { 85, 85, QuestItem },
    { 88, 88, MoneyBag },
    { 90, 90, UseRequest },
    { 155, 155, ExpandInventory },
    { 159, 159, OpenMercenarySlot },
    { 172, 172, MoneyValueItem },
    { 177, 177, ConfirmUse },
    { 181, 181, UseRequest },
    { 197, 197, UseRequest },
    { 198, 198, RelocateServer },
    { 201, 201, UseRequest },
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
