// The ranking and reward model's hall of fame: the list of past seasons (16026) and each season's
// entries (16025), each asked for once until the next reset.
#include "client/windows/event/infinitewar/CInfiniteWarRankRewardContents.h"

#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"

// Includes seasons that are listed but whose entries have not arrived yet; GetFameEntries tells
// nothing about that, IsFameSeasonStale does.
std::vector<int32_t> CInfiniteWarRankRewardContents::CollectFameSeasons() const
{
    std::vector<int32_t> kSeasons;
    for (const auto& kEntry : m_kFame.seasons)
        kSeasons.push_back(kEntry.first);
    return kSeasons;
}

// Null for an unknown season. The pointer refers to the stored record, so it must not be kept
// across OnFameSeasonList, which clears them all.
const std::vector<CInfiniteWarRankRewardContents::sFameEntry>*
CInfiniteWarRankRewardContents::GetFameEntries(int32_t nSeason) const
{
    const auto it = m_kFame.seasons.find(nSeason);
    return it != m_kFame.seasons.end() ? &it->second.entries : nullptr;
}

// Before the season list has arrived, a season counts as stale even if its own entries are stored.
bool CInfiniteWarRankRewardContents::IsFameSeasonStale(int32_t nSeason) const
{
    if (!m_kFame.received)
        return true;
    const auto it = m_kFame.seasons.find(nSeason);
    return it == m_kFame.seasons.end() || !it->second.received;
}

// A stored season is announced at once with the same notification OnFameSeason sends, so listeners
// need one path for both cases.
void CInfiniteWarRankRewardContents::RequestFameSeason(int32_t nSeason)
{
    if (!IsFameSeasonStale(nSeason)) {
        NotifyValue(IRN_FAME_SEASON, nSeason);
        return;
    }
    if (net::g_pGame != nullptr)
        net::g_pGame->SendInfiniteWarBoard_16025(static_cast<uint16_t>(nSeason));
}

void CInfiniteWarRankRewardContents::OnFameSeason(void* pPayload)
{
    const auto* pKey = static_cast<const net::sRANK_BOARD_KEY*>(pPayload);
    // A failed answer leaves the stored entries and the flag as they were, so the season can be
    // asked for again.
    if (pKey == nullptr || pKey->nResult != 0)
        return;
    sFamData& kSeason = m_kFame.seasons[pKey->nBoardKey];
    kSeason.received = true;
    kSeason.entries = ToFameEntries(pKey->kRows);
    NotifyValue(IRN_FAME_SEASON, pKey->nBoardKey);
}

void CInfiniteWarRankRewardContents::OnFameSeasonList(void* pPayload)
{
    const auto* pValues = static_cast<const net::sRANK_BOARD_VALUES*>(pPayload);
    if (pValues == nullptr)
        return;
    // Starting over drops the entries of the old list, so each listed season is fetched anew when
    // next requested.
    m_kFame.seasons.clear();
    m_kFame.received = true;
    for (const uint16_t nSeason : pValues->kValues)
        m_kFame.seasons[nSeason] = sFamData{};
    NotifyEmpty(IRN_FAME_SEASON_LIST);
}
