#include "client/table/CsMapRegionMng.h"

#include "client/table/FixedText.h"
#include "client/table/TableSection.h"

#include <algorithm>
#include <cmath>

CsMapRegionMng* g_pMapRegionMng = nullptr;

namespace {

// A grouped section: a group count, per group a plain section; each record goes to the list of
// mapIdOf(record). `fix` closes a stored record's texts.
template <typename TRecord, typename MapIdOf, typename Fix>
bool ReadGroupedLists(CsTableReader& kReader, std::map<uint32_t, std::vector<TRecord>>& kMap, MapIdOf&& mapIdOf,
                      Fix&& fix)
{
    int32_t nGroups = 0;
    if (!kReader.ReadCount(nGroups, sizeof(int32_t)))
        return false;
    for (int32_t i = 0; i < nGroups; ++i) {
        const bool bGroup = ReadPlainSection<TRecord>(kReader, [&](const TRecord& kRecord) {
            fix(kMap[static_cast<uint32_t>(mapIdOf(kRecord))].emplace_back(kRecord));
            return true;
        });
        if (!bGroup)
            return false;
    }
    return true;
}

} // namespace

const CsMapRegionMng::RegionList& CsMapRegionMng::GetRegionList(int32_t nMapId) const
{
    return FindOrEmpty(m_mapRegion, static_cast<uint32_t>(nMapId));
}

const CsMapRegionMng::LimitEvoList& CsMapRegionMng::GetLimitEvoList(int32_t nMapId) const
{
    return FindOrEmpty(m_mapLimitEvo, static_cast<uint32_t>(nMapId));
}

const CsMapRegionMng::BuffRegionList& CsMapRegionMng::GetBuffRegionList(int32_t nMapId) const
{
    return FindOrEmpty(m_mapBuffRegion, static_cast<uint32_t>(nMapId));
}

bool CsMapRegionMng::IsInCircle(int32_t nCenterX, int32_t nCenterY, int32_t nRadius, double dX, double dY)
{
    const double dDistance = std::hypot(dX - nCenterX, dY - nCenterY);
    return static_cast<double>(nRadius) > dDistance;
}

const CsMapRegionMng::sREGION* CsMapRegionMng::FindRegion(const RegionList& kList, double dX, double dY)
{
    const auto it = std::find_if(kList.begin(), kList.end(), [&](const sREGION& r) {
        return IsInCircle(r.nCenterX, r.nCenterY, r.nRadius, dX, dY);
    });
    return it == kList.end() ? nullptr : &*it;
}

bool CsMapRegionMng::IsInLimitEvoArea(const LimitEvoList& kList, int32_t nX, int32_t nY)
{
    return std::any_of(kList.begin(), kList.end(), [&](const sLIMIT_EVO& r) {
        return IsInCircle(r.nCenterX, r.nCenterY, r.nRadius, nX, nY);
    });
}

void CsMapRegionMng::Delete()
{
    m_mapRegion.clear();
    m_mapLimitEvo.clear();
    m_mapBuffRegion.clear();
}

bool CsMapRegionMng::_ReadFile(CsTableReader& kReader)
{
    return ReadGroupedLists(kReader, m_mapRegion, [](const sREGION& r) { return r.nMapId; },
                            [](sREGION& r) {
                                TerminateFixedText(r.szName);
                                TerminateFixedText(r.szName2);
                                TerminateFixedText(r.szBGM);
                            }) &&
           ReadGroupedLists(kReader, m_mapLimitEvo, [](const sLIMIT_EVO& r) { return r.nMapId; },
                            [](sLIMIT_EVO&) {}) &&
           ReadGroupedLists(kReader, m_mapBuffRegion, [](const sBUFF_REGION& r) { return r.nMapId; },
                            [](sBUFF_REGION&) {});
}
