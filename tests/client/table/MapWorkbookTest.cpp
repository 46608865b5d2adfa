// The map sub-tables and the nature table in the workbook load mode (FT_EXCEL): the same records as from
// their table files, and the rules of their sheets.

#include "client/table/CsMapCharLightMng.h"
#include "client/table/CsMapMng.h"
#include "client/table/CsMapResurrectionMng.h"
#include "client/table/CsMapStartMng.h"
#include "client/table/CsNatureMng.h"
#include "client/table/CsTableObjMng.h"
#include "client/table/WorkbookPath.h"

#include "MapTableFiles.h"
#include "MapWorkbookData.h"
#include "WorkbookRoundTrip.h"
#include "support/MessageBoxRecorder.h"
#include "support/client/FakeTableMessages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <map>
#include <string>
#include <vector>

using namespace table_test;

namespace {

using test::Cell;

// The same keys, and under each the same list of record bytes.
template <typename TKey, typename T>
void ExpectSameLists(const std::map<TKey, std::vector<T>>& kFile, const std::map<TKey, std::vector<T>>& kWorkbook)
{
    // With equal sizes, finding each file key in the workbook map proves that the key sets are the
    // same, so a walk in one direction is enough. An ASSERT here leaves this helper alone; the
    // calling test runs on.
    ASSERT_EQ(kFile.size(), kWorkbook.size());
    for (const auto& [nKey, vecRecords] : kFile) {
        SCOPED_TRACE(nKey);
        const auto it = kWorkbook.find(nKey);
        ASSERT_NE(it, kWorkbook.end());
        ExpectSameRecordList(vecRecords, it->second);
    }
}

// Adds nothing to TableFolderTest; the type of its own gives these tests their suite name.
class MapWorkbookTest : public TableFolderTest {};

// Loads one table twice, from the files and from the workbooks, for managers whose Load takes a
// folder and a mode. A failed ASSERT returns from this function but not from the test, so the
// comparisons after it still run and fail too.
template <typename TMng> void LoadBoth(TMng& kFile, TMng& kWorkbook, const char* szBin)
{
    ASSERT_TRUE(kFile.Load(szBin, FT_FILE));
    ASSERT_TRUE(kWorkbook.Load(szBin, FT_EXCEL));
}

// The map NPC lists hold pointers: compare what they point to.
void ExpectSameNpcList(const CsMapNpcMng::NpcList& kFile, const CsMapNpcMng::NpcList& kWorkbook)
{
    ASSERT_EQ(kFile.size(), kWorkbook.size());
    for (const auto& [nId, pNpc] : kFile) {
        const auto it = kWorkbook.find(nId);
        ASSERT_NE(it, kWorkbook.end());
        // The whole record is compared as bytes, so what stands behind the end of a text or in an
        // unused field must match as well, not just the visible values.
        EXPECT_EQ(std::memcmp(pNpc, it->second, sizeof(CsMapNpcMng::sMAP_NPC)), 0) << nId;
    }
}

} // namespace

