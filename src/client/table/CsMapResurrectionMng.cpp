#include "client/table/CsMapResurrectionMng.h"

#include "client/table/CsTableBase.h"

CsMapResurrectionMng* g_pMapResurrectionMng = nullptr;

bool CsMapResurrectionMng::Load(int nMode)
{
    return (nMode == FT_EXCEL || nMode == FT_FILE) ? _LoadExcel() : true;
}

void CsMapResurrectionMng::Delete()
{
    m_mapResurrection.clear();
}

const CsMapResurrectionMng::ResurrectionList& CsMapResurrectionMng::GetResurrectionList(int32_t nMapId) const
{
    static const ResurrectionList s_kNone;
    const auto it = m_mapResurrection.find(nMapId);
    return it == m_mapResurrection.end() ? s_kNone : it->second;
}

bool CsMapResurrectionMng::_LoadExcel()
{
    return false;
}
