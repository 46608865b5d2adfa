/*
 * Builds one set of records in memory and turns it into two forms, bytes and sheets, so that a
 * load of one can be compared with a load of the other. MasterCardFile holds the records and its
 * Str() makes the bytes; MasterCardWorkbook lays out the same object as rows. Both forms place
 * values by position alone, so a field added or moved in one has to be added or moved in the
 * other. The sample records repeat some ids, and the sheets carry extra rows, so the rules for
 * duplicates and skipped rows are exercised as well.
 */
#pragma once
// Master seals, leaders, names and filters written both as "MasterCard.bin" and as the "ZavoViruzi" workbook,
// for the seal master table's tests and the start-up's.

#include "client/table/CsZavoViruziMng.h"

#include "TableTestFolder.h"
#include "support/TableFileWriter.h"
#include "support/workbook/WorkbookWriter.h"

#include <array>
#include <string>
#include <vector>

namespace seal_master_data {

using table_test::SetText;

using sMASTER_SEAL = CsZavoViruziMng::sMASTER_SEAL;
using sSEAL_LEADER = CsZavoViruziMng::sSEAL_LEADER;
using sSEAL_LEADER_ABILITY = CsZavoViruziMng::sSEAL_LEADER_ABILITY;
using sSEAL_FILTER = CsZavoViruziMng::sSEAL_FILTER;

// All six grades get the same nPelkoId, and MasterCardWorkbook depends on that: it writes the id
// once per seal, from grade 0. nValue1 runs 0, 10, 20 up to 50, so swapped grades show up in a
// comparison.
inline sMASTER_SEAL Seal(int32_t nId, int32_t nPelkoId, const wchar_t* szName, std::array<uint16_t, 6> aCounts = {})
{
    sMASTER_SEAL kSeal{};
    kSeal.nId = nId;
    SetText(kSeal.szName, szName);
    kSeal.nScale = 120;
    for (int g = 0; g < 6; ++g) {
        kSeal.aGrade[g].nPelkoId = nPelkoId;
        kSeal.aGrade[g].nSealCount = aCounts[static_cast<size_t>(g)];
        kSeal.aGrade[g].nValue1 = static_cast<uint16_t>(10 * g);
    }
    return kSeal;
}

struct NamedText {
    int32_t nId;
    std::string kText;
};

// The eight sections of MasterCard.bin.
struct MasterCardFile {
    // Str() writes the sections in the order of these members.
    std::vector<sMASTER_SEAL> vecSeal;
    std::vector<sSEAL_LEADER> vecLeader;
    std::vector<sSEAL_LEADER_ABILITY> vecAbility;
    std::vector<NamedText> vecPath;
    struct Plate {
        int32_t nId;
        std::wstring kName;
        std::string kPathA;
        std::string kPathB;
    };
    std::vector<Plate> vecPlate;
    std::vector<NamedText> vecNature;
    std::vector<NamedText> vecAttribute;
    std::vector<sSEAL_FILTER> vecFilter;

    // Writes the count first, then each id with its text; the path, nature and attribute sections
    // share this layout.
    static void Names(test::TableFileWriter& kFile, const std::vector<NamedText>& vecNames)
    {
        kFile.Count(static_cast<int32_t>(vecNames.size()));
        for (const NamedText& kName : vecNames)
            kFile.I32(kName.nId).Text(kName.kText);
    }

