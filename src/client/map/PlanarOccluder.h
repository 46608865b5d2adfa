#pragma once
// An occluder made of one quad mesh: its first three model vertices span two edges of a rectangle
// (vertex 0 a corner, 1 and 2 its neighbours). It keeps the quad's plane, its edge directions and half
// lengths in world space, recomputed when the mesh moves, and the side of the plane the camera was on at
// the last Update. A sphere wholly on the far side whose four test points (the bound's centre moved by
// its radius along the camera's up and right) all project inside the quad from the camera is hidden.
// Other meshes give a plane and bounds from their first three vertices all the same; a mesh with fewer
// than three vertices gives no plane and hides nothing. Main thread.

#include "client/map/Occluder.h"

#include "engine/main/geometry/NiGeometry.h"
#include "engine/main/math/NiPlane.h"
#include "engine/main/math/NiTransform.h"

#include <cstdint>

class PlanarOccluder : public Occluder
{
    NI_DECLARE_RTTI

public:
    enum eSIDE : int32_t { SIDE_NONE = 0, SIDE_POSITIVE = 1, SIDE_NEGATIVE = 2 };

    explicit PlanarOccluder(NiGeometry* pGeometry); // then Recompute

    // Recompute when the mesh's world transform changed since the last one; then the camera's side.
    void Update(NiCamera* pCamera) override;
    // False with the camera on the plane or when the bound reaches the camera's side; else TestCorners.
    bool IsOccluded(NiCamera* pCamera, const NiBound& kWorldBound) override;
    // The app-cull flag of the mesh's topmost ancestor: cleared to show, set to hide.
    void SetShown(bool bShow) override;

    // Plane, edges and half lengths from the mesh's first three vertices in world space.
    virtual void Recompute();
    // The four test points of the bound, each through RayHitsQuad; false at the first that misses.
    virtual bool TestCorners(NiCamera* pCamera, const NiBound& kWorldBound);
    // Whether the ray from the camera through the point crosses the plane inside the quad's outline
    // (centred on the mesh's world bound). A ray parallel to the plane counts as a hit.
    virtual bool RayHitsQuad(NiCamera* pCamera, const NiPoint3& kPoint);

    NiGeometry* GetGeometry() const { return spGeometry; }
    const NiPlane& GetPlane() const { return m_kPlane; }
    const NiPoint3& GetEdge1() const { return m_kEdge1; }
    const NiPoint3& GetEdge2() const { return m_kEdge2; }
    float GetHalf1() const { return m_fHalf1; }
    float GetHalf2() const { return m_fHalf2; }
    int32_t GetCameraSide() const { return m_nCameraSide; }

private:
    NiPointer<NiGeometry> spGeometry;
    NiTransform m_kLastWorld;
    NiPlane m_kPlane;
    NiPoint3 m_kEdge1;
    NiPoint3 m_kEdge2;
    float m_fHalf1 = 0.0f;
    float m_fHalf2 = 0.0f;
    int32_t m_nCameraSide = SIDE_NONE;
};

using PlanarOccluderPtr = NiPointer<PlanarOccluder>;
