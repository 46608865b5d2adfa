/*
 * Sets up, resets and tears down the world camera, and picks the engine camera that renderers draw
 * with. The engine camera hangs under a target node: turning that node orbits the eye, and sliding
 * the eye along the node's y axis zooms. Init must run before the rig exists; without it Reset
 * only stores the set-up, and after Destroy the rig is gone again while the slot cameras live on
 * until destruction. Set-up and aspect together feed the view frustum, so a change to either goes
 * through ApplyViewFrustum.
 */
#include "client/map/CsGBCamera.h"

#include "client/map/CsGBAttachCamera.h"
#include "client/map/CsGBSubCamera.h"

#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiCollisionData.h"

CsGBCamera* g_pCamera = nullptr;

CsGBCamera::CsGBCamera()
{
    g_pCamera = this;
}

CsGBCamera::~CsGBCamera()
{
    // The culler is created with the object, so it exists here even when Init never ran.
    m_spOcclusionCuller->RemoveAll();
    Destroy();
    for (CsGBSubCamera*& pSlot : m_apSubCamera) {
        delete pSlot;
        pSlot = nullptr;
    }
    // A camera constructed later takes over the global; it is cleared only when it still points
    // here.
    if (g_pCamera == this)
        g_pCamera = nullptr;
}

void CsGBCamera::Init(NiRenderer* pRenderer, const sCAMERA_SETUP* pSetup)
{
    // Slot 0 belongs to the shadow map, which initialises it itself.
    for (int i = 0; i < kSubCameraCount; ++i) {
        // Slots left from an earlier Init are reused, since Destroy does not delete them.
        if (m_apSubCamera[i] == nullptr)
            m_apSubCamera[i] = new CsGBSubCamera;
        if (i != 0)
            m_apSubCamera[i]->Init(pRenderer, nullptr);
    }
    m_kSetup = pSetup != nullptr ? *pSetup : sCAMERA_SETUP();

    m_spTargetNode = new NiNode;
    m_spCamera = new NiCamera;
    // Leaves the aspect as it was when there is no usable target, so the frustum on the next line
    // still gets a valid ratio.
    CsGBCameraMath::RenderTargetAspect(pRenderer, m_fAspect);
    ApplyViewFrustum();
    m_spCamera->SetViewPort(NiRect<float>(0.0f, 1.0f, 1.0f, 0.0f));
    m_spTargetNode->AttachChild(m_spCamera);

    m_spSightNode = new NiNode;
    // These sizes only start the capsule off; UpdateSightBlockers sets direction, extent and
    // radius each time it runs.
    m_pSightCapsule = new NiCapsuleBV(1.0f, 0.0f, NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(0.0f, 1.0f, 0.0f));
    (new NiCollisionData(m_spSightNode))->SetModelSpaceABV(m_pSightCapsule);

    Reset(nullptr);
}

void CsGBCamera::ApplyViewFrustum()
{
    m_kViewFrustum = CsGBCameraMath::ViewFrustum(m_kSetup.s_fFOV, m_fAspect, m_kSetup.s_fNear, m_kSetup.s_fFar);
    if (m_spCamera != nullptr)
        m_spCamera->SetViewFrustum(m_kViewFrustum);
}

void CsGBCamera::SetAspect(float fWidth, float fHeight)
{
    // A minimised window reports a zero height: the view keeps its shape.
    if (fHeight == 0.0f)
        return;
    m_fAspect = fWidth / fHeight;
    ApplyViewFrustum();
    for (CsGBSubCamera* pSlot : m_apSubCamera) {
        if (pSlot != nullptr)
            pSlot->SetAspect(fWidth, fHeight);
    }
}

void CsGBCamera::SetFOV(float fDegrees)
{
    m_kSetup.s_fFOV = fDegrees;
    ApplyViewFrustum();
}

void CsGBCamera::Reset(const sCAMERA_SETUP* pSetup)
{
    if (pSetup != nullptr)
        m_kSetup = *pSetup;
    if (!HasRig())
        return;
    m_spCamera->SetRotate(CsGBCameraMath::EyeRotation());
    m_fCurrentDistance = m_fDesiredDistance = m_kSetup.s_fDist;
    MoveEye();
    SetRotation(m_kSetup.s_fYaw, m_kSetup.s_fPitch);
    m_spTargetNode->SetTranslate(NiPoint3(m_kSetup.s_fTargetX, m_kSetup.s_fTargetY, m_kSetup.s_fTargetZ));
    // The node update carries the new translation and rotation into the eye's world transform,
    // which culling planes are built from, so it comes before the planes.
    m_spTargetNode->Update(0.0f, true);
    UpdateFrustumPlanes();
    // This zeroes the desired distance set above. Later frames therefore ease the eye inward until
    // the range's minimum stops it, unless a caller sets a distance first.
    ResetMotion(true);
}

void CsGBCamera::ResetMotion(bool bFull)
{
    m_fDesiredDistance = 0.0f;
    m_fHeightOffset = 0.0f;
    m_nAutoRotateState = AUTO_ROTATE_IDLE;
    m_bPitchLimit = false;
    m_bDistanceLimit = false;
    m_bCollisionActive = false;
    m_bCollisionCheck = true;
    if (!bFull)
        return;
    m_fBaseZoomSpeed = 1100.0f;
    m_fZoomSpeed = 1650.0f;
    m_fRotationSpeed = 0.0035f;
}

void CsGBCamera::Destroy()
{
    m_spSightNode = nullptr;
    // The sight node's collision data owns the capsule, so the raw pointer must be dropped
    // together with the node.
    m_pSightCapsule = nullptr;
    m_spCamera = nullptr;
    m_spTargetNode = nullptr;
    delete m_pAttachCamera;
    m_pAttachCamera = nullptr;
}

CsGBSubCamera* CsGBCamera::GetSubCamera(int nIndex) const
{
    if (nIndex < 0 || nIndex >= kSubCameraCount)
        return nullptr;
    return m_apSubCamera[nIndex];
}

NiCamera* CsGBCamera::GetActiveNiCamera() const
{
    NiCamera* pAttached = m_pAttachCamera != nullptr ? m_pAttachCamera->GetCamera() : nullptr;
    return pAttached != nullptr ? pAttached : m_spCamera.Get();
}

void CsGBCamera::PlayAttachCamera(const char* szName, bool bCinematic)
{
    if (m_pAttachCamera == nullptr)
        m_pAttachCamera = new CsGBAttachCamera;
    m_pAttachCamera->Play(szName, bCinematic);
}
