/*
 * Checks how world and area records become two linked maps, loaded from a loose file, from an
 * archive or from a workbook. Loading stores the records by id and then hangs each area on the
 * world it names, and worlds of kind 1 go to a list apart from the others. The tests build records
 * with helpers, write them out, load them and read the result back through the lookups. The
 * workbook test loads both forms of the same data and expects equal records.
 */
#include "client/table/CsWorldMapMng.h"

#include "ProgramRows.h"
#include "WorkbookRoundTrip.h"
#include "client/table/WorkbookPath.h"
#include "TableTestFolder.h"
#include "support/MessageBoxRecorder.h"
#include "WorldMapTableData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace world_map_data;

TEST_F(WorldMapTest, AreasAreLinkedToTheirWorldsAndWorldsSortedByKind)
{
    // World 2 appears twice, first with kind 1 and then with kind 0. Only the later record may
    // count, so world 2 belongs in the general list beside world 1, and world 3 is left as the
    // single entry of the kind 1 list. Area 102 is written before 101 to show that the order comes
    // from the id and not from the file.
    ASSERT_TRUE(LoadLoose(WorldMapFile({ World(3, 1, L"파일섬"), World(1, 2, L"서버 대륙"), World(2, 1, L"old"),
                                         World(2, 0, L"두번째") },
                                       { Area(102, 1, L"b"), Area(101, 1, L"a"), Area(300, 3, L"c"),
                                         Area(700, 7, L"길 잃은 곳") })));

    const CsWorldMapMng::sWORLD* pWorld1 = m_kTable.GetWorld(1);
    ASSERT_NE(pWorld1, nullptr);
    ASSERT_EQ(pWorld1->GetAreaList().size(), 2u);
    EXPECT_EQ(pWorld1->GetAreaList()[0]->nAreaId, 101) << "areas in ascending id";
    EXPECT_EQ(pWorld1->GetAreaList()[1]->nAreaId, 102);
    EXPECT_EQ(m_kTable.GetWorldName(2), L"두번째") << "a later record of an id replaces the earlier one";

    ASSERT_EQ(m_kTable.GetWorldList().size(), 2u);
    EXPECT_EQ(m_kTable.GetWorldList()[0]->kInfo.nWorldId, 1);
    EXPECT_EQ(m_kTable.GetWorldList()[1]->kInfo.nWorldId, 2);
    ASSERT_EQ(m_kTable.GetFirstKindWorldList().size(), 1u);
    EXPECT_EQ(m_kTable.GetFirstKindWorldList()[0]->kInfo.nWorldId, 3);
}

TEST_F(WorldMapTest, AnAreaNamingAMissingWorldLandsInNoList)
{
    ASSERT_TRUE(LoadLoose(WorldMapFile({ World(1, 2, L"w") }, { Area(700, 7, L"길 잃은 곳"), Area(1, 1, L"a") })));
    EXPECT_TRUE(m_kTable.HasArea(700));
    EXPECT_EQ(m_kTable.GetAreaName(700), L"길 잃은 곳");
    EXPECT_EQ(m_kTable.GetWorld(7), nullptr);
    EXPECT_EQ(m_kTable.GetWorldMap().size(), 1u) << "linking adds no entry for world 7";
    // The area can be found by its id, yet walking the worlds must not reach it, so code that
    // lists areas by world does not show it.
    for (const CsWorldMapMng::sWORLD* pWorld : m_kTable.GetWorldList())
        for (const sAREA* pArea : pWorld->GetAreaList())
            EXPECT_NE(pArea->nAreaId, 700);
    EXPECT_TRUE(m_kTable.GetFirstKindWorldList().empty());

    // Name lookups answer an unknown id with an empty text rather than failing, so HasArea is the
    // way to tell an absent area from one without a name.
    EXPECT_EQ(m_kTable.GetAreaName(5), L"");
    EXPECT_EQ(m_kTable.GetWorldName(5), L"");
    EXPECT_FALSE(m_kTable.HasArea(5));
    EXPECT_FLOAT_EQ(m_kTable.GetArea(1)->afScale[0], 1.5f);
}

