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
#include "WorkbookRoundTrip.h"
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <cstring>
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
    ASSERT_EQ(kFile.size(), kWorkbook.size());
    for (const auto& [nKey, vecRecords] : kFile) {
        SCOPED_TRACE(nKey);
        const auto it = kWorkbook.find(nKey);
        ASSERT_NE(it, kWorkbook.end());
        ExpectSameRecordList(vecRecords, it->second);
    }
}

// A text cell of a record's wide field.
Cell Wide(const wchar_t* szText)
{
    return Cell(std::wstring(szText));
}
Cell Narrow(const char* szText)
{
    return Cell(std::wstring(szText, szText + std::strlen(szText)));
}

// The records of every map sub-table that has a file, one map's worth, for one country's texts.
struct MapData {
    CsMapListMng::sMAP kMap{};
    CsMapPortalMng::sPORTAL kPortal{};
    CsMapRegionMng::sREGION kRegion{};
    CsMapRegionMng::sLIMIT_EVO kLimitEvo{};
    CsMapRegionMng::sBUFF_REGION kBuff{};
    WeatherZone kZone{};
    CsMapNpcMng::sMAP_NPC kNpc{};
    CsMapMonsterMng::sINFO kMonster{};
    CsMapCharLightMng::sLIGHT kDirectional{};
    CsMapCharLightMng::sLIGHT kPoint{};
    CsNatureMng::sNATURE aNature[2]{};
};

MapData MakeMapData(const wchar_t* szName)
{
    MapData d;
    d.kMap = MapRecord(3, "Data\\Map\\Town\\Town.nif", 12);
    d.kMap.nCol3 = -4;
    d.kMap.nCol4 = 44;
    SetText(d.kMap.szCol2, "town");
    SetText(d.kMap.szName, szName);
    SetText(d.kMap.szName2, L"second");
    SetText(d.kMap.szBGM, "town.mp3");
    d.kMap.nCol8 = 8;
    d.kMap.nCol9 = 9;
    d.kMap.nCol10 = -10;
    d.kMap.nCol11 = 11;
    d.kMap.nCol12 = 12;
    d.kMap.nCol13 = 13;
    d.kMap.nCol14 = 14;

    d.kPortal = { 21, 1, 3, 4, 5, 6, 7, 800, -900, 100, 1, 50, 51, 1300, 1400 };

    d.kRegion = Region(3, 100, -200, 300, szName);
    SetText(d.kRegion.szName2, L"square");
    SetText(d.kRegion.szBGM, "square.mp3");
    for (int i = 0; i < 5; ++i)
        d.kRegion.aValue[i] = static_cast<int16_t>(7 + i);
    d.kLimitEvo = { 3, 10, 20, 30 };
    d.kBuff.nCol0 = 1;
    d.kBuff.nMapId = 3;
    d.kBuff.nCol2 = 2;
    d.kBuff.nCol3 = 3;
    d.kBuff.nCol4 = 4;
    d.kBuff.nCol5 = 5;
    d.kBuff.nCol6 = 6;
    d.kBuff.nCol7 = 7;
    d.kBuff.nCol8 = 8;
    d.kBuff.nCol9 = 9;
    d.kBuff.nCol10 = 10;
    d.kBuff.nCol11 = 11;
    d.kBuff.nCol12 = 12;

    d.kZone = Zone(3, 500, 600, 800, 90, { { 30, 1 }, { 60, 2 } });
    d.kZone.vecPhase[1].nValue = -6;

    d.kNpc = { 90001, 3, 70, -80, 1.5f };
    d.kMonster = Placement(3, 500, 10, CsMapMonsterMng::kFixedSpawnKind);
    d.kMonster.nY = -20;
    for (int i = 0; i < 6; ++i)
        d.kMonster.aCol4[i] = 40 + i;
    d.kMonster.nFlag = 1;

    d.kDirectional.nMapId = 3;
    d.kDirectional.nSwitch1 = 1;
    d.kDirectional.nType = CsMapCharLightMng::LIGHT_DIRECTIONAL;
    d.kDirectional.nSwitch3 = 1;
    for (int i = 0; i < CsMapCharLightMng::sLIGHT::kCommonCount; ++i)
        d.kDirectional.afCommon[i] = 0.25f * i;
    for (int i = 0; i < CsMapCharLightMng::sLIGHT::kDirectionalCount; ++i)
        d.kDirectional.afType[i] = 1.5f + i;
    d.kPoint = d.kDirectional;
    d.kPoint.nSwitch1 = 0;
    d.kPoint.nSwitch2 = 1;
    d.kPoint.nType = CsMapCharLightMng::LIGHT_POINT;
    for (int i = CsMapCharLightMng::sLIGHT::kPointCount; i < CsMapCharLightMng::sLIGHT::kDirectionalCount; ++i)
        d.kPoint.afType[i] = 0.0f;

    for (int n = 0; n < 2; ++n) {
        d.aNature[n].nNature = static_cast<int16_t>(16 + n);
        for (int i = 0; i < 11; ++i)
            d.aNature[n].aValue[i] = static_cast<int16_t>((n + 1) * 100 - 50 + i);
    }
    return d;
}

