/*
 * Describes skills once, in the units of the sheet, and derives from that both the row a workbook
 * holds and the record a load should give. SheetSkill is the centre: Row() lays out the cells and
 * Record() computes the expected result, repeating the conversions on its own instead of calling
 * the loader. SkillFile packs finished records into bytes, while AddSkillCodeSheet and
 * TamerSkillWorkbook write the sheets. A column changed in Row() needs the same change in
 * Record(), or the two forms stop agreeing.
 */
#pragma once
// Skills, tamer skills and area rules written both as "Skill.bin" and as the skill sheets of the tamer,
// creature and item list workbooks and the "Tamer_Skill" workbook, for the skill table's tests and the
// start-up's.

#include "client/table/CsSkillMng.h"

#include "TableTestFolder.h"
#include "support/TableFileWriter.h"
#include "support/workbook/WorkbookWriter.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace skill_data {

using table_test::SetText;

using sINFO = CsSkillMng::sINFO;
using sTAMER_SKILL = CsSkillMng::sTAMER_SKILL;
using sAREA_CHECK = CsSkillMng::sAREA_CHECK;

// Every field but the code and the name stays zero, so a test sets just what it is about.
inline sINFO Skill(int32_t nCode, const wchar_t* szName)
{
    sINFO kSkill{};
    kSkill.nCode = nCode;
    SetText(kSkill.szName, szName);
    return kSkill;
}

inline sTAMER_SKILL TamerSkill(uint16_t nIndex, int32_t nSkillCode, uint16_t nRule = 0, uint16_t nKind = 0)
{
    sTAMER_SKILL kSkill{};
    kSkill.nIndex = nIndex;
    kSkill.nSkillCode = nSkillCode;
    kSkill.nAreaRule = nRule;
    kSkill.nAreaKind = nKind;
    return kSkill;
}

// Maps not listed stay 0. The list is copied without a length check, so it must not be longer than
// aMapId, whose 30 entries TamerSkillWorkbook writes out.
inline sAREA_CHECK Area(int32_t nIndex, std::initializer_list<uint16_t> kMaps)
{
    sAREA_CHECK kArea{};
    kArea.nIndex = nIndex;
    std::copy(kMaps.begin(), kMaps.end(), kArea.aMapId);
    return kArea;
}

// Skills, tamer skills and areas have to stay in this order. The defaults still write their
// sections, with no records, so a file of skills alone has all three.
inline std::string SkillFile(const std::vector<sINFO>& kSkills, const std::vector<sTAMER_SKILL>& kTamer = {},
                             const std::vector<sAREA_CHECK>& kAreas = {})
{
    test::TableFileWriter kFile;
    kFile.PlainSection(kSkills).PlainSection(kTamer).PlainSection(kAreas);
    return kFile.Str();
}

// One "Skill_Code" row as the sheet writes it; Record() is the skill a load makes of it, with the
// sheet's units converted as the table keeps them.
struct SheetSkill {
    int32_t nCode = 0;
    std::wstring kName, kDesc; // the description with "\n" written as backslash-n
    uint16_t aSubType[3] = {};
    int32_t aType[3] = {};
    int32_t aCol9[3] = {};
    int32_t aValue[3] = {};
    uint32_t nSeed = 0; // the plain columns hold seed + column
    int32_t nRange = 0, nCol49 = 0, nCol53 = 0, nCol56 = 0;
    uint32_t nCol54 = 0, nCol55 = 0, nCol57 = 0, nCol58 = 0;
    double dCol64 = 0, dCol65 = 0;

    // The order matters: entry i here belongs to entry i of aPlain in Record(), so a column added
    // here needs its field at the same place there.
    static constexpr int kPlainColumns[] = { 30, 31, 35, 37, 39, 41, 42, 43, 44, 46, 52, 59, 60, 61, 67, 70, 71 };

