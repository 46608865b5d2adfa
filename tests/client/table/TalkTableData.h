/*
 * Holds one set of talk records and turns it into either form the talk table is loaded from.
 * Message and Tip make single records, and a TalkFile gathers them into sections. Its Str gives
 * the bytes of the binary file, while TalkWorkbook writes the same sections as five sheets. The
 * workbook puts texts in different columns for countries 100 and 101 than for the rest, and adds
 * rows that a reader has to skip.
 */
#pragma once
// Talk lines, event talk, messages and tips written both as "Talk.bin" and as the talk workbook, for the
// talk table's tests and the start-up's.

#include "client/table/CsTalkMng.h"

#include "TableTestFolder.h"
#include "support/TableFileWriter.h"
#include "support/workbook/WorkbookWriter.h"

#include <string>
#include <utility>
#include <vector>

namespace talk_data {

using table_test::SetText;

using sTALK = CsTalkMng::sTALK;
using sEVENT_TALK = CsTalkMng::sEVENT_TALK;
using sMESSAGE = CsTalkMng::sMESSAGE;
using sPELKO_TIP = CsTalkMng::sPELKO_TIP;
using sTIP = CsTalkMng::sTIP;

// Type and option are fixed at 1 and 2, so they differ from each other and from zero; nNext stays
// 0 unless a test links messages.
inline sMESSAGE Message(int32_t nCode, const wchar_t* szTitle, const wchar_t* szText, int32_t nNext = 0)
{
    sMESSAGE kMessage{};
    kMessage.nCode = nCode;
    kMessage.nType = 1;
    kMessage.nOption = 2;
    SetText(kMessage.szTitle, szTitle);
    SetText(kMessage.szText, szText);
    kMessage.nNextCode = nNext;
    return kMessage;
}

inline sTIP Tip(const wchar_t* szText, int32_t nLevel)
{
    sTIP kTip{};
    SetText(kTip.szText, szText);
    kTip.nLevel = nLevel;
    return kTip;
}

// The five sections of Talk.bin; keyed sections hold (key, record) pairs.
struct TalkFile {
    std::vector<std::pair<int32_t, sTALK>> kTalks;
    std::vector<std::pair<int32_t, sEVENT_TALK>> kEventTalks;
    std::vector<sMESSAGE> kMessages;
    std::vector<std::pair<int32_t, sPELKO_TIP>> kPelkoTips;
    std::vector<std::pair<int32_t, sTIP>> kTips;

    // The count comes first, then each key directly before its record. An empty section is still
    // written, as a count of 0.
    template <typename T>
    static void Keyed(test::TableFileWriter& kFile, const std::vector<std::pair<int32_t, T>>& kEntries)
    {
        kFile.Count(static_cast<int32_t>(kEntries.size()));
        for (const auto& [nKey, kRecord] : kEntries)
            kFile.I32(nKey).Record(kRecord);
    }

    // The sections carry no names, so their order is the format: moving one makes a reader take
    // its bytes for another type. Messages go without keys because each record holds its own code.
    std::string Str() const
    {
        test::TableFileWriter kFile;
        Keyed(kFile, kTalks);
        Keyed(kFile, kEventTalks);
        kFile.PlainSection(kMessages);
        Keyed(kFile, kPelkoTips);
        Keyed(kFile, kTips);
        return kFile.Str();
    }
};

// The talk workbook holding a talk file's records at the columns of the country.
inline test::WorkbookWriter TalkWorkbook(const TalkFile& kFile, int nCountry)
{
    const bool bKorean = nCountry == 100 || nCountry == 101;
    auto header = [](test::WorkbookWriter& kBook, const wchar_t* szSheet) {
        kBook.Sheet(szSheet).Row(0, { L"head" }).Row(1, { L"head" });
    };
    test::WorkbookWriter kBook;
    header(kBook, L"QV_PelkoTalk");
    int nRow = 2;
    for (const auto& [nKey, k] : kFile.kTalks) {
        std::vector<test::Cell> kRow(14);
        kRow[0] = nKey;
        kRow[2] = k.nCol2;
        kRow[bKorean ? 5 : 6] = std::wstring(k.szCommon);
        kRow[bKorean ? 7 : 8] = std::wstring(k.szSituation);
        // Option bit 0 goes to column 10 and bit 3 to column 13. An option of 5 gives 1, 2, 1, 2
        // in the four columns.
        for (int nBit = 0; nBit < 4; ++nBit)
            kRow[static_cast<size_t>(10 + nBit)] = (k.nOption >> nBit & 1) != 0 ? 1 : 2; // 2 sets no bit
        kBook.Row(nRow++, kRow);
    }
    header(kBook, L"QV_EVentTalk");
    nRow = 2;
    for (const auto& [nKey, k] : kFile.kEventTalks) {
        std::vector<test::Cell> kRow(5);
        kRow[0] = nKey;
        // Filler, but its length matters: the extra row after the loop is skipped for having two
        // bytes in this column.
        kRow[1] = L"event";
        kRow[bKorean ? 2 : 4] = std::wstring(k.szText);
        kBook.Row(nRow++, kRow);
    }
    // Columns 2 and 4 both hold text, so a reader that failed to skip the row would show an entry
    // 99 for either set of countries.
    kBook.Row(nRow, { 99, L"ab", L"two bytes in column 1: skipped", L"", L"skipped" });
    header(kBook, L"QV_Message");
    nRow = 2;
    for (const auto& k : kFile.kMessages) {
        std::vector<test::Cell> kRow(12);
        kRow[1] = k.nCode;
        kRow[3] = k.nType;
        kRow[5] = k.nOption;
        kRow[bKorean ? 7 : 8] = std::wstring(k.szTitle);
        kRow[bKorean ? 9 : 10] = std::wstring(k.szText);
        kRow[11] = k.nNextCode;
        kBook.Row(nRow++, kRow);
    }
    kBook.Row(nRow, { test::Cell(), 0, test::Cell(), 1 }); // code 0: skipped
    header(kBook, L"QV_PelkoTip");
    nRow = 2;
    // The key is not written to this sheet or the next, so a TalkFile's tip keys appear in the
    // binary form alone.
    for (const auto& [nKey, k] : kFile.kPelkoTips)
        kBook.Row(nRow++, { bKorean ? std::wstring(k.szText) : L"", bKorean ? L"" : std::wstring(k.szText) });
    header(kBook, L"QV_Tip");
    nRow = 2;
    // The level stays in column 2 for all countries; just the text moves between columns 0 and 1.
    for (const auto& [nKey, k] : kFile.kTips)
        kBook.Row(nRow++, { bKorean ? std::wstring(k.szText) : L"", bKorean ? L"" : std::wstring(k.szText), k.nLevel });
    return kBook;
}

} // namespace talk_data