std::string CharLightFile(const MapData& d)
{
    test::TableFileWriter kFile;
    kFile.Count(1).Count(2);
    kFile.I32(CsMapCharLightMng::LIGHT_DIRECTIONAL);
    kFile.Bytes().Bytes(&d.kDirectional, CsMapCharLightMng::kDirectionalLightSize);
    kFile.I32(CsMapCharLightMng::LIGHT_POINT);
    kFile.Bytes().Bytes(&d.kPoint, CsMapCharLightMng::kPointLightSize);
    return kFile.Str();
}

test::TableFileSet MapFiles(const MapData& d, const std::string& kFolder)
{
    test::TableFileSet kFiles;
    kFiles.Add(kFolder + "\\MapList.bin", MapListFile({ d.kMap }))
        .Add(kFolder + "\\MapPortal.bin", GroupedFile<CsMapPortalMng::sPORTAL>({ { d.kPortal } }))
        .Add(kFolder + "\\MapRegion.bin", MapRegionFile({ { d.kRegion } }, { { d.kLimitEvo } }, { { d.kBuff } }))
        .Add(kFolder + "\\Weather.bin", WeatherFile({ { d.kZone } }))
        .Add(kFolder + "\\MapNpc.bin", MapNpcFile({ d.kNpc }))
        .Add(kFolder + "\\MapMonsterList.bin", MapMonsterFile({ { 500, { { 3, { d.kMonster } } } } }))
        .Add(kFolder + "\\MapObject.bin", MapObjectFile({ { 3, { { 7, { { { 1, 2, 3 }, { 4, 5, 6 } }, { { 9, 8, 7 } } } } } } }))
        .Add(kFolder + "\\MapCharLight.bin", CharLightFile(d))
        .Add(kFolder + "\\Nature.bin", test::TableFileWriter().PlainSection(std::vector<CsNatureMng::sNATURE>(
                                               std::begin(d.aNature), std::end(d.aNature)))
                                           .Str());
    return kFiles;
}

// A light as a sheet row: columns 0 to 14, then the type's floats.
std::vector<Cell> LightRow(const CsMapCharLightMng::sLIGHT& k)
{
    std::vector<Cell> vecRow = { k.nMapId, k.nSwitch1, k.nSwitch2, k.nSwitch3, k.nType };
    for (float f : k.afCommon)
        vecRow.emplace_back(static_cast<double>(f));
    const int nCount = k.nType == 0 ? CsMapCharLightMng::sLIGHT::kDirectionalCount : CsMapCharLightMng::sLIGHT::kPointCount;
    for (int i = 0; i < nCount; ++i)
        vecRow.emplace_back(static_cast<double>(k.afType[i]));
    return vecRow;
}