TEST_F(MapWorkbookTest, TheWorkbooksLoadTheSameMapTablesAsTheFiles)
{
    for (const auto& [nCountry, szBin] : { std::pair{ 100, "Data\\Bin\\Korea_Tr" }, std::pair{ 105, "Data\\Bin\\Taiwan" } }) {
        SCOPED_TRACE(nCountry);
        // The country is set before the files are written and the tables loaded. The text, the
        // folder and the flag for the workbooks all follow from it: 100 takes the Korean text, 105
        // the Chinese one.
        g_nCountryCode = nCountry;
        const MapData d = MakeMapData(nCountry == 100 ? L"시작의 마을" : L"我们的城");
        WriteLoose(MapFiles(d, szBin));
        WriteMapWorkbooks(d, nCountry == 100);
        // Made anew for each country and kept to the end of the pass, so the count checked at the
        // end covers the loads of all nine tables for this country.
        test::MessageBoxRecorder kBoxes;
        {
            CsMapListMng kFile, kBook;
            LoadBoth(kFile, kBook, szBin);
            ExpectSameRecords(kFile.GetMapListMap(), kBook.GetMapListMap());
        }
        {
            CsMapPortalMng kFile, kBook;
            LoadBoth(kFile, kBook, szBin);
            // With exactly one group in the workbook table, the lookup of map 3 below also settles
            // which group it is: at() throws for another key and the test fails.
            ASSERT_EQ(kBook.GetGroupMap().size(), 1u);
            ExpectSameRecords(kFile.GetGroupMap().at(3), kBook.GetGroupMap().at(3));
        }
        {
            CsMapRegionMng kFile, kBook;
            LoadBoth(kFile, kBook, szBin);
            // A region table holds three separate lists per map, so each gets its own comparison.
            // The size check after them makes sure that the buff regions did not match just
            // because both lists were empty.
            ExpectSameRecordList(kFile.GetRegionList(3), kBook.GetRegionList(3));
            ExpectSameRecordList(kFile.GetLimitEvoList(3), kBook.GetLimitEvoList(3));
            ExpectSameRecordList(kFile.GetBuffRegionList(3), kBook.GetBuffRegionList(3));
            EXPECT_EQ(kBook.GetBuffRegionList(3).size(), 1u);
        }
        {
            CsWeatherMng kFile, kBook;
            LoadBoth(kFile, kBook, szBin);
            // A zone is a fixed part and a vector of phases. The vector's own bytes hold addresses
            // that differ between two tables, so the fixed part is compared as bytes and the
            // phases as a list of records.
            const CsWeatherMng::ZoneList& kFileZones = kFile.GetZoneList(3);
            const CsWeatherMng::ZoneList& kBookZones = kBook.GetZoneList(3);
            ASSERT_EQ(kBookZones.size(), 1u);
            ASSERT_EQ(kFileZones.size(), 1u);
            EXPECT_EQ(std::memcmp(&kFileZones[0].kInfo, &kBookZones[0].kInfo, sizeof(CsWeatherMng::sZONE_INFO)), 0);
            ExpectSameRecordList(kFileZones[0].vecPhase, kBookZones[0].vecPhase);
        }
        {
            CsMapObjectMng kFile, kBook;
            LoadBoth(kFile, kBook, szBin);
            ASSERT_NE(kBook.GetMapObjects(3), nullptr);
            // Objects are found in two steps, the map and then the object id 7, and give a list of
            // groups, each a list of records. The groups are compared by position, so the order of
            // the groups counts too.
            const CsMapObjectMng::GroupList* pFile = CsMapObjectMng::FindObject(*kFile.GetMapObjects(3), 7);
            const CsMapObjectMng::GroupList* pBook = CsMapObjectMng::FindObject(*kBook.GetMapObjects(3), 7);
            ASSERT_NE(pBook, nullptr);
            ASSERT_EQ(pFile->size(), pBook->size());
            for (size_t i = 0; i < pFile->size(); ++i)
                ExpectSameRecordList((*pFile)[i], (*pBook)[i]);
        }
        {
            CsMapNpcMng kFile, kBook;
            LoadBoth(kFile, kBook, szBin);
            // The NPCs are reached in two ways, through the placement map and through the list of
            // map 3; both must agree between the modes.
            ExpectSameNpcList(kFile.GetPlacementMap(), kBook.GetPlacementMap());
            ExpectSameNpcList(kFile.GetNpcList(3), kBook.GetNpcList(3));
        }
        {
            CsMapMonsterMng kFile, kBook;
            // Loaded without LoadBoth, as these loads pass a third argument, kSourceFile.
            ASSERT_TRUE(kFile.Load(szBin, FT_FILE, CsMapMonsterMng::kSourceFile));
            ASSERT_TRUE(kBook.Load(szBin, FT_EXCEL, CsMapMonsterMng::kSourceFile));
            ExpectSameRecordList(kFile.GetList(3), kBook.GetList(3));
            EXPECT_EQ(kBook.GetList(3).size(), 1u);
            // Here the two modes differ by rule: after a file load monster 500 leads to its maps,
            // after a workbook load the same lookup gives null, so code that asks for a monster's
            // maps has to handle null in that mode.
            EXPECT_NE(kFile.GetMonsterMaps(500), nullptr);
            EXPECT_EQ(kBook.GetMonsterMaps(500), nullptr) << "the workbook fills the map index only";
        }
        {
            CsMapCharLightMng kFile, kBook;
            LoadBoth(kFile, kBook, szBin);
            ExpectSameRecordList(kFile.GetLightList(3).vecLight, kBook.GetLightList(3).vecLight);
            EXPECT_EQ(kBook.GetLightList(3).vecLight.size(), 2u);
        }
        {
            CsNatureMng kFile, kBook;
            LoadBoth(kFile, kBook, szBin);
            ExpectSameRecords(kFile.GetNatureMap(), kBook.GetNatureMap());
            // Compared with the source data and not with the file table, so a shift made alike by
            // both loads would still show.
            EXPECT_EQ(kBook.GetValue(16, 16), d.aNature[0].aValue[0]) << "the first value of the first data row";
        }
        // A wrong version cell shows a box and still lets the load return true, so the results of
        // Load alone would not reveal one.
        EXPECT_EQ(kBoxes.Count(), 0u);
    }
}

