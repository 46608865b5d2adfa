#pragma once
// The world engine's switches and the load mode of the map being loaded. Main thread.

#include <cstdint>

class NiRenderer;

// Shader effects are drawn (cleared by the graphics options when the device lacks shader support).
extern bool g_bShaderEffect;
// The cartoon outline is drawn (the outline option).
extern bool g_bOutLine;
// Characters use the character shaders (the world engine's start-up sets it from the settings).
extern bool g_bCharShaderOn;
// Real-time character shadows are drawn (the shadow option).
extern bool g_bShadow;
// The renderer the world engine draws with (set by the world engine's start-up, null after shutdown).
extern NiRenderer* g_pTerrainRenderer;
// The texture samplers of the device (the world engine's start-up stores the count the renderer reports).
extern uint32_t g_uSamplerCount;
// The graphics option's texture filter mode, given to map models (a NiTexturingProperty filter mode).
extern uint32_t g_nTextureFilter;
// The load mode of the current map: 0 before the first load, 3 for every map the game enters, 1 while
// an old map is rebuilt; 2 is the map tool's editing mode.
extern int32_t g_nLoadMode;
constexpr int32_t LOAD_MODE_REBUILD = 1;
constexpr int32_t LOAD_MODE_TOOL = 2;
constexpr int32_t LOAD_MODE_GAME = 3;
// The character material colour written into ambient and diffuse by CsGBWorld::SetCharMaterialColor.
extern float g_fCharMaterialR;
extern float g_fCharMaterialG;
extern float g_fCharMaterialB;