TEST_F(WorldMapTest, TheTableSystemAlwaysCreatesItAndAMissingFileFailsWithItsPath)
{
    // The only world map in the archive lies under English_A, so finding world 4 below also shows
    // that country code 104 selects that folder.
    OpenArchives(test::TableFileSet(), test::TableFileSet().Add("Data\\Bin\\English_A\\WorldMap.bin",
                                                                 WorldMapFile({ World(4, 1, L"x") }, {})));
    CsTableMng::SetUseFlag(TABLE_WORLD_MAP, 0);
    ASSERT_TRUE(InitTableRows(table_test::ProgramRows({ TABLE_WORLD_MAP }), FT_FILEPACK, 104));
    ASSERT_NE(g_pWorldMapMng, nullptr) << "the world map has no use flag";
    EXPECT_EQ(g_pWorldMapMng->GetWorldName(4), L"x");
    CsTableMng::Delete();
    EXPECT_EQ(g_pWorldMapMng, nullptr);

    // The recorder has to exist before the failing load, as it can only collect boxes raised
    // during its lifetime.
    test::MessageBoxRecorder kBoxes;
    EXPECT_FALSE(m_kTable.Load(kBin, FT_FILE));
    ASSERT_EQ(kBoxes.Count(), 1u);
    EXPECT_EQ(kBoxes.Boxes()[0].text, L"Data\\Bin\\Korea_Tr\\WorldMap.bin 파일이 존재 하지 않습니다.");
    EXPECT_TRUE(m_kTable.GetWorldList().empty());
}

TEST_F(WorldMapTest, TheWorkbookLoadsTheSameWorldsAndAreasAsTheFile)
{
    for (const auto& [nCountry, szBin] : { std::pair{ 100, "Data\\Bin\\Korea_Tr" }, std::pair{ 105, "Data\\Bin\\Taiwan" } }) {
        SCOPED_TRACE(nCountry);
        g_nCountryCode = nCountry;
        const wchar_t* szName = nCountry == 100 ? L"파일섬" : L"我们的岛";
        const std::vector<sWORLD_INFO> vecWorlds = { FullWorld(1, 1, szName), FullWorld(2, 0, L"second") };
        // The last argument is the scale in thousandths, and the same numbers go to the workbook
        // as whole numbers below. Area 103 names world 9, which neither form contains, so both
        // loaders also meet an area without a world.
        const std::vector<sAREA> vecAreas = { FullArea(101, 1, szName, 1500), FullArea(102, 2, L"b", 7),
                                              FullArea(103, 9, L"no world", -250) };
        WriteLoose(test::TableFileSet().Add(std::string(szBin) + "\\WorldMap.bin", WorldMapFile(vecWorlds, vecAreas)));
        WriteWorldMapWorkbook(vecWorlds, vecAreas, { 1500, 7, -250 }, nCountry == 100);

        CsWorldMapMng kFile, kBook;
        ASSERT_TRUE(kFile.Load(szBin, FT_FILE));
        ASSERT_TRUE(kBook.Load(szBin, FT_EXCEL));
        ASSERT_EQ(kBook.GetWorldMap().size(), 2u);
        for (const auto& [nId, pWorld] : kFile.GetWorldMap()) {
            const CsWorldMapMng::sWORLD* pOther = kBook.GetWorld(static_cast<uint16_t>(nId));
            ASSERT_NE(pOther, nullptr);
            // The comparison covers every byte of the record, so the workbook loader must also
            // leave the same content in bytes that no field shows, such as those behind the end of
            // a text.
            EXPECT_EQ(std::memcmp(&pWorld->kInfo, &pOther->kInfo, sizeof(sWORLD_INFO)), 0) << nId;
            EXPECT_EQ(pWorld->GetAreaList().size(), pOther->GetAreaList().size());
        }
        table_test::ExpectSameRecords(kFile.GetAreaMap(), kBook.GetAreaMap());
        EXPECT_FLOAT_EQ(kBook.GetArea(101)->afScale[0], 1.5f) << "1500 gives 1.5";
        // World 1 has kind 1 and world 2 has kind 0, so each list receives one of them.
        EXPECT_EQ(kBook.GetFirstKindWorldList().size(), 1u);
        EXPECT_EQ(kBook.GetWorldList().size(), 1u);
        kFile.Delete();
        kBook.Delete();
    }
}

TEST_F(WorldMapTest, AWorkbookRowOfIdZeroIsStoredAsWorldOrAreaZero)
{
    g_nCountryCode = 100;
    // Zero is an ordinary id here and does not end the sheet. Area 0 names world 0, so the link
    // between them must work for zero as well.
    WriteWorldMapWorkbook({ FullWorld(0, 1, L"zero") }, { FullArea(0, 0, L"zero area", 0) }, { 0 }, true);
    ASSERT_TRUE(m_kTable.Load(kBin, FT_EXCEL));
    ASSERT_NE(m_kTable.GetWorld(0), nullptr);
    EXPECT_EQ(m_kTable.GetWorldName(0), L"zero");
    ASSERT_TRUE(m_kTable.HasArea(0));
    EXPECT_EQ(m_kTable.GetWorld(0)->GetAreaList().size(), 1u);
}