TEST_F(MapWorkbookTest, StartAndResurrectionPointsLoadFromTheMapWorkbookInModesZeroAndTwo)
{
    // No table files are written in this test, just the workbooks, so the records found in FT_FILE
    // mode must come from the map workbook.
    g_nCountryCode = 100;
    WriteMapWorkbooks(MakeMapData(L"마을"), true);
    for (int nMode : { FT_EXCEL, FT_FILE, FT_FILEPACK }) {
        SCOPED_TRACE(nMode);
        // New tables for each mode, so that nothing from the pass before can stand in for records
        // that were not loaded.
        CsMapStartMng kStart;
        CsMapResurrectionMng kResurrection;
        EXPECT_TRUE(kStart.Load(nMode));
        EXPECT_TRUE(kResurrection.Load(nMode));
        // The pack mode succeeds but gives no points, so a true result from Load does not mean
        // that there are records.
        if (nMode == FT_FILEPACK) {
            EXPECT_TRUE(kStart.GetStartList(3).empty());
            EXPECT_TRUE(kResurrection.GetResurrectionList(3).empty());
            continue;
        }
        const CsMapStartMng::StartList& kList = kStart.GetStartList(3);
        ASSERT_EQ(kList.size(), 2u) << "the row of map 0 is skipped, the next row read";
        EXPECT_EQ(kList[0].aValue[2], 3);
        EXPECT_EQ(kList[0].nValue, 4);
        EXPECT_EQ(kList[1].aValue[0], 5);
        // 300 is 0x12C; its low byte is 0x2C, so the cell 300 is stored as 44.
        EXPECT_EQ(kList[1].nValue, 300 & 0xFF) << "the byte value keeps the low byte";
        EXPECT_TRUE(kStart.GetStartList(0).empty());
        const CsMapResurrectionMng::ResurrectionList& kPoints = kResurrection.GetResurrectionList(3);
        ASSERT_EQ(kPoints.size(), 1u);
        // Negative cells have to come back negative: resurrection values are signed.
        EXPECT_EQ(kPoints[0].aValue[0], -1);
        EXPECT_EQ(kPoints[0].aValue[2], -3);
    }
}

