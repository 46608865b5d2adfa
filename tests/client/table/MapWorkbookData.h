/*
 * Writes one set of map, light and nature records in two forms, so that a test can load the tables
 * from either and expect equal contents. MakeMapData fills a MapData, MapFiles turns it into a set
 * of table files, and WriteMapWorkbooks spreads the same values over the sheets of several
 * workbooks. The object entries are not part of MapData: they are literals in both writers and
 * must be changed together. The "start" and "resurrection" sheets are literals too, and have no
 * counterpart among the files.
 */
#pragma once
// One map's worth of records for every map sub-table that has a file and for the nature table, written
// both as table files and as the workbooks the same tables read in the workbook mode.

#include "client/table/CsMapCharLightMng.h"
#include "client/table/CsNatureMng.h"
#include "client/table/WorkbookPath.h"

#include "MapTableFiles.h"
#include "WorkbookRoundTrip.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace table_test {

using test::Cell;

// A text cell of a record's wide field.
inline Cell Wide(const wchar_t* szText)
{
    return Cell(std::wstring(szText));
}
// Widens char by char without decoding, so it suits ASCII paths and file names only.
inline Cell Narrow(const char* szText)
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

inline MapData MakeMapData(const wchar_t* szName)
{
    // The values are mostly distinct, with some negative, so that swapped columns or a lost sign
    // show up when the tables are compared.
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

    // Filled by position, so the order must follow the fields of sPORTAL: portal id 21 comes first
    // and map id 3 third.
    d.kPortal = { 21, 1, 3, 4, 5, 6, 7, 800, -900, 100, 1, 50, 51, 1300, 1400 };

    d.kRegion = Region(3, 100, -200, 300, szName);
    SetText(d.kRegion.szName2, L"square");
    SetText(d.kRegion.szBGM, "square.mp3");
    for (int i = 0; i < 5; ++i)
        d.kRegion.aValue[i] = static_cast<int16_t>(7 + i);
    // The first value is the map id, the same 3 as in the other records.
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

    // The cycle of 90 minutes is the sum of the two phases, 30 and 60.
    d.kZone = Zone(3, 500, 600, 800, 90, { { 30, 1 }, { 60, 2 } });
    // Only the second phase gets a value, a negative one, so the two phases differ in this field
    // as well.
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
    // Multiples of 0.25, like the 1.5 + i below, are exact in binary, so they can pass through a
    // double cell and back without rounding.
    for (int i = 0; i < CsMapCharLightMng::sLIGHT::kCommonCount; ++i)
        d.kDirectional.afCommon[i] = 0.25f * i;
    for (int i = 0; i < CsMapCharLightMng::sLIGHT::kDirectionalCount; ++i)
        d.kDirectional.afType[i] = 1.5f + i;
    // Starts as a copy so that both lights share the map id and the common values; the switches
    // and the type are then changed.
    d.kPoint = d.kDirectional;
    d.kPoint.nSwitch1 = 0;
    d.kPoint.nSwitch2 = 1;
    d.kPoint.nType = CsMapCharLightMng::LIGHT_POINT;
    // A point light stores fewer floats, in the file and in the sheet alike. The ones left over
    // from the copy are cleared, because a loaded point light has no source for them.
    for (int i = CsMapCharLightMng::sLIGHT::kPointCount; i < CsMapCharLightMng::sLIGHT::kDirectionalCount; ++i)
        d.kPoint.afType[i] = 0.0f;

    // The natures are 16 and 17, with values 50 to 60 and 150 to 160.
    for (int n = 0; n < 2; ++n) {
        d.aNature[n].nNature = static_cast<int16_t>(16 + n);
        for (int i = 0; i < 11; ++i)
            d.aNature[n].aValue[i] = static_cast<int16_t>((n + 1) * 100 - 50 + i);
    }
    return d;
}

inline std::string CharLightFile(const MapData& d)
{
    test::TableFileWriter kFile;
    // One group holding two lights. Each light is preceded by its type, and the number of bytes
    // that follow depends on that type.
    kFile.Count(1).Count(2);
    kFile.I32(CsMapCharLightMng::LIGHT_DIRECTIONAL);
    // Copies from the start of the record up to the size for its type, so the file relies on the
    // record's memory layout.
    kFile.Bytes().Bytes(&d.kDirectional, CsMapCharLightMng::kDirectionalLightSize);
    kFile.I32(CsMapCharLightMng::LIGHT_POINT);
    kFile.Bytes().Bytes(&d.kPoint, CsMapCharLightMng::kPointLightSize);
    return kFile.Str();
}

