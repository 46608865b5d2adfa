#include "client/ui/WorldViewHooks.h"

#include "base/InstalledSeam.h"
#include "client/network/cNetwork.h"

#include "engine/main/scene/NiCamera.h"

#include <cmath>

namespace UI {

void WorldViewHooks::ShowDamageNumber(int32_t /*nMotion*/, int32_t /*nSet*/, int32_t /*nValue*/, float /*fX*/,
                                      float /*fY*/, float /*fZ*/, float /*fAngle*/)
{
}

NiCamera* WorldViewHooks::GetWorldCamera()
{
    return nullptr;
}

bool WorldViewHooks::GetCameraRotation(NiMat3& /*kRotation*/)
{
    return false;
}

bool WorldViewHooks::PickObject(sWORLD_PICK& /*kHit*/)
{
    return false;
}

bool WorldViewHooks::IsVisible(NiAVObject* pObject)
{
    const NiCamera* pCamera = GetWorldCamera();
    if (pObject == nullptr || pCamera == nullptr)
        return false;
    const NiBound& kBound = pObject->GetWorldBound();
    return IsBoundInViewVolume(*pCamera, kBound.GetCenter(), kBound.GetRadius());
}

CsGBSubCamera* WorldViewHooks::GetSubCamera(int32_t /*nSlot*/)
{
    return nullptr;
}

NiCamera* WorldViewHooks::PlaceSubCamera(CsGBSubCamera* /*pCamera*/, const sSUB_CAMERA_PLACEMENT& /*kPlacement*/)
{
    return nullptr;
}

void WorldViewHooks::RenderSortList(CsGBSubCamera* /*pCamera*/) {}

void WorldViewHooks::GetMapBackground(NiColorRGBA& /*kColor*/) {}

sPREVIEW_OBJECT WorldViewHooks::DescribePreviewObject(const CsC_AvObject* /*pObject*/)
{
    return {};
}

void WorldViewHooks::RenderPreviewObject(CsC_AvObject* /*pObject*/, ePREVIEW_DRAW /*eMode*/, float /*fValue*/,
                                         bool /*bEffects*/)
{
}

bool WorldViewHooks::GetRider(const void* /*pPartner*/, sWORLD_PICK& /*kRider*/)
{
    return false;
}

void WorldViewHooks::SetTarget(void* /*pObject*/) {}
void WorldViewHooks::SelectNextTarget() {}
void WorldViewHooks::TalkNextPage() {}
void WorldViewHooks::TalkEnd() {}

bool WorldViewHooks::IsTamerRiding()
{
    return false;
}

uint32_t WorldViewHooks::GetTamerAnimation()
{
    return 0;
}

bool WorldViewHooks::IsCapturePlaying()
{
    return false;
}

void WorldViewHooks::ClearActionTarget() {}
void WorldViewHooks::WalkToObject(void* /*pObject*/) {}

bool WorldViewHooks::IsControlSwitching()
{
    return false;
}

bool WorldViewHooks::IsPcRoom()
{
    return false;
}

bool WorldViewHooks::HasMoveControl()
{
    return false;
}

uint32_t WorldViewHooks::GetKeyboardMove()
{
    return 0;
}

void WorldViewHooks::SetKeyboardMove(uint32_t /*uBits*/) {}
void WorldViewHooks::ClearMoveInput() {}
void WorldViewHooks::ActOnObject(void* /*pObject*/) {}
void WorldViewHooks::MoveToCursorGround() {}
void WorldViewHooks::TurnCameraBehind() {}
void WorldViewHooks::RotateCamera(int /*nDeltaX*/, int /*nDeltaY*/) {}
void WorldViewHooks::ZoomCamera(int /*nDelta*/) {}

NiPoint3 WorldViewHooks::WorldToScreen(const NiPoint3& /*kPoint*/)
{
    return {0.0f, 0.0f, -1.0f};
}

bool WorldViewHooks::FindObject(int32_t /*nKind*/, uint32_t /*nID*/, sWORLD_OBJECT& /*kOut*/)
{
    return false;
}

void WorldViewHooks::SetLabelAlpha(int32_t /*nKind*/, uint32_t /*nID*/, float /*fAlpha*/) {}

sOWN_CHARACTERS WorldViewHooks::GetOwnCharacters()
{
    return {};
}

NiPoint3 WorldViewHooks::GetCameraPos()
{
    return {0.0f, 0.0f, 0.0f};
}

float WorldViewHooks::GetCameraFov()
{
    return 3.14159265358979f / 4.0f;
}

uint32_t WorldViewHooks::GetCurrentMapID()
{
    return net::g_nMapID;
}

void WorldViewHooks::SetMaterialColor(NiAVObject* /*pNode*/, float /*r*/, float /*g*/, float /*b*/) {}
void WorldViewHooks::SetMaterialAlpha(NiAVObject* /*pNode*/, float /*fAlpha*/) {}
void WorldViewHooks::SetTimeControllers(NiAVObject* /*pNode*/, int32_t /*nAppInit*/, int32_t /*nCycleType*/) {}
void WorldViewHooks::RenderNode(NiAVObject* /*pNode*/) {}

bool WorldViewHooks::HasPlayerData()
{
    return false;
}

void WorldViewHooks::ArrowTargetSet() {}
void WorldViewHooks::ArrowReleased() {}

namespace {
InstalledSeam<WorldViewHooks> s_kWorldViewHooks;

// Signed distance of a point (x right, y up, z depth, in the camera's frame) inside a side plane through
// the eye that meets depth 1 at `edge` along an axis: positive inside.
float InsideSide(float fAxis, float fDepth, float fEdge, bool bUpperEdge)
{
    const float fNorm = std::sqrt(1.0f + fEdge * fEdge);
    return (bUpperEdge ? fEdge * fDepth - fAxis : fAxis - fEdge * fDepth) / fNorm;
}
} // namespace

WorldViewHooks& GetWorldViewHooks()
{
    return s_kWorldViewHooks.Get();
}

WorldViewHooks* SetWorldViewHooks(WorldViewHooks* pHooks)
{
    return s_kWorldViewHooks.Set(pHooks);
}

bool IsBoundInViewVolume(const NiCamera& kCamera, const NiPoint3& kCentre, float fRadius)
{
    const NiPoint3 kOffset = kCentre - kCamera.GetWorldLocation();
    const float fDepth = kOffset.Dot(kCamera.GetWorldDirection());
    const float fUp = kOffset.Dot(kCamera.GetWorldUpVector());
    const float fRight = kOffset.Dot(kCamera.GetWorldRightVector());
    const NiFrustum& kFrustum = kCamera.GetViewFrustum();
    if (fDepth < kFrustum.m_fNear - fRadius || fDepth > kFrustum.m_fFar + fRadius)
        return false;
    if (kFrustum.m_bOrtho) {
        return fRight >= kFrustum.m_fLeft - fRadius && fRight <= kFrustum.m_fRight + fRadius &&
               fUp >= kFrustum.m_fBottom - fRadius && fUp <= kFrustum.m_fTop + fRadius;
    }
    return InsideSide(fRight, fDepth, kFrustum.m_fLeft, false) >= -fRadius &&
           InsideSide(fRight, fDepth, kFrustum.m_fRight, true) >= -fRadius &&
           InsideSide(fUp, fDepth, kFrustum.m_fBottom, false) >= -fRadius &&
           InsideSide(fUp, fDepth, kFrustum.m_fTop, true) >= -fRadius;
}

} // namespace UI
