/*
 * Describes one small data set twice, as the bytes of the binary table and as workbook sheets, so
 * that a table loaded from either must hold the same records. RoundTripFile and the workbook
 * builders share the level rows and KindBase; the other values are written out on both sides and
 * must be changed together. The sheets also carry rows the loader has to skip, merge or stop at,
 * which have no counterpart in the file. ExpectSameBase compares the two loaded tables.
 */
#pragma once
// Level bases, map infos, boosters, guilds, limits and the person store written both as "QVBase.bin" and as the
// "QV_Base", "QV_Item_List" and "QV_Limit" workbooks, for the base table's tests and the start-up's.

#include "client/table/CsBaseMng.h"

#include "TableTestFolder.h"
#include "WorkbookRoundTrip.h"
#include "support/TableFileWriter.h"
#include "support/workbook/WorkbookWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace base_data {

using table_test::SetText;

using sLEVEL_BASE = CsBaseMng::sLEVEL_BASE;
using sMAP_INFO = CsBaseMng::sMAP_INFO;
using sGUILD = CsBaseMng::sGUILD;
using sLIMIT = CsBaseMng::sLIMIT;
using sEMPLOYMENT = CsBaseMng::sEMPLOYMENT;
using sFATIGUE_PENALTY = CsBaseMng::sFATIGUE_PENALTY;

inline sLEVEL_BASE Level(int nKind, uint16_t nLevel, int32_t nMaxHP)
{
    sLEVEL_BASE kBase{};
    // The key joins kind and level: kind 2, level 5 gives 2005. Levels must stay below 1000, or
    // they run into the next kind's keys.
    kBase.nKey = static_cast<uint32_t>(nKind * 1000 + nLevel);
    kBase.nLevel = nLevel;
    // Above the 32-bit range, so a reader that cuts experience to 32 bits is noticed.
    kBase.nExp = 5000000000LL + nLevel;
    kBase.nMaxHP = nMaxHP;
    kBase.nEvasion = 100;
    kBase.nHitRate = 77;
    return kBase;
}

inline sEMPLOYMENT Employment(int32_t nId, int32_t nModelId, const wchar_t* szName)
{
    sEMPLOYMENT kEmployment{};
    kEmployment.nId = nId;
    kEmployment.nModelId = nModelId;
    kEmployment.fScale = 1.5f;
    SetText(kEmployment.szName, szName);
    return kEmployment;
}

// One booster code with the maps it applies to; the sheet spreads these over several rows, the
// file keeps them in one entry.
struct Booster {
    uint32_t nCode;
    std::vector<uint32_t> vecMaps;
};

struct EvolutionApply {
    int32_t nId;
    std::wstring kName;
    uint32_t nValue;
};

// The eleven sections of QVBase.bin.
struct BaseFile {
    std::vector<sLEVEL_BASE> vecTamer;
    std::vector<sLEVEL_BASE> vecPelko;
    std::vector<sMAP_INFO> vecMapInfo;
    std::vector<Booster> vecBooster;
    float fParty = 0.0f;
    std::vector<sGUILD> vecGuild;
    sLIMIT kLimit{};
    float afPersonStore[3] = {};
    std::vector<sEMPLOYMENT> vecEmployment;
    std::vector<sFATIGUE_PENALTY> vecFatigue;
    // A value of 0 or more is written as it stands, so a test can store a count that differs from
    // the entries that follow.
    int32_t nApplyCount = -1; // -1: the number of entries
    std::vector<EvolutionApply> vecApply;

