/*
 * Builds one set of creature records in memory and writes it out twice, as binary table files and
 * as workbooks, so that a test can load both and demand equal tables. WorkbookPelkoFiles makes the
 * records from the small makers above it, PelkoFiles::Files turns them into the bytes of five
 * files, and WritePelkoWorkbooks lays the same records out as sheet rows and saves them.
 * ExpectSamePelkos then compares the two loaded managers. Column numbers in the row makers and
 * section order in Files are the two layouts that have to stay in step with the table's readers.
 */
#pragma once
// Creatures, riding, types, book entries, composition decks and data exchanges written both as the five
// creature files and as the "QV_Pelko_List", "QV_Riding", "QV_Element_UI" and "QV_Pelko_Book" workbooks, for
// the creature table's tests and the start-up's.

#include "client/table/CsPelkoMng.h"

#include "TableTestFolder.h"
#include "WorkbookRoundTrip.h"
#include "client/table/WorkbookPath.h"
#include "support/TableFileWriter.h"
#include "support/workbook/WorkbookWriter.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace pelko_data {

using table_test::SetText;

using sINFO = CsPelkoMng::sINFO;
using sRIDE = CsPelkoMng::sRIDE;
using sATTRIBUTE_TYPE = CsPelkoMng::sATTRIBUTE_TYPE;
using sNATURE_TYPE = CsPelkoMng::sNATURE_TYPE;
using sELEMENT = CsPelkoMng::sELEMENT;
using sEXCEPTION = CsPelkoMng::sEXCEPTION;
using sBOOK_DECK = CsPelkoMng::sBOOK_DECK;
using sCOMPOSITION = CsPelkoMng::sCOMPOSITION;
using sDATA_EXCHANGE = CsPelkoMng::sDATA_EXCHANGE;

// Gives a creature with just a few fields set. The model id is the creature id plus 1000, so 31001
// gets model 32001 and a mix-up of the two ids shows.
inline sINFO Pelko(uint32_t nId, const wchar_t* szName, int32_t nAttribute = 1, std::array<int32_t, 3> aNature = {})
{
    sINFO kPelko{};
    kPelko.nId = nId;
    kPelko.nModelId = nId + 1000;
    SetText(kPelko.szName, szName);
    kPelko.nAttribute = nAttribute;
    for (size_t i = 0; i < 3; ++i)
        kPelko.aNature[i] = aNature[i];
    // Only the third distance is set here; FullPelko fills all three.
    kPelko.aDistance[2] = 300.0f;
    kPelko.nStatusMark = 3;
    return kPelko;
}

// Serves record types whose id is nId and whose szName takes wide text, such as sELEMENT and
// sEXCEPTION. The caller has to name T, since no argument reveals it.
template <typename T> T WithId(int32_t nId, const wchar_t* szName)
{
    T kRecord{};
    kRecord.nId = nId;
    SetText(kRecord.szName, szName);
    return kRecord;
}

inline sRIDE Ride(int32_t nId, float fValue)
{
    sRIDE kRide{};
    kRide.nId = nId;
    kRide.fCol18 = fValue;
    kRide.aCol13[1].nSecond = 9;
    return kRide;
}

// The group comes first in the arguments but second in the sheet: Exchange(10, 1) is value 1 in
// column 0 and group 10 in column 1.
inline sDATA_EXCHANGE Exchange(int32_t nGroupId, int32_t nValue)
{
    sDATA_EXCHANGE kEntry{};
    kEntry.nCol0 = nValue;
    kEntry.nGroupId = nGroupId;
    SetText(kEntry.szCol3, "file.nif");
    return kEntry;
}

inline sCOMPOSITION Composition(int32_t nValue)
{
    sCOMPOSITION kEntry{};
    kEntry.nCol3 = nValue;
    return kEntry;
}

// The entries carry no deck id of their own, so it is kept beside them. The book file writes it
// once ahead of the entries, while the sheet repeats it on each row. A deck without entries would
// therefore exist in the file but leave no row in the workbook.
struct Deck {
    uint16_t nId;
    std::vector<sCOMPOSITION> vecEntry;
};

