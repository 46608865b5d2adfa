// The loaded map's frame: the update culls the terrain at the terrain view distance and the objects (and
// cell objects) at the object view distance; the draw puts the sky first, the terrain under the terrain
// fog and the rest under the scene fog, the cell objects last.
#include "client/map/CsGBTerrainRoot.h"
#include "client/map/CsGBCamera.h"
#include "client/map/CsGBSortList.h"
#include "client/map/MapGlobals.h"
#include "client/map/nsCSGBFUNC.h"

#include "engine/main/render/NiRenderer.h"
#include "engine/main/scene/NiCamera.h"

void CsGBTerrainRoot::Update(float fTime)
{
    if (g_pCamera)
        g_pCamera->SetCullFar(m_Info.fTerrainViewDistance);
    if (CsNiNode* pScene = m_RootNode.GetNiNode())
        pScene->Update(0.0f, false);
    m_RootNode.VisibilityPass(fTime);
    m_SkyBox.Update(fTime);
    if (g_pCamera)
        g_pCamera->SetCullFar(m_Info.fObjectViewDistance);
    m_RootNode.UpdateObjects(fTime);
    if (g_bCellObject && m_pCellObjMng != nullptr)
        m_pCellObjMng->Update(fTime);
}

void CsGBTerrainRoot::Render(bool bPass)
{
    NiCamera* pCamera = g_pCamera ? g_pCamera->GetActiveNiCamera() : nullptr;
    NiRenderer* pRenderer = g_pTerrainRenderer;
    if (pRenderer && pCamera && g_pCamera->SyncFarPlane())
        nsCSGBFUNC::HandCameraToRenderer(*pRenderer, *pCamera);
    m_SkyBox.Render();
    g_SortList.Render(pCamera);
    if (pRenderer)
        pRenderer->SetMaxFogValue(m_fTerrainFog);
    m_RootNode.DrawTerrain();
    if (pRenderer)
        pRenderer->SetMaxFogValue(m_fSceneFog);
    g_SortList.FlushPass(2, true);
    g_SortList.Render(pCamera);
    g_SortList.FlushPass(1, bPass);
    g_SortList.FlushAll(bPass);
    if (g_bCellObject && m_pCellObjMng != nullptr)
        m_pCellObjMng->Render();
}

void CsGBTerrainRoot::UpdateDistance(float fX, float fY, float fZ)
{
    m_RootNode.UpdateDistance(fX, fY);
    m_SkyBox.SetPosition(fX, fY, fZ);
}

void CsGBTerrainRoot::MarkObjectsUnvisited()
{
    m_RootNode.MarkObjectsUnvisited();
}

void CsGBTerrainRoot::RefreshObjectTextures()
{
    MarkObjectsUnvisited();
    m_RootNode.RefreshObjectTextures();
    MarkObjectsUnvisited();
}

void CsGBTerrainRoot::RefreshShaders()
{
    MarkObjectsUnvisited();
    m_RootNode.RefreshShaders();
    MarkObjectsUnvisited();
}