    // The sections carry no names, so their order here is the format: a section moved or left out
    // shifts everything after it.
    std::string Str() const
    {
        test::TableFileWriter kFile;
        kFile.PlainSection(vecTamer).PlainSection(vecPelko).PlainSection(vecMapInfo);
        kFile.Count(static_cast<int32_t>(vecBooster.size()));
        for (const Booster& kBooster : vecBooster) {
            // Each booster has its own length: the code, the number of maps, then the maps.
            kFile.U32(kBooster.nCode).I32(static_cast<int32_t>(kBooster.vecMaps.size()));
            for (uint32_t nMap : kBooster.vecMaps)
                kFile.U32(nMap);
        }
        kFile.Record(fParty).PlainSection(vecGuild).Record(kLimit).Record(afPersonStore);
        kFile.PlainSection(vecEmployment).PlainSection(vecFatigue);
        kFile.Count(nApplyCount < 0 ? static_cast<int32_t>(vecApply.size()) : nApplyCount);
        for (const EvolutionApply& kApply : vecApply) {
            kFile.I32(kApply.nId);
            // An entry with id 0 consists of the id alone; no name or value follows it.
            if (kApply.nId != 0)
                kFile.WideText(kApply.kName).U32(kApply.nValue);
        }
        return kFile.Str();
    }
};

// One level row of the "Tamer" or "pelko" sheet with its file records, kind k's values derived from k.
struct LevelRow {
    uint16_t nLevel;
    int64_t nExp;
};

// Derives each value from the kind, so a value read from a neighbouring kind's columns differs.
// Kind 3 at level 2 gives key 3002 and 302 HP.
inline sLEVEL_BASE KindBase(const LevelRow& kRow, int nKind, bool bTamer)
{
    sLEVEL_BASE k{};
    k.nKey = static_cast<uint32_t>(nKind * 1000 + kRow.nLevel);
    k.nLevel = kRow.nLevel;
    k.nExp = kRow.nExp;
    k.nMaxHP = 100 * nKind + kRow.nLevel;
    // Negative on purpose of the data: it shows whether the sign survives both formats.
    k.nMaxDS = -nKind;
    // Fields without a column in a sheet get a fixed value: the stat is 0 for creatures, and
    // tamers have evasion 100 and critical 0. LevelCells leaves out the same fields.
    k.nStat = bTamer ? static_cast<uint16_t>(nKind + 40) : 0;
    k.nDefence = static_cast<uint16_t>(nKind + 50);
    k.nEvasion = bTamer ? 100 : static_cast<uint16_t>(nKind + 60);
    k.nCritical = bTamer ? 0 : static_cast<uint16_t>(nKind + 70);
    k.nAttack = static_cast<uint16_t>(nKind + 80);
    k.nHitRate = static_cast<uint16_t>(nKind + 90);
    return k;
}

inline std::vector<test::Cell> LevelCells(const LevelRow& kRow, bool bTamer)
{
    // Experience goes in as text, since 5000000001 does not fit 32 bits. The third cell is filler,
    // so the kinds start at column 3.
    std::vector<test::Cell> kCells = { kRow.nLevel, std::to_wstring(kRow.nExp), L"not read" };
    // A tamer row holds ten kinds of six cells, a creature row four kinds of seven. Tamer kind 2
    // therefore starts at column 3 + 6 = 9. The cell order must match the sheet's columns, not the
    // order of the record's fields.
    for (int k = 1; k <= (bTamer ? 10 : 4); ++k) {
        const sLEVEL_BASE b = KindBase(kRow, k, bTamer);
        if (bTamer)
            kCells.insert(kCells.end(), { b.nMaxHP, b.nMaxDS, b.nStat, b.nDefence, b.nAttack, b.nHitRate });
        else
            kCells.insert(kCells.end(),
                          { b.nMaxHP, b.nMaxDS, b.nDefence, b.nEvasion, b.nCritical, b.nAttack, b.nHitRate });
    }
    return kCells;
}

// The level rows of the tamer sheet (level 1 again replaces) and of the creature sheet.
inline std::vector<LevelRow> TamerRows()
{
    // The third row repeats the keys of the first, so the order matters: level 1 ends with
    // experience 7.
    return { { 1, 5000000001LL }, { 2, -5 }, { 1, 7 } };
}
inline std::vector<LevelRow> PelkoRows()
{
    return { { 3, 42 } };
}

