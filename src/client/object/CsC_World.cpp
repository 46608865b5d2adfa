/*
 * Answers the object layer's questions while no world engine is installed, and keeps the one
 * pointer that decides which world is in use. Callers go through CsC_GetWorld, which picks the
 * installed world or a static fallback; an installed class that overrides only some operations
 * inherits the rest from the bodies here. These defaults leave their out-parameters untouched, so
 * a caller must check the returned bool before it reads them.
 */
#include "client/object/CsC_World.h"

#include "client/object/CsC_NodeHolder.h"
#include "client/object/CsC_PathFinder.h"

#include "engine/collision/NiCollisionData.h"
#include "engine/main/math/NiColor.h"
#include "engine/shaderlib/BoundingVolumeWireframe.h"
#include "net/ServerTime.h"

namespace {

CsC_World s_kNoWorld;
CsC_PathFinder s_kNoPathFinder;
CsC_World* s_pWorld = nullptr;

} // namespace

float CsC_World::GetHeight(float, float) { return 0.0f; }
bool CsC_World::GetWalkGrid(sWALK_GRID&) { return false; }
bool CsC_World::PickDoor(const NiPoint3&, const NiPoint3&, NiPoint3&) { return false; }
// Without a grid there is no cell to block a line, so this answers true, while IsWalkableArea
// answers false because the cells it asks about do not exist.
bool CsC_World::IsLineFree(int32_t, int32_t, int32_t, int32_t) { return true; }
uint32_t CsC_World::GetMapID() { return 0; }

CsC_PathFinder& CsC_World::GetPathFinder() { return s_kNoPathFinder; }

bool CsC_World::IsWalkableArea(uint32_t, uint32_t) { return false; }
void CsC_World::SetViewCenter(const NiPoint3&) {}
bool CsC_World::PickGroundFromScreen(int32_t, int32_t, NiPoint3&) { return false; }

bool CsC_World::PickNode(NiAVObject*, const NiPoint3&, const NiPoint3&, float&) { return false; }

uint32_t CsC_World::GetModelOptionFlags(NiAVObject*) { return 0; }
void CsC_World::SetNodeFlagRecursive(NiAVObject*, uint16_t, bool) {}
void CsC_World::SetCharMaterialColor(NiAVObject*) {}
float CsC_World::GetLongestEndTime(NiAVObject*) { return 0.0f; }
void CsC_World::SetControllersLoop(NiAVObject*) {}
void CsC_World::CollectSkinnedGeometry(NiAVObject*, std::vector<NiGeometry*>&) {}
NiNode* CsC_World::BuildCollisionWireFrame(NiAVObject* pRoot)
{
    // The drawing of a collision volume needs no world: the shader layer builds it.
    auto* pData = pRoot != nullptr ? NiTypeCastTo<NiCollisionData>(pRoot->GetCollisionObject()) : nullptr;
    // A null root, a root without collision data and data without a model-space volume all end
    // here, so callers must accept null.
    if (pData == nullptr || pData->GetModelSpaceABV() == nullptr)
        return nullptr;
    return BuildBoundingVolumeWireframe(pData->GetModelSpaceABV(), NiColor(0.0f, 0.0f, 1.0f), 1.0f);
}

bool CsC_World::GetCharShaderOn() { return false; }
bool CsC_World::GetOutLine() { return false; }
bool CsC_World::GetGlobalRenderFlag() { return false; }
NiProperty* CsC_World::GetMapFog() { return nullptr; }
void CsC_World::GetMapLights(std::vector<NiLight*>&) {}

std::unique_ptr<CsC_NodeHolder> CsC_World::CreateNodeHolder() { return std::make_unique<CsC_RootOnlyNodeHolder>(); }

double CsC_World::GetGameTime() { return 0.0; }
int32_t CsC_World::GetFrameServerTime() { return GetServerTime(); }

CsC_World& CsC_GetWorld()
{
    return s_pWorld != nullptr ? *s_pWorld : s_kNoWorld;
}

CsC_World* CsC_SetWorld(CsC_World* pWorld)
{
    CsC_World* pPrevious = s_pWorld;
    // Neither world is deleted here: ownership stays with the caller, who can pass the returned
    // pointer back later to undo the installation.
    s_pWorld = pWorld;
    return pPrevious;
}
