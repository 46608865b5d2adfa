/*
 * Fills a map of line-up records from the table file or the workbook, and keeps beside it a count
 * of places. Both loads reset the count, then leave the choice of source to the base class; the
 * protected overrides supply the reading. Delete empties the map and the count together.
 */
#include "client/table/CsServerLineUpMng.h"

#include "client/table/CsExcelReader.h"
#include "client/table/FixedText.h"
#include "client/table/TableMessage.h"
#include "client/table/TableSection.h"
#include "client/table/WorkbookPath.h"

#include <memory>

CsServerLineUpMng* g_pServerLineUpMng = nullptr;

bool CsServerLineUpMng::Load(const char* szBinDir)
{
    m_nCount = 0;
    return CsTableBase::Load(szBinDir);
}

bool CsServerLineUpMng::Load(const char* szBinDir, int nMode)
{
    m_nCount = 0;
    return CsTableBase::Load(szBinDir, nMode);
}

void CsServerLineUpMng::Delete()
{
    ClearRecordMap(m_mapLineUp);
    m_nCount = 0;
}

bool CsServerLineUpMng::_ReadFile(CsTableReader& kReader)
{
    int32_t nCount = 0;
    if (!kReader.ReadCount(nCount, sizeof(sINFO)))
        return false;
    for (int32_t i = 0; i < nCount; ++i) {
        auto pInfo = std::make_unique<sINFO>();
        if (!kReader.Read(*pInfo))
            return false;
        TerminateFixedText(pInfo->szName);
        const uint32_t nKey = static_cast<uint32_t>(pInfo->nPosition);
        m_mapLineUp[nKey] = std::move(pInfo);
    }
    // Set after the last record, so a read that fails midway leaves the 0 from Load. It counts
    // records, not keys: positions 0, 1, 1 give 3 with two map entries.
    m_nCount = nCount;
    return true;
}

bool CsServerLineUpMng::_OnMissingFile(const char* szPath)
{
    ShowMissingLineUpFile(szPath);
    return false;
}

bool CsServerLineUpMng::_LoadExcel()
{
    CsExcelReader kReader;
    if (!kReader.Open(GetServerInfoWorkbookPath(), "LineUp") || !kReader.SetRow(2))
        return true;
    while (kReader.MoveNext()) {
        auto pInfo = std::make_unique<sINFO>();
        // Tested before anything is stored, so a skipped row leaves the count alone.
        if (kReader.GetInt(1, pInfo->nServerID) == 0)
            continue;
        kReader.GetInt(0, pInfo->nPosition);
        kReader.GetNarrowWText(2, pInfo->szName);
        // Positions count from 0: rows 0, 1, 2 end with a count of 3.
        m_nCount = pInfo->nPosition + 1;
        const uint32_t nKey = static_cast<uint32_t>(pInfo->nPosition);
        m_mapLineUp[nKey] = std::move(pInfo);
    }
    return true;
}