TEST_F(MapWorkbookTest, WrongStartAndResurrectionVersionsLoadNothingAndTheGroupSucceeds)
{
    g_nCountryCode = 100;
    const MapData d = MakeMapData(L"마을");
    WriteLoose(MapFiles(d, "Data\\Bin\\Korea_Tr"));
    WriteMapWorkbooks(d, true);
    // Replaces the map workbook just written with one that holds these two sheets alone, both with
    // a version the loads refuse. The rows at index 2 are well formed, so nothing but the version
    // can keep them out.
    test::WorkbookWriter kMap;
    kMap.Sheet(L"start").Row(0, { 3 }).Row(2, { 3, 1, 2, 3, 4 });
    kMap.Sheet(L"resurrection").Row(0, { 2 }).Row(2, { 3, 1, 2, 3 });
    ASSERT_TRUE(SaveWorkbook(kMap, GetMapWorkbookPath()));

    // The use flags are static and outlive kGroup. They are reset before the load, so that flags
    // left by another test do not count, and again at the end for the tests that follow.
    CsMapMng::ResetUseFlags();
    CsMapMng::SetUseFlag(MAP_TABLE_MONSTER, CsMapMonsterMng::kSourceFile);
    CsMapMng kGroup;
    test::MessageBoxRecorder kBoxes;
    // The group is loaded in FT_FILE mode, yet the start and resurrection tables still go to the
    // workbook. Their two version boxes do not make the group fail.
    EXPECT_TRUE(kGroup.Load("Data\\Bin\\Korea_Tr", FT_FILE));
    ASSERT_EQ(kBoxes.Count(), 2u);
    EXPECT_EQ(kBoxes.Boxes()[0].text, L"Map.xls Start Sheet 의 버젼이 틀립니다.\n보렌에게 문의해주세요.");
    EXPECT_EQ(kBoxes.Boxes()[1].text, L"Map.xls Resurrection Sheet 의 버젼이 틀립니다.\n보렌에게 문의해주세요.");
    // The group publishes its sub-tables through globals, which are set by Load; they are checked
    // before Delete is called.
    ASSERT_NE(g_pMapStartMng, nullptr);
    EXPECT_TRUE(g_pMapStartMng->GetStartList(3).empty());
    EXPECT_TRUE(g_pMapResurrectionMng->GetResurrectionList(3).empty());
    // The list table came from its file and still knows map 3: a refused sheet empties its own
    // table and leaves the others alone.
    EXPECT_NE(g_pMapListMng->FindMap(3), nullptr);
    kGroup.Delete();
    CsMapMng::ResetUseFlags();
}

// One sheet whose version cell is wrong, and the box it shows.
struct VersionCase {
    // Names the case in a failure's trace; it takes no part in the load.
    const char* szName;
    const char* szWorkbook;  // null: the Map workbook
    const wchar_t* szSheet;
    // Close to the accepted number where another test here shows it: the list sheet loads with 4
    // and gets 3, region loads with 1 and gets 2, monster loads with 3 and gets 2.
    int nVersion;
    // The part of the message that fills the "%s" of its format; the fixed rest is appended when
    // the text is checked.
    const wchar_t* szBox;
};

