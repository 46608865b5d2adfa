// Changing the loaded map: a fresh terrain root per load, the sort list's buckets around it, and the
// camera's occluders from the new map's leaf objects.
#include "client/map/CsGBTerrainMng.h"
#include "client/map/CsGBCamera.h"
#include "client/map/CsGBObject.h"
#include "client/map/CsGBSortList.h"
#include "client/map/CsGBTerrainLeaf.h"
#include "client/map/CsGBTerrainRoot.h"
#include "client/map/MapGlobals.h"

#include "client/table/CsMapListMng.h"

#include <cstring>
#include <string>

bool CsGBTerrainMng::ChangeMap(int32_t nMapID)
{
    if (!g_bMapChanged && g_pTerrainRoot && g_pTerrainRoot->GetMapID() == nMapID)
    {
        g_pTerrainRoot->ResetRegion();
        return true;
    }
    // An id outside the map list has no file: the loaded map stays.
    const CsMapListMng::sMAP* pMap = g_pMapListMng ? g_pMapListMng->FindMap(nMapID) : nullptr;
    if (!pMap)
        return false;
    const std::string strPath(pMap->szMapPath, strnlen(pMap->szMapPath, sizeof(pMap->szMapPath)));
    m_nMapID = nMapID;
    const bool bLoaded = LoadInFreshRoot(strPath.c_str(), LOAD_MODE_GAME);
    g_bMapChanged = false;
    RebuildOccluders();
    return bLoaded;
}

bool CsGBTerrainMng::LoadMapFile(const char* szPath, int32_t nLoadMode)
{
    const CsMapListMng::sMAP* pMap = g_pMapListMng ? g_pMapListMng->FindMapByFileName(szPath) : nullptr;
    m_nMapID = pMap ? pMap->nMapId : 0;
    const bool bLoaded = LoadInFreshRoot(szPath, nLoadMode);
    RebuildOccluders();
    return bLoaded;
}

bool CsGBTerrainMng::LoadInFreshRoot(const char* szPath, int32_t nLoadMode)
{
    ResetTerrainRoot();
    g_SortList.Init();
    const bool bLoaded = g_pTerrainRoot->LoadMap(szPath, nLoadMode);
    g_SortList.AllocBuckets();
    return bLoaded;
}

void CsGBTerrainMng::RebuildOccluders()
{
    if (g_pCamera)
        g_pCamera->ClearOccluders();
    if (!g_pTerrainRoot)
        return;
    // A refused map left a reset header (no leaves) and no tree, so the walk finds nothing.
    g_pTerrainRoot->MarkObjectsUnvisited();
    const int32_t nSide = g_pTerrainRoot->GetInfo().nLeavesPerSide;
    CsGBTerrainNode& kTree = g_pTerrainRoot->GetRootNode();
    for (int32_t i = 0; nSide > 0 && i < nSide * nSide; ++i)
    {
        CsGBTerrainLeaf* pLeaf = kTree.GetLeaf(i % nSide, i / nSide);
        if (!pLeaf)
            continue;
        for (const auto& kEntry : pLeaf->GetObjectMap(CsGBTerrainLeaf::MAP_ALL))
        {
            CsGBObject* pObject = kEntry.second;
            if (!pObject->m_bVisit)
                continue;
            pObject->m_bVisit = 0;
            if (pObject->m_bNoOccluder == 0 && g_pCamera)
                g_pCamera->AddOccluders(pObject->GetNode());
        }
    }
}
