#pragma once
// The character lights of the maps (a map sub-table): per map the lights that shine on characters, from
// which the world engine builds a directional light (type 0) or a point light (type 1).
//
// File "MapCharLight.bin": a group count; per group a light count; per light an int32 type word and the
// light record, 108 bytes for type 0 and 84 bytes for type 1. Each light goes to the list of the map id
// in its first field; the groups only structure the file. Any other type word has no record size, so the
// file cannot be read on: it is malformed.
//
// Workbook mode: sheet "CharLight" of the "MapCharLight" workbook (version 2), one light per row from
// row 3; a row whose map id reads 0 is skipped.

#include "client/table/CsTableBase.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

class CsMapCharLightMng : public CsTableBase {
public:
    enum eLIGHT_TYPE : int32_t { LIGHT_DIRECTIONAL = 0, LIGHT_POINT = 1 };

    // A light. A directional light is the whole 108 bytes; a point light only its first 84 (the last
    // six type values are zero).
    struct sLIGHT {
        static constexpr int kCommonCount = 10;
        static constexpr int kDirectionalCount = 13;
        static constexpr int kPointCount = 7;

        int32_t nMapId;
        uint8_t nSwitch1;
        uint8_t nSwitch2;
        uint16_t nPad6;
        int32_t nType;                          // eLIGHT_TYPE
        uint8_t nSwitch3;
        uint8_t aPad13[3];
        float afCommon[kCommonCount];
        float afType[kDirectionalCount];        // kPointCount used by a point light
    };
    static constexpr size_t kDirectionalLightSize = sizeof(sLIGHT);
    static constexpr size_t kPointLightSize = offsetof(sLIGHT, afType) + sLIGHT::kPointCount * sizeof(float);

    // The lights of one map, in load order.
    struct sMAP_LIGHT {
        // Appends a copy of the light: the whole record for type 0, its first 84 bytes for any other.
        void AddLight(const sLIGHT& kLight);
        std::vector<sLIGHT> vecLight;
    };

    // The lights of a map; an empty holder when the map has none.
    const sMAP_LIGHT& GetLightList(int32_t nMapId) const;
    // Map id to lights.
    const std::map<int32_t, sMAP_LIGHT>& GetLightMap() const { return m_mapLight; }

    void Delete() override;

protected:
    const char* _GetFileName() const override { return "MapCharLight.bin"; }
    bool _ReadFile(CsTableReader& kReader) override;
    bool _LoadExcel() override;

private:
    std::map<int32_t, sMAP_LIGHT> m_mapLight;
};

static_assert(sizeof(CsMapCharLightMng::sLIGHT) == 108);
static_assert(offsetof(CsMapCharLightMng::sLIGHT, nSwitch1) == 4);
static_assert(offsetof(CsMapCharLightMng::sLIGHT, nSwitch2) == 5);
static_assert(offsetof(CsMapCharLightMng::sLIGHT, nType) == 8);
static_assert(offsetof(CsMapCharLightMng::sLIGHT, nSwitch3) == 12);
static_assert(offsetof(CsMapCharLightMng::sLIGHT, afCommon) == 16);
static_assert(offsetof(CsMapCharLightMng::sLIGHT, afType) == 56);
static_assert(CsMapCharLightMng::kPointLightSize == 84);

extern CsMapCharLightMng* g_pMapCharLightMng;
