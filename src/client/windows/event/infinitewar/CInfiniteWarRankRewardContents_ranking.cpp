// The ranking and reward model's rankings: the week, month and season rankings (16023) with the rewards
// the player's standing earns, the previous period's ranking (16024) and the two pop-ups that show them; the board rows the rankings
// and the hall of fame share.
#include "client/windows/event/infinitewar/CInfiniteWarRankRewardContents.h"

#include "base/StringConvert.h"
#include "client/network/GameRules.h"
#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/ui/cGameInterface.h"

namespace {

std::wstring Wide(const std::string& strText)
{
    std::wstring strWide;
    ConvertToWide(strWide, strText);
    return strWide;
}

} // namespace

// Keeps the server's row order. OnFameSeason and OnPrevRanking share it, and both replace their
// stored list with the result.
std::vector<CInfiniteWarRankRewardContents::sFameEntry>
CInfiniteWarRankRewardContents::ToFameEntries(const std::vector<net::sRANK_BOARD_ROW>& kRows)
{
    std::vector<sFameEntry> kEntries;
    for (const net::sRANK_BOARD_ROW& kRow : kRows) {
        sFameEntry kEntry;
        kEntry.nRank = kRow.nRank;
        kEntry.strName = Wide(kRow.strText1);
        kEntry.strGuild = Wide(kRow.strText2);
        kEntry.nPoints = static_cast<int32_t>(kRow.nValue);
        kEntries.push_back(std::move(kEntry));
    }
    return kEntries;
}

// A non-null record does not prove that the ranking has arrived: OnPrevRanking creates one too,
// without setting its received flag. Callers that need the ranking must check that flag.
const CInfiniteWarRankRewardContents::sRankInfos* CInfiniteWarRankRewardContents::GetRankInfo(int32_t nKind) const
{
    const auto it = m_kRankings.find(nKind);
    return it != m_kRankings.end() ? &it->second : nullptr;
}

const std::vector<CInfiniteWarRankRewardContents::sRankEntry>*
CInfiniteWarRankRewardContents::GetRankEntries(int32_t nKind) const
{
    const sRankInfos* pInfo = GetRankInfo(nKind);
    return pInfo != nullptr ? &pInfo->entries : nullptr;
}

// Reads the local table, so the tiers are available before any ranking answer.
const CsInfiniteWarMng::RankRewardList* CInfiniteWarRankRewardContents::GetRankRewardTiers(int32_t nKind) const
{
    return g_pInfiniteWarMng != nullptr ? g_pInfiniteWarMng->FindRankRewards(nKind) : nullptr;
}

// --- requests ---

void CInfiniteWarRankRewardContents::SendRankingRequest(int32_t nKind)
{
    if (net::g_pGame != nullptr)
        net::g_pGame->SendInfiniteWarBoard_16023(static_cast<uint8_t>(nKind));
}

// Asks whether or not the stored ranking is stale. Dropping the previous period's data makes the
// next OpenPrevRankList ask for that again too.
void CInfiniteWarRankRewardContents::RequestRanking(int32_t nKind)
{
    SendRankingRequest(nKind);
    InvalidatePrevRank(nKind);
}

// The boundary counts as stale: with a refresh time of 1000, the ranking is fresh at server time
// 999 and stale at 1000.
bool CInfiniteWarRankRewardContents::IsRankStale(int32_t nKind) const
{
    const sRankInfos* pInfo = GetRankInfo(nKind);
    if (pInfo == nullptr || !pInfo->received)
        return true;
    return pInfo->nRefreshTime <= static_cast<int64_t>(net::GetGameServerTime());
}

void CInfiniteWarRankRewardContents::RequestStaleRankings()
{
    for (const int nKind : kRankKinds) {
        if (IsRankStale(nKind))
            SendRankingRequest(nKind);
    }
}

// Resets the nested previous-period data along with the ranking, so IsPrevRankStale holds again
// after a new ranking arrives.
void CInfiniteWarRankRewardContents::ClearRankInfo(sRankInfos& kInfo) const
{
    kInfo = sRankInfos{};
}

// The first tier that matches wins and the rest are not looked at, so table order matters where
// ranges overlap. A rank of 0 earns nothing, and old rewards are cleared before that test so none
// linger.
void CInfiniteWarRankRewardContents::FillRankReward(int32_t nKind, int32_t nMyRank, int32_t nMyPercentile)
{
    sRankInfos& kInfo = m_kRankings[nKind];
    kInfo.rewards.clear();
    const CsInfiniteWarMng::RankRewardList* pTiers = GetRankRewardTiers(nKind);
    if (nMyRank == 0 || pTiers == nullptr)
        return;
    for (const TB::sRankRewardInfo& kTier : *pTiers) {
        // Each tier chooses its own measure, and both bounds are inclusive. For rank 5 and
        // percentile 12, a tier of kind 0 covering 1 to 3 is skipped, one of kind 0 covering 4 to
        // 10 matches on the rank, and one of kind 1 covering 11 to 20 would match on the
        // percentile.
        const int32_t nValue = kTier.nKind != 0 ? nMyPercentile : nMyRank;
        if (kTier.nLowRank > nValue || nValue > kTier.nHighRank)
            continue;
        for (const TB::sVALUE_PAIR& kPair : kTier.listPair)
            kInfo.rewards.push_back({static_cast<int32_t>(kPair.nFirst), kPair.nSecond});
        return;
    }
}