// Every workbook the map tables and the nature table read, holding the same records as MapFiles.
void WriteMapWorkbooks(const MapData& d, bool bKorean)
{
    const CsMapListMng::sMAP& m = d.kMap;
    test::WorkbookWriter kList;
    kList.Sheet(L"list").Row(0, { 4 }).Row(1, { L"heading" });
    kList.Row(2, { m.nMapId, Narrow(m.szMapPath), Narrow(m.szCol2), m.nCol3, m.nCol4,
                   Wide(bKorean ? m.szName : m.szName2), Wide(bKorean ? m.szName2 : m.szName), Narrow(m.szBGM),
                   m.nCol8, m.nCol9, m.nCol10, m.nCol11, m.nCol12, m.nCol13, m.nCol14 });
    ASSERT_TRUE(SaveWorkbook(kList, GetWorkbookPath("MapList")));

    test::WorkbookWriter kBase;
    kBase.Sheet(L"MapInfo").Row(2, { m.nOpenIndex, Cell(), Cell(), m.nMapId });
    kBase.Sheet(bKorean ? L"New자연속성" : L"New_Natural_Nature").Row(0, { L"heading" });
    for (int n = 0; n < 2; ++n) {
        std::vector<Cell> vecRow = { L"ignored" };
        for (int16_t nValue : d.aNature[n].aValue)
            vecRow.emplace_back(nValue);
        kBase.Row(2 + n, vecRow);
    }
    ASSERT_TRUE(SaveWorkbook(kBase, GetWorkbookPath("QV_Base")));

    const CsMapPortalMng::sPORTAL& p = d.kPortal;
    test::WorkbookWriter kPortal;
    kPortal.Sheet(L"portal").Row(0, { 4 }).Row(2, { p.nPortalId, p.nCol1, p.nMapId, p.nCol3, p.nCol4, p.nCol5,
                                                    p.nTriggerKey, p.nCenterX, p.nCenterY, p.nRadius, p.nKind,
                                                    p.nObjectKey, p.nNpcKey2, p.nPosX, p.nPosY });
    ASSERT_TRUE(SaveWorkbook(kPortal, GetWorkbookPath("MapPortal")));

    test::WorkbookWriter kMap;
    const CsMapRegionMng::sREGION& r = d.kRegion;
    kMap.Sheet(L"region").Row(0, { 1 }).Row(2, { r.nMapId, Wide(bKorean ? r.szName : r.szName2),
                                                 Wide(bKorean ? r.szName2 : r.szName), r.nCenterX, r.nCenterY,
                                                 r.nRadius, Narrow(r.szBGM), r.aValue[0], r.aValue[1], r.aValue[2],
                                                 r.aValue[3], r.aValue[4] });
    const CsMapRegionMng::sLIMIT_EVO& l = d.kLimitEvo;
    kMap.Sheet(L"LimitEvo").Row(0, { 1 }).Row(2, { l.nMapId, l.nCenterX, l.nCenterY, l.nRadius });
    const CsMapRegionMng::sBUFF_REGION& b = d.kBuff;
    kMap.Sheet(L"Buff_Region").Row(0, { 1 }).Row(2, { b.nCol0, b.nMapId, b.nCol2, b.nCol3, b.nCol4, b.nCol5, b.nCol6,
                                                      b.nCol7, b.nCol8, b.nCol9, b.nCol10, b.nCol11, b.nCol12 });
    const CsWeatherMng::sZONE_INFO& z = d.kZone.kInfo;
    std::vector<Cell> vecZone = { z.nMapId, z.nCycleMinutes, z.nCenterX, z.nCenterY, z.nRadius, z.nPhaseCount };
    for (const CsWeatherMng::sPHASE& ph : d.kZone.vecPhase)
        vecZone.insert(vecZone.end(), { ph.nKind, ph.nLevel, ph.nMinutes, ph.nValue });
    kMap.Sheet(L"Weather").Row(0, { 1 }).Row(2, vecZone);
    kMap.Sheet(L"Object").Row(0, { L"heading" }).Row(2, { 3, 7, 1, 2, 3, 4, 5, 6 }).Row(3, { 3, 7, 9, 8, 7 });
    const CsMapNpcMng::sMAP_NPC& n = d.kNpc;
    kMap.Sheet(L"npc").Row(0, { 5 }).Row(2, { n.nNpcId, n.nMapId, n.nX, n.nY, static_cast<double>(n.fValue) });
    const CsMapMonsterMng::sINFO& mo = d.kMonster;
    std::vector<Cell> vecMonster = { mo.nMapId, mo.nMonsterId, mo.nX, mo.nY };
    for (int32_t nValue : mo.aCol4)
        vecMonster.emplace_back(nValue);
    vecMonster.insert(vecMonster.end(), { mo.nSpawnKind, mo.nFlag });
    kMap.Sheet(L"monster").Row(0, { 3 }).Row(2, vecMonster);
    kMap.Sheet(L"start").Row(0, { 4 }).Row(2, { 3, 1, 2, 3, 4 }).Row(3, { 0, 9, 9, 9, 9 }).Row(4, { 3, 5, 6, 7, 300 });
    kMap.Sheet(L"resurrection").Row(0, { 1 }).Row(2, { 3, -1, -2, -3 });
    ASSERT_TRUE(SaveWorkbook(kMap, GetMapWorkbookPath()));

    test::WorkbookWriter kLight;
    kLight.Sheet(L"CharLight").Row(0, { 2 }).Row(2, LightRow(d.kDirectional)).Row(3, LightRow(d.kPoint));
    ASSERT_TRUE(SaveWorkbook(kLight, GetWorkbookPath("MapCharLight")));
}