// "QVBase.bin" holding what BaseWorkbook, AddJumpboosterSheet and LimitWorkbook give; szName names the
// hired shop of id 5.
inline BaseFile RoundTripFile(const wchar_t* szName)
{
    // The same szName must go to BaseWorkbook, or the employment records will differ.
    BaseFile kFile;
    for (const LevelRow& r : TamerRows())
        for (int k = 1; k <= 10; ++k)
            kFile.vecTamer.push_back(KindBase(r, k, true));
    for (const LevelRow& r : PelkoRows())
        for (int k = 1; k <= 4; ++k)
            kFile.vecPelko.push_back(KindBase(r, k, false));
    // The sheet's 3 becomes 3000 here, and its last column gives 1 for a 1 but 0 for a 2.
    kFile.vecMapInfo = { sMAP_INFO{ 101, 3000, 1, {} }, sMAP_INFO{ 102, 0, 0, {} } };
    kFile.vecBooster = { { 9001, { 1, 2 } }, { 9002, { 2 } } };
    kFile.fParty = 25.0f;
    // In the sheet, the cells from column 2 on hold their own column number, with column 11
    // negated. The record thus shows which columns are read and in what order; 4 and 7 are not
    // among them.
    sGUILD kGuild{ 1, 2, 3, 5, 6, 8, 12, 13, 9, 10, -11 };
    kFile.vecGuild = { kGuild };
    kFile.kLimit = sLIMIT{ 30, 14, -3, 21, 4000, 6 };
    kFile.afPersonStore[0] = 0.05f;
    kFile.afPersonStore[1] = 0.03f;
    kFile.afPersonStore[2] = 800.0f;
    kFile.vecEmployment = { Employment(5, 500, szName), Employment(2, 500, L"Base") };
    // The sheet stores the scale in ten-thousandths: 5000 gives 0.5, and 15000 gives the 1.5 that
    // Employment sets by default.
    kFile.vecEmployment[0].fScale = 0.5f;
    kFile.vecEmployment[0].nCol5 = 77;
    kFile.vecFatigue = { sFATIGUE_PENALTY{ 4, 5, -6 } };
    kFile.vecApply = { { 11, L"강화", 120 }, { 12, L"약화", 80 } };
    return kFile;
}

// The "QV_Base" workbook, its shop and fatigue sheets under the country's names.
inline test::WorkbookWriter BaseWorkbook(const wchar_t* szShops, const wchar_t* szFatigue, const wchar_t* szName)
{
    test::WorkbookWriter kBase;
    kBase.Sheet(L"Tamer");
    int nRow = 2;
    for (const LevelRow& r : TamerRows())
        kBase.Row(nRow++, LevelCells(r, true));
    // 65536 is one more than a 16-bit level can hold; cut to 16 bits it would turn into level 0.
    kBase.Row(nRow, { 65536, 9, L"level 65536: skipped", 1, 1 });
    kBase.Sheet(L"pelko");
    // Only the first creature row is written, so a second entry in PelkoRows would need its own
    // row here. The row with level 0 has no record in the file.
    kBase.Row(2, LevelCells(PelkoRows()[0], false)).Row(3, { 0, 1 });
    kBase.Sheet(L"MapInfo")
        .Row(2, { test::Cell(), test::Cell(), 3, 101, test::Cell(), test::Cell(), test::Cell(), test::Cell(),
                  test::Cell(), 1 })
        .Row(3, { test::Cell(), test::Cell(), 9, 0 }) // map 0: skipped
        .Row(4, { test::Cell(), test::Cell(), 0, 102, test::Cell(), test::Cell(), test::Cell(), test::Cell(),
                  test::Cell(), 2 });
    // The fraction 0.25 at row index 2 becomes the party value 25; the 9.0 at index 3 is ignored.
    kBase.Sheet(L"Party").Set(2, 9, 0.25).Set(3, 9, 9.0); // only row 3 counts
    kBase.Sheet(L"Guild").Row(2, { 1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, -11, 12, 13 }).Row(3, { 0, 2 });
    // The two fees are percentages, so 5 and 3 become 0.05 and 0.03, while the distance of 800 is
    // kept as it is. The second row must not replace them.
    kBase.Sheet(szShops).Row(3, { 5, 3, 800 }).Row(4, { 50, 50, 1 });
    kBase.Sheet(L"Employment")
        .Row(3, { 5, 500, 5000, test::Cell(), test::Cell(), 77, std::wstring(szName) })
        .Row(4, { 2, 500, 15000, test::Cell(), test::Cell(), 0, L"Base" });
    // The values start at column 4. The second row has 0 there and yields no record, although its
    // other cells are filled.
    kBase.Sheet(szFatigue)
        .Row(2, { test::Cell(), test::Cell(), test::Cell(), test::Cell(), 4, 5, -6 })
        .Row(3, { 1, 1, 1, 1, 0, 9, 9 });
    // Two rules meet here: the repeated id 11 does not replace the first, and id 0 ends the
    // reading, so 13 is never stored. The file therefore lists only 11 and 12.
    kBase.Sheet(L"Evolution_apply")
        .Row(2, { 11, L"강화", 120 })
        .Row(3, { 11, L"second", 999 })
        .Row(4, { 12, L"약화", 80 })
        .Row(5, { 0, L"ends", 1 })
        .Row(6, { 13, L"after the end", 1 });
    return kBase;
}

