/*
 * Loads circular weather zones per map and answers which phase applies at a place and time. Both
 * loaders build a zone alike: they append it to its map's list, copy the zone record, zero the
 * phase count and add the phases one by one. A caller takes a map's list from GetZoneList and
 * passes it to the static GetPhase, which picks the nearest zone, reduces the time to its cycle
 * and lets the zone walk its phases. The phases returned are pointers into these lists, so they
 * end with Delete.
 */
#include "client/table/CsWeatherMng.h"

#include "client/table/CsExcelReader.h"
#include "client/table/CsTableReader.h"
#include "client/table/RecordLookup.h"
#include "client/table/VersionedSheet.h"
#include "client/table/WorkbookPath.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

CsWeatherMng* g_pWeatherMng = nullptr;

namespace {

constexpr uint64_t kSecondsPerMinute = 60;

uint32_t AbsDifference(int32_t a, int32_t b)
{
    // The subtraction is done in 64 bits because two int32 values can lie up to 4294967295 apart,
    // which overflows int32 but still fits the unsigned result.
    return static_cast<uint32_t>(std::llabs(static_cast<long long>(a) - b));
}

} // namespace

void CsWeatherMng::sZONE::SetInfo(const sZONE_INFO& kZoneInfo)
{
    kInfo = kZoneInfo;
}

void CsWeatherMng::sZONE::AddPhase(const sPHASE& kPhase)
{
    vecPhase.push_back(kPhase);
    kInfo.nPhaseCount = static_cast<int32_t>(vecPhase.size());
}

const CsWeatherMng::sPHASE* CsWeatherMng::sZONE::GetPhase(uint32_t nSeconds) const
{
    uint64_t nLeft = nSeconds;
    for (const sPHASE& kPhase : vecPhase) {
        // The product is 64-bit, since a large minute count times 60 exceeds 32 bits. With phases
        // of 10 and 20 minutes, second 600 still falls in the first, 601 leaves 1 for the second,
        // and 1801 runs past both and gives null.
        const uint64_t nLength = kPhase.nMinutes * kSecondsPerMinute;
        if (nLength >= nLeft)
            return &kPhase;
        nLeft -= nLength;
    }
    return nullptr;
}

const CsWeatherMng::ZoneList& CsWeatherMng::GetZoneList(int32_t nMapId) const
{
    return FindOrEmpty(m_mapZone, static_cast<uint32_t>(nMapId));
}

const CsWeatherMng::sPHASE* CsWeatherMng::GetPhase(const ZoneList& kList, uint32_t nSeconds, int32_t nX, int32_t nY)
{
    const sZONE* pNearest = nullptr;
    uint32_t nBest = std::numeric_limits<uint32_t>::max();
    for (const sZONE& kZone : kList) {
        const uint32_t nDX = AbsDifference(kZone.kInfo.nCenterX, nX);
        // A difference on one axis that already exceeds the best distance rules the zone out
        // without the square root. The starting best is the largest uint32, so the first zone is
        // not skipped.
        if (nDX > nBest)
            continue;
        const uint32_t nDY = AbsDifference(kZone.kInfo.nCenterY, nY);
        if (nDY > nBest)
            continue;
        const double dDistance = std::sqrt(static_cast<double>(nDX) * nDX + static_cast<double>(nDY) * nDY);
        // The diagonal can exceed uint32, and converting such a double would be undefined, so it
        // is capped. The fraction is dropped: distances of 5.2 and 5.9 both count as 5, and the
        // earlier zone wins.
        const uint32_t nDistance = dDistance >= 4294967295.0 ? std::numeric_limits<uint32_t>::max()
                                                             : static_cast<uint32_t>(dDistance);
        if (nDistance < nBest) {
            nBest = nDistance;
            pNearest = &kZone;
        }
    }
    // Only the nearest zone is tested, so a farther zone whose larger circle covers the position
    // does not step in. With a radius of 5000, distance 4999 is inside and 5000 is not. The signed
    // 64-bit comparison makes a negative radius match nothing.
    if (pNearest == nullptr || static_cast<int64_t>(nBest) >= pNearest->kInfo.nRadius)
        return nullptr;

    // A cycle of no length has no phase in force (the time cannot be taken modulo 0).
    const uint64_t nCycle = static_cast<uint32_t>(pNearest->kInfo.nCycleMinutes) * kSecondsPerMinute;
    if (nCycle == 0)
        return nullptr;
    // With a 30-minute cycle, second 4000 becomes 4000 % 1800 = 400. When the phases add up to
    // less than the cycle, the time left over at its end has no phase and gives null.
    return pNearest->GetPhase(static_cast<uint32_t>(nSeconds % nCycle));
}

void CsWeatherMng::Delete()
{
    m_mapZone.clear();
    m_nLastCheckTime = 0;
}

