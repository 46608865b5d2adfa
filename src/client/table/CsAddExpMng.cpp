#include "client/table/CsAddExpMng.h"

#include "client/table/FixedText.h"
#include "client/table/TableSection.h"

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
            TerminateFixedText(kInfo.szName);
            TerminateFixedText(kInfo.szDesc);
        });
}
