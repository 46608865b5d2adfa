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
    return ReadPlainSection<sINFO>(kReader, [this](const sINFO& kRecord) {
        auto pInfo = std::make_unique<sINFO>(kRecord);
        TerminateFixedText(pInfo->szName);
        TerminateFixedText(pInfo->szDesc);
        m_mapAddExp[static_cast<uint32_t>(kRecord.nID)] = std::move(pInfo);
        return true;
    });
}