class MapWorkbookTest : public TableFolderTest {};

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
        EXPECT_EQ(std::memcmp(pNpc, it->second, sizeof(CsMapNpcMng::sMAP_NPC)), 0) << nId;
    }
}

} // namespace

TEST_F(MapWorkbookTest, TheWorkbooksLoadTheSameMapTablesAsTheFiles)
{
    for (const auto& [nCountry, szBin] : { std::pair{ 100, "Data\\Bin\\Korea_Tr" }, std::pair{ 105, "Data\\Bin\\Taiwan" } }) {
        SCOPED_TRACE(nCountry);
        g_nCountryCode = nCountry;
        const MapData d = MakeMapData(nCountry == 100 ? L"시작의 마을" : L"我们的城");
        WriteLoose(MapFiles(d, szBin));
        WriteMapWorkbooks(d, nCountry == 100);
        test::MessageBoxRecorder kBoxes;
        {
            CsMapListMng kFile, kBook;
            LoadBoth(kFile, kBook, szBin);
            ExpectSameRecords(kFile.GetMapListMap(), kBook.GetMapListMap());
        }
        {
            CsMapPortalMng kFile, kBook;
            LoadBoth(kFile, kBook, szBin);
            ASSERT_EQ(kBook.GetGroupMap().size(), 1u);
            ExpectSameRecords(kFile.GetGroupMap().at(3), kBook.GetGroupMap().at(3));
        }
        {
            CsMapRegionMng kFile, kBook;
            LoadBoth(kFile, kBook, szBin);
            ExpectSameRecordList(kFile.GetRegionList(3), kBook.GetRegionList(3));
            ExpectSameRecordList(kFile.GetLimitEvoList(3), kBook.GetLimitEvoList(3));
            ExpectSameRecordList(kFile.GetBuffRegionList(3), kBook.GetBuffRegionList(3));
            EXPECT_EQ(kBook.GetBuffRegionList(3).size(), 1u);
        }
        {
            CsWeatherMng kFile, kBook;
            LoadBoth(kFile, kBook, szBin);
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
            ExpectSameNpcList(kFile.GetPlacementMap(), kBook.GetPlacementMap());
            ExpectSameNpcList(kFile.GetNpcList(3), kBook.GetNpcList(3));
        }
        {
            CsMapMonsterMng kFile, kBook;
            ASSERT_TRUE(kFile.Load(szBin, FT_FILE, CsMapMonsterMng::kSourceFile));
            ASSERT_TRUE(kBook.Load(szBin, FT_EXCEL, CsMapMonsterMng::kSourceFile));
            ExpectSameRecordList(kFile.GetList(3), kBook.GetList(3));
            EXPECT_EQ(kBook.GetList(3).size(), 1u);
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
            EXPECT_EQ(kBook.GetValue(16, 16), d.aNature[0].aValue[0]) << "the first value of the first data row";
        }
        EXPECT_EQ(kBoxes.Count(), 0u);
    }
}