// The five creature files.
struct PelkoFiles {
    std::vector<sINFO> vecPelko;
    std::vector<sRIDE> vecRide;
    std::vector<sATTRIBUTE_TYPE> vecAttribute;
    std::vector<sNATURE_TYPE> vecNature;
    std::vector<sELEMENT> vecElement;
    std::vector<sEXCEPTION> vecException;
    std::vector<sBOOK_DECK> vecBookDeck;
    std::vector<Deck> vecDeck;
    // One inner vector is one group in the file. The sheet drops this nesting and keeps only the
    // nGroupId of each entry, so the entries of an inner vector should share an id that no other
    // group uses.
    std::vector<std::vector<sDATA_EXCHANGE>> vecExchangeGroup;

    test::TableFileSet Files(const std::string& kFolder) const
    {
        // Each writer collects one file. Nothing names the sections inside a file, so a reader
        // knows them by their order alone, and swapping two of them would shift everything after.
        test::TableFileWriter kList, kRide, kElement, kBook, kExchange;
        kList.PlainSection(vecPelko);
        kRide.PlainSection(vecRide);
        kElement.PlainSection(vecAttribute).PlainSection(vecNature);
        kBook.PlainSection(vecElement).PlainSection(vecException).PlainSection(vecBookDeck);
        // Decks vary in length, so they are written by hand: the number of decks, then for each
        // its id, its entry count and its entries. The sample deck 3 with two entries starts with
        // 3 and 2.
        kBook.Count(static_cast<int32_t>(vecDeck.size()));
        for (const Deck& kDeck : vecDeck) {
            // The entry count has 16 bits, so a deck can hold at most 65535 entries here.
            kBook.U16(kDeck.nId).U16(static_cast<uint16_t>(kDeck.vecEntry.size()));
            for (const sCOMPOSITION& kEntry : kDeck.vecEntry)
                kBook.Record(kEntry);
        }
        // Groups need a count of their own because each is a section by itself. The sample data
        // gives two groups, of two entries and one.
        kExchange.Count(static_cast<int32_t>(vecExchangeGroup.size()));
        for (const auto& vecGroup : vecExchangeGroup)
            kExchange.PlainSection(vecGroup);

        test::TableFileSet kFiles;
        kFiles.Add(kFolder + "\\Pelko_List.bin", kList.Str())
            .Add(kFolder + "\\Ride.bin", kRide.Str())
            .Add(kFolder + "\\New_Element.bin", kElement.Str())
            .Add(kFolder + "\\Pelko_Book.bin", kBook.Str())
            .Add(kFolder + "\\Data_Exchange.bin", kExchange.Str());
        return kFiles;
    }
};

// Widens one char to one wchar_t up to the terminator, without decoding. That fits the ASCII texts
// of the samples; multibyte text would not become the right characters.
inline std::wstring Wide(const char* szText)
{
    return std::wstring(szText, szText + std::strlen(szText));
}

// A creature whose every workbook field holds a value.
inline sINFO FullPelko(uint32_t nId, const wchar_t* szName, int nSeed)
{
    // Seed 1 gives attribute 2 and natures 17, 17 and -18; seed 2 gives attribute 3 and natures
    // 18, 17 and -18. The remainder keeps the attribute between 1 and 5 for seeds from zero up.
    sINFO k = Pelko(nId, szName, 1 + nSeed % 5, { 16 + nSeed, 17, -18 });
    SetText(k.szCol5, "sound_" + std::to_string(nSeed));
    k.fCol6 = 1.5f;
    SetText(k.szCol7, L"effect");
    k.nEvoType = 11 + nSeed;
    k.nCol15 = -15;
    k.nCol17 = 17;
    k.nCol19 = 19000000;
    k.nCol21 = 21;
    // Above the signed 32-bit maximum of 2147483647, so a cell read as a signed number would come
    // back as a different value.
    k.nCol28 = 3000000000u;
    // With seed 1 the ten values run from -1 to -9001, all within 16 bits. A column read one place
    // off is 1000 out.
    for (int i = 0; i < 10; ++i)
        k.aCol29[i] = static_cast<int16_t>(-i * 1000 - nSeed);
    k.nCol40 = 200;
    k.nCol42 = -42;
    for (int i = 0; i < 4; ++i)
        k.aCol48[i] = { 4000000000u + static_cast<uint32_t>(i), -51 - i };
    // PelkoRow writes no column for the distances, so the records of both tables can match only if
    // the workbook mode arrives at 300 for all three by itself.
    k.aDistance[0] = k.aDistance[1] = k.aDistance[2] = 300.0f;
    SetText(k.szCol81, L"도감 이름");
    k.nStatusMark = nSeed;
    return k;
}

