/*
 * Keeps monster placements by map, and by monster and then map, as separate copies. The
 * three-argument Load stores the selector and then runs the base load; _LoadBin turns that
 * selector into a workbook read, a file read or nothing. The file fills both indexes, the workbook
 * only the one by map.
 */
#include "client/table/CsMapMonsterMng.h"

#include "client/table/CsExcelReader.h"
#include "client/table/TableSection.h"
#include "client/table/VersionedSheet.h"
#include "client/table/WorkbookPath.h"

#include <algorithm>
#include <string>

CsMapMonsterMng* g_pMapMonsterMng = nullptr;

namespace {

// The smallest group of a monster in the file: a key and a zero count.
constexpr size_t kSmallestGroup = 2 * sizeof(int32_t);

} // namespace

bool CsMapMonsterMng::Load(const char* szBinDir, int nMode, int32_t nSelector)
{
    // Stored before the base load because _LoadBin reads it; it also stays in force for a later
    // two-argument Load.
    m_nSelector = nSelector;
    return CsTableBase::Load(szBinDir, nMode);
}

const CsMapMonsterMng::PlacementList& CsMapMonsterMng::GetList(int32_t nMapId) const
{
    return FindOrEmpty(m_mapByMap, static_cast<uint32_t>(nMapId));
}

const CsMapMonsterMng::MonsterMaps* CsMapMonsterMng::GetMonsterMaps(int32_t nMonsterId) const
{
    return FindEntry(m_mapByMonster, static_cast<uint32_t>(nMonsterId));
}

const CsMapMonsterMng::sINFO* CsMapMonsterMng::FindInList(const PlacementList& kList, int32_t nMonsterId)
{
    const auto it = std::find_if(kList.begin(), kList.end(),
                                 [&](const sINFO& r) { return r.nMonsterId == nMonsterId; });
    // The pointer leads into the caller's list and is good only until that list changes.
    return it == kList.end() ? nullptr : &*it;
}

void CsMapMonsterMng::Delete()
{
    m_mapByMap.clear();
    m_mapByMonster.clear();
}

bool CsMapMonsterMng::_LoadBin(const char* szBinDir)
{
    switch (m_nSelector) {
    case kSourceWorkbook:
        return _LoadExcel();
    case kSourceFile:
        return CsTableBase::_LoadBin(szBinDir);
    default:
        // Any other selector succeeds without reading, so both indexes stay as they are.
        return true;
    }
}

bool CsMapMonsterMng::_ReadFile(CsTableReader& kReader)
{
    return ReadGroupedSection(
        kReader, kSmallestGroup,
        [this](int32_t nMonsterId) -> MonsterMaps& { return m_mapByMonster[static_cast<uint32_t>(nMonsterId)]; },
        [&](MonsterMaps& kMaps) {
            int32_t nGroupKey = 0; // the map id again; each record carries its own
            // The key has no use but must be read to reach the record count behind it. A record
            // for map 3 under file monster 5 lands in m_mapByMonster[5][3] and in m_mapByMap[3];
            // its own nMonsterId is not compared with 5.
            return kReader.Read(nGroupKey) && ReadPlainSection<sINFO>(kReader, [&](const sINFO& kRecord) {
                       const uint32_t nMapId = static_cast<uint32_t>(kRecord.nMapId);
                       kMaps[nMapId].push_back(kRecord);
                       m_mapByMap[nMapId].push_back(kRecord);
                       return true;
                   });
        });
}

bool CsMapMonsterMng::_LoadExcel()
{
    const std::string kPath = GetMapWorkbookPath();
    CsExcelReader kReader;
    // A sheet that cannot be opened is no failure; the map index just gains nothing.
    if (!OpenVersionedSheet(kReader, kPath.c_str(), "monster", 3, L"Map.xls Monster Sheet"))
        return true;
    while (kReader.MoveNext()) {
        sINFO kPlacement{};
        if (kReader.GetInt(0, kPlacement.nMapId) == 0)
            continue;
        kReader.GetInt(1, kPlacement.nMonsterId);
        kReader.GetInt(2, kPlacement.nX);
        kReader.GetInt(3, kPlacement.nY);
        for (int i = 0; i < 6; ++i)
            kReader.GetInt(4 + i, kPlacement.aCol4[i]);
        kReader.GetInt(10, kPlacement.nSpawnKind);
        kReader.GetBool(11, kPlacement.nFlag);
        m_mapByMap[static_cast<uint32_t>(kPlacement.nMapId)].push_back(kPlacement);
    }
    return true;
}
