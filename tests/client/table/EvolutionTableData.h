#pragma once
// Evolution trees written both as "PelkoEvo.bin" and as the "QV_Evolution_01" and "QV_Evolution_02" workbooks,
// for the evolution table's tests and the start-up's.

#include "client/table/CsEvolutionMng.h"

#include "TableTestFolder.h"
#include "WorkbookRoundTrip.h"
#include "client/table/WorkbookPath.h"
#include "support/TableFileWriter.h"
#include "support/workbook/WorkbookWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace evolution_data {

using table_test::SetText;

using sEVO_SLOT = CsEvolutionMng::sEVO_SLOT;
using sCHARGE_SETTING = CsEvolutionMng::sCHARGE_SETTING;

// A slot whose links name the given slot numbers; the stored target creature ids are junk on purpose.
inline sEVO_SLOT Slot(int32_t nCreatureID, int32_t nSlotNumber, std::initializer_list<uint16_t> kTargets = {})
{
    sEVO_SLOT kSlot{};
    kSlot.nCreatureID = nCreatureID;
    kSlot.nSlotNumber = nSlotNumber;
    size_t i = 0;
    for (uint16_t nTarget : kTargets) {
        kSlot.aLink[i].nSlotNumber = nTarget;
        kSlot.aLink[i].nCol5 = static_cast<int16_t>(-1 - static_cast<int>(i));
        kSlot.aLink[i].nCreatureID = 0x5A5A5A5A;
        ++i;
    }
    kSlot.fCol66 = 1.5;
    kSlot.nCol83 = 83;
    SetText(kSlot.szCol71, "Pelko_A");
    return kSlot;
}

struct Tree {
    int32_t nBaseID;
    int32_t nBaseValue;
    std::vector<sEVO_SLOT> vecSlot;
};

inline std::string EvoFile(const std::vector<Tree>& vecTrees, const std::vector<sCHARGE_SETTING>& vecCharge = {})
{
    test::TableFileWriter kFile;
    kFile.Count(static_cast<int32_t>(vecTrees.size()));
    for (const Tree& kTree : vecTrees)
        kFile.I32(kTree.nBaseID).I32(kTree.nBaseValue).PlainSection(kTree.vecSlot);
    kFile.PlainSection(vecCharge);
    return kFile.Str();
}

// Tree 100: slots 1, 2 and 3; slot 1 links to 2, to 7 (which the tree lacks) and to 3.
inline Tree SampleTree()
{
    return { 100, 4, { Slot(100, 1, { 2, 7, 3 }), Slot(200, 2, { 3 }), Slot(300, 3) } };
}

inline std::wstring Wide(const char* szText)
{
    return std::wstring(szText, szText + std::strlen(szText));
}

// The tree-sheet row of a slot (column 4 + 3k of the links is never read).
inline std::vector<test::Cell> SlotRow(const sEVO_SLOT& k)
{
    std::vector<test::Cell> kRow(84);
    kRow[0] = k.nSlotNumber;
    kRow[2] = k.nCreatureID;
    for (size_t i = 0; i < 9; ++i) {
        kRow[3 + 3 * i] = k.aLink[i].nSlotNumber;
        kRow[4 + 3 * i] = 12345;
        kRow[5 + 3 * i] = k.aLink[i].nCol5;
    }
    kRow[30] = k.nCol30;
    kRow[31] = k.nCol31;
    const uint16_t aShort[] = { k.nCol32, k.nCol33, k.nCol34, k.nCol35, k.nCol36, k.nCol38, k.nCol39, k.nCol41,
                                k.nCol42, k.nCol43, k.nCol45, k.nCol46, k.nCol47, k.nCol48, k.nCol50 };
    const size_t aColumn[] = { 32, 33, 34, 35, 36, 38, 39, 41, 42, 43, 45, 46, 47, 48, 50 };
    for (size_t i = 0; i < 15; ++i)
        kRow[aColumn[i]] = aShort[i];
    for (size_t i = 0; i < 11; ++i)
        kRow[55 + i] = k.aCol55[i];
    kRow[66] = k.fCol66;
    kRow[67] = k.fCol67;
    kRow[68] = k.nCol68;
    kRow[69] = k.nCol69;
    kRow[70] = k.nCol70;
    kRow[71] = Wide(k.szCol71);
    kRow[72] = Wide(k.szCol72);
    kRow[73] = Wide(k.szCol73);
    kRow[74] = k.nCol74;
    kRow[75] = k.nCol75;
    kRow[76] = k.nCol76;
    kRow[77] = k.nCol77;
    kRow[78] = k.nCol78;
    kRow[79] = k.nCol79;
    kRow[80] = k.nCol80;
    kRow[81] = k.nCol81;
    kRow[82] = k.nCol82;
    kRow[83] = k.nCol83;
    return kRow;
}

