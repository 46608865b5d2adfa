#pragma once
// The world engine's terrain as the set-up and the in-game controller drive it: the terrain manager made
// and started with the engine facade's renderer and device facts (the shader-effects setting as the
// set-up leaves it) and torn down again, the map loaded by its map-list id with the fog scaled to the view
// range, and the loaded map's per-frame update and draw. Each does nothing while its manager or map is
// missing.

#include <cstdint>

class NiPoint3;

// Made only while missing; released only while present.
void CreateTerrainMng();
void ReleaseTerrainMng();

// The map loaded into the terrain, and its character lights and fog handed to the character loader for
// the characters loaded after it.
void LoadTerrainMap(uint32_t nMapID);
// The loaded map's terrain unloaded and deleted when the world is left, and the character loader's map
// lights forgotten; the manager stays, and the next map change loads into a fresh root.
void ReleaseTerrainMap();
// The loaded map's object view distance, fog start and scene fog end become their loaded values times
// the ratio; then its fog is recomputed.
void ScaleTerrainFog(float fRatio);

// The loaded map's own objects (walls outside the leaves) along the ray; a nearer hit lowers fNearest.
void PickTerrainObstacles(const NiPoint3& kOrigin, const NiPoint3& kDir, float& fNearest);
// The map-object table's objects of the loaded map that are closed "door" objects along the ray; a
// nearer hit lowers fNearest.
void PickTerrainDoors(const NiPoint3& kOrigin, const NiPoint3& kDir, float& fNearest);

void UpdateTerrain(float fFrameTime);
// The world engine's weather (made with the terrain manager; its texture set is the settings' weather
// level, given by the start-up's options step, StoredOptions.h): emptied when a map is entered; each frame
// centred on the player (when given), updated with the engine's view matrix and drawn.
void ResetTerrainWeather();
void UpdateTerrainWeather(float fFrameTime, const NiPoint3* pCentre);
void RenderTerrainWeather();
// Begin (objects unvisited), the draw with the flag as the sort list's pass, then the leaves' visible
// marks are cleared for the next frame's culling.
void RenderTerrain(uint32_t nFlag);