TEST_F(MapWorkbookTest, StartAndResurrectionPointsLoadFromTheMapWorkbookInModesZeroAndTwo)
{
    g_nCountryCode = 100;
    WriteMapWorkbooks(MakeMapData(L"마을"), true);
    for (int nMode : { FT_EXCEL, FT_FILE, FT_FILEPACK }) {
        SCOPED_TRACE(nMode);
        CsMapStartMng kStart;
        CsMapResurrectionMng kResurrection;
        EXPECT_TRUE(kStart.Load(nMode));
        EXPECT_TRUE(kResurrection.Load(nMode));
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
        EXPECT_EQ(kList[1].nValue, 300 & 0xFF) << "the byte value keeps the low byte";
        EXPECT_TRUE(kStart.GetStartList(0).empty());
        const CsMapResurrectionMng::ResurrectionList& kPoints = kResurrection.GetResurrectionList(3);
        ASSERT_EQ(kPoints.size(), 1u);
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
    test::WorkbookWriter kMap;
    kMap.Sheet(L"start").Row(0, { 3 }).Row(2, { 3, 1, 2, 3, 4 });
    kMap.Sheet(L"resurrection").Row(0, { 2 }).Row(2, { 3, 1, 2, 3 });
    ASSERT_TRUE(SaveWorkbook(kMap, GetMapWorkbookPath()));

    CsMapMng::ResetUseFlags();
    CsMapMng::SetUseFlag(MAP_TABLE_MONSTER, CsMapMonsterMng::kSourceFile);
    CsMapMng kGroup;
    test::MessageBoxRecorder kBoxes;
    EXPECT_TRUE(kGroup.Load("Data\\Bin\\Korea_Tr", FT_FILE));
    ASSERT_EQ(kBoxes.Count(), 2u);
    EXPECT_EQ(kBoxes.Boxes()[0].text, L"Map.xls Start Sheet 의 버젼이 틀립니다.\n보렌에게 문의해주세요.");
    EXPECT_EQ(kBoxes.Boxes()[1].text, L"Map.xls Resurrection Sheet 의 버젼이 틀립니다.\n보렌에게 문의해주세요.");
    ASSERT_NE(g_pMapStartMng, nullptr);
    EXPECT_TRUE(g_pMapStartMng->GetStartList(3).empty());
    EXPECT_TRUE(g_pMapResurrectionMng->GetResurrectionList(3).empty());
    EXPECT_NE(g_pMapListMng->FindMap(3), nullptr);
    kGroup.Delete();
    CsMapMng::ResetUseFlags();
}

// One sheet whose version cell is wrong, and the box it shows.
struct VersionCase {
    const char* szName;
    const char* szWorkbook;  // null: the Map workbook
    const wchar_t* szSheet;
    int nVersion;
    const wchar_t* szBox;
};

TEST_F(MapWorkbookTest, AWrongVersionCellShowsItsMessageLoadsNothingAndTheLoadSucceeds)
{
    g_nCountryCode = 100;
    const VersionCase kCases[] = {
        { "list", "MapList", L"list", 3, L"Map.xls list Sheet 의" },
        { "portal", "MapPortal", L"portal", 3, L"MapPortal.xls Portal Sheet 의" },
        { "region", nullptr, L"region", 2, L"Map.xls Region Sheet 의" },
        { "limit evolution", nullptr, L"LimitEvo", 0, L"Map.xls Region Sheet 의" },
        { "map NPC", nullptr, L"npc", 4, L"Map.xls Npc Sheet 의" },
        { "weather", nullptr, L"Weather", 0, L"Map.xls Weather Sheet 의" },
        { "monster", nullptr, L"monster", 2, L"Map.xls Monster Sheet 의" },
        { "character light", "MapCharLight", L"CharLight", 1, L"MapCharLight.xls CharLight Sheet 의" },
    };
    for (const VersionCase& c : kCases) {
        SCOPED_TRACE(c.szName);
        const std::string kPath = c.szWorkbook ? GetWorkbookPath(c.szWorkbook) : GetMapWorkbookPath();
        // The workbook holds the sheet with the wrong version cell (and, for "LimitEvo", a good "region").
        test::WorkbookWriter kBook;
        kBook.Sheet(c.szSheet).Row(0, { c.nVersion }).Row(2, { 3, 3, 3, 3, 3, 3, 3, 3 });
        if (std::wstring(c.szSheet) == L"LimitEvo")
            kBook.Sheet(L"region").Row(0, { 1 }).Row(2, { 3, L"a", L"b", 0, 0, 10 });
        ASSERT_TRUE(SaveWorkbook(kBook, kPath.c_str()));

        test::MessageBoxRecorder kBoxes;
        const char* szBin = "Data\\Bin\\Korea_Tr";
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
        ASSERT_EQ(kBoxes.Count(), 1u);
        EXPECT_EQ(kBoxes.Boxes()[0].text, std::wstring(c.szBox) + L" 버젼이 틀립니다.\n보렌에게 문의해주세요.");
    }
}

TEST_F(MapWorkbookTest, RulesOfTheListRegionWeatherObjectAndMonsterSheets)
{
    g_nCountryCode = 100;
    WriteMapWorkbooks(MakeMapData(L"마을"), true);
    test::WorkbookWriter kList;
    kList.Sheet(L"list").Row(0, { 4 }).Row(2, { 3, L"a.nif" }).Row(3, { 0, L"skipped.nif" }).Row(4, { 5, L"b.nif" });
    kList.Row(5, { 3, L"replaced.nif" });
    ASSERT_TRUE(SaveWorkbook(kList, GetWorkbookPath("MapList")));
    test::WorkbookWriter kMap;
    kMap.Sheet(L"region").Row(0, { 1 }).Row(2, { 3, L"a", L"b", 0, 0, 10 });
    kMap.Sheet(L"LimitEvo").Row(0, { 1 }).Row(2, { 3, 1, 2, 3 });  // no "Buff_Region" sheet
    kMap.Sheet(L"Weather").Row(0, { 1 });
    kMap.Row(2, { 3, 60, 0, 0, 800, 2, 1, 0, 20, 0, 2, 0, 40, 0 });
    kMap.Row(3, { 3, 60, 0, 0, Cell(), 2, 2, 0, Cell(), 0 });  // empty radius and empty second duration
    kMap.Row(4, { 3, 60, 0, 0, 100, 1000000, 1, 2, 3, 4 });    // more phases than the row has columns
    kMap.Sheet(L"Object").Row(0, { L"heading" });
    kMap.Row(2, { 3, 7, 0, 5, 6 });        // a row whose only triplet starts with 0: an empty group
    kMap.Row(3, { 3, 7, 1, 2, 3, 0, 1, 1, 4, 4, 4 });
    kMap.Row(4, { 0, 7, 1, 2, 3 });        // ends the sheet
    kMap.Row(5, { 4, 7, 1, 2, 3 });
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
    EXPECT_EQ(kRegion.GetLimitEvoList(3).size(), 1u) << "no buff-region sheet: the other two load";
    EXPECT_TRUE(kRegion.GetBuffRegionList(3).empty());

    CsWeatherMng kWeather;
    ASSERT_TRUE(kWeather.Load(szBin, FT_EXCEL));
    const CsWeatherMng::ZoneList& kZones = kWeather.GetZoneList(3);
    ASSERT_EQ(kZones.size(), 3u);
    EXPECT_EQ(kZones[0].kInfo.nRadius, 800);
    EXPECT_EQ(kZones[1].kInfo.nRadius, 5000) << "an empty radius reads 5000 on every row";
    ASSERT_EQ(kZones[1].vecPhase.size(), 2u);
    EXPECT_EQ(kZones[1].vecPhase[0].nMinutes, 30u);
    EXPECT_EQ(kZones[1].vecPhase[1].nMinutes, 30u) << "an empty duration reads 30";
    EXPECT_EQ(kZones[2].vecPhase.size(), 2u) << "only the phases the sheet's columns hold";
    EXPECT_EQ(kZones[2].kInfo.nPhaseCount, 2);

    CsMapObjectMng kObject;
    ASSERT_TRUE(kObject.Load(szBin, FT_EXCEL));
    ASSERT_NE(kObject.GetMapObjects(3), nullptr);
    EXPECT_FALSE(kObject.HasMapObjects(4)) << "the row of map 0 hides every row below it";
    const CsMapObjectMng::GroupList* pGroups = CsMapObjectMng::FindObject(*kObject.GetMapObjects(3), 7);
    ASSERT_NE(pGroups, nullptr);
    ASSERT_EQ(pGroups->size(), 2u);
    EXPECT_TRUE((*pGroups)[0].empty());
    ASSERT_EQ((*pGroups)[1].size(), 1u) << "the first triplet whose a reads 0 ends the row";
    EXPECT_EQ((*pGroups)[1][0].c, 3);

    CsMapMonsterMng kMonster;
    ASSERT_TRUE(kMonster.Load(szBin, FT_EXCEL));
    EXPECT_TRUE(kMonster.GetList(0).empty()) << "a row of map 0 is not stored";
    EXPECT_EQ(kMonster.GetList(3).size(), 1u);
    EXPECT_EQ(kMonster.GetMonsterMaps(500), nullptr);
    EXPECT_EQ(kMonster.GetMonsterMaps(501), nullptr);
    EXPECT_EQ(kBoxes.Count(), 0u);
}

TEST_F(MapWorkbookTest, WithoutTheMapWorkbookTheStartAndResurrectionTablesAreEmpty)
{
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
    EXPECT_NE(g_pTableObjMng, nullptr);
    EXPECT_TRUE(g_pMapObjectMng->HasMapObjects(3));
    kGroup.Delete();
    CsMapMng::ResetUseFlags();
}
