#include "client/table/CsMapMonsterMng.h"

#include "client/table/TableSection.h"

#include <algorithm>

CsMapMonsterMng* g_pMapMonsterMng = nullptr;

namespace {

// The smallest monster and group in the file: an id or key and a zero count.
constexpr size_t kSmallestMonster = 2 * sizeof(int32_t);
constexpr size_t kSmallestGroup = 2 * sizeof(int32_t);

} // namespace

bool CsMapMonsterMng::Load(const char* szBinDir, int nMode, int32_t nSelector)
{
    m_nSelector = nSelector;
    return CsTableBase::Load(szBinDir, nMode);
}

const CsMapMonsterMng::PlacementList& CsMapMonsterMng::GetList(int32_t nMapId) const
{
    static const PlacementList s_kNone;
    const auto it = m_mapByMap.find(static_cast<uint32_t>(nMapId));
    return it == m_mapByMap.end() ? s_kNone : it->second;
}

const CsMapMonsterMng::MonsterMaps* CsMapMonsterMng::GetMonsterMaps(int32_t nMonsterId) const
{
    const auto it = m_mapByMonster.find(static_cast<uint32_t>(nMonsterId));
    return it == m_mapByMonster.end() ? nullptr : &it->second;
}

const CsMapMonsterMng::sINFO* CsMapMonsterMng::FindInList(const PlacementList& kList, int32_t nMonsterId)
{
    const auto it = std::find_if(kList.begin(), kList.end(),
                                 [&](const sINFO& r) { return r.nMonsterId == nMonsterId; });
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
        return true;
    }
}

bool CsMapMonsterMng::_ReadFile(CsTableReader& kReader)
{
    int32_t nMonsters = 0;
    if (!kReader.ReadCount(nMonsters, kSmallestMonster))
        return false;
    for (int32_t i = 0; i < nMonsters; ++i) {
        int32_t nMonsterId = 0;
        int32_t nGroups = 0;
        if (!kReader.Read(nMonsterId) || !kReader.ReadCount(nGroups, kSmallestGroup))
            return false;
        MonsterMaps& kMaps = m_mapByMonster[static_cast<uint32_t>(nMonsterId)];
        for (int32_t j = 0; j < nGroups; ++j) {
            int32_t nGroupKey = 0; // the map id again; each record carries its own
            if (!kReader.Read(nGroupKey))
                return false;
            const bool bGroup = ReadPlainSection<sINFO>(kReader, [&](const sINFO& kRecord) {
                const uint32_t nMapId = static_cast<uint32_t>(kRecord.nMapId);
                kMaps[nMapId].push_back(kRecord);
                m_mapByMap[nMapId].push_back(kRecord);
                return true;
            });
            if (!bGroup)
                return false;
        }
    }
    return true;
}
