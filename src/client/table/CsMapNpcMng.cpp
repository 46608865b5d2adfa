/*
 * Stores each NPC placement once and indexes it two ways, by map and NPC id and by NPC id alone.
 * Both loaders go through AddNpc, which keeps the owned copy in m_vecStore and puts plain pointers
 * to it into the indexes. Pointers handed out last until Delete.
 */
#include "client/table/CsMapNpcMng.h"

#include "client/table/CsExcelReader.h"
#include "client/table/TableSection.h"
#include "client/table/VersionedSheet.h"
#include "client/table/WorkbookPath.h"

#include <string>

CsMapNpcMng* g_pMapNpcMng = nullptr;

const CsMapNpcMng::sMAP_NPC* CsMapNpcMng::AddNpc(const sMAP_NPC& kRecord)
{
    // Each record has its own heap block, so growth of the vector moves only the owners and the
    // indexed addresses stay valid.
    const sMAP_NPC* pCopy = m_vecStore.emplace_back(std::make_unique<sMAP_NPC>(kRecord)).get();
    // A repeated NPC id replaces the entry, per map here and across maps below: NPC 7 on map 1 and
    // then map 2 is in both lists, but FindPlacement gives map 2.
    m_mapByMap[kRecord.nMapId][kRecord.nNpcId] = pCopy;
    m_mapPlacement[kRecord.nNpcId] = pCopy;
    return pCopy;
}

const CsMapNpcMng::NpcList& CsMapNpcMng::GetNpcList(uint32_t nMapId) const
{
    return FindOrEmpty(m_mapByMap, nMapId);
}

const CsMapNpcMng::sMAP_NPC* CsMapNpcMng::FindPlacement(uint32_t nNpcId) const
{
    const auto it = m_mapPlacement.find(nNpcId);
    return it == m_mapPlacement.end() ? nullptr : it->second;
}

void CsMapNpcMng::Delete()
{
    // The indexes go before the store that owns what they point to.
    m_mapByMap.clear();
    m_mapPlacement.clear();
    m_vecStore.clear();
}

bool CsMapNpcMng::_ReadFile(CsTableReader& kReader)
{
    return ReadPlainSection<sMAP_NPC>(kReader, [this](const sMAP_NPC& kRecord) {
        AddNpc(kRecord);
        return true;
    });
}

bool CsMapNpcMng::_LoadExcel()
{
    const std::string kPath = GetMapWorkbookPath();
    CsExcelReader kReader;
    if (!OpenVersionedSheet(kReader, kPath.c_str(), "npc", 5, L"Map.xls Npc Sheet"))
        return true;
    while (kReader.MoveNext()) {
        sMAP_NPC kPlacement{};
        if (kReader.GetInt(1, kPlacement.nMapId) == 0)
            continue;
        kReader.GetInt(0, kPlacement.nNpcId);
        kReader.GetInt(2, kPlacement.nX);
        kReader.GetInt(3, kPlacement.nY);
        kReader.GetFloat(4, kPlacement.fValue);
        AddNpc(kPlacement);
    }
    return true;
}