// Lays a creature out by sheet column. Cells not assigned stay blank, and bKorean chooses which of
// the two language columns carries the name that is expected back.
inline std::vector<test::Cell> PelkoRow(const sINFO& k, bool bKorean)
{
    std::vector<test::Cell> kRow(83);
    kRow[1] = k.nId;
    kRow[2] = k.nModelId;
    kRow[bKorean ? 3 : 4] = std::wstring(k.szName);
    // The other language's column gets a different text, so a table that reads the wrong one ends
    // up with a name that fails the comparison.
    kRow[bKorean ? 4 : 3] = L"other language";
    kRow[5] = Wide(k.szCol5);
    kRow[6] = static_cast<double>(k.fCol6);
    kRow[7] = std::wstring(k.szCol7);
    kRow[8] = k.nStatusMark;
    kRow[11] = k.nEvoType;
    kRow[13] = k.nAttribute;
    kRow[15] = k.nCol15;
    kRow[17] = k.nCol17;
    kRow[19] = k.nCol19;
    kRow[21] = k.nCol21;
    for (size_t i = 0; i < 3; ++i)
        kRow[23 + i] = k.aNature[i];
    kRow[28] = k.nCol28;
    for (size_t i = 0; i < 10; ++i)
        kRow[29 + i] = k.aCol29[i];
    kRow[40] = k.nCol40;
    kRow[42] = k.nCol42;
    // Each pair takes a block of four columns, with its first value at the start and its second at
    // the end: 48 and 51, 52 and 55, 56 and 59, 60 and 63. The two columns between stay blank.
    for (size_t i = 0; i < 4; ++i) {
        kRow[48 + 4 * i] = k.aCol48[i].nFirst;
        kRow[51 + 4 * i] = k.aCol48[i].nSecond;
    }
    kRow[bKorean ? 81 : 82] = std::wstring(k.szCol81);
    return kRow;
}

inline sRIDE FullRide(int32_t nId, const wchar_t* szText)
{
    // RideRow puts 150 in column 18. Doing the multiplication by 0.01 in float here gives the same
    // bits as a table that scales the cell in that way.
    sRIDE k = Ride(nId, static_cast<float>(150) * 0.01f);
    k.nCol2 = -2;
    SetText(k.szCol12, szText);
    k.nCol17 = 17;
    k.aCol13[0] = { 13, -14 };
    k.aCol13[1] = { 15, 16 };
    return k;
}

inline std::vector<test::Cell> RideRow(const sRIDE& k)
{
    std::vector<test::Cell> kRow(19);
    kRow[0] = k.nId;
    kRow[2] = k.nCol2;
    kRow[12] = std::wstring(k.szCol12);
    for (size_t i = 0; i < 2; ++i) {
        kRow[13 + 2 * i] = k.aCol13[i].nFirst;
        kRow[14 + 2 * i] = k.aCol13[i].nSecond;
    }
    kRow[17] = k.nCol17;
    // Fixed, not taken from fCol18, so this row describes only rides whose value is the 1.5 that
    // FullRide sets.
    kRow[18] = 150;
    return kRow;
}

// Column 0 is blank and the id sits in column 1. Both type sheets share these seven columns; the
// nature sheet appends its float as column 7.
template <typename T> std::vector<test::Cell> TypeRow(const T& k)
{
    return { test::Cell(), k.nId, Wide(k.szName), k.nCol3, k.nCol4, k.nCol5, k.nCol6 };
}