TEST_F(MapWorkbookTest, AWrongVersionCellShowsItsMessageLoadsNothingAndTheLoadSucceeds)
{
    g_nCountryCode = 100;
    // The "LimitEvo" case expects the name of the region sheet in its box: a wrong version in
    // either sheet is reported under that one name.
    const VersionCase kCases[] = {
        { "list", "MapList", L"list", 3, L"Map.xls list Sheet" },
        { "portal", "MapPortal", L"portal", 3, L"MapPortal.xls Portal Sheet" },
        { "region", nullptr, L"region", 2, L"Map.xls Region Sheet" },
        { "limit evolution", nullptr, L"LimitEvo", 0, L"Map.xls Region Sheet" },
        { "map NPC", nullptr, L"npc", 4, L"Map.xls Npc Sheet" },
        { "weather", nullptr, L"Weather", 0, L"Map.xls Weather Sheet" },
        { "monster", nullptr, L"monster", 2, L"Map.xls Monster Sheet" },
        { "character light", "MapCharLight", L"CharLight", 1, L"MapCharLight.xls CharLight Sheet" },
    };
    for (const VersionCase& c : kCases) {
        SCOPED_TRACE(c.szName);
        const std::string kPath = c.szWorkbook ? GetWorkbookPath(c.szWorkbook) : GetMapWorkbookPath();
        // The workbook holds the sheet with the wrong version cell (and, for "LimitEvo", a good "region").
        test::WorkbookWriter kBook;
        // The first cell of the data row is map 3, the key that the lookups below use, so a load
        // that ignored the version would be caught by the record count.
        kBook.Sheet(c.szSheet).Row(0, { c.nVersion }).Row(2, { 3, 3, 3, 3, 3, 3, 3, 3 });
        // The region sheet is read before "LimitEvo", so it needs an accepted version here; with a
        // wrong one the load would end before reaching the sheet under test.
        if (std::wstring(c.szSheet) == L"LimitEvo")
            kBook.Sheet(L"region").Row(0, { 1 }).Row(2, { 3, L"a", L"b", 0, 0, 10 });
        ASSERT_TRUE(SaveWorkbook(kBook, kPath.c_str()));

        // Keeps the format and the finished text of a box apart, which the last check of the loop
        // needs.
        test::FakeTableMessages kBoxes;
        const char* szBin = "Data\\Bin\\Korea_Tr";
        // One table of each kind is made for each case, but just the one that reads the sheet is
        // loaded.
        CsMapListMng kList;
        CsMapPortalMng kPortal;
        CsMapRegionMng kRegion;
        CsMapNpcMng kNpc;
        CsWeatherMng kWeather;
        CsMapMonsterMng kMonster;
        CsMapCharLightMng kLight;
        bool bLoaded = true;
        size_t nRecords = 0;
        const std::wstring kSheet = c.szSheet;
        if (kSheet == L"list") {
            bLoaded = kList.Load(szBin, FT_EXCEL);
            nRecords = kList.GetMapListMap().size();
        } else if (kSheet == L"portal") {
            bLoaded = kPortal.Load(szBin, FT_EXCEL);
            nRecords = kPortal.GetGroupMap().size();
        } else if (kSheet == L"region" || kSheet == L"LimitEvo") {
            bLoaded = kRegion.Load(szBin, FT_EXCEL);
            // For "LimitEvo" the region list is left out of the sum, since its one record was read
            // before the refusal and stays; it is checked on its own below.
            nRecords = kRegion.GetLimitEvoList(3).size() + kRegion.GetBuffRegionList(3).size() +
                       (kSheet == L"region" ? kRegion.GetRegionList(3).size() : 0);
            if (kSheet == L"LimitEvo") {
                EXPECT_EQ(kRegion.GetRegionList(3).size(), 1u) << "what was read before the wrong sheet stays";
            }
        } else if (kSheet == L"npc") {
            bLoaded = kNpc.Load(szBin, FT_EXCEL);
            nRecords = kNpc.GetPlacementMap().size();
        } else if (kSheet == L"Weather") {
            bLoaded = kWeather.Load(szBin, FT_EXCEL);
            nRecords = kWeather.GetZoneList(3).size();
        } else if (kSheet == L"monster") {
            bLoaded = kMonster.Load(szBin, FT_EXCEL);
            nRecords = kMonster.GetList(3).size();
        } else {
            bLoaded = kLight.Load(szBin, FT_EXCEL);
            nRecords = kLight.GetLightMap().size();
        }
        EXPECT_TRUE(bLoaded);
        EXPECT_EQ(nRecords, 0u);
        // One box and no more: the region table stops at the first sheet it refuses. With just a
        // wrong "region" sheet in the workbook, reading on to the absent "LimitEvo" would have
        // shown a second box.
        ASSERT_EQ(kBoxes.kBoxes.size(), 1u);
        EXPECT_EQ(kBoxes.kBoxes[0].strText, std::wstring(c.szBox) + L" 의 버젼이 틀립니다.\n보렌에게 문의해주세요.");
        // The Korean word is the format's, which the dictionary knows; the sheet's name alone is the argument.
        EXPECT_EQ(kBoxes.kBoxes[0].strFormat, L"%s 의 버젼이 틀립니다.\n보렌에게 문의해주세요.");
    }
}

