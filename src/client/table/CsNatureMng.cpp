/*
 * Answers how one nature fares against another by finding the row nature's record and picking the
 * slot of the column nature. Records come from the binary section or, in workbook mode, from sheet
 * rows. Both loaders and the lookup build the key with NatureKey, so they agree whatever the
 * source.
 */
#include "client/table/CsNatureMng.h"

#include "client/table/CsExcelReader.h"
#include "client/table/TableSection.h"
#include "client/table/WorkbookCountry.h"
#include "client/table/WorkbookPath.h"

#include <memory>
#include <string>

CsNatureMng* g_pNatureMng = nullptr;

namespace {

// The key of a nature: its 16-bit id widened with its sign.
uint32_t NatureKey(int nNature)
{
    // The sign extension makes a 16-bit -1 and an int -1 give the same key, 0xFFFFFFFF.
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

bool CsNatureMng::_LoadExcel()
{
    if (!IsWorkbookCountry())
        return true;
    const std::string kPath = GetWorkbookPath("QV_Base");
    // "New자연속성" in code page 949.
    const char* szSheet = ReadsWideCells() ? "New_Natural_Nature" : "New\xC0\xDA\xBF\xAC\xBC\xD3\xBC\xBA";
    CsExcelReader kReader;
    if (!kReader.Open(kPath.c_str(), szSheet) || !kReader.SetRow(2))
        return true;
    // The id comes from row order alone: the first data row is 16, the third 18.
    for (int nNature = kFirstColumnNature; kReader.MoveNext(); ++nNature) {
        auto pNature = std::make_unique<sNATURE>();
        pNature->nNature = static_cast<int16_t>(nNature);
        for (int i = 0; i < 11; ++i)
            kReader.GetInt(1 + i, pNature->aValue[i]);
        m_mapNature[NatureKey(nNature)] = std::move(pNature);
    }
    return true;
}
