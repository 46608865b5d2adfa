// The camera view's visibility test, the sorted list's draw, the slot cameras, the look of a node and the
// installation of the one instance.
#include "client/map/CameraViewMap.h"

#include "client/map/CsGBCamera.h"
#include "client/map/CsGBSortList.h"
#include "client/map/CsGBSubCamera.h"
#include "client/map/nsCSGBFUNC.h"

namespace {

// The one place where a slot number becomes a camera. Null stands for a missing game camera as
// well as a missing slot, so callers need a single test.
CsGBSubCamera* SlotCamera(int32_t nSlot)
{
    return g_pCamera != nullptr ? g_pCamera->GetSubCamera(nSlot) : nullptr;
}

// Declares no data of its own and looks up g_pCamera on each call, so it stays usable when the
// game camera is created, replaced or destroyed.
CameraViewMap s_kCameraView;

} // namespace

bool CameraViewMap::IsVisible(NiAVObject* pObject)
{
    return g_pCamera != nullptr ? g_pCamera->IsVisible(pObject) : UI::ICameraView::IsVisible(pObject);
}

void CameraViewMap::RenderSortList(CsGBSubCamera* pCamera)
{
    // A null argument selects the camera in use. A given slot camera without an engine camera
    // draws nothing; it does not fall back to the one in use.
    NiCamera* pNiCamera = pCamera != nullptr ? pCamera->GetCamera() : GetWorldCamera();
    if (pNiCamera != nullptr)
        g_SortList.Render(pNiCamera);
}

CsGBSubCamera* CameraViewMap::GetSubCamera(int32_t nSlot)
{
    return SlotCamera(nSlot);
}

NiCamera* CameraViewMap::PlaceSubCamera(CsGBSubCamera* pCamera, const UI::sSUB_CAMERA_PLACEMENT& kPlace)
{
    if (pCamera == nullptr)
        return nullptr;
    pCamera->SetTargetPos(kPlace.kTarget.x, kPlace.kTarget.y, kPlace.kTarget.z);
    // The look direction and the yaw and pitch pair are alternatives: with bLookAlong set, fYaw
    // and fPitch are ignored.
    if (kPlace.bLookAlong)
        pCamera->LookAlong(kPlace.kLookDir);
    else
        pCamera->SetRotation(kPlace.fYaw, kPlace.fPitch);
    pCamera->SetDistance(kPlace.fDistance);
    pCamera->SetAspect(kPlace.fAspectWidth, kPlace.fAspectHeight);
    // Comes after all the settings so the node is brought up to date once, with the final values,
    // before the caller receives the engine camera.
    pCamera->UpdateNode();
    return pCamera->GetCamera();
}

bool CameraViewMap::TurnSlotCamera(int32_t nSlot, float fYaw, float fPitch, NiPoint3& kDir)
{
    CsGBSubCamera* pCamera = SlotCamera(nSlot);
    if (pCamera == nullptr)
        return false;
    pCamera->SetRotation(fYaw, fPitch);
    // The world direction read next comes from the world transform, so without this update kDir
    // would still describe the view before the turn. On the false path kDir is left untouched.
    pCamera->UpdateNode();
    kDir = pCamera->GetCamera()->GetWorldDirection();
    return true;
}

NiCamera* CameraViewMap::PlaceSlotCamera(int32_t nSlot, float fDistance, const NiPoint3& kTarget)
{
    CsGBSubCamera* pCamera = SlotCamera(nSlot);
    if (pCamera == nullptr)
        return nullptr;
    // Yaw and pitch are not touched, so the slot keeps the orientation of the last TurnSlotCamera
    // or PlaceSubCamera. To change both, turn first and then place.
    pCamera->SetDistance(fDistance);
    pCamera->SetTargetPos(kTarget.x, kTarget.y, kTarget.z);
    pCamera->UpdateNode();
    return pCamera->GetCamera();
}

void CameraViewMap::SetSlotCameraHeightOffset(int32_t nSlot, float fOffset)
{
    // Only stores the offset; unlike the turn and place calls there is no node update here. A
    // missing slot is ignored silently.
    if (CsGBSubCamera* pCamera = SlotCamera(nSlot))
        pCamera->m_fHeightOffset = fOffset;
}

void CameraViewMap::SetSlotCameraDistanceLimit(int32_t nSlot, bool bOn)
{
    if (CsGBSubCamera* pCamera = SlotCamera(nSlot))
        pCamera->SetDistanceLimit(bOn);
}

void CameraViewMap::SetMaterialColor(NiAVObject* pNode, float fR, float fG, float fB)
{
    nsCSGBFUNC::SetMaterialColor(pNode, fR, fG, fB);
}

void CameraViewMap::SetMaterialAlpha(NiAVObject* pNode, float fAlpha)
{
    nsCSGBFUNC::SetMaterialAlpha(pNode, fAlpha);
}

void CameraViewMap::SetTimeControllers(NiAVObject* pNode, bool bAppInit, int32_t nCycleType)
{
    // The scene walk takes the flag as an integer, hence the explicit 1 or 0.
    nsCSGBFUNC::SetTimeControllers(pNode, bAppInit ? 1 : 0, nCycleType);
}

void CameraViewMap::StartTimeControllers(NiAVObject* pNode, float fTime)
{
    nsCSGBFUNC::StartTimeControllers(pNode, fTime);
}

UI::ICameraView& GetCameraViewMap()
{
    return s_kCameraView;
}
