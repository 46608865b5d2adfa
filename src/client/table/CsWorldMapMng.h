#pragma once
// The world map table: the worlds of the world map screen (names, description, kind) and the areas, one
// per map, with the world each belongs to. After loading every area is linked to its world and the worlds
// are sorted into two lists by kind, from which the map windows draw.
//
// File "WorldMap.bin": a plain section of sWORLD_INFO, then a plain section of sAREA, each under its
// 16-bit id; a later record of an id replaces the earlier one. An area whose world has no record belongs
// to no world's list.
//
// Workbook mode: sheets "QV_WorldMap" and "QV_AreaMap" of the "QV_WorldMap" workbook, every row from
// row 3 (a row of id 0 is stored as world or area 0); the area's scales are their column's number times
// the single-precision value nearest to 0.001, applied in double.

#include "client/table/CsTableBase.h"
#include "client/table/RecordLookup.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CsWorldMapMng : public CsTableBase {
public:
    // The kind of the worlds of the first list.
    static constexpr uint8_t kFirstListKind = 1;

    struct sWORLD_INFO {
        uint16_t nWorldId;       // the key
        wchar_t szName[48];
        wchar_t szDesc[256];
        uint8_t nKind;           // kFirstListKind or other
        uint8_t nPad611;
        int16_t nCol6;
        int16_t nCol7;
    };

    struct sAREA {
        uint16_t nAreaId;        // the map id, the key
        wchar_t szName[48];
        wchar_t szDesc[256];
        uint8_t nWorldId;
        uint8_t nMiniMapMode;    // 0 the map's mini-map picture, 4 the empty-zone picture, else none
        int32_t nCol10;
        int16_t nCol12;
        int16_t nCol13;
        float afScale[3];        // columns 17 to 19 × 0.001
    };

    // A world and its areas (ascending area id), which the file does not store.
    struct sWORLD {
        sWORLD_INFO kInfo{};
        std::vector<const sAREA*> vecArea;
        const std::vector<const sAREA*>& GetAreaList() const { return vecArea; }
    };

    // The record of an id, or null.
    const sWORLD* GetWorld(uint16_t nWorldId) const;
    const sAREA* GetArea(uint16_t nAreaId) const;
    bool HasArea(uint16_t nAreaId) const;
    // Copies of the names; empty when the id is absent.
    std::wstring GetWorldName(uint16_t nWorldId) const;
    std::wstring GetAreaName(uint16_t nAreaId) const;
    // The worlds whose kind is not kFirstListKind, in ascending id (the zone map window draws these).
    const std::vector<const sWORLD*>& GetWorldList() const { return m_vecOtherWorld; }
    // The worlds of kind kFirstListKind, in ascending id.
    const std::vector<const sWORLD*>& GetFirstKindWorldList() const { return m_vecFirstKindWorld; }

    const CsRecordMap<sWORLD>& GetWorldMap() const { return m_mapWorld; }
    const CsRecordMap<sAREA>& GetAreaMap() const { return m_mapArea; }

    void Delete() override;

protected:
    const char* _GetFileName() const override { return "WorldMap.bin"; }
    bool _ReadFile(CsTableReader& kReader) override;
    bool _LoadExcel() override;

private:
    // Links the areas to their worlds and sorts the worlds into the two lists.
    void _Link();

    CsRecordMap<sWORLD> m_mapWorld;
    CsRecordMap<sAREA> m_mapArea;
    std::vector<const sWORLD*> m_vecFirstKindWorld;
    std::vector<const sWORLD*> m_vecOtherWorld;
};

static_assert(sizeof(CsWorldMapMng::sWORLD_INFO) == 616);
static_assert(offsetof(CsWorldMapMng::sWORLD_INFO, szName) == 2);
static_assert(offsetof(CsWorldMapMng::sWORLD_INFO, szDesc) == 98);
static_assert(offsetof(CsWorldMapMng::sWORLD_INFO, nKind) == 610);
static_assert(offsetof(CsWorldMapMng::sWORLD_INFO, nCol6) == 612);
static_assert(offsetof(CsWorldMapMng::sWORLD_INFO, nCol7) == 614);
static_assert(sizeof(CsWorldMapMng::sAREA) == 632);
static_assert(offsetof(CsWorldMapMng::sAREA, szName) == 2);
static_assert(offsetof(CsWorldMapMng::sAREA, szDesc) == 98);
static_assert(offsetof(CsWorldMapMng::sAREA, nWorldId) == 610);
static_assert(offsetof(CsWorldMapMng::sAREA, nMiniMapMode) == 611);
static_assert(offsetof(CsWorldMapMng::sAREA, nCol10) == 612);
static_assert(offsetof(CsWorldMapMng::sAREA, nCol12) == 616);
static_assert(offsetof(CsWorldMapMng::sAREA, nCol13) == 618);
static_assert(offsetof(CsWorldMapMng::sAREA, afScale) == 620);

extern CsWorldMapMng* g_pWorldMapMng;