// Trees whose slots carry a value in every field, links resolved as a load resolves them.
inline std::vector<Tree> WorkbookTrees()
{
    Tree kFirst = SampleTree();
    kFirst.nBaseValue = 0;
    for (sEVO_SLOT& k : kFirst.vecSlot) {
        k.nCol30 = -30;
        k.nCol31 = 31;
        k.nCol32 = 65535;
        k.nCol50 = 50;
        k.aCol55[10] = -65;
        k.fCol67 = 0.125;
        k.nCol70 = 70;
        SetText(k.szCol72, "fx_72");
        k.nCol74 = 74;
        k.nCol80 = 80;
        k.nCol81 = -81;
    }
    Tree kSecond{ 900, 0, { Slot(900, 1, { 1 }), Slot(901, 31, { 31 }) } }; // slot 31 links nowhere
    return { kFirst, kSecond };
}

// Writes the workbooks: the index sheet counts 51 tree sheets; "01" holds the first tree, "51" (in the
// second workbook) the second, the sheets between are missing.
inline void WriteEvolutionWorkbooks(const std::vector<Tree>& vecTrees, int nCountry)
{
    test::WorkbookWriter kFirst, kSecond;
    kFirst.Sheet(nCountry == 105 ? L"Evolution_Max_Setting" : L"진화트리정보").Row(2, { test::Cell(), 51 });
    test::WorkbookWriter* const aBook[] = { &kFirst, &kSecond };
    const wchar_t* const aSheet[] = { L"01", L"51" };
    for (size_t t = 0; t < 2; ++t) {
        aBook[t]->Sheet(aSheet[t]).Row(0, { L"heading" });
        int nRow = 2;
        for (const sEVO_SLOT& k : vecTrees[t].vecSlot)
            aBook[t]->Row(nRow++, SlotRow(k));
        aBook[t]->Row(nRow, { 0 }).Row(nRow + 1, SlotRow(Slot(999, 4))); // 0 in column 0 ends the sheet
    }
    ASSERT_TRUE(table_test::SaveWorkbook(kFirst, GetWorkbookPath("QV_Evolution_01")));
    ASSERT_TRUE(table_test::SaveWorkbook(kSecond, GetWorkbookPath("QV_Evolution_02")));
}

// Every tree of the file table is in the workbook table, with the same slots byte for byte (GetEvoInfo
// is not const).
inline void ExpectSameTrees(const CsEvolutionMng& kFileTable, CsEvolutionMng& kWorkbook)
{
    for (const auto& [nBaseID, pTree] : kFileTable.GetTreeMap()) {
        SCOPED_TRACE(nBaseID);
        ASSERT_NE(kWorkbook.GetEvoInfo(nBaseID), nullptr);
        const auto& kSlots = kWorkbook.GetEvoInfo(nBaseID)->mapSlot;
        ASSERT_EQ(kSlots.size(), pTree->mapSlot.size());
        for (const auto& [nCreature, pSlot] : pTree->mapSlot) {
            ASSERT_EQ(kSlots.count(nCreature), 1u) << nCreature;
            EXPECT_EQ(std::memcmp(pSlot.get(), kSlots.at(nCreature).get(), sizeof(sEVO_SLOT)), 0) << nCreature;
        }
    }
}

} // namespace evolution_data
