/*
 * Fills three maps with eggs, explanation texts and strengthen settings, and looks the records up
 * by id or by value range. The records come from the binary file through _ReadFile or from the
 * workbook sheets through _LoadExcel. The workbook loader stores each id cast to unsigned, and the
 * lookups make the same cast. The maps own the records, so a returned pointer is good only until
 * its record is replaced or Delete runs.
 */
#include "client/table/CsTacticsMng.h"

#include "client/table/CsExcelReader.h"
#include "client/table/CsTableMng.h"
#include "client/table/TableMessage.h"
#include "client/table/WorkbookPath.h"

#include <cwchar>
#include <memory>
#include <string>
#include <windows.h>

#include "client/table/FixedText.h"
#include "client/table/TableSection.h"
#include "client/table/WorkbookCountry.h"

CsTacticsMng* g_pTacticsMng = nullptr;

const CsTacticsMng::sEXPLAIN* CsTacticsMng::FindEntry(int32_t nID) const
{
    return FindRecord(m_mapExplain, static_cast<uint32_t>(nID));
}

const CsTacticsMng::sSTRENGTHEN* CsTacticsMng::FindStrengthen(int32_t nID) const
{
    return FindRecord(m_mapStrengthen, static_cast<uint32_t>(nID));
}

const CsTacticsMng::sSTRENGTHEN* CsTacticsMng::FindStrengthenByValue(int32_t nValue) const
{
    // A range is no key, so the settings are tried one after another. Where ranges touch or
    // overlap the lower key wins: with 0 to 10 and then 10 to 20, the value 10 gives the first.
    for (const auto& [nKey, pSetting] : m_mapStrengthen)
        if (pSetting != nullptr && pSetting->nLow <= nValue && nValue <= pSetting->nHigh)
            return pSetting.get();
    return nullptr;
}

void CsTacticsMng::Delete()
{
    ClearRecordMap(m_mapEgg);
    ClearRecordMap(m_mapExplain);
    ClearRecordMap(m_mapStrengthen);
}

bool CsTacticsMng::_ReadFile(CsTableReader& kReader)
{
    // The sections follow each other without names or offsets, so this order is the file's order,
    // and a failed section stops the ones after it.
    return ReadKeyedRecords(kReader, m_mapEgg) &&
           ReadKeyedRecords(kReader, m_mapExplain,
                            [](sEXPLAIN& r) {
                                // The records are copied as raw bytes, so nothing in the file
                                // guarantees a zero at the end of a text array.
                                TerminateFixedText(r.szName);
                                TerminateFixedText(r.szText);
                            }) &&
           ReadKeyedRecords(kReader, m_mapStrengthen);
}

bool CsTacticsMng::_LoadExcel()
{
    const std::string kPath = GetWorkbookPath("QV_Evolution_Ovrel");
    CsExcelReader kReader;
    int32_t nValue = 0;
    // A sheet that does not open, or has no row 2, is passed over, and the load still reports
    // success.
    if (kReader.Open(kPath.c_str(), "Evo_Ovrel") && kReader.SetRow(2)) {
        while (kReader.MoveNext()) {
            // GetSignedInt also returns the value. Where that result is used, nValue is just the
            // place its out parameter needs.
            const uint32_t nKey = static_cast<uint32_t>(kReader.GetSignedInt(1, nValue));
            if (nKey == 0)
                continue;
            auto pEgg = std::make_unique<sOVREL_EVO>();
            kReader.GetSignedInt(3, pEgg->nHatchValue);
            kReader.GetSignedInt(6, pEgg->nValue1);
            kReader.GetSignedInt(9, pEgg->nValue2);
            // The cell has to fit 16 bits, because the cast keeps the low ones: 70000 would be
            // stored as 4464.
            pEgg->nCount1 = static_cast<int16_t>(kReader.GetSignedInt(8, nValue));
            pEgg->nCount2 = static_cast<int16_t>(kReader.GetSignedInt(11, nValue));
            // Value and limit stand side by side in the sheet, columns 22 and 23 for slot 1, 24
            // and 25 for slot 2. A value of 256 would become 0 in the byte, which GetSlotCount
            // takes as an unused slot.
            pEgg->nSlotValue1 = static_cast<uint8_t>(kReader.GetSignedInt(22, nValue));
            pEgg->nSlotValue2 = static_cast<uint8_t>(kReader.GetSignedInt(24, nValue));
            pEgg->nSlotLimit1 = static_cast<uint8_t>(kReader.GetSignedInt(23, nValue));
            pEgg->nSlotLimit2 = static_cast<uint8_t>(kReader.GetSignedInt(25, nValue));
            m_mapEgg[nKey] = std::move(pEgg);
        }
    }
    if (kReader.Open(kPath.c_str(), "Evo_Explain") && kReader.SetRow(2)) {
        while (kReader.MoveNext()) {
            auto pExplain = std::make_unique<sEXPLAIN>();
            if (kReader.GetSignedInt(1, pExplain->nID) == 0)
                continue;
            switch (g_nCountryCode) {
            case 100:
            case 101:
                kReader.GetNarrowWText(2, pExplain->szName);
                kReader.GetNarrowWText(4, pExplain->szText);
                break;
            case 102:
            case 104: {
                kReader.GetNarrowWText(3, pExplain->szName);
                // Holds a full cell, so the real length can be measured before the text goes into
                // the smaller szText.
                wchar_t szText[CsExcelReader::kCellBufferSize];
                kReader.GetNarrowWText(4, szText);
                const size_t nLength = std::wcslen(szText);
                // A text of 510 units is copied with its terminator. From 511 on nothing is
                // copied, and szText stays empty because make_unique zeroes the record; the entry
                // is still stored with its name.
                if (nLength < 511)
                    std::wmemcpy(pExplain->szText, szText, nLength + 1);
                else
                    TableMessageW(MB_OK, L"Evo_Explain %d, 의 내용의 문자열이 너무 깁니다. \n현재길이 : %d / 제한길이 : %d",
                               pExplain->nID, static_cast<int>(nLength), 512);
                break;
            }
            default:
                kReader.GetColumnWText(3, pExplain->szName);
                kReader.GetColumnWText(4, pExplain->szText);
                break;
            }
            const uint32_t nKey = static_cast<uint32_t>(pExplain->nID);
            m_mapExplain[nKey] = std::move(pExplain);
        }
    }
    if (!IsWorkbookCountry())
        return true;
    const bool bWide = ReadsWideCells();
    if (kReader.Open(kPath.c_str(), bWide ? "Strengthen_Setting" : "\xC6\xE7\xC4\xDA\xB0\xAD\xC8\xAD\xC8\xAE\xB7\xFC") &&
        kReader.SetRow(2)) {
        // The place in this list is the index in aValue, so aValue[0] comes from column 25 and
        // aValue[1] from column 9. Sorting the list would change what each index means to its
        // readers.
        constexpr int kValueColumns[9] = { 25, 9, 10, 12, 13, 15, 16, 21, 22 };
        while (kReader.MoveNext()) {
            auto pSetting = std::make_unique<sSTRENGTHEN>();
            if (kReader.GetSignedInt(1, pSetting->nID) == 0)
                continue;
            kReader.GetSignedInt(3, pSetting->nLow);
            kReader.GetSignedInt(4, pSetting->nHigh);
            for (int i = 0; i < 9; ++i)
                kReader.GetSignedInt(kValueColumns[i], pSetting->aValue[i]);
            const uint32_t nKey = static_cast<uint32_t>(pSetting->nID);
            m_mapStrengthen[nKey] = std::move(pSetting);
        }
    }
    return true;
}
