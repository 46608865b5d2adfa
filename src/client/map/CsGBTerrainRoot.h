#pragma once
// The root of the loaded map's terrain (g_pTerrainRoot). So far only what map objects read of the
// loaded map: its header record, the fog property objects take and the map lights.

#include "client/map/CsGBLightMng.h"

#include "engine/main/object/NiPointer.h"
#include "engine/main/scene/NiFogProperty.h"
#include "engine/system/NiMemObject.h"

#include <cstddef>
#include <cstdint>

class CsGBTerrainRoot : public NiMemObject
{
public:
    // The map header ("RootInfo", 700 bytes, little-endian).
    struct sINFO
    {
        uint32_t dwVersion;
        int32_t nGridX;
        int32_t nLeafVertexX;
        int32_t nGridY;
        int32_t nLeafVertexY;
        float fUnused;
        int32_t nCellSize;
        int32_t nTreeDepth;
        int32_t nLeavesPerSide;
        int32_t nLeafCount;
        uint16_t szToolText[260];
        int32_t aToolValues[2];
        float fTexCoordStep;
        int32_t aToolValues2[4];
        uint8_t aToolBytes[2];
        uint8_t aPad[2];
        int32_t nToolValue;
        uint32_t dwMaxObjectID;
        float afFogColor[3];
        float fFogStart;
        float fFogEndTerrain;
        float fFogEnd;
        float fObjectViewDistance;
        float fTerrainViewDistance;
        uint32_t dwMapID;
        uint8_t aUnused[12];
        float afBackground[3];
        int32_t nCellObjectRange;
        int32_t nCellObjectSize;
        uint8_t aUnused2[32];
    };

    CsGBTerrainRoot();  // becomes g_pTerrainRoot
    ~CsGBTerrainRoot(); // clears g_pTerrainRoot
    CsGBTerrainRoot(const CsGBTerrainRoot&) = delete;
    CsGBTerrainRoot& operator=(const CsGBTerrainRoot&) = delete;

    sINFO& GetInfo() { return m_Info; }
    int32_t GetMapID() const { return static_cast<int32_t>(m_Info.dwMapID); }
    NiFogProperty* GetFogProperty() const { return m_spFogProperty; }
    void SetFogProperty(NiFogProperty* pFog) { m_spFogProperty = pFog; }
    CsGBLightMng& GetLightMng() { return m_LightMng; }

private:
    sINFO m_Info{};
    NiPointer<NiFogProperty> m_spFogProperty;
    CsGBLightMng m_LightMng;
};

static_assert(sizeof(CsGBTerrainRoot::sINFO) == 700);
static_assert(offsetof(CsGBTerrainRoot::sINFO, nLeafCount) == 36);
static_assert(offsetof(CsGBTerrainRoot::sINFO, szToolText) == 40);
static_assert(offsetof(CsGBTerrainRoot::sINFO, aToolValues) == 560);
static_assert(offsetof(CsGBTerrainRoot::sINFO, fTexCoordStep) == 568);
static_assert(offsetof(CsGBTerrainRoot::sINFO, aToolValues2) == 572);
static_assert(offsetof(CsGBTerrainRoot::sINFO, aToolBytes) == 588);
static_assert(offsetof(CsGBTerrainRoot::sINFO, nToolValue) == 592);
static_assert(offsetof(CsGBTerrainRoot::sINFO, dwMaxObjectID) == 596);
static_assert(offsetof(CsGBTerrainRoot::sINFO, afFogColor) == 600);
static_assert(offsetof(CsGBTerrainRoot::sINFO, fFogStart) == 612);
static_assert(offsetof(CsGBTerrainRoot::sINFO, fTerrainViewDistance) == 628);
static_assert(offsetof(CsGBTerrainRoot::sINFO, dwMapID) == 632);
static_assert(offsetof(CsGBTerrainRoot::sINFO, afBackground) == 648);
static_assert(offsetof(CsGBTerrainRoot::sINFO, nCellObjectRange) == 660);
static_assert(offsetof(CsGBTerrainRoot::sINFO, nCellObjectSize) == 664);
static_assert(offsetof(CsGBTerrainRoot::sINFO, aUnused2) == 668);

extern CsGBTerrainRoot* g_pTerrainRoot;