    std::vector<test::Cell> Row(int nCountry) const
    {
        // Cells 0 to 71, the last being the highest plain column. Columns that aren't assigned
        // below stay empty.
        std::vector<test::Cell> kRow(72);
        kRow[1] = nCode;
        // Countries up to 101 have the name in column 3, later ones in column 4. The other column
        // gets a different text, so reading the wrong one is noticed.
        kRow[nCountry <= 101 ? 3 : 4] = kName;
        kRow[nCountry <= 101 ? 4 : 3] = L"other language";
        kRow[5] = kDesc;
        // Three blocks of eight columns starting at 6, 14 and 22, plus one column each from 32 to
        // 34. The fixed numbers differ per block, so mixed-up blocks don't compare equal.
        for (int i = 0; i < 3; ++i) {
            kRow[6 + 8 * i] = aSubType[i];
            kRow[8 + 8 * i] = aType[i];
            kRow[9 + 8 * i] = aCol9[i];
            kRow[10 + 8 * i] = aValue[i];
            kRow[11 + 8 * i] = -11 - i;
            kRow[12 + 8 * i] = 12 + i;
            kRow[32 + i] = 32 + i;
        }
        for (int c : kPlainColumns)
            kRow[c] = nSeed + static_cast<uint32_t>(c);
        kRow[48] = nRange;
        kRow[49] = nCol49;
        kRow[50] = 2 * nCol49;
        kRow[51] = 3 * nCol49;
        kRow[53] = nCol53;
        kRow[54] = nCol54;
        kRow[55] = nCol55;
        kRow[56] = nCol56;
        kRow[57] = nCol57;
        kRow[58] = nCol58;
        kRow[64] = dCol64;
        kRow[65] = dCol65;
        return kRow;
    }

    // bCreatureList must be true just for the skill that goes to the creature list's workbook,
    // since column 9 is kept from there and left 0 for the others.
    sINFO Record(bool bCreatureList) const
    {
        sINFO k{};
        k.nCode = nCode;
        SetText(k.szName, kName);
        std::wstring kText = kDesc;
        // Each pass shortens the text by one character and puts in a real line break, which the
        // search can't match again, so the loop ends.
        for (size_t i = kText.find(L"\\n"); i != std::wstring::npos; i = kText.find(L"\\n"))
            kText.replace(i, 2, L"\n");
        SetText(k.szDesc, kText);
        for (int i = 0; i < 3; ++i) {
            CsSkillMng::sAPPLY& a = k.aApply[i];
            a.nSubType = aSubType[i];
            a.nType = aType[i];
            a.nCol9 = bCreatureList ? aCol9[i] : 0;
            // Type 15 with sub-type 101 is given in hundredths and cut to a whole number: 250
            // becomes 2.5001 and then 2. The small addend keeps a product that lands just below a
            // whole number from losing one.
            a.nValue =
                aType[i] == 15 && aSubType[i] == 101 ? static_cast<int32_t>(aValue[i] * 0.01 + 0.0001) : aValue[i];
            a.nCol11 = -11 - i;
            a.nCol12 = static_cast<uint16_t>(12 + i);
            a.nCol32 = static_cast<uint16_t>(32 + i);
        }
        // Field pointers in the order of kPlainColumns, 17 in both, so the loop below can pair
        // them by index.
        uint16_t* const aPlain[] = { &k.nCol30,         &k.nCol31,       &k.nCol35, &k.nCol37,       &k.nCol39,
                                     &k.nUseRequire1,   &k.nUseRequire2, &k.nCol43, &k.nCol44,       &k.nRangeMode,
                                     &k.nCol52,         &k.nCol59,       &k.nCol60, &k.nItemRequire, &k.nCol67,
                                     &k.nRequiredValue, &k.nItemCount };
        for (size_t i = 0; i < std::size(kPlainColumns); ++i)
            *aPlain[i] = static_cast<uint16_t>(nSeed + static_cast<uint32_t>(kPlainColumns[i]));
        k.fRange = static_cast<float>(nRange);
        // The three columns are percentages of the range: with 40 and a range of 250 they give
        // 100, 200 and 300.
        k.fRange49 = static_cast<float>(nCol49) * k.fRange * 0.01f;
        k.fRange50 = static_cast<float>(2 * nCol49) * k.fRange * 0.01f;
        k.fRange51 = static_cast<float>(3 * nCol49) * k.fRange * 0.01f;
        k.fCol53 = static_cast<float>(nCol53) * 0.001f;
        // Column 54 wins when it isn't zero; otherwise column 55 counts in minutes. 3 minutes give
        // 180 seconds and 0 days, while 90000 seconds give 3600 seconds and 1 day.
        const uint32_t nDuration = nCol54 != 0 ? nCol54 : nCol55 * 60;
        k.fDurationSeconds = static_cast<float>(nDuration % 86400);
        k.nDurationDays = static_cast<uint16_t>(nDuration / 86400);
        // A signed remainder keeps its sign, so -90000 becomes -3600; the whole day is dropped.
        k.fCol56 = static_cast<float>(nCol56 % 86400);
        // Split like the duration, but by the milliseconds of a day: 86401500 leaves 1500 and 1
        // day.
        const uint32_t nCooldown = nCol57 != 0 ? nCol57 : nCol58 * 60;
        k.fCooldownMs = static_cast<float>(nCooldown % 86400000);
        k.nCooldownDays = static_cast<uint16_t>(nCooldown / 86400000);
        k.fCol64 = static_cast<float>(dCol64);
        k.fCol65 = static_cast<float>(dCol65);
        return k;
    }
};

