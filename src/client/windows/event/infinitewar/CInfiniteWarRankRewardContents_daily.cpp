// The ranking and reward model's daily points: today's data from 4130 and 4132, the insert item of the
// tier today's points reach, the insert request (4131) and its answer applied to the inventory.
#include "client/windows/event/infinitewar/CInfiniteWarRankRewardContents.h"

#include "client/network/GameRules.h"
#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/shell/IMessageBoxes.h"
#include "client/ui/cGameInterface.h"
#include "client/world/playerdata/CDataMng.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

// Widened to signed 64 bits so that subtracting it from a reset time already past gives a negative
// number, which GetDailyResetRemain can clamp, instead of wrapping to a huge one.
int64_t ServerNow()
{
    return static_cast<int64_t>(net::GetGameServerTime());
}

} // namespace

// Reads as 0 until OnDailyPointInfo has set the received flag, whatever nPoints holds.
int32_t CInfiniteWarRankRewardContents::GetDailyPoint() const
{
    return m_kDaily.received ? m_kDaily.nPoints : 0;
}

// Gives 0 both when the reset time has passed and when there is no data yet, so a caller can't
// tell the two apart from this value.
int64_t CInfiniteWarRankRewardContents::GetDailyResetRemain() const
{
    if (!m_kDaily.received || net::g_pGame == nullptr)
        return 0;
    return std::max<int64_t>(m_kDaily.nResetTime - ServerNow(), 0);
}

// The tiers come from the local table under the key the server sent with today's data. Null means
// no data, no table manager or no entry for that key.
const CsInfiniteWarMng::DailyRewardList* CInfiniteWarRankRewardContents::GetDailyRewardTiers() const
{
    if (!m_kDaily.received || g_pInfiniteWarMng == nullptr)
        return nullptr;
    return g_pInfiniteWarMng->FindDailyRewards(m_kDaily.nDailyKey);
}

// The scan stops at the first match in list order, so it relies on thresholds that rise along the
// list. With thresholds 100, 200 and 300, 100 points give the second tier's item, because 100 is
// not greater than 100, and 300 points fall through to the last. An id of 0 means there is nothing
// to insert.
int32_t CInfiniteWarRankRewardContents::GetInsertItemId() const
{
    const CsInfiniteWarMng::DailyRewardList* pTiers = GetDailyRewardTiers();
    if (pTiers == nullptr || pTiers->empty())
        return 0;
    // The first tier today's points have not reached (compared unsigned), else the last.
    const auto nPoints = static_cast<uint32_t>(m_kDaily.nPoints);
    for (const TB::sDaliyRewardInfo& kTier : *pTiers) {
        if (static_cast<uint32_t>(kTier.nThreshold) > nPoints)
            return static_cast<int32_t>(kTier.nValue);
    }
    return static_cast<int32_t>(pTiers->back().nValue);
}

int32_t CInfiniteWarRankRewardContents::GetInsertItemCount() const
{
    if (g_pDataMng == nullptr)
        return 0;
    return static_cast<int32_t>(g_pDataMng->GetInven().GetCount(static_cast<uint32_t>(GetInsertItemId()), false));
}

// Changes nothing locally: it picks the bag slots and sends them, and the bag and the points
// change when OnInsertResult handles the answer.
void CInfiniteWarRankRewardContents::SubmitDailyItems(int32_t nCount)
{
    if (!m_kDaily.received || net::g_pGame == nullptr)
        return;
    const int32_t nItemID = GetInsertItemId();
    if (nItemID == 0)
        return;
    // A remainder equal to the cutoff is refused as well. The server can refuse for the same
    // reason, and OnInsertResult then shows the same message.
    if (GetDailyResetRemain() <= kInsertCutoff) {
        PrintMessageByCode(MSG_RESET_NEAR);
        return;
    }
    // Slot to the number taken from it. The map holds one entry per slot, so the request lists no
    // slot twice and goes out in ascending slot order.
    std::map<int32_t, uint32_t> kSlots;
    if (g_pDataMng != nullptr && nCount > 0)
        g_pDataMng->GetInven().CollectSlotsForCount(static_cast<uint32_t>(nItemID), static_cast<uint32_t>(nCount),
                                                    false, kSlots);
    std::vector<sINFINITE_WAR_TAKEN> kEntries;
    for (const auto& [nSlot, nTaken] : kSlots) {
        sINFINITE_WAR_TAKEN kEntry;
        kEntry.nSlot = static_cast<uint16_t>(nSlot);
        kEntry.nCount = static_cast<uint16_t>(nTaken);
        kEntry.nItemID = static_cast<uint32_t>(nItemID);
        kEntries.push_back(kEntry);
    }
    net::g_pGame->SendInfiniteWarRank_4131(kEntries);
}