TEST_F(MapWorkbookTest, RulesOfTheListRegionWeatherObjectAndMonsterSheets)
{
    g_nCountryCode = 100;
    // The full set comes first and two of its workbooks are then overwritten. What is left
    // supplies the MapInfo data, from which map 3 gets the open index 12 checked below.
    WriteMapWorkbooks(MakeMapData(L"마을"), true);
    test::WorkbookWriter kList;
    // Row 0 holds the version and the records start at row 2. The row of map 0 stands between two
    // good ones to show that this sheet is read on past it, unlike the "Object" sheet below.
    kList.Sheet(L"list").Row(0, { 4 }).Row(2, { 3, L"a.nif" }).Row(3, { 0, L"skipped.nif" }).Row(4, { 5, L"b.nif" });
    kList.Row(5, { 3, L"replaced.nif" });
    ASSERT_TRUE(SaveWorkbook(kList, GetWorkbookPath("MapList")));
    test::WorkbookWriter kMap;
    kMap.Sheet(L"region").Row(0, { 1 }).Row(2, { 3, L"a", L"b", 0, 0, 10 });
    kMap.Sheet(L"LimitEvo").Row(0, { 1 }).Row(2, { 3, 1, 2, 3 });  // no "Buff_Region" sheet
    kMap.Sheet(L"Weather").Row(0, { 1 });
    // Six leading cells, with the radius in the fifth and the phase count in the sixth, then four
    // cells a phase with the duration third. Two phases make this row 14 cells wide, the widest of
    // the sheet, which sets the limit for the rows below.
    kMap.Row(2, { 3, 60, 0, 0, 800, 2, 1, 0, 20, 0, 2, 0, 40, 0 });
    kMap.Row(3, { 3, 60, 0, 0, Cell(), 2, 2, 0, Cell(), 0 });  // empty radius and empty second duration
    kMap.Row(4, { 3, 60, 0, 0, 100, 1000000, 1, 2, 3, 4 });    // more phases than the row has columns
    kMap.Sheet(L"Object").Row(0, { L"heading" });
    // A map, an object id, then triplets a, b, c. Each row adds one group to its object, so these
    // two rows give object 7 two groups.
    kMap.Row(2, { 3, 7, 0, 5, 6 });        // a row whose only triplet starts with 0: an empty group
    // The triplet 1, 2, 3 is stored; 0, 1, 1 ends the row, and 4, 4, 4 is not read although it is
    // a full triplet.
    kMap.Row(3, { 3, 7, 1, 2, 3, 0, 1, 1, 4, 4, 4 });
    kMap.Row(4, { 0, 7, 1, 2, 3 });        // ends the sheet
    kMap.Row(5, { 4, 7, 1, 2, 3 });
    // A row of map 0 is passed over here and the next one is read, as in the list sheet.
    kMap.Sheet(L"monster").Row(0, { 3 }).Row(2, { 0, 500 }).Row(3, { 3, 501 });
    ASSERT_TRUE(SaveWorkbook(kMap, GetMapWorkbookPath()));

    const char* szBin = "Data\\Bin\\Korea_Tr";
    test::MessageBoxRecorder kBoxes;

    CsMapListMng kMapList;
    ASSERT_TRUE(kMapList.Load(szBin, FT_EXCEL));
    ASSERT_NE(kMapList.FindMap(3), nullptr);
    EXPECT_STREQ(kMapList.FindMap(3)->szMapPath, "replaced.nif") << "a later row of a map replaces the earlier";
    EXPECT_EQ(kMapList.GetOpenIndex(3), 12) << "from MapInfo";
    EXPECT_FALSE(kMapList.HasMap(0));
    ASSERT_TRUE(kMapList.HasMap(5));
    EXPECT_EQ(kMapList.GetOpenIndex(5), 0) << "a map MapInfo does not name keeps index 0";

    CsMapRegionMng kRegion;
    ASSERT_TRUE(kRegion.Load(szBin, FT_EXCEL));
    EXPECT_EQ(kRegion.GetRegionList(3).size(), 1u);
    // A missing "Buff_Region" sheet counts neither as a wrong version nor as a failure, whereas a
    // missing sheet that has its version checked reads as an empty one and shows a box.
    EXPECT_EQ(kRegion.GetLimitEvoList(3).size(), 1u) << "no buff-region sheet: the other two load";
    EXPECT_TRUE(kRegion.GetBuffRegionList(3).empty());

    CsWeatherMng kWeather;
    ASSERT_TRUE(kWeather.Load(szBin, FT_EXCEL));
    const CsWeatherMng::ZoneList& kZones = kWeather.GetZoneList(3);
    ASSERT_EQ(kZones.size(), 3u);
    EXPECT_EQ(kZones[0].kInfo.nRadius, 800);
    EXPECT_EQ(kZones[1].kInfo.nRadius, 5000) << "an empty radius reads 5000 on every row";
    // The row ends inside its second phase, but the sheet is 14 columns wide, so the second phase
    // fits and is read from empty cells.
    ASSERT_EQ(kZones[1].vecPhase.size(), 2u);
    EXPECT_EQ(kZones[1].vecPhase[0].nMinutes, 30u);
    EXPECT_EQ(kZones[1].vecPhase[1].nMinutes, 30u) << "an empty duration reads 30";
    // The row asks for 1000000 phases. The sheet holds (14 - 6) / 4 = 2, and the stored count is
    // lowered to 2 as well, so it still matches the length of the list.
    EXPECT_EQ(kZones[2].vecPhase.size(), 2u) << "only the phases the sheet's columns hold";
    EXPECT_EQ(kZones[2].kInfo.nPhaseCount, 2);

    CsMapObjectMng kObject;
    ASSERT_TRUE(kObject.Load(szBin, FT_EXCEL));
    ASSERT_NE(kObject.GetMapObjects(3), nullptr);
    EXPECT_FALSE(kObject.HasMapObjects(4)) << "the row of map 0 hides every row below it";
    const CsMapObjectMng::GroupList* pGroups = CsMapObjectMng::FindObject(*kObject.GetMapObjects(3), 7);
    ASSERT_NE(pGroups, nullptr);
    ASSERT_EQ(pGroups->size(), 2u);
    // The empty group is kept and not dropped, so the position of a group still follows its row.
    EXPECT_TRUE((*pGroups)[0].empty());
    ASSERT_EQ((*pGroups)[1].size(), 1u) << "the first triplet whose a reads 0 ends the row";
    EXPECT_EQ((*pGroups)[1][0].c, 3);

    CsMapMonsterMng kMonster;
    ASSERT_TRUE(kMonster.Load(szBin, FT_EXCEL));
    EXPECT_TRUE(kMonster.GetList(0).empty()) << "a row of map 0 is not stored";
    EXPECT_EQ(kMonster.GetList(3).size(), 1u);
    // Map 501's row was stored under map 3, yet the lookup by monster finds nothing: a workbook
    // load leaves that index empty even for stored rows.
    EXPECT_EQ(kMonster.GetMonsterMaps(500), nullptr);
    EXPECT_EQ(kMonster.GetMonsterMaps(501), nullptr);
    EXPECT_EQ(kBoxes.Count(), 0u);
}

