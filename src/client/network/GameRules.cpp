/*
 * Turns values from server messages into client state and player notices. Cooldown restarts read
 * server time through the replaceable clock, then translate the remaining time onto the client's
 * own clock. Inventory changes read a slot, lower it and write it back through the player data
 * interface. Item notices look the item up in the item table first and stay silent when it has no
 * record.
 */
#include "client/network/GameRules.h"

#include "client/network/cNetwork.h"
#include "client/network/port/IGameWindows.h"
#include "client/network/port/IPlayerData.h"

#include "client/shell/IMessageBoxes.h"
#include "client/shell/ShellGlobals.h"
#include "client/table/CsItemMng.h"
#include "client/table/CsItemMng_records.h"
#include "client/table/RecordLookup.h"
#include "client/table/cItemData.h"

#include "net/ServerTime.h"

#include "base/InstalledSeam.h"

#include <algorithm>

namespace net {

int32_t IGameServerClock::GetTime()
{
    return g_pGame != nullptr ? GetServerTime() : 0;
}

namespace {
InstalledSeam<IGameServerClock> s_kServerClock;
}

IGameServerClock& GetGameServerClock()
{
    return s_kServerClock.Get();
}

IGameServerClock* SetGameServerClock(IGameServerClock* pClock)
{
    return s_kServerClock.Set(pClock);
}

int32_t GetGameServerTime()
{
    return GetGameServerClock().GetTime();
}

uint64_t ScaleExperience(uint64_t nReceived)
{
    constexpr float kScale = 0.01f;
    constexpr float kRound = 0.0001f;
    // The small addend keeps truncation from losing a unit, since 0.01f widened to double lies
    // just below 0.01: 100 gives about 0.99999998, which would become 0, but 1.0001 becomes 1.
    return static_cast<uint64_t>(static_cast<double>(nReceived) * static_cast<double>(kScale) +
                                 static_cast<double>(kRound));
}

void RestartCooldownGroup(int32_t nGroup, uint32_t nEnd)
{
    if (g_pItemMng == nullptr || !g_pItemMng->HasTimeGroup(nGroup))
        return;
    CsItemMng::sTIME_GROUP* pGroup = g_pItemMng->GetTimeGroupEntry(nGroup);
    if (pGroup == nullptr)
        return;
    const int64_t nNow = GetGameServerTime();
    // Both times are widened to 64 bits so the unsigned end and the signed clock compare and
    // subtract without wrapping.
    const int64_t nEndTime = nEnd;
    if (nEndTime < nNow + 1) {
        pGroup->kCooldown.dLastStart = CsItemMng::sCOOLDOWN::kLongAgo;
        return;
    }
    // With a duration of 60 and an end 20 seconds ahead, 39 seconds count as elapsed, leaving 21
    // on the client clock.
    const double dElapsed = pGroup->kRecord.dDuration - static_cast<double>(nEndTime - nNow) - 1.0;
    // An end further away than the duration gives a negative elapsed time; clamping it keeps the
    // start out of the future.
    pGroup->kCooldown.dLastStart = g_dGameTime - std::max(0.0, dElapsed);
}

void LowerInvenSlot(int32_t nInvenIndex, uint32_t nCount)
{
    IPlayerData& kData = GetPlayerData();
    cItemData kItem{};
    if (!kData.GetItemSlot(IPlayerData::CONTAINER_INVEN, nInvenIndex, kItem) || kItem.GetCount() == 0)
        return;
    kItem.DecreaseCount(nCount);
    // kItem is a local copy, so the slot changes only through this write.
    kData.SetItemSlot(IPlayerData::CONTAINER_INVEN, nInvenIndex, kItem);
}

void TakeOneInvenItem(int32_t nInvenIndex)
{
    LowerInvenSlot(nInvenIndex, 1);
}

void StartCaptureAnimation(uint32_t nModelID)
{
    constexpr int32_t kSkipCamera = 1;
    IGameWindows& kWindows = GetGameWindows();
    kWindows.SetTacticsAniMode(kSkipCamera);
    kWindows.StartTacticsAni(nModelID);
}

const wchar_t* PrintItemGained(uint32_t nItemID, uint32_t nCount)
{
    constexpr int kMsgItemGained = 11023;
    constexpr int kMsgItemsGained = 11047;
    const CsItemMng::sINFO* pItem = g_pItemMng != nullptr ? FindRecord(g_pItemMng->GetItemMap(), nItemID) : nullptr;
    if (pItem == nullptr)
        return nullptr;
    float aColor[3] = {};
    GetPlayerData().GetItemColor(nItemID, aColor);
    wchar_t* szName = const_cast<wchar_t*>(pItem->szName);
    // A count of 0 also takes the branch that shows the number.
    if (nCount == 1) {
        PrintMessageByCode(kMsgItemGained, szName, aColor);
    } else {
        int32_t nShownCount = static_cast<int32_t>(nCount);
        PrintMessageByCode(kMsgItemsGained, szName, &nShownCount, aColor);
    }
    return szName;
}

} // namespace net
