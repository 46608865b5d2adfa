#pragma once
// The map list (a map sub-table): one record per map of the world with its map file, names, music and
// its index in the player's set of opened maps.
//
// File "MapList.bin": one plain section of sMAP under its map id. Unlike most tables the FIRST record of
// a map id stays; a later one is dropped. Load mode 1 copies the records of the manager g_pMapListMng
// points to (when that is another manager).
//
// Workbook mode: sheet "list" of the "MapList" workbook (version 4), where a later row of a map id
// replaces the earlier one, then the open-map indexes from sheet "MapInfo" of "QV_Base". A map that
// "MapInfo" does not name keeps open-map index 0.

#include "client/table/CsTableBase.h"
#include "client/table/RecordLookup.h"

#include <cstddef>
#include <cstdint>

class CsMapListMng : public CsTableBase {
public:
    struct sMAP {
        int32_t nMapId;          // the key
        int32_t nCol3;
        int32_t nCol4;
        char szCol2[64];
        char szMapPath[260];     // the map file
        wchar_t szName[64];      // shown where no named region applies
        wchar_t szName2[64];
        char szBGM[64];          // music of the map; a region may play its own instead
        int32_t nCol8;
        uint16_t nOpenIndex;     // position in the player's set of opened maps
        int16_t nCol9;
        int16_t nCol10;
        int16_t nCol11;
        int16_t nCol12;
        int16_t nCol13;
        int16_t nCol14;
        uint16_t nPad674;
    };

    // The record of a map id, or null.
    const sMAP* FindMap(int32_t nMapId) const;
    bool HasMap(int32_t nMapId) const;
    // The open-map index of the map; 0 when absent (the same as a map whose index is 0).
    uint16_t GetOpenIndex(int32_t nMapId) const;
    // The first record (ascending map id) whose map file has the same file name as the path, comparing
    // only what follows the last '/' or '\' and ignoring letter case; null for a null path or no match.
    const sMAP* FindMapByFileName(const char* szPath) const;

    // Map id to record.
    const CsRecordMap<sMAP>& GetMapListMap() const { return m_mapMap; }

    void Delete() override;

protected:
    const char* _GetFileName() const override { return "MapList.bin"; }
    bool _ReadFile(CsTableReader& kReader) override;
    bool _LoadExcel() override;
    bool _LoadOtherMode(int nMode) override;

private:
    // Stores a copy unless the map id is there already.
    void _Insert(const sMAP& kRecord);
    void _LoadListExcel();
    void _LoadOpenIndexExcel();

    CsRecordMap<sMAP> m_mapMap;
};

static_assert(sizeof(CsMapListMng::sMAP) == 676);
static_assert(offsetof(CsMapListMng::sMAP, nCol3) == 4);
static_assert(offsetof(CsMapListMng::sMAP, nCol4) == 8);
static_assert(offsetof(CsMapListMng::sMAP, szCol2) == 12);
static_assert(offsetof(CsMapListMng::sMAP, szMapPath) == 76);
static_assert(offsetof(CsMapListMng::sMAP, szName) == 336);
static_assert(offsetof(CsMapListMng::sMAP, szName2) == 464);
static_assert(offsetof(CsMapListMng::sMAP, szBGM) == 592);
static_assert(offsetof(CsMapListMng::sMAP, nCol8) == 656);
static_assert(offsetof(CsMapListMng::sMAP, nOpenIndex) == 660);
static_assert(offsetof(CsMapListMng::sMAP, nCol9) == 662);
static_assert(offsetof(CsMapListMng::sMAP, nCol14) == 672);

extern CsMapListMng* g_pMapListMng;
