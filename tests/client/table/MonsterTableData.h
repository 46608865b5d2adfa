/*
 * Takes both forms from one set of records: RoundTripFile makes the MonsterFile, its Str gives the
 * bytes of the table file, and WriteMonsterWorkbooks puts the same records into cells through
 * MonsterRow and SkillRow. A test loads a table from each form and passes the two to
 * ExpectSameMonsters, the file's table first. The column numbers are kept here by hand, so a field
 * added to a record must be given a value and a column too, or the comparison proves nothing about
 * it.
 */
#pragma once
// Monsters, data values, monster skills and skill terms written both as "Monster.bin" and as the
// "QV_Monster_List", "Monster_Skill" and "Monster_Skill_terms" workbooks, for the monster table's tests and
// the start-up's.

#include "client/table/CsMonsterMng.h"

#include "TableTestFolder.h"
#include "WorkbookRoundTrip.h"
#include "client/table/WorkbookPath.h"
#include "support/TableFileWriter.h"
#include "support/workbook/WorkbookWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace monster_data {

inline CsMonsterMng::sINFO Monster(int32_t nId, const wchar_t* szName, float fScale)
{
    CsMonsterMng::sINFO kMonster{};
    kMonster.nID = nId;
    // Copies 63 characters at most; a shorter name is padded with zeros, so the bytes behind it
    // are fixed and can be compared.
    std::wcsncpy(kMonster.szName, szName, 63);
    kMonster.fScale = fScale;
    return kMonster;
}

struct Effect {
    uint16_t nType;
    int32_t nValue;
};

// Effect k goes to slot k and the slots left over stay 0. The caller must not pass more effects
// than the record has slots; the calls here pass two at most.
inline CsMonsterMng::sSKILL Skill(uint16_t nId, std::vector<Effect> vEffects)
{
    CsMonsterMng::sSKILL kSkill{};
    kSkill.nID = nId;
    for (size_t k = 0; k < vEffects.size(); ++k) {
        kSkill.aEffectType[k] = vEffects[k].nType;
        kSkill.aEffectValue[k] = vEffects[k].nValue;
    }
    return kSkill;
}

struct MonsterFile {
    std::vector<CsMonsterMng::sINFO> vMonsters;
    std::vector<std::pair<int32_t, int32_t>> vData;
    std::vector<CsMonsterMng::sSKILL> vSkills;
    std::vector<CsMonsterMng::sSKILL_TERMS> vTerms;

    std::string Str() const
    {
        test::TableFileWriter kFile;
        // The order of the sections is part of the format: monsters, data values, skills, terms.
        // The data values are pairs, so their count and numbers are written one by one instead of
        // as raw records.
        kFile.PlainSection(vMonsters).Count(static_cast<int32_t>(vData.size()));
        for (const auto& [nId, nValue] : vData)
            kFile.I32(nId).I32(nValue);
        kFile.PlainSection(vSkills).PlainSection(vTerms);
        return kFile.Str();
    }
};

// Widens character by character, which holds for ASCII text such as "fx_warning".
inline std::wstring Wide(const char* szText)
{
    return std::wstring(szText, szText + std::strlen(szText));
}

// A monster whose every workbook field holds a value; its scale is what column 40 (150) gives.
inline CsMonsterMng::sINFO WorkbookMonster(int32_t nId, const wchar_t* szName, uint16_t nSeed)
{
    // Written as the product and not as 1.5f, so that the expected value carries the same rounding
    // as a cell of 150 multiplied by 0.01f.
    CsMonsterMng::sINFO k = Monster(nId, szName, static_cast<float>(150) * 0.01f);
    k.nModelId = -nId;
    table_test::SetText(k.szSecondName, L"둘째 글");
    uint16_t* const aShort[] = { &k.nCol7,  &k.nCol8,  &k.nCol13, &k.nCol20, &k.nCol22, &k.nCol24, &k.nCol26,
                                 &k.nCol28, &k.nCol30, &k.nCol32, &k.nCol34, &k.nCol36, &k.nCol38, &k.nGrade };
    // Gives each field a value of its own, so that two swapped columns show. The sum wraps at 16
    // bits: with seed 65530 the first field is 65530, the seventh 0 and the last, nGrade, 7.
    for (size_t i = 0; i < std::size(aShort); ++i)
        *aShort[i] = static_cast<uint16_t>(nSeed + i);
    k.nCol16 = -16;
    k.nCol18 = 1800000;
    // Each mark holds the number of its own column, 194 onwards, so a shifted read is easy to
    // recognise.
    for (int i = 0; i < CsMonsterMng::sINFO::kMarkCount; ++i)
        k.aMark[i] = static_cast<uint16_t>(194 + i);
    return k;
}