    // The order of the calls is the file's layout. Nothing written here names a section, so a
    // section moved or left out shifts what follows it.
    std::string Str() const
    {
        test::TableFileWriter kFile;
        kFile.PlainSection(vecSeal).PlainSection(vecLeader).PlainSection(vecAbility);
        Names(kFile, vecPath);
        kFile.Count(static_cast<int32_t>(vecPlate.size()));
        for (const Plate& kPlate : vecPlate)
            kFile.I32(kPlate.nId).WideText(kPlate.kName).Text(kPlate.kPathA).Text(kPlate.kPathB);
        Names(kFile, vecNature);
        Names(kFile, vecAttribute);
        kFile.PlainSection(vecFilter);
        return kFile.Str();
    }
};

inline MasterCardFile FullMasterCardFile()
{
    MasterCardFile kFile;
    // Seals 1 and 3 share 31001, so the loaded map ends up with two seals from these three.
    kFile.vecSeal = { Seal(1, 31001, L"first"), Seal(2, 31002, L"other"), Seal(3, 31001, L"replacing") };
    sSEAL_LEADER kLeader{};
    kLeader.nId = 70;
    kLeader.nModelId = 31002;
    kLeader.aCol4[7] = 11;
    kFile.vecLeader = { kLeader };
    sSEAL_LEADER_ABILITY kAbility{};
    // The largest id that fits 16 bits, next to the workbook's extra row 65536, whose low half is
    // zero.
    kAbility.nId = 0xFFFF;
    kAbility.aAbility[2][2] = 42;
    kFile.vecAbility = { kAbility };
    // Both entries have the same id; the start-up's check expects the first path to win.
    kFile.vecPath = { { 31001, "Data\\Pelko\\A.tga" }, { 31001, "second" } };
    kFile.vecPlate = { { 0, L"기본", "plate0_a", "plate0_b" },
                       { 4, L"금", "plate4_a", "plate4_b" },
                       { 4, L"dup", "x", "y" } };
    kFile.vecNature = { { 16, "불꽃" }, { 16, "dup" } };
    kFile.vecAttribute = { { 2, "Data" } };
    kFile.vecFilter = { { 1, 2, 31001 }, { 1, 2, 31001 }, { 1, 3, 31002 } };
    return kFile;
}

// Widens byte by byte, which is right for ASCII only. Korean text in code page 949 would come out
// as wrong characters, so the nature names don't pass through here.
inline std::wstring Wide(const std::string& kAscii)
{
    return std::wstring(kAscii.begin(), kAscii.end());
}

// The workbook "ZavoViruzi" holding the records of the file, three header rows per sheet (one for the
// filters), with a skipped row in each of the first three sheets.
inline test::WorkbookWriter MasterCardWorkbook(const MasterCardFile& kFile)
{
    test::WorkbookWriter kBook;
    kBook.Sheet(L"Master_Seal");
    int nRow = 3;
    for (const sMASTER_SEAL& k : kFile.vecSeal) {
        // Seven leading columns, then six per grade, so grade g starts at column 7 + 6 * g: grade
        // 0 fills 7 to 12 and grade 5 fills 37 to 42.
        std::vector<test::Cell> kRow = { k.nId,    std::wstring(k.szName), k.nModelId, k.nCol3, k.nCol4,
                                         k.nScale, k.aGrade[0].nPelkoId };
        for (const sMASTER_SEAL::sGRADE& g : k.aGrade)
            kRow.insert(kRow.end(), { g.nCol7, g.nSealCount, g.nValue1, g.nValue2, g.nCol11, g.nCol12 });
        kBook.Row(nRow++, kRow);
    }
    // If this row were loaded, 55555 would give the map a third seal and the start-up's count of
    // two would fail.
    kBook.Row(nRow, { 0, L"id 0: skipped", 1, 1, 1, 1, 55555 });

    kBook.Sheet(L"Master_Seal_Leader");
    nRow = 3;
    for (const sSEAL_LEADER& k : kFile.vecLeader) {
        std::vector<test::Cell> kRow = { k.nId, L"not read", k.nModelId, k.nCol3 };
        for (int32_t n : k.aCol4)
            kRow.push_back(n);
        kBook.Row(nRow++, kRow);
    }
    kBook.Row(nRow, { 0, test::Cell(), 9 });

    kBook.Sheet(L"Master_Seal_Leader_Ability");
    nRow = 3;
    for (const sSEAL_LEADER_ABILITY& k : kFile.vecAbility) {
        // Triple i, value j lands in column 2 + 3 * i + j, so the 42 at [2][2] is in column 10.
        std::vector<test::Cell> kRow = { k.nId, L"not read" };
        for (const auto& kTriple : k.aAbility)
            kRow.insert(kRow.end(), { kTriple[0], kTriple[1], kTriple[2] });
        kBook.Row(nRow++, kRow);
    }
    kBook.Row(nRow, { 65536, test::Cell(), 9 }); // zero low 16 bits: skipped

    kBook.Sheet(L"Path_Pelko");
    nRow = 3;
    for (const NamedText& k : kFile.vecPath)
        kBook.Row(nRow++, { k.nId, test::Cell(), Wide(k.kText) });
    kBook.Sheet(L"Path_Plate");
    nRow = 3;
    for (const MasterCardFile::Plate& k : kFile.vecPlate)
        kBook.Row(nRow++, { k.nId, k.kName, Wide(k.kPathA), Wide(k.kPathB) });
    kBook.Sheet(L"NatureType");
    // Written as literals, not from vecNature, so a change to the nature names in the file has to
    // be repeated here.
    kBook.Row(3, { test::Cell(), 16, L"불꽃" }).Row(4, { test::Cell(), 16, L"dup" });
    kBook.Sheet(L"AttributeType");
    nRow = 3;
    for (const NamedText& k : kFile.vecAttribute)
        kBook.Row(nRow++, { test::Cell(), k.nId, Wide(k.kText) });

    kBook.Sheet(L"Seal_Filter").Row(0, { L"head" });
    nRow = 1;
    // Column 0 holds a mark, 1 for a row to read; the three numbers sit in columns 1, 4 and 7.
    for (const sSEAL_FILTER& k : kFile.vecFilter)
        kBook.Row(nRow++, { 1, k.nFirst, test::Cell(), test::Cell(), k.nSecond, test::Cell(), test::Cell(), k.nThird });
    kBook.Row(nRow, { 0, 5, test::Cell(), test::Cell(), 5, test::Cell(), test::Cell(), 5 }); // ends the sheet
    // Marked as readable but placed after the end row: a reader that merely skipped the zero would
    // pick up the filter 6, 6, 6.
    kBook.Row(nRow + 1, { 1, 6, test::Cell(), test::Cell(), 6, test::Cell(), test::Cell(), 6 });
    return kBook;
}

// The full file with more fields set, the replacing seal named szName and one nature name, as
// MasterCardWorkbook writes it too.
inline MasterCardFile RoundTripFile(const wchar_t* szName)
{
    MasterCardFile kFile = FullMasterCardFile();
    // Index 2 is the seal that takes the place of the first one in the map, so the values set on
    // it survive the load and get compared.
    SetText(kFile.vecSeal[2].szName, szName);
    kFile.vecSeal[2].nModelId = -7;
    kFile.vecSeal[2].nCol3 = 65535;
    kFile.vecSeal[2].nCol4 = 100000;
    kFile.vecSeal[2].aGrade[5].nCol12 = 12;
    kFile.vecSeal[2].aGrade[3].nValue2 = 33;
    kFile.vecLeader[0].nCol3 = 4;
    kFile.vecLeader[0].aCol4[0] = -1;
    kFile.vecAbility[0].aAbility[0][1] = -2;
    kFile.vecNature = { { 16, "\xBA\xD2\xB2\xC9" } }; // 불꽃 in code page 949, the narrow texts' page
    return kFile;
}

} // namespace seal_master_data
