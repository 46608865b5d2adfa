/*
 * Answers the object layer's questions about the loaded map, its scene nodes and clocks by passing
 * them on to the map globals and the nsCSGBFUNC helpers. The class keeps no state: g_pTerrainRoot
 * is read anew in each terrain call, so answers change as soon as that global does. Terrain
 * queries without a map go to CsC_World, while GetTerrainBounds reports false, and view centre and
 * quest notices are dropped. PickNode works through the shared picker g_pPick and puts back the
 * setting it changes.
 */
#include "client/map/CsGBWorld.h"

#include "client/map/CsGBCamera.h"
#include "client/map/CsGBLight.h"
#include "client/map/CsGBTerrainRoot.h"
#include "client/map/CsNodeHolder.h"
#include "client/map/CsPathEngine.h"
#include "client/map/MapGlobals.h"
#include "client/map/nsCSGBFUNC.h"
#include "client/shell/ShellGlobals.h"

#include "engine/collision/NiPickRecord.h"

float CsGBWorld::GetHeight(float fX, float fY)
{
    return g_pTerrainRoot != nullptr ? g_pTerrainRoot->GetHeight(fX, fY) : CsC_World::GetHeight(fX, fY);
}

bool CsGBWorld::GetTerrainBounds(sTERRAIN_BOUNDS& kBounds)
{
    if (g_pTerrainRoot == nullptr)
        return false;
    kBounds.fMinX = 0.0f;
    kBounds.fMinY = 0.0f;
    kBounds.fMaxX = g_pTerrainRoot->GetMapWidth();
    kBounds.fMaxY = g_pTerrainRoot->GetMapHeight();
    return true;
}

bool CsGBWorld::GetWalkGrid(sWALK_GRID& kGrid)
{
    // A loaded map may still have no movement grid, and that case also gets the base answer.
    if (g_pTerrainRoot == nullptr || !g_pTerrainRoot->HasMoveGrid())
        return CsC_World::GetWalkGrid(kGrid);
    kGrid.fCellSize = static_cast<float>(g_pTerrainRoot->GetGridCellSize());
    kGrid.nColumns = static_cast<int32_t>(g_pTerrainRoot->GetGridColumns());
    kGrid.nRows = static_cast<int32_t>(g_pTerrainRoot->GetGridRows());
    // pCells borrows the cell storage instead of copying it, so the grid must not be used after
    // that storage changes or goes away.
    kGrid.pCells = g_pTerrainRoot->GetWalkCells().data();
    return true;
}

NiProperty* CsGBWorld::GetMapFog()
{
    return g_pTerrainRoot != nullptr ? g_pTerrainRoot->GetFogProperty() : CsC_World::GetMapFog();
}

bool CsGBWorld::PickDoor(const NiPoint3& kFrom, const NiPoint3& kTo, NiPoint3& kHit)
{
    if (g_pTerrainRoot == nullptr)
        return CsC_World::PickDoor(kFrom, kTo, kHit);
    return g_pTerrainRoot->PickMapObjectByName("door", kFrom, kTo, kHit);
}

void CsGBWorld::GetMapLights(std::vector<NiLight*>& kOut)
{
    if (g_pTerrainRoot == nullptr)
        return CsC_World::GetMapLights(kOut);
    // Lights are appended, so whatever kOut already holds stays in it; a character light without
    // an engine light is skipped.
    for (CsGBLight* pLight : g_pTerrainRoot->GetLightMng().GetCharacterLights())
        if (NiLight* pNiLight = pLight->GetNiLight())
            kOut.push_back(pNiLight);
}

// With a map loaded its movement grid answers; a coordinate below zero lies outside it.
bool CsGBWorld::IsLineFree(int32_t nX0, int32_t nY0, int32_t nX1, int32_t nY1)
{
    if (g_pTerrainRoot == nullptr)
        return CsC_World::IsLineFree(nX0, nY0, nX1, nY1);
    // The check has to come before the casts: -1 turned into uint32_t becomes 4294967295, a huge
    // cell index instead of one just outside the map.
    if (nX0 < 0 || nY0 < 0 || nX1 < 0 || nY1 < 0)
        return false;
    return g_pTerrainRoot->IsLineMovable(static_cast<uint32_t>(nX0), static_cast<uint32_t>(nY0),
                                         static_cast<uint32_t>(nX1), static_cast<uint32_t>(nY1));
}

void CsGBWorld::OnQuestCompleted(uint32_t nQuestID)
{
    // Without a map the notice is not kept here for a map loaded later.
    if (g_pTerrainRoot != nullptr)
        g_pTerrainRoot->GetRootNode().OnQuestCompleted(static_cast<int32_t>(nQuestID));
}

uint32_t CsGBWorld::GetMapID()
{
    return g_pTerrainRoot != nullptr ? static_cast<uint32_t>(g_pTerrainRoot->GetMapID()) : CsC_World::GetMapID();
}

int32_t CsGBWorld::GetFrameServerTime()
{
    return g_nFrameServerTime;
}

bool CsGBWorld::IsWalkableArea(uint32_t nX, uint32_t nY)
{
    return g_pTerrainRoot != nullptr ? g_pTerrainRoot->IsWalkableArea(nX, nY) : CsC_World::IsWalkableArea(nX, nY);
}

