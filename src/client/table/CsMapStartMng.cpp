/*
 * Collects start records from one workbook sheet into a list per map id, in row order. As loading
 * only appends, a repeated Load needs Delete first to avoid doubled rows.
 */
#include "client/table/CsMapStartMng.h"

#include "client/table/CsTableBase.h"
#include "client/table/RecordLookup.h"
#include "client/table/VersionedSheet.h"
#include "client/table/WorkbookPath.h"

#include <string>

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
    const std::string kPath = GetMapWorkbookPath();
    CsExcelReader kReader;
    if (!OpenVersionedSheet(kReader, kPath.c_str(), "start", 4, L"Map.xls Start Sheet"))
        return true;  // the message is shown; the table stays empty
    while (kReader.MoveNext()) {
        // Made anew for each row, so no value carries over from the row before.
        sSTART kStart;
        if (kReader.GetInt(0, kStart.nMapId) == 0)
            continue;
        for (int i = 0; i < 3; ++i)
            kReader.GetInt(1 + i, kStart.aValue[i]);
        uint32_t nValue = 0;
        // Takes the result of GetInt, not nValue, and keeps its low eight bits: 300 would be
        // stored as 44.
        kStart.nValue = static_cast<uint8_t>(kReader.GetInt(4, nValue));
        m_mapStart[kStart.nMapId].push_back(kStart);
    }
    return true;
}
