/*
 * Starts and stops the world engine's services and replaces the terrain root. Init publishes the
 * manager and the render settings as globals and makes the pools before it starts the object
 * cache. Shutdown takes the root down first, then the cache, then the pools. ResetTerrainRoot
 * leaves a fresh root in g_pTerrainRoot for a map load to fill.
 */
#include "client/map/CsGBTerrainMng.h"
#include "client/map/CGeometry.h"
#include "client/map/CsGBObjOpt.h"
#include "client/map/CsGBObjProp.h"
#include "client/map/CsGBObject.h"
#include "client/map/CsGBObj_Eff.h"
#include "client/map/CsGBObj_Portal.h"
#include "client/map/CsGBObj_Rot.h"
#include "client/map/CsGBObjectResMng.h"
#include "client/map/CsGBShadowMap.h"
#include "client/map/CsGBSortList.h"
#include "client/map/CsGBTerrainRoot.h"
#include "client/map/CsGBWeather.h"
#include "client/map/CsNiNode.h"
#include "client/map/CsPathEngine.h"
#include "client/map/MapGlobals.h"
#include "client/map/sUSER_DEFINE.h"

CsGBTerrainMng* g_pTerrainMng = nullptr;
bool g_bMapChanged = false;

namespace {

template <class T> void MakePool(CsGBPool<T>*& pPool, int nInitialCount)
{
    // Making a pool again frees the old one with its blocks, so nothing taken from it may still be
    // in use.
    delete pPool;
    pPool = new CsGBPool<T>(nInitialCount);
}

template <class T> void FreePool(CsGBPool<T>*& pPool)
{
    // Deleting null does nothing, so a pool that was not made can pass through here.
    delete pPool; // frees its blocks
    pPool = nullptr;
}

} // namespace

void CsGBTerrainMng::Init(NiRenderer* pRenderer, uint32_t nSamplerCount, bool bShaderSupport, bool bShaderEffect,
                          float fDetailDistance, float fViewDistance)
{
    g_SortList.Init();
    g_pTerrainMng = this;
    delete g_pPathEngine;
    g_pPathEngine = new CsPathEngine;
    g_pPathEngine->Init(); // reports its own failure; the world runs without paths
    CreatePools();
    g_fTerrainDetailDistance = fDetailDistance;
    g_fTerrainViewDistance = fViewDistance;
    g_pTerrainRenderer = pRenderer;
    g_uSamplerCount = nSamplerCount;
    g_bShaderSupport = bShaderSupport;
    g_bShaderEffect = bShaderEffect;
    // Character shaders need both flags; either one being false turns them off.
    g_bCharShaderOn = bShaderSupport && bShaderEffect;
    g_nLoadMode = 0;
    g_ObjectResMng.Start();
    RegisterCsNiNode();
    CsGBShadowMap::Create();
    CsGBWeather::Create();
}

void CsGBTerrainMng::Shutdown()
{
    CsGBShadowMap::Destroy();
    CsGBWeather::Destroy();
    // The root's leaves hold pointers to objects found through the cache, so the root goes while
    // the cache and the pools still exist.
    DeleteTerrainRoot(g_pTerrainRoot);
    g_ObjectResMng.Shutdown();
    g_pTerrainRenderer = nullptr;
    DestroyPools();
    // The global is cleared only if it still names this manager; a later Init on another one keeps
    // its own.
    if (g_pTerrainMng == this)
        g_pTerrainMng = nullptr;
    delete g_pPathEngine;
    g_pPathEngine = nullptr;
}

void CsGBTerrainMng::ResetTerrainRoot()
{
    DeleteTerrainRoot(g_pTerrainRoot);
    // The restart drops the cached objects of the old map, which is why the old root has to be
    // gone by now.
    g_ObjectResMng.Shutdown();
    g_ObjectResMng.Start();
    auto* pRoot = new CsGBTerrainRoot; // becomes g_pTerrainRoot
    pRoot->Reset();
}

void CsGBTerrainMng::DeleteTerrainRoot(CsGBTerrainRoot*& pRoot)
{
    if (!pRoot)
        return;
    CsGBTerrainRoot* pGone = pRoot;
    // The parameter is a reference, here to g_pTerrainRoot itself. It becomes null before Unload,
    // so code reached from there that tests the global does not find a root that is half torn
    // down.
    pRoot = nullptr;
    pGone->Unload();
    delete pGone;
}

void CsGBTerrainMng::CreatePools()
{
    MakePool(g_pUserDefinePool, 128);
    MakePool(g_pUserPropPool, 16);
    MakePool(g_pPropMapPool, 128);
    MakePool(g_pOptMapPool, 128);
    MakePool(g_pDarkMapPool, 16);
    MakePool(g_pObjectPool, 256);
    MakePool(g_pPortalPool, 10);
    MakePool(g_pRotPool, 3);
    MakePool(g_pEffPool, 5);
    MakePool(g_pPropAlphaPool, 32);
    MakePool(g_pPropABVPool, 32);
    MakePool(g_pPropAvCapPool, 8);
    MakePool(g_pPropAvTbpPool, 8);
    MakePool(g_pPropSoundPool, 16);
    MakePool(g_pPropActorPool, 4);
}

void CsGBTerrainMng::DestroyPools()
{
    // CreatePools has no counterpart for this call: the geometry pools are not among those it
    // makes.
    DestroyGeometryPools();
    FreePool(g_pUserDefinePool);
    FreePool(g_pUserPropPool);
    FreePool(g_pPropMapPool);
    FreePool(g_pOptMapPool);
    FreePool(g_pDarkMapPool);
    FreePool(g_pObjectPool);
    FreePool(g_pPortalPool);
    FreePool(g_pRotPool);
    FreePool(g_pEffPool);
    FreePool(g_pPropAlphaPool);
    FreePool(g_pPropABVPool);
    FreePool(g_pPropAvCapPool);
    FreePool(g_pPropAvTbpPool);
    FreePool(g_pPropSoundPool);
    FreePool(g_pPropActorPool);
}
