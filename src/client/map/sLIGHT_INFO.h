#pragma once
// The light records of a map: the 68-byte information record every light has, followed in the map's
// "LightInfo" block by the 52-byte block of a directional light (type 0) or the 28-byte block of a point
// light (type 1). The layouts are those of the file; each light object keeps copies of its records.

#include <cstddef>
#include <cstdint>

struct sLIGHT_INFO {
    enum eTYPE : int32_t { DIRECTIONAL = 0, POINT = 1 };

    int32_t s_nType = DIRECTIONAL;   // no default in the file; a new record is directional
    uint8_t s_bEnabled = 1;          // sorted into the object and character lists at all
    uint8_t s_bCastShadow = 0;       // a candidate shadow light
    uint8_t s_bReserved6 = 1;        // kept, not read
    uint8_t s_bAffectsObjects = 1;   // shines on map objects
    uint8_t s_bAffectsCharacters = 0;
    uint8_t s_bMainLight = 0;        // the map's main light
    uint8_t s_aPad10[2] = {};
    float s_afDiffuse[3] = {0.3f, 0.3f, 0.3f};
    float s_afAmbient[3] = {0.9f, 0.9f, 0.9f};
    float s_fDimmer = 1.0f;
    float s_afSpecular[3] = {1.0f, 1.0f, 1.0f};
    uint8_t s_aReserved52[16] = {};  // kept, not read
};

struct sLIGHT_DIR_INFO {
    // Row major; the rotation about z by -pi/2.
    float s_afRotation[9] = {0.0f, -1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    float s_afKept[3] = {0.0f, 0.0f, 8000.0f}; // stored, not read
    int32_t s_nKept = 6;                       // stored, not read
};

struct sLIGHT_POINT_INFO {
    float s_afPosition[3] = {0.0f, 0.0f, 0.0f};
    float s_fConstant = 0.0f;
    float s_fLinear = 1.0f;
    float s_fQuadratic = 0.0f;
    float s_fRange = 2000.0f; // kept; the engine light has no range
};

static_assert(sizeof(sLIGHT_INFO) == 68);
static_assert(offsetof(sLIGHT_INFO, s_bEnabled) == 4);
static_assert(offsetof(sLIGHT_INFO, s_bCastShadow) == 5);
static_assert(offsetof(sLIGHT_INFO, s_bReserved6) == 6);
static_assert(offsetof(sLIGHT_INFO, s_bAffectsObjects) == 7);
static_assert(offsetof(sLIGHT_INFO, s_bAffectsCharacters) == 8);
static_assert(offsetof(sLIGHT_INFO, s_bMainLight) == 9);
static_assert(offsetof(sLIGHT_INFO, s_afDiffuse) == 12);
static_assert(offsetof(sLIGHT_INFO, s_afAmbient) == 24);
static_assert(offsetof(sLIGHT_INFO, s_fDimmer) == 36);
static_assert(offsetof(sLIGHT_INFO, s_afSpecular) == 40);
static_assert(offsetof(sLIGHT_INFO, s_aReserved52) == 52);
static_assert(sizeof(sLIGHT_DIR_INFO) == 52);
static_assert(offsetof(sLIGHT_DIR_INFO, s_afKept) == 36);
static_assert(offsetof(sLIGHT_DIR_INFO, s_nKept) == 48);
static_assert(sizeof(sLIGHT_POINT_INFO) == 28);
static_assert(offsetof(sLIGHT_POINT_INFO, s_fConstant) == 12);
static_assert(offsetof(sLIGHT_POINT_INFO, s_fRange) == 24);
