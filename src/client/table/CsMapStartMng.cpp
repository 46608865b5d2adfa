#include "client/table/CsMapStartMng.h"

#include "client/table/CsTableBase.h"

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
    static const StartList s_kNone;
    const auto it = m_mapStart.find(nMapId);
    return it == m_mapStart.end() ? s_kNone : it->second;
}

bool CsMapStartMng::_LoadExcel()
{
    return false;
}
