// The item use's handlers that work through windows: the accessory, partner enchant, bag, teleport,
// shout, partner storage, unsealing and capsule evolution windows, and the portable NPC services.
#include "client/network/port/WindowTypes.h"
#include "client/world/playerdata/ItemUseHandlers.h"

#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/object/CsC_AvObject.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/event/GameEventMng.h"
#include "client/ui/cGameInterface.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CMoveControl.h"
#include "client/world/playerdata/ItemUseFields.h"
#include "client/world/IWorldHost.h"
#include "client/world/ICharacters.h"

#include <cstdint>

namespace {

constexpr int kMsgPositionBusy = 10004;
constexpr int kMsgNotAppraised = 11014;

constexpr int kMsgConfirmStart = 30176; // the item's time starts with this use

constexpr int kEventStorageItem = 370; // the position, for the partner storage window
constexpr int kEventStorageByItem = 372; // the tamer's x and y: the partner storage opens away from an NPC

constexpr int32_t kBagSlots = 21; // one bag window shows 21 inventory slots

constexpr int32_t kKindBagSecondTarget = 8; // pending requests that keep an item back
constexpr int32_t kKindUnseal = 42;
constexpr int32_t kKindEvolutionSlot = 0;

bool IsShown(int nType, int nSubID = 0) { return cGameInterface::IsShowWindowSafe(nType, nSubID); }

cBaseWindow* Open(int nType, int nValue)
{
    return g_pGameIF != nullptr ? g_pGameIF->OpenWindow(nType, 0, nValue) : nullptr;
}

// Bag items that act on another inventory item through the bag window that shows the position.
void BagTarget(const ItemUse::sUSE& u, int32_t nOperation)
{
    if (!IsShown(WT_INVENTORY, u.nPos / kBagSlots))
        return;
    u.kData.LockPos(u.nPos);
    GetWorldHost().HandItemPos(WT_INVENTORY, nOperation, u.nPos);
}

// The portable NPC services by sub type: the window (the partner storage is opened by its content), its
// open value, and what the window is told.
struct sSERVICE
{
    uint16_t nSub;
    int nWindow;
    bool bOpenWithPos;
    bool bBesideInventory;
    bool bRemembersTamer;
};

const sSERVICE kServices[] = {
    { 1, WT_MAKE_TACTICS, true, true, false },
    { 2, WT_WAREHOUSE, false, false, true },
    { 3, WT_PELKO_ARCHIVE, false, false, false },
    { 4, WT_OVREL_SCAN, true, true, true },
    { 5, WT_OVREL_SELL, true, true, true },
    { 6, WT_ELEMENT_CHECK, true, false, false },
    { 7, WT_ELEMENT_ATTACH, false, false, false },
};

constexpr uint16_t kSubWarehouse = 2;
constexpr uint16_t kSubPartnerStorage = 3;

} // namespace

