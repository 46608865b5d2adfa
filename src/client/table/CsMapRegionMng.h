#pragma once
// The map regions (a map sub-table): three kinds of circular zones per map. Named regions (the area name
// shown and the music played while the player is inside), zones where a partner's evolution is limited,
// and buff regions.
//
// File "MapRegion.bin", three grouped sections in this order, each a group count and per group an int32
// record count and that many records: sREGION, sLIMIT_EVO, sBUFF_REGION. Each record is appended to the
// list of its map id (offset 0; offset 4 for a buff region); the groups have no key of their own.
//
// A position lies in a circle when the radius is greater than its distance from the centre: a point on
// the circle is outside. Lists keep file order, and the first region that holds a position is current.
//
// Workbook mode: sheets "region", "LimitEvo" and, when it opens, "Buff_Region" of the Map workbook, each
// of version 1. A wrong version stops the reading (what was read stays) and the load still succeeds.

#include "client/table/CsTableBase.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

class CsMapRegionMng : public CsTableBase {
public:
    struct sREGION {
        int32_t nMapId;
        int32_t nCenterX;
        int32_t nCenterY;
        int32_t nRadius;
        wchar_t szName[128];    // shown while inside; empty: the map's name
        wchar_t szName2[128];
        char szBGM[64];         // music while inside; empty: the map's music
        int16_t aValue[5];      // columns 7 to 11
        uint16_t nPad602;
    };

    struct sLIMIT_EVO {
        int32_t nMapId;
        int32_t nCenterX;
        int32_t nCenterY;
        int32_t nRadius;
    };

    struct sBUFF_REGION {
        int32_t nCol0;
        int32_t nMapId;
        int32_t nCol2;
        int32_t nCol3;
        int32_t nCol4;
        int32_t nCol5;
        int32_t nCol6;
        int32_t nCol10;
        int32_t nCol11;
        int32_t nCol7;
        int32_t nCol8;
        int32_t nCol9;
        int32_t nCol12;
        uint8_t aReserved[28];  // carries nothing
    };

    using RegionList = std::vector<sREGION>;
    using LimitEvoList = std::vector<sLIMIT_EVO>;
    using BuffRegionList = std::vector<sBUFF_REGION>;

    // The lists of a map, in file order; an empty list when the map has none.
    const RegionList& GetRegionList(int32_t nMapId) const;
    const LimitEvoList& GetLimitEvoList(int32_t nMapId) const;
    const BuffRegionList& GetBuffRegionList(int32_t nMapId) const;

    // True when the point lies strictly inside the circle (radius greater than the distance).
    static bool IsInCircle(int32_t nCenterX, int32_t nCenterY, int32_t nRadius, double dX, double dY);
    // The first region of the list that holds the point, or null.
    static const sREGION* FindRegion(const RegionList& kList, double dX, double dY);
    // True when one zone of the list holds the point (the partner tests its position cut to integers).
    static bool IsInLimitEvoArea(const LimitEvoList& kList, int32_t nX, int32_t nY);

    void Delete() override;

protected:
    const char* _GetFileName() const override { return "MapRegion.bin"; }
    bool _ReadFile(CsTableReader& kReader) override;
    bool _LoadExcel() override;

private:
    // Each false when a wrong version stopped the reading.
    bool _LoadRegionExcel(const char* szPath);
    bool _LoadLimitEvoExcel(const char* szPath);
    bool _LoadBuffRegionExcel(const char* szPath);

    std::map<uint32_t, RegionList> m_mapRegion;
    std::map<uint32_t, LimitEvoList> m_mapLimitEvo;
    std::map<uint32_t, BuffRegionList> m_mapBuffRegion;
};

static_assert(sizeof(CsMapRegionMng::sREGION) == 604);
static_assert(offsetof(CsMapRegionMng::sREGION, nCenterX) == 4);
static_assert(offsetof(CsMapRegionMng::sREGION, nRadius) == 12);
static_assert(offsetof(CsMapRegionMng::sREGION, szName) == 16);
static_assert(offsetof(CsMapRegionMng::sREGION, szName2) == 272);
static_assert(offsetof(CsMapRegionMng::sREGION, szBGM) == 528);
static_assert(offsetof(CsMapRegionMng::sREGION, aValue) == 592);
static_assert(sizeof(CsMapRegionMng::sLIMIT_EVO) == 16);
static_assert(offsetof(CsMapRegionMng::sLIMIT_EVO, nRadius) == 12);
static_assert(sizeof(CsMapRegionMng::sBUFF_REGION) == 80);
static_assert(offsetof(CsMapRegionMng::sBUFF_REGION, nMapId) == 4);
static_assert(offsetof(CsMapRegionMng::sBUFF_REGION, nCol10) == 28);
static_assert(offsetof(CsMapRegionMng::sBUFF_REGION, nCol7) == 36);
static_assert(offsetof(CsMapRegionMng::sBUFF_REGION, nCol12) == 48);
static_assert(offsetof(CsMapRegionMng::sBUFF_REGION, aReserved) == 52);

extern CsMapRegionMng* g_pMapRegionMng;
