/*
 * Gives the map code's shared globals their starting values, which hold until other code writes to
 * them.
 */
#include "client/map/MapGlobals.h"

bool g_bShaderEffect = true;
bool g_bOutLine = true;
bool g_bCharShaderOn = false;
bool g_bShadow = false;
NiRenderer* g_pTerrainRenderer = nullptr;
uint32_t g_uSamplerCount = 0;
int32_t g_nLoadMode = 0;
uint32_t g_nTextureFilter = 1; // bilinear
float g_fCharMaterialR = 1.0f;
float g_fCharMaterialG = 1.0f;
float g_fCharMaterialB = 1.0f;
