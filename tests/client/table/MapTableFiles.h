/*
 * Turns lists of map records into the byte strings of the map tables' files. Small builders fill
 * the fields a test cares about and leave the others zero, and the file writers then put counts,
 * keys and records in the order the tables read them. Flat tables are one counted section, grouped
 * tables add an outer count, and weather, objects and monsters nest further. Counts come from the
 * vectors' sizes, except a weather zone's phase count, which is part of its record.
 */
#pragma once
// Writers of the map sub-tables' files, for the tests of each sub-table and of the map table group.

#include "client/table/CsMapListMng.h"
#include "client/table/CsMapMonsterMng.h"
#include "client/table/CsMapNpcMng.h"
#include "client/table/CsMapObjectMng.h"
#include "client/table/CsMapPortalMng.h"
#include "client/table/CsMapRegionMng.h"
#include "client/table/CsWeatherMng.h"

#include "TableTestFolder.h"

#include <string>
#include <utility>
#include <vector>

namespace table_test {

// The names, the music and the numbered columns stay zero; MakeMapData fills them in afterwards.
inline CsMapListMng::sMAP MapRecord(int32_t nMapId, const char* szPath, uint16_t nOpenIndex = 0)
{
    CsMapListMng::sMAP kMap{};
    kMap.nMapId = nMapId;
    SetText(kMap.szMapPath, szPath);
    kMap.nOpenIndex = nOpenIndex;
    return kMap;
}

inline CsMapPortalMng::sPORTAL Portal(int32_t nMapId, int32_t nPortalId, int32_t nObjectKey = 0)
{
    CsMapPortalMng::sPORTAL kPortal{};
    kPortal.nMapId = nMapId;
    kPortal.nPortalId = nPortalId;
    kPortal.nObjectKey = nObjectKey;
    return kPortal;
}

inline CsMapRegionMng::sREGION Region(int32_t nMapId, int32_t nX, int32_t nY, int32_t nRadius, const wchar_t* szName)
{
    CsMapRegionMng::sREGION kRegion{};
    kRegion.nMapId = nMapId;
    kRegion.nCenterX = nX;
    kRegion.nCenterY = nY;
    kRegion.nRadius = nRadius;
    SetText(kRegion.szName, szName);
    return kRegion;
}

// A file of groups, each a count and plain records.
template <typename T> std::string GroupedFile(const std::vector<std::vector<T>>& vecGroups)
{
    // Two groups of one and three records give the counts 2, 1 and 3, the last two each directly
    // before their group's records. T cannot be deduced from nested braces, so such a caller has
    // to name it.
    test::TableFileWriter kFile;
    kFile.Count(static_cast<int32_t>(vecGroups.size()));
    for (const std::vector<T>& vecGroup : vecGroups)
        kFile.PlainSection(vecGroup);
    return kFile.Str();
}

inline std::string MapListFile(const std::vector<CsMapListMng::sMAP>& vecMaps)
{
    return test::TableFileWriter().PlainSection(vecMaps).Str();
}

inline std::string MapNpcFile(const std::vector<CsMapNpcMng::sMAP_NPC>& vecNpcs)
{
    return test::TableFileWriter().PlainSection(vecNpcs).Str();
}

// "MapRegion.bin": three grouped sections.
inline std::string MapRegionFile(const std::vector<std::vector<CsMapRegionMng::sREGION>>& vecRegions,
                                 const std::vector<std::vector<CsMapRegionMng::sLIMIT_EVO>>& vecLimitEvo = {},
                                 const std::vector<std::vector<CsMapRegionMng::sBUFF_REGION>>& vecBuff = {})
{
    // An omitted section still writes its group count of 0, which keeps the three sections in
    // their places.
    return GroupedFile(vecRegions) + GroupedFile(vecLimitEvo) + GroupedFile(vecBuff);
}

// A weather zone with its phases (the zone's phase count is written as given).
struct WeatherZone {
    CsWeatherMng::sZONE_INFO kInfo;
    std::vector<CsWeatherMng::sPHASE> vecPhase;
};

inline WeatherZone Zone(int32_t nMapId, int32_t nX, int32_t nY, int32_t nRadius, int32_t nCycleMinutes,
                        std::vector<std::pair<uint32_t, uint8_t>> vecPhases)
{
    WeatherZone kZone{};
    kZone.kInfo = { nMapId, nX, nY, nRadius, static_cast<int32_t>(vecPhases.size()), nCycleMinutes };
    // The fourth value is ten times the kind, cut to 8 bits: kind 2 gives 20, but kind 26 would
    // give 4.
    for (const auto& [nMinutes, nKind] : vecPhases)
        kZone.vecPhase.push_back({ nMinutes, 0, nKind, static_cast<uint8_t>(nKind * 10), 0 });
    return kZone;
}

inline std::string WeatherFile(const std::vector<std::vector<WeatherZone>>& vecGroups)
{
    test::TableFileWriter kFile;
    kFile.Count(static_cast<int32_t>(vecGroups.size()));
    for (const std::vector<WeatherZone>& vecZones : vecGroups) {
        kFile.Count(static_cast<int32_t>(vecZones.size()));
        for (const WeatherZone& kZone : vecZones) {
            // The record already contains the phase count, so none is written before the phases.
            // Changing kInfo or vecPhase after Zone() makes the two disagree.
            kFile.Record(kZone.kInfo);
            for (const CsWeatherMng::sPHASE& kPhase : kZone.vecPhase)
                kFile.Record(kPhase);
        }
    }
    return kFile.Str();
}

// "MapObject.bin": maps → objects → groups → entries {a, b, c}, written a, c, b.
struct MapObjectEntry {
    int32_t nMapId;
    std::vector<std::pair<int32_t, std::vector<std::vector<CsMapObjectMng::sENTRY>>>> vecObjects;
};

inline std::string MapObjectFile(const std::vector<MapObjectEntry>& vecMaps)
{
    test::TableFileWriter kFile;
    kFile.Count(static_cast<int32_t>(vecMaps.size()));
    for (const MapObjectEntry& kMap : vecMaps) {
        kFile.I32(kMap.nMapId).Count(static_cast<int32_t>(kMap.vecObjects.size()));
        for (const auto& [nKey, vecGroups] : kMap.vecObjects) {
            kFile.I32(nKey).Count(static_cast<int32_t>(vecGroups.size()));
            for (const auto& vecEntries : vecGroups) {
                kFile.Count(static_cast<int32_t>(vecEntries.size()));
                // Written field by field because the file order differs from the record's: the
                // entry {1, 2, 3} goes out as 1, 3, 2.
                for (const CsMapObjectMng::sENTRY& kEntry : vecEntries)
                    kFile.I32(kEntry.a).I32(kEntry.c).I32(kEntry.b);
            }
        }
    }
    return kFile.Str();
}

// The vertical position, the aCol4 values and the flag stay zero until the caller sets them.
inline CsMapMonsterMng::sINFO Placement(int32_t nMapId, int32_t nMonsterId, int32_t nX, int32_t nSpawnKind = 0)
{
    CsMapMonsterMng::sINFO kInfo{};
    kInfo.nMapId = nMapId;
    kInfo.nMonsterId = nMonsterId;
    kInfo.nX = nX;
    kInfo.nSpawnKind = nSpawnKind;
    return kInfo;
}

// "MapMonsterList.bin": monsters → groups (keyed by a map id the reader ignores) → placements.
struct MonsterEntry {
    int32_t nMonsterId;
    std::vector<std::pair<int32_t, std::vector<CsMapMonsterMng::sINFO>>> vecGroups;
};

inline std::string MapMonsterFile(const std::vector<MonsterEntry>& vecMonsters)
{
    test::TableFileWriter kFile;
    kFile.Count(static_cast<int32_t>(vecMonsters.size()));
    for (const MonsterEntry& kMonster : vecMonsters) {
        // The monster id stands here and again inside each placement. Nothing checks that they
        // agree, so the caller has to pass the same id in both.
        kFile.I32(kMonster.nMonsterId).Count(static_cast<int32_t>(kMonster.vecGroups.size()));
        for (const auto& [nGroupKey, vecPlacements] : kMonster.vecGroups)
            kFile.I32(nGroupKey).PlainSection(vecPlacements);
    }
    return kFile.Str();
}

} // namespace table_test