inline test::TableFileSet MapFiles(const MapData& d, const std::string& kFolder)
{
    test::TableFileSet kFiles;
    // The monster entry repeats the ids 500 and 3 of d.kMonster, and the object file holds map 3,
    // object 7 with one group of two entries and one of a single entry. WriteMapWorkbooks repeats
    // these object numbers.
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
inline std::vector<Cell> LightRow(const CsMapCharLightMng::sLIGHT& k)
{
    std::vector<Cell> vecRow = { k.nMapId, k.nSwitch1, k.nSwitch2, k.nSwitch3, k.nType };
    for (float f : k.afCommon)
        vecRow.emplace_back(static_cast<double>(f));
    // Type 0 gets the directional count and any other type the point count, so a point light's row
    // is shorter.
    const int nCount = k.nType == 0 ? CsMapCharLightMng::sLIGHT::kDirectionalCount : CsMapCharLightMng::sLIGHT::kPointCount;
    for (int i = 0; i < nCount; ++i)
        vecRow.emplace_back(static_cast<double>(k.afType[i]));
    return vecRow;
}

// Every workbook the map tables and the nature table read, holding the same records as MapFiles. The
// "QV_Base" workbook is kBase with the map's open index in row nMapInfoRow of its "MapInfo" sheet and the
// nature sheet added: the base table reads other sheets of it (and every row of "MapInfo").
inline void WriteMapWorkbooks(const MapData& d, bool bKorean, test::WorkbookWriter kBase = {}, int nMapInfoRow = 2)
{
    const CsMapListMng::sMAP& m = d.kMap;
    test::WorkbookWriter kList;
    kList.Sheet(L"list").Row(0, { 4 }).Row(1, { L"heading" });
    // Columns 5 and 6 hold the Korean name and the other language's name, in that order. szName is
    // the name for the country being tested, so it goes into column 5 or 6 depending on bKorean.
    kList.Row(2, { m.nMapId, Narrow(m.szMapPath), Narrow(m.szCol2), m.nCol3, m.nCol4,
                   Wide(bKorean ? m.szName : m.szName2), Wide(bKorean ? m.szName2 : m.szName), Narrow(m.szBGM),
                   m.nCol8, m.nCol9, m.nCol10, m.nCol11, m.nCol12, m.nCol13, m.nCol14 });
    ASSERT_TRUE(SaveWorkbook(kList, GetWorkbookPath("MapList")));

    // The map list sheet has no cell for the open index. It is found here through the map id in
    // column 3, so this row is needed for nOpenIndex to match the file's 12.
    kBase.Sheet(L"MapInfo").Row(nMapInfoRow, { m.nOpenIndex, Cell(), Cell(), m.nMapId });
    kBase.Sheet(bKorean ? L"New자연속성" : L"New_Natural_Nature").Row(0, { L"heading" });
    // The sheet does not state the nature's number: column 0 is a text without meaning. The load
    // has to take it from the position, row 2 for nature 16 and row 3 for nature 17.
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
    // The two names swap columns by language in the same way as in the map list.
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
    // Six cells describe the zone and each phase adds four, so the two phases fill columns 6 to 9
    // and 10 to 13. The order within a phase is not that of the file record, where the minutes
    // come first.
    std::vector<Cell> vecZone = { z.nMapId, z.nCycleMinutes, z.nCenterX, z.nCenterY, z.nRadius, z.nPhaseCount };
    for (const CsWeatherMng::sPHASE& ph : d.kZone.vecPhase)
        vecZone.insert(vecZone.end(), { ph.nKind, ph.nLevel, ph.nMinutes, ph.nValue });
    kMap.Sheet(L"Weather").Row(0, { 1 }).Row(2, vecZone);
    // A row is one group: map id, object key, then three cells for each entry. Both rows have map
    // 3 and key 7, so the second must be added to the same object as another group, not replace
    // the first. The cells are in the order 1, 2, 3, whereas the file holds 1, 3, 2.
    kMap.Sheet(L"Object").Row(0, { L"heading" }).Row(2, { 3, 7, 1, 2, 3, 4, 5, 6 }).Row(3, { 3, 7, 9, 8, 7 });
    const CsMapNpcMng::sMAP_NPC& n = d.kNpc;
    kMap.Sheet(L"npc").Row(0, { 5 }).Row(2, { n.nNpcId, n.nMapId, n.nX, n.nY, static_cast<double>(n.fValue) });
    const CsMapMonsterMng::sINFO& mo = d.kMonster;
    // The six aCol4 values take columns 4 to 9, which puts the spawn kind in column 10 and the
    // flag in column 11.
    std::vector<Cell> vecMonster = { mo.nMapId, mo.nMonsterId, mo.nX, mo.nY };
    for (int32_t nValue : mo.aCol4)
        vecMonster.emplace_back(nValue);
    vecMonster.insert(vecMonster.end(), { mo.nSpawnKind, mo.nFlag });
    kMap.Sheet(L"monster").Row(0, { 3 }).Row(2, vecMonster);
    // Map 3 has two rows with a row of map id 0 between them, so a load that stopped at the 0
    // would miss the second.
    kMap.Sheet(L"start").Row(0, { 4 }).Row(2, { 3, 1, 2, 3, 4 }).Row(3, { 0, 9, 9, 9, 9 }).Row(4, { 3, 5, 6, 7, 300 });
    kMap.Sheet(L"resurrection").Row(0, { 1 }).Row(2, { 3, -1, -2, -3 });
    ASSERT_TRUE(SaveWorkbook(kMap, GetMapWorkbookPath()));

    test::WorkbookWriter kLight;
    // The sheet has no count or size: the type in column 4 tells how many floats of the row belong
    // to the light.
    kLight.Sheet(L"CharLight").Row(0, { 2 }).Row(2, LightRow(d.kDirectional)).Row(3, LightRow(d.kPoint));
    ASSERT_TRUE(SaveWorkbook(kLight, GetWorkbookPath("MapCharLight")));
}

} // namespace table_test
