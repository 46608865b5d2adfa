/*
 * Reports which special handling a model needs and turns its billboards to the active camera, next
 * to small helpers for the shader effect options and a curve point. GetModelOptionFlags gathers
 * bits over a whole subtree, and UpdateBillboards looks up the camera once and hands it down the
 * recursion. Both leave out culled subtrees.
 */
#include "client/map/nsCSGBFUNC.h"

#include "client/map/CsGBCamera.h"
#include "client/map/MapGlobals.h"
#include "client/object/CsC_EffectObject.h"

#include "engine/main/scene/NiBillboardNode.h"
#include "engine/main/scene/NiCamera.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/object/NiRunTimeType.h"
#include "engine/particle/NiMeshParticleSystem.h"

namespace nsCSGBFUNC {

namespace {

constexpr uint32_t OPTION_BILLBOARD = 0x1;
constexpr uint32_t OPTION_PARTICLE_MESH = 0x2;

void UpdateBillboardsUnder(NiAVObject* pObject, const NiCamera& kCamera, float fTime)
{
    auto* pNode = pObject != nullptr && !pObject->GetAppCulled() ? NiTypeCastTo<NiNode>(pObject) : nullptr;
    if (pNode == nullptr)
        return;
    // The children are updated after the turn so that they follow the new rotation. The walk stops
    // here and does not itself reach a billboard nested below this one.
    if (auto* pBillboard = NiTypeCastTo<NiBillboardNode>(pNode)) {
        pBillboard->RotateToCamera(kCamera);
        for (unsigned int i = 0; i < pBillboard->GetArrayCount(); ++i)
            if (NiAVObject* pChild = pBillboard->GetAt(i))
                pChild->UpdateSubtree(fTime, true);
        return;
    }
    for (unsigned int i = 0; i < pNode->GetArrayCount(); ++i)
        UpdateBillboardsUnder(pNode->GetAt(i), kCamera, fTime);
}

} // namespace

NiPoint3& CatmullRom(NiPoint3& kOut, const NiPoint3& p0, const NiPoint3& p1, const NiPoint3& p2, const NiPoint3& p3,
                     float t)
{
    kOut = CsC_CatmullRomPoint(p0, p1, p2, p3, t);
    return kOut;
}

// This and the next two functions differ only in the value given while g_bShaderEffect is set: 4,
// 2 and 3.
int32_t GetMeshGeomOption()
{
    return g_bShaderEffect ? 4 : 0;
}

int32_t GetCharGeomOption()
{
    return g_bShaderEffect ? 2 : 0;
}

int32_t GetCharGeomOptionEx()
{
    return g_bShaderEffect ? 3 : 0;
}

uint32_t GetModelOptionFlags(NiAVObject* pRoot)
{
    if (pRoot == nullptr || pRoot->GetAppCulled())
        return 0;
    if (auto* pSystem = NiTypeCastTo<NiMeshParticleSystem>(pRoot))
        return pSystem->GetContainerNode() != nullptr ? OPTION_PARTICLE_MESH : 0;
    auto* pNode = NiTypeCastTo<NiNode>(pRoot);
    if (pNode == nullptr)
        return 0;
    // The bits of the children are ORed in, so a billboard node holding a particle system with a
    // container node gives 0x1 | 0x2 = 0x3.
    uint32_t dwFlags = NiTypeCastTo<NiBillboardNode>(pNode) != nullptr ? OPTION_BILLBOARD : 0;
    for (unsigned int i = 0; i < pNode->GetArrayCount(); ++i)
        dwFlags |= GetModelOptionFlags(pNode->GetAt(i));
    return dwFlags;
}

void UpdateBillboards(NiAVObject* pRoot, float fTime)
{
    NiCamera* pCamera = g_pCamera != nullptr ? g_pCamera->GetActiveNiCamera() : nullptr;
    if (pCamera == nullptr)
        return;
    UpdateBillboardsUnder(pRoot, *pCamera, fTime);
}

} // namespace nsCSGBFUNC
