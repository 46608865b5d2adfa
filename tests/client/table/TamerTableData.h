/*
 * Makes tamer and emotion records and writes them in either form the tamer table is loaded from.
 * Tamer and Emotion fill a record from a few arguments, and FullTamer builds on Tamer to set more
 * fields. TamerFile packs the records into the bytes that a TamerTest can write and load as a
 * loose file. WriteTamerWorkbook lays the same records out as sheets, using TamerRow for the
 * tamers, and saves them at the path looked up for the workbook.
 */
#pragma once
// Tamers and emotions written both as "TamerList.bin" and as the "QV_Tamer_List" workbook, for the tamer table's
// tests and the start-up's.

#include "client/table/CsTamerMng.h"

#include "TableTestFolder.h"
#include "WorkbookRoundTrip.h"
#include "client/table/WorkbookPath.h"
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <cwchar>
#include <iterator>
#include <string>
#include <vector>

namespace tamer_data {

using table_test::SetText;

using sTAMER = CsTamerMng::sTAMER;
using sEMOTION = CsTamerMng::sEMOTION;

inline sTAMER Tamer(int32_t nID, const wchar_t* szName)
{
    sTAMER kTamer{};
    kTamer.nTamerID = nID;
    SetText(kTamer.szName, szName);
    SetText(kTamer.szNarrow, "tamer_a");
    kTamer.nType = 3;
    kTamer.aValue[4] = 23;
    SetText(kTamer.szText29, L"끝");
    return kTamer;
}

// The command count is what the workbook reader computes: the commands that begin with "/".
inline sEMOTION Emotion(int32_t nID, std::initializer_list<const wchar_t*> kCommands, int nCount = -1)
{
    sEMOTION kEmotion{};
    kEmotion.nEmotionID = nID;
    SetText(kEmotion.szName, L"emotion");
    int i = 0;
    int nSlash = 0;
    // The list may hold at most as many commands as szCommand has entries, since i is not checked.
    for (const wchar_t* szCommand : kCommands) {
        SetText(kEmotion.szCommand[i++], szCommand);
        nSlash += szCommand[0] == L'/' ? 1 : 0;
    }
    // A negative nCount means the computed count: "/hi", "bow", "/yes" gives 2. Passing 0 or more
    // stores that number instead, whatever the commands are.
    kEmotion.nCommandCount = static_cast<uint8_t>(nCount < 0 ? nSlash : nCount);
    return kEmotion;
}

// Tamers must come before emotions, as the sections carry no names to tell them apart.
inline std::string TamerFile(const std::vector<sTAMER>& vecTamers, const std::vector<sEMOTION>& vecEmotions)
{
    test::TableFileWriter kFile;
    kFile.PlainSection(vecTamers).PlainSection(vecEmotions);
    return kFile.Str();
}

class TamerTest : public table_test::ManagerTest<CsTamerMng> {
protected:
    TamerTest() : ManagerTest("Data\\Bin\\Korea_Tr", "TamerList.bin") {}
};


inline sTAMER FullTamer(int32_t nID, const wchar_t* szName, const wchar_t* szDesc = L"설명")
{
    // Tamer sets aValue[4] to 23, which the loop below replaces: ID 3 ends up with 300 to 304.
    sTAMER kTamer = Tamer(nID, szName);
    for (int i = 0; i < 5; ++i)
        kTamer.aValue[i] = 100 * nID + i;
    SetText(kTamer.szDesc, szDesc);
    SetText(kTamer.szText28, L"text");
    return kTamer;
}

inline std::vector<test::Cell> TamerRow(const sTAMER& t, bool bKorean)
{
    std::vector<test::Cell> vecRow(30);
    vecRow[1] = t.nTamerID;
    // Column 4 is the narrow text, and for the countries other than 100 and 101 also the name.
    vecRow[3] = std::wstring(t.szName);
    // Widening goes character by character, which suits plain ASCII such as "tamer_a". The strlen
    // needs a terminator, so szNarrow must not be filled to its full width.
    vecRow[4] = bKorean ? std::wstring(t.szNarrow, t.szNarrow + std::strlen(t.szNarrow)) : std::wstring(t.szName);
    vecRow[5] = t.nType;
    // The five values go to columns 7, 11, 15, 19 and 23.
    for (int i = 0; i < 5; ++i)
        vecRow[7 + 4 * i] = t.aValue[i];
    vecRow[27] = std::wstring(t.szDesc);
    vecRow[28] = std::wstring(t.szText28);
    vecRow[29] = std::wstring(t.szText29);
    return vecRow;
}

// kBook holds the other tables' sheets of the workbook (the skill table's "Skill_Code").
inline void WriteTamerWorkbook(const std::vector<sTAMER>& vecTamers, const std::vector<sEMOTION>& vecEmotions, bool bKorean,
                               test::WorkbookWriter kBook = {})
{
    kBook.Sheet(L"QV_Tamer_List").Row(0, { L"heading" });
    // Row 1 is left unwritten, and records start at row 2.
    int nRow = 2;
    for (const sTAMER& t : vecTamers)
        kBook.Row(nRow++, TamerRow(t, bKorean));
    kBook.Sheet(L"Tamer_Emotion").Row(0, { L"heading" });
    nRow = 2;
    for (const sEMOTION& e : vecEmotions) {
        // Commands follow from column 2, with nCol7 right after the last one. nCommandCount is not
        // written, so a count forced through Emotion reaches the binary form alone.
        std::vector<test::Cell> vecRow = { e.nEmotionID, std::wstring(e.szName) };
        for (const auto& szCommand : e.szCommand)
            vecRow.emplace_back(std::wstring(szCommand));
        vecRow.emplace_back(e.nCol7);
        kBook.Row(nRow++, vecRow);
    }
    // A failed ASSERT_TRUE leaves just this function; the calling test runs on unless it checks
    // for the failure.
    ASSERT_TRUE(table_test::SaveWorkbook(kBook, GetWorkbookPath("QV_Tamer_List")));
}

} // namespace tamer_data