inline std::vector<test::Cell> MonsterRow(const CsMonsterMng::sINFO& k, int nCountry)
{
    // Cells that are not set below stay empty. The marks start at column 194, so 202 cells have
    // room for eight of them.
    std::vector<test::Cell> kRow(202);
    kRow[1] = k.nID;
    kRow[2] = k.nModelId;
    // Countries up to 101 have their names in columns 3 and 4, the others in 5 and 6. The first
    // name column of the other group gets a different text, so a load that picks the wrong
    // language fails the comparison.
    const bool bKorean = nCountry <= 101;
    kRow[bKorean ? 3 : 5] = std::wstring(k.szName);
    kRow[bKorean ? 4 : 6] = std::wstring(k.szSecondName);
    kRow[bKorean ? 5 : 3] = L"other language";
    const uint16_t aShort[] = { k.nCol7,  k.nCol8,  k.nCol13, k.nCol20, k.nCol22, k.nCol24, k.nCol26,
                                k.nCol28, k.nCol30, k.nCol32, k.nCol34, k.nCol36, k.nCol38, k.nGrade };
    // Runs parallel to aShort: entry i there goes to column entry i here, so both lists must
    // change together. The last pair puts nGrade in column 41.
    const size_t aColumn[] = { 7, 8, 13, 20, 22, 24, 26, 28, 30, 32, 34, 36, 38, 41 };
    for (size_t i = 0; i < std::size(aShort); ++i)
        kRow[aColumn[i]] = aShort[i];
    kRow[16] = k.nCol16;
    kRow[18] = k.nCol18;
    // A fixed cell, not taken from k.fScale, so just a monster with the scale of WorkbookMonster
    // survives the round trip.
    kRow[40] = 150;
    for (size_t i = 0; i < CsMonsterMng::sINFO::kMarkCount; ++i)
        kRow[194 + i] = k.aMark[i];
    return kRow;
}

inline std::vector<test::Cell> SkillRow(const CsMonsterMng::sSKILL& k, const wchar_t* szCol34)
{
    std::vector<test::Cell> kRow(35);
    kRow[0] = k.nID;
    kRow[1] = k.nCol1;
    kRow[4] = k.nCol4;
    kRow[5] = k.nCol5;
    kRow[6] = k.nWarning;
    kRow[11] = k.nCol11;
    kRow[12] = k.nCol12;
    kRow[13] = k.nCol13;
    kRow[14] = k.nCol14;
    kRow[17] = k.nCol17;
    kRow[18] = k.nCol18;
    kRow[19] = k.nCol19;
    kRow[20] = k.nCol20;
    kRow[21] = k.nCol21;
    kRow[22] = k.nCol22;
    kRow[23] = k.nCol23;
    kRow[24] = k.nCol24;
    for (size_t i = 0; i < 3; ++i) {
        // The pairs lie side by side: effect 0 in columns 25 and 26, effect 1 in 27 and 28, effect
        // 2 in 29 and 30.
        kRow[25 + 2 * i] = k.aEffectType[i];
        kRow[26 + 2 * i] = k.aEffectValue[i];
    }
    kRow[31] = k.nCol31;
    kRow[32] = k.nCol32;
    kRow[33] = static_cast<double>(k.fCol33);
    // A null szCol34 writes the record's own text; any other value replaces it in the cell, which
    // lets a record without text be written as "NONE".
    kRow[34] = szCol34 ? std::wstring(szCol34) : Wide(k.szCol34);
    return kRow;
}

// Two monsters (the first named szName), two data values, three skills and two skill terms, every
// field the workbooks hold set.
inline MonsterFile RoundTripFile(const wchar_t* szName)
{
    MonsterFile f;
    f.vMonsters = { WorkbookMonster(300, szName, 7), WorkbookMonster(301, L"Slime", 65530) };
    f.vData = { { 1, -10 }, { 2, 20 } };
    f.vSkills = { Skill(5, { { 3, 70 }, { 41, 150 } }), Skill(6, { { 3, -70 } }), Skill(7, {}) };
    f.vSkills[0].nCol1 = -1;
    f.vSkills[0].nWarning = 1;
    f.vSkills[0].nCol17 = 18;
    f.vSkills[0].nCol21 = 901112;
    f.vSkills[0].nCol24 = 24;
    f.vSkills[0].nCol32 = 2;
    f.vSkills[0].fCol33 = 0.75f;
    table_test::SetText(f.vSkills[0].szCol34, "fx_warning");
    // 65535 is the largest 16-bit id, and 400000 needs more than 16 bits, so a column read too
    // narrow would show.
    f.vTerms = { { 5, 2, -4, 1, 3 }, { 65535, 9, 400000, 9, 9 } };
    return f;
}