// The workbook form of a set of creature files: every workbook the creature table reads. Decks come
// from the files' deck list (each a group of rows); the elements' descriptions get "\n" written as
// is (no escape rule here).
// kList holds the other tables' sheets of the creature list workbook.
inline void WritePelkoWorkbooks(const PelkoFiles& f, bool bKorean, test::WorkbookWriter kList = {})
{
    kList.Sheet(L"Pelko_List").Row(0, { L"heading" }).Row(1, { L"heading" });
    // Data begins at row 2 in each sheet, even where the rows above are left unwritten, so the
    // counter is set back to 2 for every new sheet.
    int nRow = 2;
    for (const sINFO& k : f.vecPelko)
        kList.Row(nRow++, PelkoRow(k, bKorean));
    kList.Sheet(L"Data_Exchange").Row(0, { L"heading" });
    nRow = 2;
    for (const auto& vecGroup : f.vecExchangeGroup)
        for (const sDATA_EXCHANGE& k : vecGroup)
            kList.Row(nRow++, { k.nCol0, k.nGroupId, k.nCol2, Wide(k.szCol3), k.nCol4, k.nCol5 });
    // A failed ASSERT returns from this function only: the later workbooks are not written, and
    // the calling test goes on unless it checks for the failure.
    ASSERT_TRUE(table_test::SaveWorkbook(kList, GetWorkbookPath("QV_Pelko_List")));

    test::WorkbookWriter kRiding;
    kRiding.Sheet(L"QV_Riding");
    nRow = 2;
    for (const sRIDE& k : f.vecRide)
        kRiding.Row(nRow++, RideRow(k));
    ASSERT_TRUE(table_test::SaveWorkbook(kRiding, GetWorkbookPath("QV_Riding")));

    test::WorkbookWriter kElementUI;
    kElementUI.Sheet(L"Pelko_Attribute_Type");
    nRow = 2;
    for (const sATTRIBUTE_TYPE& k : f.vecAttribute)
        kElementUI.Row(nRow++, TypeRow(k));
    kElementUI.Sheet(L"Pelko_Nature_Type");
    nRow = 2;
    for (const sNATURE_TYPE& k : f.vecNature) {
        std::vector<test::Cell> kRow = TypeRow(k);
        kRow.push_back(static_cast<double>(k.fCol7));
        kElementUI.Row(nRow++, kRow);
    }
    ASSERT_TRUE(table_test::SaveWorkbook(kElementUI, GetWorkbookPath("QV_Element_UI")));

    test::WorkbookWriter kBook;
    kBook.Sheet(L"Data");
    nRow = 2;
    // The second name and description columns hold the real text in both modes; the first ones
    // hold it only for Korean and "other" otherwise.
    for (const sELEMENT& k : f.vecElement)
        kBook.Row(nRow++, { k.nId, bKorean ? std::wstring(k.szName) : L"other", std::wstring(k.szName), k.nCol3,
                            bKorean ? std::wstring(k.szDesc) : L"other", std::wstring(k.szDesc) });
    kBook.Sheet(L"Exception_Pelko");
    nRow = 2;
    for (const sEXCEPTION& k : f.vecException)
        kBook.Row(nRow++, { test::Cell(), k.nId, bKorean ? std::wstring(k.szName) : L"other", std::wstring(k.szName) });
    kBook.Sheet(L"Book_Deck");
    nRow = 2;
    for (const sBOOK_DECK& k : f.vecBookDeck) {
        std::vector<test::Cell> kRow(24);
        kRow[0] = 1;
        kRow[1] = k.nId;
        kRow[bKorean ? 2 : 3] = std::wstring(k.szName);
        kRow[bKorean ? 4 : 5] = std::wstring(k.szDesc);
        // The three value sets lie side by side, six columns each: 6 to 11, 12 to 17 and 18 to 23.
        // The sample's aValue4[2] lands in 9 + 12 = column 21, and aValue6[2] in the last of the
        // 24 columns.
        for (size_t c = 0; c < 3; ++c) {
            kRow[6 + 6 * c] = k.aValue1[c];
            kRow[7 + 6 * c] = k.aValue2[c];
            kRow[8 + 6 * c] = k.aValue3[c];
            kRow[9 + 6 * c] = k.aValue4[c];
            kRow[10 + 6 * c] = k.aValue5[c];
            kRow[11 + 6 * c] = k.aValue6[c];
        }
        kBook.Row(nRow++, kRow);
    }
    kBook.Sheet(L"Composition_Deck");
    nRow = 2;
    for (const Deck& kDeck : f.vecDeck)
        for (const sCOMPOSITION& k : kDeck.vecEntry)
            kBook.Row(nRow++, { kDeck.nId, L"조합", L"combination", k.nCol3, std::wstring(k.szCol4), k.nCol5, k.nCol6,
                                std::wstring(k.szCol7) });
    ASSERT_TRUE(table_test::SaveWorkbook(kBook, GetWorkbookPath("QV_Pelko_Book")));
}