bool CsWeatherMng::_ReadFile(CsTableReader& kReader)
{
    int32_t nGroups = 0;
    if (!kReader.ReadCount(nGroups, sizeof(int32_t)))
        return false;
    for (int32_t i = 0; i < nGroups; ++i) {
        int32_t nZones = 0;
        if (!kReader.ReadCount(nZones, sizeof(sZONE_INFO)))
            return false;
        for (int32_t j = 0; j < nZones; ++j) {
            sZONE_INFO kInfo{};
            if (!kReader.Read(kInfo))
                return false;
            const int32_t nPhases = kInfo.nPhaseCount > 0 ? kInfo.nPhaseCount : 0;
            // Dividing the remaining bytes avoids an overflow from multiplying a large count: 100
            // bytes left allow 8 phases of 12 bytes. The test precedes the append, so a zone with
            // too large a count is not added.
            if (static_cast<size_t>(nPhases) > kReader.Remaining() / sizeof(sPHASE)) {
                kReader.Fail();
                return false;
            }
            // The reference holds only until the same list grows again, so it is taken anew for
            // each zone.
            sZONE& kZone = m_mapZone[static_cast<uint32_t>(kInfo.nMapId)].emplace_back();
            kZone.SetInfo(kInfo);
            // AddPhase keeps the count right from here on; the reset matters for a zone without
            // phases, whose stored count may be negative.
            kZone.kInfo.nPhaseCount = 0;
            for (int32_t k = 0; k < nPhases; ++k) {
                sPHASE kPhase{};
                kReader.Read(kPhase); // fits: checked above
                kZone.AddPhase(kPhase);
            }
        }
    }
    return true;
}

namespace {

// What a row gives when it leaves the radius or a phase's duration empty.
constexpr int32_t kDefaultRadius = 5000;
constexpr uint32_t kDefaultMinutes = 30;
// The columns of the first phase, and of each phase.
constexpr int kFirstPhaseColumn = 6;
constexpr int kPhaseColumns = 4;

// The cell's integer; an empty cell leaves the value as it is.
template <typename T> void ReadIntUnlessEmpty(CsExcelReader& kReader, int nColumn, T& nValue)
{
    // Going by the text keeps a typed 0 apart from an empty cell: 0 in the radius column gives
    // radius 0, an empty cell keeps the default.
    std::string kText;
    kReader.GetText(nColumn, kText);
    if (!kText.empty())
        kReader.GetInt(nColumn, nValue);
}

} // namespace

bool CsWeatherMng::_LoadExcel()
{
    const std::string kPath = GetMapWorkbookPath();
    CsExcelReader kReader;
    if (!OpenVersionedSheet(kReader, kPath.c_str(), "Weather", 1, L"Map.xls Weather Sheet"))
        return true;
    while (kReader.MoveNext()) {
        sZONE_INFO kInfo{};
        kInfo.nRadius = kDefaultRadius;
        if (kReader.GetInt(0, kInfo.nMapId) == 0)
            continue;
        kReader.GetInt(1, kInfo.nCycleMinutes);
        kReader.GetInt(2, kInfo.nCenterX);
        kReader.GetInt(3, kInfo.nCenterY);
        ReadIntUnlessEmpty(kReader, 4, kInfo.nRadius);
        int32_t nPhases = 0;
        kReader.GetInt(5, nPhases);
        // The phases the row holds: a count beyond the sheet's columns reads only those present.
        const long nPresent = (kReader.GetFieldCount() - kFirstPhaseColumn + kPhaseColumns - 1) / kPhaseColumns;
        // The division rounds up so that a partly present last group counts: 13 columns give (13 -
        // 6 + 3) / 4 = 2 phases. The inner max keeps the upper bound from falling below 0, which
        // std::clamp requires.
        nPhases = static_cast<int32_t>(std::clamp<long>(nPhases, 0, std::max<long>(nPresent, 0)));

        sZONE& kZone = m_mapZone[static_cast<uint32_t>(kInfo.nMapId)].emplace_back();
        kZone.SetInfo(kInfo);
        kZone.kInfo.nPhaseCount = 0;
        for (int32_t i = 0; i < nPhases; ++i) {
            const int nColumn = kFirstPhaseColumn + kPhaseColumns * i;
            sPHASE kPhase{};
            kPhase.nMinutes = kDefaultMinutes;
            uint32_t nValue = 0;
            kPhase.nKind = static_cast<uint8_t>(kReader.GetInt(nColumn, nValue));
            kPhase.nLevel = static_cast<uint8_t>(kReader.GetInt(nColumn + 1, nValue));
            ReadIntUnlessEmpty(kReader, nColumn + 2, kPhase.nMinutes);
            kReader.GetInt(nColumn + 3, kPhase.nValue);
            kZone.AddPhase(kPhase);
        }
    }
    return true;
}
