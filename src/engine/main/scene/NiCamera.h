#pragma once
// A view: the world transform places the eye (columns 0, 1, 2 of the world rotation are the viewing
// direction, up and right), the frustum gives the projection, the viewport the part of the render
// target drawn into, and the LOD factor scales level-of-detail distances.
//
// A default camera looks along +x with up +y and right +z. Picking turns a window pixel into a world
// ray through the current renderer's render-target size.

#include "engine/main/scene/NiAVObject.h"
#include "engine/main/math/NiFrustum.h"
#include "engine/main/math/NiPoint3.h"
#include "engine/main/math/NiRect.h"

#include <cstdint>

class NiRenderTargetGroup;

class NiCamera : public NiAVObject {
    NI_DECLARE_STREAMABLE(NiCamera)

public:
    NiCamera();  // default frustum and viewport; world data built at once

    // --- view ---
    NiPoint3 GetWorldLocation() const { return GetWorldTranslate(); }
    NiPoint3 GetWorldDirection() const { return GetWorldRotate().GetCol(0); }
    NiPoint3 GetWorldUpVector() const { return GetWorldRotate().GetCol(1); }
    NiPoint3 GetWorldRightVector() const { return GetWorldRotate().GetCol(2); }
    // Row-major; row 3 of a perspective camera gives the view depth (see UpdateWorldData).
    const float (&GetWorldToCameraMatrix() const)[4][4] { return m_aafWorldToCam; }

    const NiFrustum& GetViewFrustum() const { return m_kViewFrustum; }
    // Copies the frustum, raising near to far / max far-near ratio and then to the minimum near
    // distance when it is below them. Nothing else clamps (loading keeps what the file says).
    void SetViewFrustum(const NiFrustum& frustum);
    const NiRect<float>& GetViewPort() const { return m_kPort; }
    void SetViewPort(const NiRect<float>& port) { m_kPort = port; }
    float GetMinNearPlaneDist() const { return m_fMinNearPlaneDist; }
    void SetMinNearPlaneDist(float distance) { m_fMinNearPlaneDist = distance; }
    float GetMaxFarNearRatio() const { return m_fMaxFarNearRatio; }
    void SetMaxFarNearRatio(float ratio) { m_fMaxFarNearRatio = ratio; }
    float GetLODAdjust() const { return m_fLODAdjust; }
    void SetLODAdjust(float adjust) { m_fLODAdjust = adjust; }

    // --- picking ---
    // (x, y) in frustum units (left..right, bottom..top) to a world ray with a unit direction.
    void ViewPointToRay(float x, float y, NiPoint3& origin, NiPoint3& direction) const;
    // Window pixel (x, y) of a render-target group (null: the default one) to a world ray. False
    // without a current renderer, when the renderer cannot convert the point, or when the point
    // lies outside the viewport (edges included).
    bool PickRayFromScreen(uint32_t x, uint32_t y, NiPoint3& origin, NiPoint3& direction,
                           const NiRenderTargetGroup* group = nullptr) const;

    // --- NiAVObject operations ---
    void UpdateWorldData() override;   // the world transform, then the world-to-camera matrix
    void UpdateWorldBound() override;  // centre at the eye; the radius is left alone

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;
    void LoadFromStream(NifStream& stream) override;  // frustum, viewport and LOD; the rest is skipped
    void ResolveLinks(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;
    // The NiAVObject part, the six frustum planes, the viewport and the LOD factor.
    bool IsEqualTo(const NiObject* other) const override;
    void CollectDebugStrings(NiDebugStringList& strings) const override;

protected:
    void CopyMembers(NiCamera* copy, NiCloneContext& context);

private:
    void UpdateWorldToCamera();

    float m_aafWorldToCam[4][4] = {};
    NiFrustum m_kViewFrustum;
    float m_fMinNearPlaneDist = 0.1f;
    float m_fMaxFarNearRatio = 10000.0f;
    NiRect<float> m_kPort{0.0f, 1.0f, 1.0f, 0.0f};
    float m_fLODAdjust = 1.0f;
};

using NiCameraPtr = NiPointer<NiCamera>;