// Files whose records are what the workbook mode makes of the same rows: no repeated keys, every field
// filled, decks named in the workbook only.
inline PelkoFiles WorkbookPelkoFiles(const wchar_t* szName)
{
    PelkoFiles f;
    // The second id does not fit a signed 32-bit number. The ride below stores the same bits as
    // -294967296, which tests that ids survive the change of sign.
    f.vecPelko = { FullPelko(31001, szName, 1), FullPelko(4000000000u, L"큰 번호", 2) };
    f.vecRide = { FullRide(31001, szName), FullRide(static_cast<int32_t>(4000000000u), L"") };
    f.vecAttribute = { sATTRIBUTE_TYPE{}, sATTRIBUTE_TYPE{} };
    f.vecAttribute[0].nId = 1;
    f.vecAttribute[1].nId = 2;
    SetText(f.vecAttribute[0].szName, std::string(63, 'v'));
    f.vecAttribute[1].nCol6 = -6;
    f.vecNature = { sNATURE_TYPE{} };
    f.vecNature[0].nId = 16;
    SetText(f.vecNature[0].szName, "Fire");
    f.vecNature[0].fCol7 = 0.25f;
    f.vecNature[0].nCol3 = 3;
    f.vecElement = { WithId<sELEMENT>(7, szName) };
    f.vecElement[0].nCol3 = 65535;
    SetText(f.vecElement[0].szDesc, L"옵션 설명");
    f.vecException = { WithId<sEXCEPTION>(31002, szName) };
    sBOOK_DECK kDeck{};
    kDeck.nId = 3;
    SetText(kDeck.szName, szName);
    SetText(kDeck.szDesc, L"덱 설명");
    // Only four cells are set, spread over different value sets, so a swapped set or column moves
    // a number to where the file record has zero.
    kDeck.aValue1[0] = 1;
    kDeck.aValue4[2] = 65535;
    kDeck.aValue5[1] = -5;
    kDeck.aValue6[2] = 6000000;
    f.vecBookDeck = { kDeck };
    // The first entry is filled and the second has only nCol3, so blank texts and zeros are
    // compared as well.
    sCOMPOSITION kEntry = Composition(-1);
    SetText(kEntry.szCol4, L"재료");
    kEntry.nCol5 = 5;
    kEntry.nCol6 = 6;
    SetText(kEntry.szCol7, L"결과");
    f.vecDeck = { { 3, { kEntry, Composition(2) } } };
    sDATA_EXCHANGE kExchange = Exchange(10, 1);
    kExchange.nCol2 = -2;
    kExchange.nCol4 = -4;
    kExchange.nCol5 = 5;
    // Group 10 has two entries and group -11 one, which checks that rows are gathered by id again
    // and that a negative id works.
    f.vecExchangeGroup = { { kExchange, Exchange(10, 3) }, { Exchange(-11, 2) } };
    return f;
}

// The workbook table holds the file table's records of the five files; its one composition deck (3)
// holds the same entries.
inline void ExpectSamePelkos(const CsPelkoMng& kFileTable, const CsPelkoMng& kWorkbook)
{
    table_test::ExpectSameRecords(kFileTable.GetPelkoMap(), kWorkbook.GetPelkoMap());
    table_test::ExpectSameRecords(kFileTable.GetRideMap(), kWorkbook.GetRideMap());
    table_test::ExpectSameRecords(kFileTable.GetAttributeTypeMap(), kWorkbook.GetAttributeTypeMap());
    table_test::ExpectSameRecords(kFileTable.GetNatureTypeMap(), kWorkbook.GetNatureTypeMap());
    table_test::ExpectSameRecords(kFileTable.GetElementMap(), kWorkbook.GetElementMap());
    table_test::ExpectSameRecords(kFileTable.GetExceptionMap(), kWorkbook.GetExceptionMap());
    table_test::ExpectSameRecords(kFileTable.GetBookDeckMap(), kWorkbook.GetBookDeckMap());
    const CsPelkoMng::sCOMPOSITION_DECK* pFileDeck = FindRecord(kFileTable.GetCompositionDeckMap(), 3);
    const CsPelkoMng::sCOMPOSITION_DECK* pDeck = FindRecord(kWorkbook.GetCompositionDeckMap(), 3);
    // Both pointers are checked before use, since a missing deck makes FindRecord return null.
    ASSERT_NE(pDeck, nullptr);
    ASSERT_NE(pFileDeck, nullptr);
    EXPECT_EQ(kWorkbook.GetCompositionDeckMap().size(), 1u);
    table_test::ExpectSameRecordList(pFileDeck->vecEntry, pDeck->vecEntry);
    ASSERT_EQ(kWorkbook.GetDataExchangeMap().size(), 2u);
    // Walks the file table's groups; at() throws for one that the workbook table lacks, which
    // fails the test instead of adding an empty group.
    for (const auto& [nGroup, vecEntry] : kFileTable.GetDataExchangeMap())
        table_test::ExpectSameRecordList(vecEntry, kWorkbook.GetDataExchangeMap().at(nGroup));
}

} // namespace pelko_data
