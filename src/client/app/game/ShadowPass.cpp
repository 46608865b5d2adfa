/*
 * Runs the shadow pass as a bracket: find the centre, begin, hand the casters on, end. The two
 * walks only choose candidates and give them to the callback; the visibility tests and the drawing
 * are in DrawShadowCaster. The pass's state lives in the global shadow map, so casters belong
 * between a BeginShadow that returned 1 and EndShadow, which gives the frame its render target
 * back.
 */
#include "client/app/game/ShadowPass.h"

#include "client/app/engine/CEngine.h"
#include "client/map/CGeometry.h"
#include "client/map/CsGBCamera.h"
#include "client/map/CsGBShadowMap.h"
#include "client/map/CsGBSubCamera.h"
#include "client/map/CsNodeHolder.h"
#include "client/object/CEventSceneMng.h"
#include "client/object/CsC_AvObject.h"
#include "client/world/characters/CMoveControl.h"
#include "client/world/characters/CNpc.h"
#include "client/world/characters/CNpcMng.h"

#include "engine/main/math/NiPoint3.h"
#include "engine/main/render/NiRenderer.h"

namespace {

// The entries that cast no shadow: particle meshes and geometry that writes no depth.
constexpr uint32_t kNoCastMask = CGeometry::FLAG_PARTICLE_MESH | CGeometry::FLAG_NO_DEPTH_WRITE;

// The frame's own target: the engine facade's, else the current renderer's default group.
NiRenderTargetGroup* FrameTarget()
{
    // While the engine exists its answer is final: a null from it is not replaced by the
    // renderer's default group.
    if (g_pEngine != nullptr)
        return g_pEngine->GetRenderTarget();
    NiRenderer* pRenderer = NiRenderer::GetCurrent();
    return pRenderer != nullptr ? pRenderer->GetDefaultRenderTargetGroup() : nullptr;
}

} // namespace

bool GetShadowCentre(NiPoint3& kCentre)
{
    const CsC_AvObject* pDriven = g_pMoveControl != nullptr ? g_pMoveControl->GetOwner() : nullptr;
    if (pDriven == nullptr)
        return false;
    // Written only on success; without a driven character the caller's point stays as it was.
    kCentre = pDriven->GetPos();
    return true;
}

int32_t BeginShadow(const NiPoint3& kCentre)
{
    return g_pShadowMap != nullptr && g_pShadowMap->BeginShadowPass(kCentre.x, kCentre.y, kCentre.z) ? 1 : 0;
}

void EndShadow()
{
    // The target is looked up as the pass ends, not remembered from its start.
    if (g_pShadowMap != nullptr)
        g_pShadowMap->EndShadowPass(FrameTarget());
}

bool RenderSceneShadows(const ShadowCastFn& fnCast)
{
    // The answer tells whether a scene runs, not whether anything was cast: a running scene
    // without actors still gives true.
    if (g_pEventSceneMng == nullptr || g_pEventSceneMng->m_nSceneState != 1)
        return false;
    if (const CEventScene* pScene = g_pEventSceneMng->GetScene())
        for (const CEventScene::sACTOR& kActor : pScene->GetActors())
            fnCast(kActor.pObject);
    return true;
}

void RenderNpcShadows(const ShadowCastFn& fnCast)
{
    if (g_pNpcObjMng == nullptr)
        return;
    g_pNpcObjMng->ForEachObject([&fnCast](CsC_AvObject* pObject) {
        // The cast is unchecked and relies on the NPC manager walking CNpc objects only.
        if (static_cast<CNpc*>(pObject)->IsShown())
            fnCast(pObject);
    });
}

void DrawShadowCaster(CsC_AvObject* pObject)
{
    if (g_pShadowMap == nullptr || pObject == nullptr || pObject->m_bEnableRender == 0)
        return;
    // Culling uses the light's view and not the player's, because an object off the screen can
    // still throw its shadow into the picture.
    const CsGBSubCamera* pLightCamera = g_pCamera != nullptr ? g_pCamera->GetSubCamera(0) : nullptr;
    if (pLightCamera == nullptr || !pLightCamera->IsVisible(pObject->GetRoot()))
        return;
    // The world engine made every character's holder (CsGBWorld::CreateNodeHolder).
    auto* pHolder = dynamic_cast<CsNodeHolder*>(pObject->GetNodeHolder());
    if (pHolder == nullptr)
        return;
    CsNodeObj& kNode = pHolder->GetNodeObj();
    // The order matters: the caster materials go on, the geometry is drawn, and ApplyShaders puts
    // the object's own shaders back. Without that last call the object would keep the shadow
    // materials when the scene is drawn.
    kNode.SetShaders(g_pShadowMap->GetCharMaterial(), g_pShadowMap->GetObjectMaterial());
    kNode.RenderGeometry(kNoCastMask);
    kNode.ApplyShaders();
}
