/*
 * Builds world and area records in memory and writes the same set in two forms: as two plain
 * sections of a binary file, or as rows on two sheets of a workbook. Tests can so load both forms
 * and compare what arrives. The short builders fill the keys and the name, and the full ones add
 * the other columns the workbook carries. The two forms agree only if the scales given to the
 * workbook writer are the ones the areas were built with.
 */
#pragma once
// Worlds and areas written both as "WorldMap.bin" and as the "QV_WorldMap" workbook, for the world map table's
// tests and the start-up's.

#include "client/table/CsWorldMapMng.h"

#include "ProgramRows.h"
#include "WorkbookRoundTrip.h"
#include "client/table/WorkbookPath.h"
#include "TableTestFolder.h"
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>

namespace world_map_data {

using table_test::SetText;

constexpr const char* kBin = "Data\\Bin\\Korea_Tr";

using sWORLD_INFO = CsWorldMapMng::sWORLD_INFO;
using sAREA = CsWorldMapMng::sAREA;

// Members not set here stay zero, so FullWorld can build on the result.
inline sWORLD_INFO World(uint16_t nId, uint8_t nKind, const wchar_t* szName)
{
    sWORLD_INFO kWorld{};
    kWorld.nWorldId = nId;
    kWorld.nKind = nKind;
    SetText(kWorld.szName, szName);
    return kWorld;
}

inline sAREA Area(uint16_t nId, uint8_t nWorldId, const wchar_t* szName)
{
    sAREA kArea{};
    kArea.nAreaId = nId;
    kArea.nWorldId = nWorldId;
    SetText(kArea.szName, szName);
    // One scale differs from zero; the other two stay 0 unless FullArea overwrites them.
    kArea.afScale[0] = 1.5f;
    return kArea;
}

inline std::string WorldMapFile(const std::vector<sWORLD_INFO>& vecWorlds, const std::vector<sAREA>& vecAreas)
{
    test::TableFileWriter kFile;
    // The order is part of the layout: the worlds' section first, then the areas'.
    kFile.PlainSection(vecWorlds).PlainSection(vecAreas);
    return kFile.Str();
}

class WorldMapTest : public table_test::ManagerTest<CsWorldMapMng> {
protected:
    WorldMapTest() : ManagerTest(kBin, "WorldMap.bin") {}
};


inline sWORLD_INFO FullWorld(uint16_t nId, uint8_t nKind, const wchar_t* szName)
{
    sWORLD_INFO kWorld = World(nId, nKind, szName);
    SetText(kWorld.szDesc, std::wstring(szName) + L" desc");
    kWorld.nCol6 = -6;
    kWorld.nCol7 = 7;
    return kWorld;
}

inline sAREA FullArea(uint16_t nId, uint8_t nWorldId, const wchar_t* szName, int32_t nScale)
{
    sAREA kArea = Area(nId, nWorldId, szName);
    SetText(kArea.szDesc, L"desc");
    kArea.nMiniMapMode = 4;
    kArea.nCol10 = -100000;
    kArea.nCol12 = 12;
    kArea.nCol13 = -13;
    // The scales are counted in thousandths: an nScale of 1500 gives about 1.5, 1.501 and 1.502.
    // The product is formed in double and rounded to float once, because a pure float product
    // could differ in the last bit and fail a byte comparison.
    for (int i = 0; i < 3; ++i)
        kArea.afScale[i] = static_cast<float>((nScale + i) * static_cast<double>(0.001f));
    return kArea;
}

// vecScales needs an entry for each area, as it is read with the area's index. bKorean chooses
// which of the paired name and description columns is filled; the other gets an empty text.
inline void WriteWorldMapWorkbook(const std::vector<sWORLD_INFO>& vecWorlds, const std::vector<sAREA>& vecAreas,
                           const std::vector<int32_t>& vecScales, bool bKorean)
{
    test::WorkbookWriter kBook;
    kBook.Sheet(L"QV_WorldMap").Row(0, { L"heading" });
    // Row 0 holds the heading and row 1 is left out, so the records start at row 2.
    int nRow = 2;
    for (const sWORLD_INFO& w : vecWorlds) {
        const std::wstring kName = w.szName, kDesc = w.szDesc;
        kBook.Row(nRow++, { test::Cell(), w.nWorldId, bKorean ? kName : L"", bKorean ? L"" : kName, w.nKind,
                            test::Cell(), w.nCol6, w.nCol7, bKorean ? kDesc : L"", bKorean ? L"" : kDesc });
    }
    kBook.Sheet(L"QV_AreaMap").Row(0, { L"heading" });
    nRow = 2;
    for (size_t i = 0; i < vecAreas.size(); ++i) {
        const sAREA& a = vecAreas[i];
        const std::wstring kName = a.szName, kDesc = a.szDesc;
        // The empty cells keep the later values in their columns: the area id lands in column 1,
        // the world id in 6 and nCol10 in 10.
        std::vector<test::Cell> vecRow = { test::Cell(), a.nAreaId, bKorean ? kName : L"", bKorean ? L"" : kName,
                                           test::Cell(), test::Cell(), a.nWorldId, test::Cell(), a.nMiniMapMode,
                                           test::Cell(), a.nCol10, test::Cell(), a.nCol12, a.nCol13,
                                           bKorean ? kDesc : L"", bKorean ? L"" : kDesc, test::Cell() };
        // Columns 17 to 19 get the whole numbers n, n + 1 and n + 2, the same steps FullArea
        // multiplies out.
        for (int k = 0; k < 3; ++k)
            vecRow.emplace_back(vecScales[i] + k);
        kBook.Row(nRow++, vecRow);
    }
    // The path follows g_nCountryCode, so the country has to be set before this call. The ASSERT
    // also requires the function to return void.
    ASSERT_TRUE(table_test::SaveWorkbook(kBook, GetWorkbookPath("QV_WorldMap")));
}

} // namespace world_map_data