void CsGBWorld::SetViewCenter(const NiPoint3& kCenter)
{
    if (g_pTerrainRoot != nullptr)
        g_pTerrainRoot->SetViewCenter(kCenter.x, kCenter.y, kCenter.z);
}

bool CsGBWorld::PickGroundFromScreen(int32_t nScreenX, int32_t nScreenY, NiPoint3& kHit)
{
    const NiCamera* pCamera = g_pCamera != nullptr ? g_pCamera->GetCamera() : nullptr;
    // Negative screen points are turned away before the unsigned casts below, and a missing camera
    // counts like a missing map.
    if (g_pTerrainRoot == nullptr || pCamera == nullptr || nScreenX < 0 || nScreenY < 0)
        return CsC_World::PickGroundFromScreen(nScreenX, nScreenY, kHit);
    const NiPickRecord* pHit = g_pTerrainRoot->PickGroundFromScreen(*pCamera, static_cast<uint32_t>(nScreenX),
                                                                     static_cast<uint32_t>(nScreenY));
    if (pHit == nullptr)
        return false;
    kHit = pHit->m_kIntersection;
    return true;
}

bool CsGBWorld::PickNode(NiAVObject* pPickRoot, const NiPoint3& kOrigin, const NiPoint3& kDir, float& fDistance)
{
    // A character's pick root is the wire frame of its collision box, hidden from drawing: object picks
    // observe app-culled flags, which would stop the ray at that root, so a hidden root is picked with
    // them ignored (its shapes are hidden only through it).
    const bool bHiddenRoot = g_pPick != nullptr && pPickRoot != nullptr && pPickRoot->GetAppCulled();
    // Saved before the change and put back right after the ray, ahead of the early returns, so a
    // hit and a miss both restore the shared picker's setting. bHiddenRoot implies a non-null
    // g_pPick, which the two guarded writes rely on.
    const bool bSkipAppCulled = g_pPick != nullptr && g_pPick->m_bSkipAppCulled;
    if (bHiddenRoot)
        g_pPick->m_bSkipAppCulled = false;
    const bool bHit = nsCSGBFUNC::PickRay(g_pPick, pPickRoot, kOrigin, kDir, false);
    if (bHiddenRoot)
        g_pPick->m_bSkipAppCulled = bSkipAppCulled;
    if (!bHit)
        return false;
    // A reported hit still needs a first record; without one the result is a miss and fDistance
    // stays unwritten.
    const NiPickRecord* pFirst = nsCSGBFUNC::GetFirstPick();
    if (pFirst == nullptr)
        return false;
    fDistance = pFirst->m_fDistance;
    return true;
}

uint32_t CsGBWorld::GetModelOptionFlags(NiAVObject* pRoot)
{
    return nsCSGBFUNC::GetModelOptionFlags(pRoot);
}

void CsGBWorld::SetNodeFlagRecursive(NiAVObject* pRoot, uint16_t wFlag, bool bSet)
{
    // The helper takes the switch before the flag word, the reverse of this method; bool and
    // integers convert silently, so swapped arguments could go unnoticed.
    nsCSGBFUNC::SetFlagBits(pRoot, bSet, wFlag);
}

void CsGBWorld::SetCharMaterialColor(NiAVObject* pRoot)
{
    nsCSGBFUNC::SetAmbientDiffuse(pRoot, g_fCharMaterialR, g_fCharMaterialG, g_fCharMaterialB);
}

float CsGBWorld::GetLongestEndTime(NiAVObject* pRoot)
{
    return nsCSGBFUNC::GetMaxAnimTime(pRoot);
}

void CsGBWorld::SetControllersLoop(NiAVObject* pRoot)
{
    nsCSGBFUNC::SetTimeControllers(pRoot, 0, 0);
}

void CsGBWorld::CollectSkinnedGeometry(NiAVObject* pRoot, std::vector<NiGeometry*>& kOut)
{
    nsCSGBFUNC::CollectSkinnedGeometries(kOut, pRoot);
}

bool CsGBWorld::GetCharShaderOn()
{
    return g_bCharShaderOn;
}

bool CsGBWorld::GetOutLine()
{
    return g_bOutLine;
}

std::unique_ptr<CsC_NodeHolder> CsGBWorld::CreateNodeHolder()
{
    return std::make_unique<CsNodeHolder>();
}

CsC_PathFinder& CsGBWorld::GetPathFinder()
{
    // An engine that exists but has no ground yet is treated like no engine at all.
    if (g_pPathEngine == nullptr || !g_pPathEngine->HasGround())
        return CsC_World::GetPathFinder();
    return *g_pPathEngine;
}

double CsGBWorld::GetGameTime()
{
    return g_dGameTime;
}

void CsGBWorld::ResetBlendCounters(CsC_NodeHolder& kHolder)
{
    // Either bit alone exempts an entry: the test below restarts only entries where both bits are
    // clear.
    constexpr uint32_t KEPT = CGeometry::FLAG_PARTICLE_MESH | CGeometry::FLAG_NO_DEPTH_WRITE;
    for (int32_t i = 0; i < kHolder.GetEntryCount(); ++i) {
        CsC_GeomEntry* pEntry = kHolder.GetEntry(i);
        if (pEntry != nullptr && (pEntry->GetFlags() & KEPT) == 0)
            pEntry->RestartBlend();
    }
}
