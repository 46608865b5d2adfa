/*
 * Keeps portals in two levels, map id and then portal id, and answers searches within one map's
 * group. File and workbook loading both end in _Insert, which picks the group from the record's
 * own map id. FindPortal goes straight to the id, while the other searches hand FindFirst a test
 * and take the first portal that passes. The results point to portals the table owns, so callers
 * must not keep them past Delete.
 */
#include "client/table/CsMapPortalMng.h"

#include "client/table/CsExcelReader.h"
#include "client/table/TableSection.h"
#include "client/table/VersionedSheet.h"
#include "client/table/WorkbookPath.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

CsMapPortalMng* g_pMapPortalMng = nullptr;

namespace {

// Widened to 64 bits before subtracting, as the difference of two int32 values can overflow:
// 2000000000 and -2000000000 lie 4000000000 apart, which still fits uint32_t.
uint32_t AbsDifference(int32_t a, int32_t b)
{
    return static_cast<uint32_t>(std::llabs(static_cast<long long>(a) - b));
}

template <typename Pred>
const CsMapPortalMng::sPORTAL_ENTRY* FindFirst(const CsMapPortalMng::PortalGroup& kGroup, Pred&& pred)
{
    for (const auto& [nPortalId, pPortal] : kGroup)
        if (pPortal && pred(pPortal->kInfo))
            return pPortal.get();
    return nullptr;
}

} // namespace

const CsMapPortalMng::PortalGroup& CsMapPortalMng::GetGroup(int32_t nMapId) const
{
    return FindOrEmpty(m_mapGroup, static_cast<uint32_t>(nMapId));
}

const CsMapPortalMng::sPORTAL_ENTRY* CsMapPortalMng::FindPortal(int32_t nMapId, int32_t nPortalId) const
{
    return FindRecord(GetGroup(nMapId), static_cast<uint32_t>(nPortalId));
}

const CsMapPortalMng::sPORTAL_ENTRY* CsMapPortalMng::FindPortalByObject(int32_t nMapId, int32_t nObjectKey) const
{
    return FindFirst(GetGroup(nMapId), [&](const sPORTAL& r) { return r.nObjectKey == nObjectKey; });
}

const CsMapPortalMng::sPORTAL_ENTRY* CsMapPortalMng::FindNpcPortal(int32_t nMapId, int32_t nFirstKey,
                                                                   int32_t nSecondKey) const
{
    // The kind is part of the test because nObjectKey holds a portal object's key in other
    // portals, and the same number could match there.
    return FindFirst(GetGroup(nMapId), [&](const sPORTAL& r) {
        return r.nKind == kNpcPortalKind && r.nObjectKey == nFirstKey && r.nNpcKey2 == nSecondKey;
    });
}

const CsMapPortalMng::sPORTAL_ENTRY* CsMapPortalMng::FindPortalAt(const PortalGroup& kGroup, int32_t nTriggerKey,
                                                                  int32_t nX, int32_t nY)
{
    return FindFirst(kGroup, [&](const sPORTAL& r) {
        if (r.nTriggerKey != nTriggerKey)
            return false;
        // Unsigned, as the trigger test has always compared.
        const uint32_t nReach = static_cast<uint32_t>(r.nRadius) + static_cast<uint32_t>(kTriggerMargin);
        const uint32_t nDX = AbsDifference(r.nCenterX, nX);
        const uint32_t nDY = AbsDifference(r.nCenterY, nY);
        // Rejects on one axis before the root is taken. With radius 500 the reach is 1500: a point
        // 1200 and 900 away passes here, but its distance is exactly 1500, so the strict
        // comparison below turns it down.
        if (nReach < nDX || nReach < nDY)
            return false;
        // Squared as double, since a uint32_t product would wrap from a difference of 65536 on.
        const double dDistance = std::sqrt(static_cast<double>(nDX) * nDX + static_cast<double>(nDY) * nDY);
        return static_cast<double>(nReach) > dDistance;
    });
}

void CsMapPortalMng::Delete()
{
    m_mapGroup.clear();
}

bool CsMapPortalMng::_ReadFile(CsTableReader& kReader)
{
    int32_t nGroups = 0;
    if (!kReader.ReadCount(nGroups, sizeof(int32_t)))
        return false;
    for (int32_t i = 0; i < nGroups; ++i) {
        const bool bGroup = ReadPlainSection<sPORTAL>(kReader, [this](const sPORTAL& kRecord) {
            _Insert(kRecord);
            return true;
        });
        // A failed group ends the load; portals inserted before it are not taken out here.
        if (!bGroup)
            return false;
    }
    return true;
}

void CsMapPortalMng::_Insert(const sPORTAL& kRecord)
{
    auto pPortal = std::make_unique<sPORTAL_ENTRY>();
    pPortal->kInfo = kRecord;
    m_mapGroup[static_cast<uint32_t>(kRecord.nMapId)][static_cast<uint32_t>(kRecord.nPortalId)] = std::move(pPortal);
}

bool CsMapPortalMng::_LoadExcel()
{
    const std::string kPath = GetWorkbookPath("MapPortal");
    CsExcelReader kReader;
    if (!OpenVersionedSheet(kReader, kPath.c_str(), "portal", 4, L"MapPortal.xls Portal Sheet"))
        return true;
    while (kReader.MoveNext()) {
        sPORTAL kPortal{};
        if (kReader.GetInt(0, kPortal.nPortalId) == 0)
            continue;
        // Listed in column order, which the loop depends on: aField[i] receives column i + 1, so
        // aField[5], nTriggerKey, comes from column 6. Column 0 was read above.
        int32_t* const aField[] = { &kPortal.nCol1,      &kPortal.nMapId,   &kPortal.nCol3,     &kPortal.nCol4,
                                    &kPortal.nCol5,      &kPortal.nTriggerKey, &kPortal.nCenterX, &kPortal.nCenterY,
                                    &kPortal.nRadius,    &kPortal.nKind,    &kPortal.nObjectKey, &kPortal.nNpcKey2,
                                    &kPortal.nPosX,      &kPortal.nPosY };
        for (int i = 0; i < 14; ++i)
            kReader.GetInt(1 + i, *aField[i]);
        _Insert(kPortal);
    }
    return true;
}
