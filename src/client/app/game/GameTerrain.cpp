/*
 * Gives the game code free functions over the terrain manager, the current terrain root and the
 * weather. CreateTerrainMng has to run before LoadTerrainMap can change the map; the fog, update,
 * draw and pick steps then work on the root. Loading and releasing a map also set and clear the
 * map lights in the character loader's cache, which ties the two together.
 */
#include "client/app/game/GameTerrain.h"

#include "client/app/engine/CEngine.h"
#include "client/map/CsGBTerrainMng.h"
#include "client/map/CsGBTerrainRoot.h"
#include "client/map/MapDoors.h"
#include "client/map/CsGBWeather.h"
#include "client/object/CsC_LoadMng.h"
#include "client/shell/cResist.h"
#include "client/table/CsMapObjectMng.h"

#include <cstring>
#include <vector>

void CreateTerrainMng()
{
    // A second call keeps the existing manager and its map.
    if (g_pTerrainMng != nullptr)
        return;
    NiRenderer* pRenderer = g_pEngine != nullptr ? g_pEngine->GetRenderer() : nullptr;
    const CEngine::sHARDWARE kHardware = g_pEngine != nullptr ? g_pEngine->GetHardware() : CEngine::sHARDWARE();
    const bool bShaderEffect = g_pResist != nullptr && g_pResist->m_Global.bShaderEffects != 0;
    auto* pMng = new CsGBTerrainMng; // Init makes it g_pTerrainMng
    pMng->Init(pRenderer, static_cast<uint32_t>(kHardware.nTextureUnitClass), kHardware.bPixelShader20 != 0,
               bShaderEffect, CsGBTerrainMng::DETAIL_DISTANCE, CsGBTerrainMng::VIEW_DISTANCE);
}

void ReleaseTerrainMng()
{
    CsGBTerrainMng* pMng = g_pTerrainMng;
    if (pMng == nullptr)
        return;
    // Shutdown runs while the global still points at the manager, so code reached from it can
    // still use that pointer. Setting it to null afterwards lets CreateTerrainMng build a new one.
    pMng->Shutdown();
    delete pMng;
    g_pTerrainMng = nullptr;
}

void LoadTerrainMap(uint32_t nMapID)
{
    // ChangeMap takes a signed id, so 2147483648 and above are kept from it rather than turned
    // negative.
    if (g_pTerrainMng != nullptr && nMapID <= static_cast<uint32_t>(INT32_MAX))
        g_pTerrainMng->ChangeMap(static_cast<int32_t>(nMapID));
    // The characters loaded from now on are lit by this map's character lights and fogged by its fog;
    // those of the map before go in the same step (the loader thread never sees the cache without lights).
    if (g_pCsCLoadMng != nullptr)
        g_pCsCLoadMng->GetCache().SetMapLights();
}

void ReleaseTerrainMap()
{
    // The cache drops the map's lights while the terrain root still exists; only then is the root
    // deleted.
    if (g_pCsCLoadMng != nullptr)
        g_pCsCLoadMng->GetCache().ClearMapLights();
    if (g_pTerrainMng != nullptr)
        g_pTerrainMng->DeleteTerrainRoot(g_pTerrainRoot);
}

void ScaleTerrainFog(float fRatio)
{
    if (g_pTerrainRoot == nullptr)
        return;
    CsGBTerrainRoot::sINFO& kInfo = g_pTerrainRoot->GetInfo();
    // Scaling starts from the loaded values, not the current ones, so repeated calls do not
    // compound: a loaded distance of 1000 with ratio 0.5 gives 500 each time.
    kInfo.fObjectViewDistance = g_pTerrainRoot->GetLoadedObjectViewDistance() * fRatio;
    kInfo.fFogStart = g_pTerrainRoot->GetLoadedFogStart() * fRatio;
    kInfo.fFogEnd = g_pTerrainRoot->GetLoadedSceneFogEnd() * fRatio;
    g_pTerrainRoot->UpdateFog();
}

void PickTerrainObstacles(const NiPoint3& kOrigin, const NiPoint3& kDir, float& fNearest)
{
    if (g_pTerrainRoot != nullptr)
        g_pTerrainRoot->PickOwnObjects(kOrigin, kDir, fNearest);
}

void PickTerrainDoors(const NiPoint3& kOrigin, const NiPoint3& kDir, float& fNearest)
{
    std::vector<uint32_t> kIDs;
    if (MapDoors::GetDoorCandidates(kIDs))
        g_pTerrainRoot->PickClosedNamedObjects(kIDs, MapDoors::kDoorName, kOrigin, kDir, fNearest);
}

void UpdateTerrain(float fFrameTime)
{
    if (g_pTerrainRoot != nullptr)
        g_pTerrainRoot->Update(fFrameTime);
}

void RenderTerrain(uint32_t nFlag)
{
    if (g_pTerrainRoot == nullptr)
        return;
    g_pTerrainRoot->BeginRender();
    g_pTerrainRoot->Render(nFlag != 0);
    g_pTerrainRoot->GetRootNode().ClearVisible();
}

void ResetTerrainWeather()
{
    if (g_pWeather != nullptr)
        g_pWeather->Reset();
}

void UpdateTerrainWeather(float fFrameTime, const NiPoint3* pCentre)
{
    if (g_pWeather == nullptr)
        return;
    // A null centre keeps the one set last.
    if (pCentre != nullptr)
        g_pWeather->SetCentre(*pCentre);
    // The identity matrix serves when there is no engine; otherwise all 16 floats are overwritten
    // by the engine's view matrix.
    float afView[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    if (g_pEngine != nullptr)
        std::memcpy(afView, &g_pEngine->GetViewMatrix(), sizeof(afView));
    g_pWeather->Update(fFrameTime, afView);
}

void RenderTerrainWeather()
{
    if (g_pWeather != nullptr)
        g_pWeather->Render();
}