void CInfiniteWarRankRewardContents::SendDailyPointRequest()
{
    if (net::g_pGame != nullptr)
        net::g_pGame->SendInfiniteWar_4130();
}

// Asks again when nothing has arrived or the stored reset time has been reached; a reset time
// equal to now counts as reached. Closing the board is switched off here and comes back on in
// StoreDaily once an answer is stored.
void CInfiniteWarRankRewardContents::RefreshDailyPoint()
{
    if (m_kDaily.received && m_kDaily.nResetTime > ServerNow())
        return;
    SendDailyPointRequest();
    EnableBoardClosing(false);
}

// --- the server's answers ---

void CInfiniteWarRankRewardContents::StoreDaily(const sINFINITE_WAR_RESULT& kResult)
{
    // For these answers nResult is not tested as an error code: it is the key GetDailyRewardTiers
    // looks the tiers up by.
    m_kDaily.nDailyKey = kResult.nResult;
    m_kDaily.nResetTime = static_cast<int64_t>(kResult.nTime);
    m_kDaily.nPoints = static_cast<int32_t>(kResult.nValue);
    // Sent after the key, reset time and points are all stored, so a listener that calls the
    // getters reads one consistent day.
    NotifyEmpty(IRN_DAILY_INFO);
    EnableBoardClosing(true);
}

// Replaces the whole record. The received flag must be set before StoreDaily notifies, since the
// getters answer 0 or null without it.
void CInfiniteWarRankRewardContents::OnDailyPointInfo(void* pPayload)
{
    const auto* pResult = static_cast<const sINFINITE_WAR_RESULT*>(pPayload);
    if (pResult == nullptr)
        return;
    m_kDaily = sDailyPointData{};
    m_kDaily.received = true;
    StoreDaily(*pResult);
}

// Overwrites the three values but leaves the received flag alone, so an update that comes before
// the first full answer stays hidden behind the getters.
void CInfiniteWarRankRewardContents::OnDailyPointUpdate(void* pPayload)
{
    if (const auto* pResult = static_cast<const sINFINITE_WAR_RESULT*>(pPayload))
        StoreDaily(*pResult);
}

// Codes other than the two ignored ones and the reset refusal count as an accepted insert. The
// items are applied even if the points did not change.
void CInfiniteWarRankRewardContents::OnInsertResult(void* pPayload)
{
    const auto* pReward = static_cast<const sINFINITE_WAR_REWARD*>(pPayload);
    if (pReward == nullptr || pReward->nResult == INSERT_IGNORED_1 || pReward->nResult == INSERT_IGNORED_2)
        return;
    if (pReward->nResult == INSERT_RESET_NEAR) {
        PrintMessageByCode(MSG_RESET_NEAR);
        return;
    }
    // This is the new total, not the amount gained: it replaces nPoints outright, and listeners
    // hear of it if it differs.
    const auto nPoints = static_cast<int32_t>(pReward->nValue);
    if (nPoints != m_kDaily.nPoints) {
        m_kDaily.nPoints = nPoints;
        NotifyValue(IRN_DAILY_POINT, nPoints);
    }
    ApplyInsertedItems(*pReward);
}

// It is const because it changes the shared bag and not this model. Removals run before additions,
// so a slot emptied by the first loop is already free when a given item names it.
void CInfiniteWarRankRewardContents::ApplyInsertedItems(const sINFINITE_WAR_REWARD& kReward) const
{
    if (g_pDataMng == nullptr)
        return;
    cData_Inven& kInven = g_pDataMng->GetInven();
    // The server names the slots: one outside the bag is skipped.
    for (const sINFINITE_WAR_TAKEN& kTaken : kReward.listTaken) {
        if (kTaken.nSlot < kInvenSlots)
            kInven.RemoveItemAt(kTaken.nSlot, kTaken.nItemID, kTaken.nCount, false);
    }
    // A received entry's first field is its count.
    for (const sINFINITE_WAR_GIVEN& kGiven : kReward.listGiven)
        kInven.MakeItem(kGiven.nItemID, kGiven.nSlot, 0);
}
