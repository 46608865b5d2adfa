// A use the server asks the client to confirm (3984): the inventory slot keeps the confirmation value and
// the item's kind decides what follows: the item is used, a window opens, or a code says why not.
#include "client/network/cCliGame.h"

#include "client/network/FrameReads.h"
#include "client/network/GameRules.h"
#include "client/network/port/IGameCharacter.h"
#include "client/network/port/IGameWindows.h"
#include "client/network/port/IGameWorld.h"
#include "client/network/port/IPlayerData.h"
#include "client/network/port/WindowTypes.h"

#include "client/shell/IMessageBoxes.h"
#include "client/shell/IWindows.h"
#include "client/shell/ShellGlobals.h"
#include "client/table/CsItemMng.h"
#include "client/table/CsItemMng_records.h"

#include "net/packet/cPacket.h"

#include <algorithm>
#include <array>

namespace {

// Item kinds (the item record's class) and what they ask for.
constexpr uint16_t kKindUsedFirst = 21;
constexpr uint16_t kKindUsedLast = 27;
constexpr uint16_t kKindUsedToo = 31;
constexpr uint16_t kKindFourthContainer = 52;
constexpr uint16_t kKindPersonalStore = 76;
constexpr uint16_t kKindPartnerWindows = 77;
constexpr uint16_t kKindShoutFirst = 165;
constexpr uint16_t kKindShoutLast = 169;

constexpr int kMsgFourthContainerFull = 11019;
constexpr int kMsgNotHere = 30336;
constexpr int32_t kPlayModeNoStore = 3;

// The personal-store items (kind 76) by sub kind and the store request each sends.
struct sSTORE_ITEM
{
    uint16_t nSubKind;
    int32_t nAction;
};
constexpr std::array<sSTORE_ITEM, 2> kStoreItems = {{{1, 1}, {3, 4}}};
static_assert(kStoreItems.size() == 2, "sub kinds 1 and 3");

// The windows the sub kinds of kind 77 open, and how.
enum class eOpen : uint8_t {
    AT_TAMER, // at the own tamer's place
    PLAIN,
    HATCH,    // the hatching window, bound to no NPC
};
struct sPARTNER_WINDOW
{
    uint16_t nSubKind;
    int32_t nWindow;
    eOpen eHow;
};
constexpr std::array<sPARTNER_WINDOW, 6> kPartnerWindows = {{
    {1, 83, eOpen::AT_TAMER}, // the partner archive
    {3, 58, eOpen::AT_TAMER}, // the egg scan
    {4, 57, eOpen::PLAIN},    // the egg sale
    {5, 64, eOpen::HATCH},    // hatching
    {6, 73, eOpen::PLAIN},    // the element check
    {7, 74, eOpen::PLAIN},    // the element attach
}};
static_assert(kPartnerWindows.size() == 6, "sub kinds 1 and 3 to 7");

void OpenPartnerWindow(uint16_t nSubKind)
{
    for (const sPARTNER_WINDOW& kEntry : kPartnerWindows) {
        if (kEntry.nSubKind != nSubKind)
            continue;
        net::IGameWindows& kWindows = net::GetGameWindows();
        if (GetWindows().IsShowWindow(kEntry.nWindow))
            return;
        if (kEntry.eHow == eOpen::AT_TAMER) {
            net::IGameCharacter* pTamer = net::GetGameWorld().GetTamerUser();
            float fX = 0.0f;
            float fY = 0.0f;
            if (pTamer == nullptr || !pTamer->GetPosition(fX, fY))
                return;
            GetWindows().OpenWindowAt(kEntry.nWindow, fX, fY);
            return;
        }
        GetWindows().OpenWindow(kEntry.nWindow);
        if (kEntry.eHow == eOpen::HATCH)
            kWindows.UnbindHatchWindow();
        return;
    }
}

// A personal-store item confirmed: its cooldown restarts, the store request goes out and the wait marks
// of those items go; never in play mode 3.
void OpenStoreFromItem(cCliGame& kGame, const CsItemMng::sINFO& kInfo, uint16_t nPosition)
{
    if (g_nPlayMode == kPlayModeNoStore) {
        PrintMessageByCode(kMsgNotHere);
        return;
    }
    const auto pEntry = std::find_if(kStoreItems.begin(), kStoreItems.end(),
                                     [&](const sSTORE_ITEM& kItem) { return kItem.nSubKind == kInfo.nSubClass; });
    if (pEntry == kStoreItems.end())
        return;
    if (CsItemMng::sCOOLDOWN* pCooldown = g_pItemMng->GetTimeGroup(kInfo))
        pCooldown->dLastStart = static_cast<double>(net::GetGameServerTime());
    kGame.SendPersonStore_1510(pEntry->nAction, nPosition);
    for (const sSTORE_ITEM& kItem : kStoreItems)
        net::GetPlayerData().UnlockItemByType(kKindPersonalStore, kItem.nSubKind);
}

} // namespace

void cCliGame::RecvItemUseConfirm_3984()
{
    uint16_t nPosition = 0;
    uint32_t nItemID = 0;
    uint32_t nValue = 0;
    if (!net::ReadFields(*GetPacket(), "cCliGame::RecvItemUseConfirm_3984", nPosition, nItemID, nValue))
        return;
    net::IPlayerData& kData = net::GetPlayerData();
    kData.SetUseValue(nPosition, nValue);
    const CsItemMng::sINFO* pInfo = g_pItemMng != nullptr ? FindRecord(g_pItemMng->GetItemMap(), nItemID) : nullptr;
    if (pInfo == nullptr)
        return;
    const uint16_t nKind = pInfo->nClass;
    if ((nKind >= kKindUsedFirst && nKind <= kKindUsedLast) || nKind == kKindUsedToo) {
        kData.UseItemByPos(nPosition);
    } else if (nKind == kKindFourthContainer) {
        if (kData.HasEmptyFourthSlot())
            kData.UseItemByPos(nPosition);
        else
            PrintMessageByCode(kMsgFourthContainerFull);
    } else if (nKind == kKindPersonalStore) {
        OpenStoreFromItem(*this, *pInfo, nPosition);
    } else if (nKind == kKindPartnerWindows) {
        OpenPartnerWindow(pInfo->nSubClass);
    } else if (nKind >= kKindShoutFirst && nKind <= kKindShoutLast) {
        IWindows& kWindows = GetWindows();
        if (!kWindows.IsShowWindow(WT_SHOUT))
            kWindows.OpenWindowValue(WT_SHOUT, nPosition);
    }
}
