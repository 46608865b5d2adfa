/*
 * Builds tactics records in memory and lays them out in the two forms the table is loaded from, so
 * that one set of records can serve as input and as expected result. Egg, Explain and Strengthen
 * make the records. WriteKeyed puts one behind its key for the binary file, and TacticsWorkbook
 * spreads the same fields over the columns of three sheets, choosing columns and a sheet name by
 * country.
 */
#pragma once
// Tactics eggs, explanations and strengthen settings written both as "Tactics.bin" and as the
// "QV_Evolution_Ovrel" workbook, for the tactics table's tests and the start-up's.

#include "client/table/CsTacticsMng.h"

#include "TableTestFolder.h"
#include "support/TableFileWriter.h"
#include "support/workbook/WorkbookWriter.h"

#include <string>
#include <utility>
#include <vector>

namespace tactics_data {

using table_test::SetText;

// The fixed fields differ from one another, and one is negative, so a reader that swaps two
// columns or drops a sign gives a record that no longer matches.
inline CsTacticsMng::sOVREL_EVO Egg(int32_t nHatch, uint8_t nSlot1, uint8_t nSlot2)
{
    CsTacticsMng::sOVREL_EVO k{};
    k.nHatchValue = nHatch;
    k.nValue1 = 1;
    k.nValue2 = 2;
    k.nCount1 = 3;
    k.nCount2 = -4;
    k.nSlotValue1 = nSlot1;
    k.nSlotValue2 = nSlot2;
    k.nSlotLimit1 = 5;
    k.nSlotLimit2 = 0;
    return k;
}

inline CsTacticsMng::sEXPLAIN Explain(int32_t nID, const std::wstring& kName, const std::wstring& kText)
{
    CsTacticsMng::sEXPLAIN k{};
    k.nID = nID;
    SetText(k.szName, kName);
    SetText(k.szText, kText);
    return k;
}

inline CsTacticsMng::sSTRENGTHEN Strengthen(int32_t nID, int32_t nLow, int32_t nHigh)
{
    CsTacticsMng::sSTRENGTHEN k{};
    k.nID = nID;
    k.nLow = nLow;
    k.nHigh = nHigh;
    // ID 7 gives 70 to 78 and ID 8 gives 80 to 88, so a value shows both its record and its index.
    for (int i = 0; i < 9; ++i)
        k.aValue[i] = nID * 10 + i;
    return k;
}

// Writes no count; the caller has to write the section's count before the first entry.
template <typename T> inline void WriteKeyed(test::TableFileWriter& kFile, int32_t nKey, const T& kRecord)
{
    kFile.I32(nKey).Record(kRecord);
}

// The "Evo_Ovrel", "Evo_Explain" and strengthen sheets; the strengthen sheet's name follows the country.
inline void TacticsWorkbook(test::WorkbookWriter& kBook, int nCountry,
                            const std::vector<std::pair<int32_t, CsTacticsMng::sOVREL_EVO>>& kEggs,
                            const std::vector<CsTacticsMng::sEXPLAIN>& kExplains,
                            const std::vector<CsTacticsMng::sSTRENGTHEN>& kSettings)
{
    // Rows 0 and 1 are headings, so records start at row 2 on each sheet here.
    kBook.Sheet(L"Evo_Ovrel").Row(0, { L"head" }).Row(1, { L"head" });
    int nRow = 2;
    for (const auto& [nKey, k] : kEggs) {
        std::vector<test::Cell> kRow(26);
        kRow[1] = nKey;
        kRow[3] = k.nHatchValue;
        kRow[6] = k.nValue1;
        kRow[9] = k.nValue2;
        kRow[8] = k.nCount1;
        kRow[11] = k.nCount2;
        kRow[22] = k.nSlotValue1;
        kRow[24] = k.nSlotValue2;
        kRow[23] = k.nSlotLimit1;
        kRow[25] = k.nSlotLimit2;
        kBook.Row(nRow++, kRow);
    }
    // Column 1 is the key column, as in the egg rows above. With two eggs this row lands at row 4.
    kBook.Row(nRow, { 1, 0, 2, 3 }); // key 0: skipped
    kBook.Sheet(L"Evo_Explain").Row(0, { L"head" }).Row(1, { L"head" });
    nRow = 2;
    const bool bKorean = nCountry == 100 || nCountry == 101;
    for (const auto& k : kExplains) {
        // The column for the other countries holds a decoy, so reading the wrong one shows up as
        // "other name".
        kBook.Row(nRow++, { test::Cell(), k.nID, bKorean ? std::wstring(k.szName) : L"other name",
                            bKorean ? L"other name" : std::wstring(k.szName), std::wstring(k.szText) });
    }
    // This set is not the reverse of the one above: a country such as 102 takes its names from
    // column 3 yet uses the Korean sheet name.
    const bool bWide = nCountry == 103 || nCountry == 105 || nCountry == 106;
    kBook.Sheet(bWide ? L"Strengthen_Setting" : L"펠코강화확률").Row(0, { L"head" }).Row(1, { L"head" });
    nRow = 2;
    for (const auto& k : kSettings) {
        std::vector<test::Cell> kRow(26);
        kRow[1] = k.nID;
        kRow[3] = k.nLow;
        kRow[4] = k.nHigh;
        // Entry i is the column of aValue[i]. For ID 7, 70 goes to column 25 and 71 to column 9.
        const int kColumns[9] = { 25, 9, 10, 12, 13, 15, 16, 21, 22 };
        for (int i = 0; i < 9; ++i)
            kRow[static_cast<size_t>(kColumns[i])] = k.aValue[i];
        kBook.Row(nRow++, kRow);
    }
}

} // namespace tactics_data