TEST_F(MapWorkbookTest, WithoutTheMapWorkbookTheStartAndResurrectionTablesAreEmpty)
{
    // No workbook is written. The loads still succeed, and each of the two tables shows one box.
    g_nCountryCode = 100;
    CsMapStartMng kStart;
    CsMapResurrectionMng kResurrection;
    test::MessageBoxRecorder kBoxes;
    EXPECT_TRUE(kStart.Load(FT_EXCEL));
    EXPECT_TRUE(kResurrection.Load(FT_EXCEL));
    EXPECT_TRUE(kStart.GetStartList(3).empty());
    EXPECT_TRUE(kResurrection.GetResurrectionList(3).empty());
    EXPECT_EQ(kBoxes.Count(), 2u) << "the sheets read as empty, so their version cells are wrong";
}

TEST_F(MapWorkbookTest, TheMapGroupLoadsEveryEnabledSubTableFromTheWorkbooksInModeZero)
{
    g_nCountryCode = 100;
    const MapData d = MakeMapData(L"마을");
    WriteMapWorkbooks(d, true);
    // No flag is set after the reset, and all eleven sub-tables are expected, so the reset state
    // leaves them all enabled.
    CsMapMng::ResetUseFlags();
    CsMapMng kGroup;
    test::MessageBoxRecorder kBoxes;
    ASSERT_TRUE(kGroup.Load("Data\\Bin\\Korea_Tr", FT_EXCEL));
    EXPECT_EQ(kBoxes.Count(), 0u);
    ASSERT_NE(g_pMapListMng, nullptr);
    EXPECT_EQ(g_pMapListMng->GetOpenIndex(3), 12);
    EXPECT_EQ(g_pMapStartMng->GetStartList(3).size(), 2u);
    EXPECT_EQ(g_pMapResurrectionMng->GetResurrectionList(3).size(), 1u);
    EXPECT_NE(g_pMapPortalMng->FindPortal(3, 21), nullptr);
    EXPECT_EQ(g_pMapMonsterMng->GetList(3).size(), 1u);
    EXPECT_NE(g_pMapNpcMng->FindPlacement(90001), nullptr);
    EXPECT_EQ(g_pMapRegionMng->GetRegionList(3).size(), 1u);
    EXPECT_EQ(g_pMapCharLightMng->GetLightList(3).vecLight.size(), 2u);
    EXPECT_EQ(g_pWeatherMng->GetZoneList(3).size(), 1u);
    // Checked for existence alone; for the other ten a record written to the workbooks is looked
    // up.
    EXPECT_NE(g_pTableObjMng, nullptr);
    EXPECT_TRUE(g_pMapObjectMng->HasMapObjects(3));
    kGroup.Delete();
    CsMapMng::ResetUseFlags();
}

