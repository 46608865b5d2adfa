#include "client/table/CsMapNpcMng.h"

#include "client/table/TableSection.h"

CsMapNpcMng* g_pMapNpcMng = nullptr;

const CsMapNpcMng::sMAP_NPC* CsMapNpcMng::AddNpc(const sMAP_NPC& kRecord)
{
    const sMAP_NPC* pCopy = m_vecStore.emplace_back(std::make_unique<sMAP_NPC>(kRecord)).get();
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