// A failed answer leaves the old ranking in place; a good one rebuilds the record from empty and
// announces it last, when the rows and rewards are complete.
void CInfiniteWarRankRewardContents::OnRanking(void* pPayload)
{
    const auto* pBoard = static_cast<const net::sRANK_BOARD*>(pPayload);
    if (pBoard == nullptr || pBoard->nResult != 0)
        return;
    const int32_t nKind = pBoard->nBoardKind;
    sRankInfos& kInfo = m_kRankings[nKind];
    ClearRankInfo(kInfo);
    kInfo.received = true;
    kInfo.nState = pBoard->nC;
    kInfo.nMyPoints = static_cast<int32_t>(pBoard->nD);
    kInfo.nMyRank = static_cast<int32_t>(pBoard->nE);
    kInfo.nRankChange = static_cast<int32_t>(pBoard->nF);
    kInfo.bPercentMode = pBoard->nG != 0;
    kInfo.nMyPercentile = pBoard->nH;
    // The wire's times are unsigned 32-bit seconds.
    kInfo.nRefreshTime = static_cast<int64_t>(pBoard->nI);
    kInfo.nPeriodTime = static_cast<int64_t>(pBoard->nJ);
    // Must follow ClearRankInfo, which would wipe the rewards again. It looks up the same record
    // by key, and as that key already exists nothing is inserted and kInfo stays valid.
    FillRankReward(nKind, kInfo.nMyRank, kInfo.nMyPercentile);
    for (const net::sRANK_BOARD_ROW& kRow : pBoard->kRows) {
        sRankEntry kEntry;
        kEntry.nRank = kRow.nRank;
        kEntry.strName = Wide(kRow.strText1);
        kEntry.strGuild = Wide(kRow.strText2);
        kEntry.nPoints = static_cast<int32_t>(kRow.nValue);
        kEntry.bNew = kRow.nX != 0;
        // Reinterpreted as signed so that a drop can be shown: a byte of 255 becomes -1.
        kEntry.nRankChange = static_cast<int8_t>(kRow.nY);
        kInfo.entries.push_back(std::move(kEntry));
    }
    NotifyValue(IRN_RANKING, nKind);
}

// --- the previous ranking ---

bool CInfiniteWarRankRewardContents::IsPrevRankStale(int32_t nKind) const
{
    // Previous data alone is not enough: until the ranking itself has been received, the pair
    // counts as stale.
    const sRankInfos* pInfo = GetRankInfo(nKind);
    return pInfo == nullptr || !pInfo->received || !pInfo->previous.received;
}

void CInfiniteWarRankRewardContents::InvalidatePrevRank(int32_t nKind)
{
    const auto it = m_kRankings.find(nKind);
    if (it != m_kRankings.end())
        it->second.previous = sPriviouslyData{};
}

// Needs the notice board open and does nothing if this pop-up is already up. The two pop-ups
// exclude each other, so the reward one is closed first.
void CInfiniteWarRankRewardContents::OpenPrevRankList(int32_t nKind)
{
    if (!cGameInterface::IsShowWindowSafe(kNoticeBoardWindow) || cGameInterface::IsShowWindowSafe(kPrevRankWindow))
        return;
    if (cGameInterface::IsShowWindowSafe(kRankRewardWindow))
        cGameInterface::CloseWindowSafe(kRankRewardWindow, 0, true);
    cGameInterface::OpenWindowSafe(kPrevRankWindow);
    // Sent after the window is opened so that it can learn which kind to show. Stored data serves
    // at once; if it is stale, OnPrevRanking sends the same notification again when the answer
    // arrives.
    NotifyValue(IRN_PREV_RANKING, nKind);
    if (IsPrevRankStale(nKind) && net::g_pGame != nullptr)
        net::g_pGame->SendInfiniteWarBoard_16024(static_cast<uint8_t>(nKind));
}

void CInfiniteWarRankRewardContents::OnPrevRanking(void* pPayload)
{
    const auto* pDetail = static_cast<const net::sRANK_BOARD_DETAIL*>(pPayload);
    if (pDetail == nullptr || pDetail->nResult != 0)
        return;
    const int32_t nKind = pDetail->nBoardKind;
    sRankInfos& kInfo = m_kRankings[nKind];
    // This rank sits beside the previous record, not inside it, so InvalidatePrevRank leaves it
    // unchanged.
    kInfo.nMyPrevRank = static_cast<int32_t>(pDetail->nC);
    kInfo.previous.received = true;
    kInfo.previous.entries = ToFameEntries(pDetail->kRows);
    NotifyValue(IRN_PREV_RANKING, nKind);
}

// Sends no request, since OnRanking has already worked out the rewards. Unlike OpenPrevRankList it
// carries on when its own window is already open, so a call with another kind switches what is
// announced.
void CInfiniteWarRankRewardContents::OpenRankReward(int32_t nKind)
{
    if (!cGameInterface::IsShowWindowSafe(kNoticeBoardWindow))
        return;
    if (cGameInterface::IsShowWindowSafe(kPrevRankWindow))
        cGameInterface::CloseWindowSafe(kPrevRankWindow, 0, true);
    cGameInterface::OpenWindowSafe(kRankRewardWindow);
    NotifyValue(IRN_REWARD_POPUP, nKind);
}
