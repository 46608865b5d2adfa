/*
 * Fills one map of effect records, keyed by effect id, from either a plain binary section or a
 * workbook sheet.
 */
#include "client/table/CsAddExpMng.h"

#include "client/table/CsExcelReader.h"
#include "client/table/FixedText.h"
#include "client/table/TableSection.h"
#include "client/table/WorkbookPath.h"

#include <memory>

CsAddExpMng* g_pAddExpMng = nullptr;

void CsAddExpMng::Delete()
{
    ClearRecordMap(m_mapAddExp);
}

bool CsAddExpMng::_ReadFile(CsTableReader& kReader)
{
    return ReadPlainSection(
        kReader, m_mapAddExp, [](const sINFO& r) { return r.nID; },
        [](sINFO& kInfo) {
            // Both texts arrive as fixed arrays, so each is terminated before anything reads it as
            // a string.
            TerminateFixedText(kInfo.szName);
            TerminateFixedText(kInfo.szDesc);
        });
}

bool CsAddExpMng::_LoadExcel()
{
    CsExcelReader kReader;
    // A sheet or start row that cannot be reached still counts as success and adds no records.
    if (!kReader.Open(GetAddEffectWorkbookPath(), "Exp_Buff") || !kReader.SetRow(3))
        return true;
    while (kReader.MoveNext()) {
        auto pInfo = std::make_unique<sINFO>();
        // A zero id ends the test before column 3 is read.
        if (kReader.GetInt(1, pInfo->nID) == 0 || kReader.GetInt(3, pInfo->nCol3) == 0)
            continue;
        kReader.GetInt(5, pInfo->nCol5);
        kReader.GetNarrowWText(4, pInfo->szName);
        kReader.GetNarrowWText(6, pInfo->szDesc);
        const uint32_t nKey = static_cast<uint32_t>(pInfo->nID);
        m_mapAddExp[nKey] = std::move(pInfo);
    }
    return true;
}
