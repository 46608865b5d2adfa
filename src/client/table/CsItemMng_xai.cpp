// The item table's XAI data: section 13, the last of "ItemList.bin".
//
//   int32 count, then up to count entries of 9 bytes (sXAI_RECORD)
//
// An entry with item code 0 ends the section (in the workbook's sheet "XAI_Data": a row with an item
// code of 0; the rows from row 3 hold the code in column 0, the gauge in 2 and the crystals in 3). The writing tool may stop there or still write the rest of
// the counted entries; both files load (what follows the end marker is never read as entries). An item
// code met again keeps its first entry, and each duplicate is reported in a message box.

#include "client/table/CsItemMng.h"

#include "client/table/CsExcelReader.h"
#include "client/table/TableMessage.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>

namespace {

// Passes over `nSize` bytes of the file.
bool SkipBytes(CsTableReader& kReader, size_t nSize)
{
    uint8_t aDiscard[256];
    while (nSize > 0) {
        const size_t nChunk = std::min(nSize, sizeof aDiscard);
        if (!kReader.ReadBytes(aDiscard, nChunk))
            return false;
        nSize -= nChunk;
    }
    return true;
}

} // namespace

bool CsItemMng::ReadXaiBin(CsTableReader& kReader)
{
    int32_t nCount = 0;
    if (!kReader.Read(nCount))
        return false;
    // Not checked against the file up front: a section may end at its marker before `nCount` entries.
    // Each pass reads a whole entry or fails, so the loop never runs past the file.
    for (int32_t i = 0; i < nCount; ++i) {
        sXAI_RECORD kRecord;
        if (!kReader.Read(kRecord))
            return false;
        if (kRecord.nItemCode == 0) {
            const uint64_t nLeft = static_cast<uint64_t>(nCount - i - 1) * sizeof(sXAI_RECORD);
            if (nLeft <= kReader.Remaining())
                return SkipBytes(kReader, static_cast<size_t>(nLeft));
            return true; // the file ends at the marker; anything shorter than the counted entries is left over
                        // and fails the load
        }
        _AddXaiInfo(kRecord.nItemCode, kRecord.nGauge, kRecord.nCrystal);
    }
    return true;
}

void CsItemMng::_AddXaiInfo(uint32_t nItemCode, int32_t nGauge, uint8_t nCrystal)
{
    if (!m_mapXai.try_emplace(nItemCode, sXAI_INFO{ nGauge, nCrystal }).second)
        TableMessageW(MB_OK, L"중복된 아이템이 있습니다. ItemCode : %u", nItemCode);
}

void CsItemMng::ReadXaiData(const char* szPath)
{
    CsExcelReader kReader;
    if (!kReader.Open(szPath, "XAI_Data")) {
        ShowMissingSheetOfFile(szPath, "XAI_Data");
        return;
    }
    if (!kReader.SetRow(2))
        return;
    while (kReader.MoveNext()) {
        uint32_t nItemCode = 0;
        if (kReader.GetInt(0, nItemCode) == 0)
            break;
        int32_t nGauge = 0;
        uint32_t nCrystal = 0;
        kReader.GetInt(2, nGauge);
        kReader.GetInt(3, nCrystal);
        _AddXaiInfo(nItemCode, nGauge, static_cast<uint8_t>(nCrystal));
    }
}