namespace ItemUse {

// Portable NPC services: the service's window opens where no NPC stands (nothing while an NPC window is
// open or the window already shows). An item whose time has not started asks first (the warehouse
// excepted). Afterwards the tamer stops.
void PortableService(const sUSE& u)
{
    if (g_pGameIF != nullptr && g_pGameIF->IsOpenNpcWindow(true))
        return;
    const uint16_t nSub = SubType(u.kItem);
    const sSERVICE* pService = nullptr;
    for (const sSERVICE& kService : kServices) {
        if (kService.nSub == nSub)
            pService = &kService;
    }
    if (pService == nullptr || IsShown(pService->nWindow))
        return;
    ICharacters& kSeam = GetCharacters();
    CsC_AvObject* pTamer = kSeam.GetPlayerTamer();
    const NiPoint3 kTamerPos = pTamer != nullptr ? pTamer->GetPos() : NiPoint3(0.0f, 0.0f, 0.0f);
    if (nSub != kSubWarehouse && u.kSlot.m_nUsePeriod == cItemData::kPeriodNotStarted) {
        AskWithValues(kMsgConfirmStart, u.Name(), { u.nPos });
    } else if (nSub == kSubPartnerStorage) {
        float aPos[2] = { kTamerPos.x, kTamerPos.y };
        FireGameEvent(kEventStorageByItem, aPos);
    } else {
        Open(pService->nWindow, pService->bOpenWithPos ? u.nPos : 0);
        GetWorldHost().OpenedByItem(pService->nWindow, pService->bBesideInventory,
                                     pService->bRemembersTamer ? &kTamerPos : nullptr);
    }
    if (pTamer != nullptr) {
        pTamer->DeletePath();
        if (CMoveControl* pControl = kSeam.GetMoveControl(pTamer))
            pControl->ResetKeys();
    }
}

// Accessories: an appraised one goes into the accessory window when it is shown, or is worn; an
// unappraised one is sent for appraisal while the window shows the progress.
void Accessory(const sUSE& u)
{
    IWorldHost& kHooks = GetWorldHost();
    const bool bShown = IsShown(WT_ACCESSORY);
    if (bShown && kHooks.IsAccessoryBusy())
        return;
    if (u.kSlot.m_nRate != 0) {
        if (bShown)
            kHooks.HandItemPos(WT_ACCESSORY, 0, u.nPos);
        else
            PutOn(u);
        return;
    }
    if (bShown) {
        PrintMessageByCode(kMsgNotAppraised);
        return;
    }
    u.kData.LockPos(u.nPos);
    if (net::g_pGame != nullptr)
        net::g_pGame->SendItemUse_3968(static_cast<uint16_t>(u.nPos), static_cast<int16_t>(u.UserUID()));
    Open(WT_ACCESSORY, 0);
}

void AccessoryTool(const sUSE& u)
{
    if (IsShown(WT_ACCESSORY)) {
        if (!GetWorldHost().IsAccessoryBusy())
            GetWorldHost().HandItemPos(WT_ACCESSORY, 0, u.nPos);
        return;
    }
    Open(WT_ACCESSORY, u.nPos + 1);
}

void EnchantItem(const sUSE& u)
{
    if (IsShown(WT_ENCHANT_TACTICS))
        GetWorldHost().HandItemPos(WT_ENCHANT_TACTICS, 0, u.nPos);
}

void BagFirstTarget(const sUSE& u) { BagTarget(u, 0); }

void BagSecondTarget(const sUSE& u)
{
    if (u.kData.GetServerSync().IsPending(kKindBagSecondTarget)) {
        PrintMessageByCode(kMsgPositionBusy);
        return;
    }
    BagTarget(u, 1);
}

void Teleport(const sUSE& u)
{
    if (IsShown(WT_JUMP_BUSTER) && g_pGameIF != nullptr)
        g_pGameIF->CloseWindow(WT_JUMP_BUSTER);
    Open(WT_JUMP_BUSTER, static_cast<int>(u.kSlot.GetId()));
    GetWorldHost().HandItemPos(WT_JUMP_BUSTER, 0, u.nPos);
}

void PartnerEvolutionPage(const sUSE& u)
{
    if (u.kData.GetServerSync().IsPending(kKindEvolutionSlot)) {
        PrintMessageByCode(kMsgPositionBusy);
        return;
    }
    Open(WT_PARTNER_STATUS, 0);
    GetWorldHost().ShowPartnerEvolutionPage();
}

void Shout(const sUSE& u)
{
    if (!IsShown(WT_SHOUT))
        Open(WT_SHOUT, u.nPos);
}

void StorageItem(const sUSE& u)
{
    if (!IsShown(WT_PELKO_ARCHIVE))
        return;
    int32_t nPos = u.nPos;
    FireGameEvent(kEventStorageItem, &nPos);
}

void Unseal(const sUSE& u)
{
    if (u.kData.GetServerSync().IsPending(kKindUnseal)) {
        PrintMessageByCode(kMsgPositionBusy);
        return;
    }
    if (g_pGameIF != nullptr)
        g_pGameIF->CloseWindow(WT_CARD_RESEAL);
    Open(WT_CARD_IDENTIFY, u.nPos);
}

void CapsuleEvolution(const sUSE& u)
{
    IWorldHost& kHooks = GetWorldHost();
    if (IsShown(WT_CAPSULE_EVOLUTION) && kHooks.AcceptsItemPos(WT_CAPSULE_EVOLUTION, u.nPos))
        kHooks.HandItemPos(WT_CAPSULE_EVOLUTION, 0, u.nPos);
}

} // namespace ItemUse