// The "Jumpbooster" sheet of the "QV_Item_List" workbook: the rows of a booster merge.
inline void AddJumpboosterSheet(test::WorkbookWriter& kItems)
{
    // The rows of booster 9001 are not adjacent, so merging must go by code: 9001 gets maps 1 and
    // 2, and 9002 gets map 2.
    kItems.Sheet(L"Jumpbooster").Row(2, { 9001, 1 }).Row(3, { 9002, 2 }).Row(4, { 9001, 2 });
}

// The "QV_Limit" workbook: the six limits in column 4.
inline test::WorkbookWriter LimitWorkbook()
{
    test::WorkbookWriter kLimit;
    kLimit.Sheet(L"QV_Limit");
    // In the order of sLIMIT's fields, one per row from row index 2; RoundTripFile holds the same
    // six values.
    const int32_t aLimits[] = { 30, 14, -3, 21, 4000, 6 };
    for (int i = 0; i < 6; ++i)
        kLimit.Set(2 + i, 4, aLimits[i]);
    return kLimit;
}

// The workbook table holds the file table's records and settings.
inline void ExpectSameBase(const CsBaseMng& kFileTable, const CsBaseMng& kWorkbook)
{
    table_test::ExpectSameRecords(kFileTable.GetTamerBaseMap(), kWorkbook.GetTamerBaseMap());
    table_test::ExpectSameRecords(kFileTable.GetPelkoBaseMap(), kWorkbook.GetPelkoBaseMap());
    table_test::ExpectSameRecords(kFileTable.GetMapInfoMap(), kWorkbook.GetMapInfoMap());
    table_test::ExpectSameRecords(kFileTable.GetGuildMap(), kWorkbook.GetGuildMap());
    table_test::ExpectSameRecords(kFileTable.GetPersonStore().mapEmployment, kWorkbook.GetPersonStore().mapEmployment);
    table_test::ExpectSameRecords(kFileTable.GetFatiguePenaltyMap(), kWorkbook.GetFatiguePenaltyMap());
    EXPECT_EQ(kWorkbook.GetJumpBoosterMap(), kFileTable.GetJumpBoosterMap()) << "rows of a booster merge";
    // This and the person store checks compare with literals from RoundTripFile, so the function
    // only suits tables built from that data set.
    EXPECT_EQ(kWorkbook.GetPartyValue(), 25.0f);
    EXPECT_EQ(std::memcmp(&kWorkbook.GetLimit(), &kFileTable.GetLimit(), sizeof(sLIMIT)), 0);
    EXPECT_EQ(kWorkbook.GetPersonStore().fFeeRate, 0.05f);
    EXPECT_EQ(kWorkbook.GetPersonStore().fEmploymentFeeRate, 0.03f);
    EXPECT_EQ(kWorkbook.GetPersonStore().fDistance, 800.0f);
    // Checked first, so that the lookups of 11 and 12 below run only when exactly these two
    // entries can be present.
    ASSERT_EQ(kWorkbook.GetEvolutionApplyMap().size(), 2u) << "id 0 ends the sheet";
    EXPECT_EQ(kWorkbook.GetNameText(11), L"강화") << "the first row of an id wins";
    EXPECT_EQ(kWorkbook.GetEvolutionApplyValue(12), 80u);
}

} // namespace base_data
