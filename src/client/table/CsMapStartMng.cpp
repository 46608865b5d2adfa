#include "client/table/CsMapStartMng.h"

#include "client/table/CsTableBase.h"
#include "client/table/RecordLookup.h"

CsMapStartMng* g_pMapStartMng = nullptr;

bool CsMapStartMng::Load(int nMode)
{
    return (nMode == FT_EXCEL || nMode == FT_FILE) ? _LoadExcel() : true;
}

void CsMapStartMng::Delete()
{
    m_mapStart.clear();
}

const CsMapStartMng::StartList& CsMapStartMng::GetStartList(int32_t nMapId) const
{
    return FindOrEmpty(m_mapStart, nMapId);
}

bool CsMapStartMng::_LoadExcel()
{
    return false;
}
