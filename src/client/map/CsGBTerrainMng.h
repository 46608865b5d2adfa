#pragma once
// The world engine's manager (g_pTerrainMng): start-up and shutdown of the world engine's services
// (sort list, path finder, object pools, object model cache, the "CsNiNode" loader, the shadow map, the
// weather)
// and the map change, which throws the loaded map away and loads the next through a fresh terrain root
// (g_pTerrainRoot). Main thread.
//
// Files: CsGBTerrainMng.cpp (start-up, shutdown, pools), CsGBTerrainMng_map.cpp (map change).

#include "engine/system/NiMemObject.h"

#include <cstdint>

class CsGBTerrainRoot;
class NiRenderer;

class CsGBTerrainMng : public NiMemObject
{
public:
    static constexpr float DETAIL_DISTANCE = 15000.0f;
    static constexpr float VIEW_DISTANCE = 56000.0f;

    CsGBTerrainMng() = default;
    ~CsGBTerrainMng() = default;
    CsGBTerrainMng(const CsGBTerrainMng&) = delete;
    CsGBTerrainMng& operator=(const CsGBTerrainMng&) = delete;

    // Starts the world engine with the application's renderer and device facts; a missing path-finding
    // library is reported and the start goes on without paths.
    void Init(NiRenderer* pRenderer, uint32_t nSamplerCount, bool bShaderSupport, bool bShaderEffect,
              float fDetailDistance = DETAIL_DISTANCE, float fViewDistance = VIEW_DISTANCE);
    // Tears down what Init made; every world-engine global is null afterwards.
    void Shutdown();

    // Loads the map of the map list's id (nothing when it is loaded and unchanged: only the region is
    // reported again); false when the map list lacks the id (the loaded map stays) or the load fails.
    bool ChangeMap(int32_t nMapID);
    // Loads a map by path in the mode; the map id is the map list's record of the same file name, or 0.
    bool LoadMapFile(const char* szPath, int32_t nLoadMode);
    // Hands the camera's occlusion culler the occluders of every leaf object, once per object.
    void RebuildOccluders();
    // Unloads and deletes the root the pointer holds; the pointer becomes null.
    void DeleteTerrainRoot(CsGBTerrainRoot*& pRoot);
    // The current root goes, the object model cache restarts and a new reset root is g_pTerrainRoot.
    void ResetTerrainRoot();

    void CreatePools();
    void DestroyPools();

    int32_t GetMapID() const { return m_nMapID; }

    // The loaded map's id in the map list; 0 for a map loaded by a path outside the list.
    int32_t m_nMapID = 0;

private:
    // Steps shared by both loads: a fresh root, the sort list around the load, the occluders.
    bool LoadInFreshRoot(const char* szPath, int32_t nLoadMode);
};

extern CsGBTerrainMng* g_pTerrainMng;
// Set when a loaded map was changed in place (objects removed, doors moved), so that the next request
// for the same map loads it again.
extern bool g_bMapChanged;
