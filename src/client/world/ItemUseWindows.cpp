// The item use's handlers that work through windows: the accessory, partner enchant, bag, teleport,
// shout, partner storage, unsealing and capsule evolution windows, and the portable NPC services.
#include "client/world/ItemUseHandlers.h"

#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/object/CsC_AvObject.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/event/GameEventMng.h"
#include "client/ui/cGameInterface.h"
#include "client/world/CDataMng.h"
#include "client/world/CMoveControl.h"
#include "client/world/ItemUseFields.h"
#include "client/world/IWorldHost.h"
#include "client/world/ICharacters.h"

#include <cstdint>

namespace {

constexpr int kMsgPositionBusy = 10004;
constexpr int kMsgNotAppraised = 11014;

constexpr int kMsgConfirmStart = 30176; // the item's time starts with this use

constexpr int kEventStorageItem = 370; // the position, for the partner storage window
constexpr int kEventStorageByItem = 372; // the tamer's x and y: the partner storage opens away from an NPC

constexpr int kWinBag = 50;
constexpr int kWinPartnerStatus = 53;
constexpr int kWinPartnerEnchant = 66;
constexpr int kWinPartnerStorage = 83;
constexpr int kWinHatching = 64;
constexpr int kWinWarehouse = 75;
constexpr int kWinEggScan = 58;
constexpr int kWinEggSale = 57;
constexpr int kWinElementScan = 73;
constexpr int kWinElementAttach = 74;
constexpr int kWinTeleport = 85;
constexpr int kWinShout = 108;
constexpr int kWinAccessory = 136;
constexpr int kWinUnseal = 139;
constexpr int kWinReseal = 140;
constexpr int kWinCapsuleEvolution = 143;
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
    if (!IsShown(kWinBag, u.nPos / kBagSlots))
        return;
    u.kData.LockPos(u.nPos);
    GetWorldHost().HandItemPos(kWinBag, nOperation, u.nPos);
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
    { 1, kWinHatching, true, true, false },
    { 2, kWinWarehouse, false, false, true },
    { 3, kWinPartnerStorage, false, false, false },
    { 4, kWinEggScan, true, true, true },
    { 5, kWinEggSale, true, true, true },
    { 6, kWinElementScan, true, false, false },
    { 7, kWinElementAttach, false, false, false },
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
    const bool bShown = IsShown(kWinAccessory);
    if (bShown && kHooks.IsAccessoryBusy())
        return;
    if (u.kSlot.m_nRate != 0) {
        if (bShown)
            kHooks.HandItemPos(kWinAccessory, 0, u.nPos);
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
    Open(kWinAccessory, 0);
}

void AccessoryTool(const sUSE& u)
{
    if (IsShown(kWinAccessory)) {
        if (!GetWorldHost().IsAccessoryBusy())
            GetWorldHost().HandItemPos(kWinAccessory, 0, u.nPos);
        return;
    }
    Open(kWinAccessory, u.nPos + 1);
}

void EnchantItem(const sUSE& u)
{
    if (IsShown(kWinPartnerEnchant))
        GetWorldHost().HandItemPos(kWinPartnerEnchant, 0, u.nPos);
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
    if (IsShown(kWinTeleport) && g_pGameIF != nullptr)
        g_pGameIF->CloseWindow(kWinTeleport);
    Open(kWinTeleport, static_cast<int>(u.kSlot.GetId()));
    GetWorldHost().HandItemPos(kWinTeleport, 0, u.nPos);
}

void PartnerEvolutionPage(const sUSE& u)
{
    if (u.kData.GetServerSync().IsPending(kKindEvolutionSlot)) {
        PrintMessageByCode(kMsgPositionBusy);
        return;
    }
    Open(kWinPartnerStatus, 0);
    GetWorldHost().ShowPartnerEvolutionPage();
}

void Shout(const sUSE& u)
{
    if (!IsShown(kWinShout))
        Open(kWinShout, u.nPos);
}

void StorageItem(const sUSE& u)
{
    if (!IsShown(kWinPartnerStorage))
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
        g_pGameIF->CloseWindow(kWinReseal);
    Open(kWinUnseal, u.nPos);
}

void CapsuleEvolution(const sUSE& u)
{
    IWorldHost& kHooks = GetWorldHost();
    if (IsShown(kWinCapsuleEvolution) && kHooks.AcceptsItemPos(kWinCapsuleEvolution, u.nPos))
        kHooks.HandItemPos(kWinCapsuleEvolution, 0, u.nPos);
}

} // namespace ItemUse
