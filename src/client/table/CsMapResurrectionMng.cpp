/*
 * Collects records from one workbook sheet into a list per map id, in row order, and hands out a
 * map's list. Loading appends without clearing, so Delete must come before a second Load or the
 * rows appear twice.
 */
#include "client/table/CsMapResurrectionMng.h"

#include "client/table/CsTableBase.h"
#include "client/table/RecordLookup.h"
#include "client/table/VersionedSheet.h"
#include "client/table/WorkbookPath.h"

#include <string>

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
    const std::string kPath = GetMapWorkbookPath();
    CsExcelReader kReader;
    if (!OpenVersionedSheet(kReader, kPath.c_str(), "resurrection", 1, L"Map.xls Resurrection Sheet"))
        return true;  // the message is shown; the table stays empty
    while (kReader.MoveNext()) {
        sRESURRECTION kPoint;
        // A row whose map id reads 0 is passed over, and reading goes on with the next.
        if (kReader.GetInt(0, kPoint.nMapId) == 0)
            continue;
        // Columns 1 to 3 fill aValue[0] to aValue[2].
        for (int i = 0; i < 3; ++i)
            kReader.GetInt(1 + i, kPoint.aValue[i]);
        m_mapResurrection[kPoint.nMapId].push_back(kPoint);
    }
    return true;
}
