/*
 * Loads three separate sets of circular zones, each a list per map id, and tells whether a point
 * lies in one. The table file holds them as three sections read in turn through ReadGroupedLists;
 * workbook loading fills the same lists from three sheets, opening each later sheet only when the
 * one before returned true. Callers fetch a map's list with a getter and pass it to FindRegion or
 * IsInLimitEvoArea. Both rest on IsInCircle, so they treat the edge alike.
 */
#include "client/table/CsMapRegionMng.h"

#include "client/table/CsExcelReader.h"
#include "client/table/FixedText.h"
#include "client/table/TableSection.h"
#include "client/table/VersionedSheet.h"
#include "client/table/WorkbookCountry.h"
#include "client/table/WorkbookPath.h"

#include <algorithm>
#include <cmath>
#include <string>

CsMapRegionMng* g_pMapRegionMng = nullptr;

namespace {

// A grouped section: a group count, per group a plain section; each record goes to the list of
// mapIdOf(record). `fix` closes a stored record's texts.
template <typename TRecord, typename MapIdOf, typename Fix>
bool ReadGroupedLists(CsTableReader& kReader, std::map<uint32_t, std::vector<TRecord>>& kMap, MapIdOf&& mapIdOf,
                      Fix&& fix)
{
    int32_t nGroups = 0;
    // The smallest group is its record count alone, hence the size of one int32_t.
    if (!kReader.ReadCount(nGroups, sizeof(int32_t)))
        return false;
    for (int32_t i = 0; i < nGroups; ++i) {
        const bool bGroup = ReadPlainSection<TRecord>(kReader, [&](const TRecord& kRecord) {
            // The record arrives const, so it is stored first and fix works on the list's own
            // copy. The list is chosen per record: a group with map ids 7 and 9 feeds two lists.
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
    // The lookup casts the id just as the loaders do when storing. It runs on a const map, so
    // asking for an unknown map adds no entry.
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
    // The subtraction is done in double, so distant int32_t coordinates cannot overflow. For
    // centre (100, 100) and radius 50, the point (130, 140) is exactly 50 away and outside, while
    // (130, 139) is inside. A radius of 0 holds nothing, not even its centre.
    const double dDistance = std::hypot(dX - nCenterX, dY - nCenterY);
    return static_cast<double>(nRadius) > dDistance;
}

const CsMapRegionMng::sREGION* CsMapRegionMng::FindRegion(const RegionList& kList, double dX, double dY)
{
    const auto it = std::find_if(kList.begin(), kList.end(), [&](const sREGION& r) {
        return IsInCircle(r.nCenterX, r.nCenterY, r.nRadius, dX, dY);
    });
    // Points into the caller's list, so it is valid only while that list is neither changed nor
    // cleared.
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
    // The sections follow each other without a key, so their order here must match the file. The
    // && chain stops at the first failure, because the reader would then not stand at the start of
    // the next section.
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

namespace {

// The message of every sheet of the table.
constexpr const wchar_t* kRegionSheet = L"Map.xls Region Sheet";

} // namespace

bool CsMapRegionMng::_LoadExcel()
{
    const std::string kPath = GetMapWorkbookPath();
    // The result of the last sheet is dropped because no other sheet depends on it.
    if (_LoadRegionExcel(kPath.c_str()) && _LoadLimitEvoExcel(kPath.c_str()))
        _LoadBuffRegionExcel(kPath.c_str());
    return true;
}

bool CsMapRegionMng::_LoadRegionExcel(const char* szPath)
{
    CsExcelReader kReader;
    if (!OpenVersionedSheet(kReader, szPath, "region", 1, kRegionSheet))
        return false;
    const bool bKorean = IsKoreanCountry();
    while (kReader.MoveNext()) {
        sREGION kRegion{};
        // A row without a map id is skipped and does not end the sheet, so rows after a gap still
        // load.
        if (kReader.GetInt(0, kRegion.nMapId) == 0)
            continue;
        // The two name columns trade places by country: Korean takes szName from column 1 and
        // szName2 from column 2, others the reverse.
        ReadCountryText(kReader, bKorean ? 1 : 2, kRegion.szName);
        ReadCountryText(kReader, bKorean ? 2 : 1, kRegion.szName2);
        kReader.GetInt(3, kRegion.nCenterX);
        kReader.GetInt(4, kRegion.nCenterY);
        kReader.GetInt(5, kRegion.nRadius);
        kReader.GetStringN(6, kRegion.szBGM);
        for (int i = 0; i < 5; ++i)
            kReader.GetInt(7 + i, kRegion.aValue[i]);
        m_mapRegion[static_cast<uint32_t>(kRegion.nMapId)].push_back(kRegion);
    }
    return true;
}

bool CsMapRegionMng::_LoadLimitEvoExcel(const char* szPath)
{
    CsExcelReader kReader;
    if (!OpenVersionedSheet(kReader, szPath, "LimitEvo", 1, kRegionSheet))
        return false;
    while (kReader.MoveNext()) {
        sLIMIT_EVO kZone{};
        if (kReader.GetInt(0, kZone.nMapId) == 0)
            continue;
        kReader.GetInt(1, kZone.nCenterX);
        kReader.GetInt(2, kZone.nCenterY);
        kReader.GetInt(3, kZone.nRadius);
        m_mapLimitEvo[static_cast<uint32_t>(kZone.nMapId)].push_back(kZone);
    }
    return true;
}

bool CsMapRegionMng::_LoadBuffRegionExcel(const char* szPath)
{
    CsExcelReader kReader;
    // Opened and version-checked in two steps because this sheet is optional: failing to open
    // counts as success, a wrong version does not.
    if (!kReader.Open(szPath, "Buff_Region"))
        return true;  // a workbook without buff regions
    if (!CheckSheetVersion(kReader, 1, kRegionSheet))
        return false;
    while (kReader.MoveNext()) {
        sBUFF_REGION kRegion{};
        // The map id is read ahead to decide whether the row counts, which is why its place in
        // aField below is null.
        if (kReader.GetInt(1, kRegion.nMapId) == 0)
            continue;
        // The record keeps columns 10 and 11 before 7 to 9.
        int32_t* const aField[] = { &kRegion.nCol0, nullptr,         &kRegion.nCol2,  &kRegion.nCol3, &kRegion.nCol4,
                                    &kRegion.nCol5, &kRegion.nCol6,  &kRegion.nCol7,  &kRegion.nCol8, &kRegion.nCol9,
                                    &kRegion.nCol10, &kRegion.nCol11, &kRegion.nCol12 };
        // The index is both the column and the place in aField. Filling the record by offset
        // instead would put column 7 into nCol10, which lies before nCol7.
        for (int i = 0; i < 13; ++i)
            if (aField[i] != nullptr)
                kReader.GetInt(i, *aField[i]);
        m_mapBuffRegion[static_cast<uint32_t>(kRegion.nMapId)].push_back(kRegion);
    }
    return true;
}