// Three skills, one per workbook: the tamer list, the creature list and the item list.
inline std::vector<SheetSkill> SheetSkills(const wchar_t* szName)
{
    SheetSkill a;
    a.nCode = 1001;
    a.kName = szName;
    a.kDesc = L"첫 줄\\n둘째 줄";
    a.aSubType[0] = 101;
    a.aType[0] = 15;
    a.aValue[0] = 250; // in hundredths: 2
    a.aType[1] = 15;
    a.aValue[1] = 250; // another sub-type: kept
    a.aCol9[0] = 99;   // not the creature list: never read
    a.nSeed = 100;
    a.nRange = 250;
    a.nCol49 = 40;
    a.nCol53 = 1500;
    a.nCol55 = 3; // column 54 is 0: 3 minutes
    a.nCol56 = -90000;
    a.nCol57 = 86400000 + 1500;
    a.dCol64 = 1.25;
    a.dCol65 = 0.5;

    // Starts as a copy, so whatever isn't set below keeps the first skill's value.
    SheetSkill b = a;
    b.nCode = -7;
    b.kDesc = L"";
    b.aCol9[0] = 99;
    b.aCol9[2] = -3;
    b.nSeed = 65000;  // past 65535 the 16-bit fields wrap
    b.nCol54 = 90000; // one day and an hour
    // Must have no effect, because column 54 is set.
    b.nCol55 = 9;
    b.nCol57 = 0;
    b.nCol58 = 2;

    SheetSkill c = a;
    c.nCode = 3003;
    // Without sub-type 101 the value 250 stays as it is.
    c.aSubType[0] = 0;
    // Callers pick a skill by its place: tamer, creature, item.
    return { a, b, c };
}

// The "Skill_Code" sheet of one workbook: two heading rows, the rows, then a row of code 0.
inline void AddSkillCodeSheet(test::WorkbookWriter& kBook, const std::vector<const SheetSkill*>& kRows, int nCountry)
{
    kBook.Sheet(L"Skill_Code").Row(0, { L"heading" }).Row(1, { L"heading" });
    int nRow = 2;
    for (const SheetSkill* pRow : kRows)
        kBook.Row(nRow++, pRow->Row(nCountry));
    kBook.Row(nRow, { test::Cell(), 0, test::Cell(), L"code 0: skipped" });
}

// Tamer skills and area rules with a value in every field the sheets hold.
inline std::vector<sTAMER_SKILL> SheetTamerSkills()
{
    std::vector<sTAMER_SKILL> kTamer = { TamerSkill(3, 1001, 1, 2), TamerSkill(65535, -7) };
    kTamer[0].nCol3 = 33;
    kTamer[0].nCol4 = -4;
    kTamer[0].nCol6 = 6;
    kTamer[0].nCol8 = 800000;
    kTamer[0].nCol9 = 9;
    kTamer[0].nCol10 = 10;
    return kTamer;
}
inline std::vector<sAREA_CHECK> SheetAreas()
{
    // The 0 between two maps and the value in the last entry show whether a load reads all 30
    // places or stops at the first empty one.
    std::vector<sAREA_CHECK> kAreas = { Area(3, { 10, 0, 65535 }), Area(-1, { 1 }) };
    kAreas[0].aMapId[29] = 30;
    return kAreas;
}

// The "Tamer_Skill" workbook: its "Tamer_Skill" and "Area_Check" sheets.
inline test::WorkbookWriter TamerSkillWorkbook(const std::vector<sTAMER_SKILL>& kTamer,
                                               const std::vector<sAREA_CHECK>& kAreas)
{
    test::WorkbookWriter kTamerBook;
    kTamerBook.Sheet(L"Tamer_Skill").Row(0, { L"heading" });
    int nRow = 2;
    // Columns 2, 5 and 7 are left empty on purpose of position: without them the later values
    // would slide to the left.
    for (const sTAMER_SKILL& k : kTamer)
        kTamerBook.Row(nRow++, { k.nIndex, k.nSkillCode, test::Cell(), k.nCol3, k.nCol4, test::Cell(), k.nCol6,
                                 test::Cell(), k.nCol8, k.nCol9, k.nCol10, k.nAreaRule, k.nAreaKind });
    kTamerBook.Sheet(L"Area_Check");
    nRow = 2;
    for (const sAREA_CHECK& k : kAreas) {
        std::vector<test::Cell> kRow(31);
        kRow[0] = k.nIndex;
        for (int i = 0; i < 30; ++i)
            kRow[1 + static_cast<size_t>(i)] = k.aMapId[i];
        kTamerBook.Row(nRow++, kRow);
    }
    return kTamerBook;
}

} // namespace skill_data