TEST_F(MapWorkbookTest, InModeZeroTheGroupRunsItsElevenSubTablesInOrder)
{
    // Without any map workbook every sheet that checks its version shows its box: the boxes come in the
    // group's order, and the group still creates all eleven sub-tables and succeeds.
    g_nCountryCode = 100;
    // The table objects get loose files although the group loads in workbook mode, and they have
    // no box in the expected order below.
    WriteLoose(test::TableFileSet()
                   .Add(CsTableObjMng::kFirstFilePath, std::string(4, '\0'))
                   .Add(CsTableObjMng::kSecondFilePath, std::string(4, '\0')));
    CsMapMng::ResetUseFlags();
    CsMapMng kGroup;
    test::MessageBoxRecorder kBoxes;
    ASSERT_TRUE(kGroup.Load("Data\\Bin\\Korea_Tr", FT_EXCEL));
    // Nine boxes for eleven sub-tables: the table objects and the map objects show none, as
    // neither has a version to refuse here; row 0 of the "Object" sheet is a heading. The region
    // table shows one box although it reads several sheets.
    const wchar_t* const kOrder[] = {
        L"Map.xls list Sheet 의",           L"Map.xls Start Sheet 의",   L"MapPortal.xls Portal Sheet 의",
        L"Map.xls Monster Sheet 의",        L"Map.xls Npc Sheet 의",     L"Map.xls Region Sheet 의",
        L"Map.xls Resurrection Sheet 의",   L"MapCharLight.xls CharLight Sheet 의", L"Map.xls Weather Sheet 의",
    };
    const std::vector<test::RecordedBox> vecBoxes = kBoxes.Boxes();
    // Has to stop the test on a mismatch, as the loop below indexes the boxes by the length of
    // kOrder.
    ASSERT_EQ(vecBoxes.size(), std::size(kOrder));
    // rfind with position 0 can match at the start of the text alone, so this is a test for a
    // prefix; the rest of the message is checked by other tests.
    for (size_t i = 0; i < std::size(kOrder); ++i)
        EXPECT_EQ(vecBoxes[i].text.rfind(kOrder[i], 0), 0u) << testing::PrintToString(vecBoxes[i].text);
    // The array copies the pointers, so it must be filled after Load has set the globals. The
    // managers have different types, hence void.
    const void* const aSubTables[] = { g_pMapListMng,     g_pMapStartMng,      g_pMapPortalMng, g_pMapMonsterMng,
                                       g_pMapNpcMng,      g_pMapRegionMng,     g_pMapResurrectionMng,
                                       g_pMapCharLightMng, g_pWeatherMng,     g_pTableObjMng,  g_pMapObjectMng };
    for (size_t i = 0; i < std::size(aSubTables); ++i)
        EXPECT_NE(aSubTables[i], nullptr) << "sub-table " << i;
    kGroup.Delete();
    CsMapMng::ResetUseFlags();
}