// The "QV_Monster_List", "Monster_Skill" and "Monster_Skill_terms" workbooks holding f's records, with
// rows the loads skip.
inline void WriteMonsterWorkbooks(const MonsterFile& f, int nCountry)
{
    test::WorkbookWriter kList;
    kList.Sheet(L"Monster");
    for (int nRow = 0; nRow < 3; ++nRow) // heading rows, however they look, are never data
        kList.Row(nRow, MonsterRow(WorkbookMonster(900 + nRow, L"heading", 1), nCountry));
    // The row with id 0 stands between the two monsters, so the second one loads only if that row
    // is skipped and does not end the sheet.
    kList.Row(3, MonsterRow(f.vMonsters[0], nCountry))
        .Row(4, { test::Cell(), 0, test::Cell(), L"id 0: skipped" })
        .Row(5, MonsterRow(f.vMonsters[1], nCountry));
    kList.Sheet(L"Data").Row(0, { L"heading" }).Row(1, { L"heading" });
    // These values are typed in and not taken from f.vData: they must stay the same as those of
    // RoundTripFile, { 1, -10 } and { 2, 20 }. The row of id 0 is again in the middle.
    kList.Row(2, { test::Cell(), 1, -10 }).Row(3, { test::Cell(), 0, 5 }).Row(4, { test::Cell(), 2, 20 });
    ASSERT_TRUE(table_test::SaveWorkbook(kList, GetWorkbookPath("QV_Monster_List")));

    test::WorkbookWriter kSkills;
    kSkills.Sheet(L"Monster_Skill").Row(0, { L"heading" });
    kSkills.Row(2, SkillRow(f.vSkills[0], nullptr))
        .Row(3, SkillRow(f.vSkills[1], L"NONE"))
        .Row(4, SkillRow(f.vSkills[2], L"None"));
    ASSERT_TRUE(table_test::SaveWorkbook(kSkills, GetWorkbookPath("Monster_Skill")));
    test::WorkbookWriter kTerms;
    kTerms.Sheet(L"Monster_Skill_terms").Row(0, { L"heading" });
    int nRow = 2;
    for (const CsMonsterMng::sSKILL_TERMS& k : f.vTerms)
        kTerms.Row(nRow++, { k.nID, k.nCol1, k.nCol2, k.nCol3, k.nCol4 });
    ASSERT_TRUE(table_test::SaveWorkbook(kTerms, GetWorkbookPath("Monster_Skill_terms")));
}

// The workbook table holds the file table's monsters, data values, skills and skill terms.
inline void ExpectSameMonsters(const CsMonsterMng& kFileTable, const CsMonsterMng& kWorkbook)
{
    table_test::ExpectSameRecords(kFileTable.GetMonsterMap(), kWorkbook.GetMonsterMap());
    // Compares the whole maps, so a data row that should have been skipped shows as an extra
    // entry.
    EXPECT_EQ(kFileTable.GetDataMap(), kWorkbook.GetDataMap());
    for (uint32_t nId : { 5u, 6u, 7u }) {
        ASSERT_NE(kWorkbook.FindSkill(nId), nullptr) << nId;
        EXPECT_EQ(std::memcmp(kFileTable.FindSkill(nId), kWorkbook.FindSkill(nId), sizeof(CsMonsterMng::sSKILL)), 0)
            << "skill " << nId << ": \"NONE\" in any case is no text";
    }
    for (uint32_t nId : { 5u, 65535u }) {
        ASSERT_NE(kWorkbook.FindSkillTerms(nId), nullptr) << nId;
        EXPECT_EQ(std::memcmp(kFileTable.FindSkillTerms(nId), kWorkbook.FindSkillTerms(nId),
                              sizeof(CsMonsterMng::sSKILL_TERMS)),
                  0)
            << "terms " << nId;
    }
    // Skill 5 has the effect values 70 and 150; the rate is the second one divided by 100.
    EXPECT_FLOAT_EQ(kWorkbook.GetSkillEffectRate(5), 1.5f);
}

} // namespace monster_data
