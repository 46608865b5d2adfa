#include "client/table/CsNatureMng.h"

#include "client/table/TableSection.h"

CsNatureMng* g_pNatureMng = nullptr;

namespace {

// The key of a nature: its 16-bit id widened with its sign.
uint32_t NatureKey(int nNature)
{
    return static_cast<uint32_t>(static_cast<int32_t>(nNature));
}

} // namespace

int CsNatureMng::GetValue(int nRowNature, int nColumnNature) const
{
    if (nColumnNature < kFirstColumnNature || nColumnNature > kLastColumnNature)
        return 0;
    const sNATURE* pNature = FindRecord(m_mapNature, NatureKey(nRowNature));
    return pNature ? pNature->aValue[nColumnNature - kFirstColumnNature] : 0;
}

void CsNatureMng::Delete()
{
    ClearRecordMap(m_mapNature);
}

bool CsNatureMng::_ReadFile(CsTableReader& kReader)
{
    return ReadPlainSection(kReader, m_mapNature, [](const sNATURE& r) { return NatureKey(r.nNature); });
}
