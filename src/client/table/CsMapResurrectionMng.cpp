#include "client/table/CsMapResurrectionMng.h"

#include "client/table/CsTableBase.h"
#include "client/table/RecordLookup.h"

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
    return FindOrEmpty(m_mapResurrection, nMapId);
}

bool CsMapResurrectionMng::_LoadExcel()
{
    return false;
}
