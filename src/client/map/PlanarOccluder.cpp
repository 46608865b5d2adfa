/*
 * Decides whether a flat rectangle hides a bounding sphere from the camera. Recompute turns three
 * vertices into a world plane, two unit edges and their half lengths; Update refreshes these when
 * the mesh has moved and stores the camera's side. IsOccluded drops spheres that reach that side,
 * then sends four rays through TestCorners and RayHitsQuad. Until the first Update with a camera
 * the side is SIDE_NONE and nothing is hidden.
 */
#include "client/map/PlanarOccluder.h"

#include "engine/main/geometry/NiGeometryData.h"
#include "engine/main/math/NiBound.h"
#include "engine/main/scene/NiCamera.h"
#include "engine/main/scene/NiNode.h"

#include <cmath>

NI_IMPLEMENT_RTTI(PlanarOccluder, Occluder);

namespace {

constexpr float kParallel = 0.001f; // |N.d| below this: the ray runs along the plane

NiAVObject* TopmostOf(NiAVObject* pObject)
{
    while (pObject->GetParent() != nullptr)
        pObject = pObject->GetParent();
    return pObject;
}

} // namespace

PlanarOccluder::PlanarOccluder(NiGeometry* pGeometry) : spGeometry(pGeometry)
{
    Recompute();
}

void PlanarOccluder::Update(NiCamera* pCamera)
{
    if (spGeometry != nullptr && spGeometry->GetWorldTransform() != m_kLastWorld)
        Recompute();
    if (pCamera != nullptr)
        m_nCameraSide = m_kPlane.WhichSide(pCamera->GetWorldTranslate());
}

bool PlanarOccluder::IsOccluded(NiCamera* pCamera, const NiBound& kWorldBound)
{
    if (m_nCameraSide == SIDE_NONE)
        return false;
    const NiPoint3& kCenter = kWorldBound.GetCenter();
    // The offset to the sphere's two extreme points along the normal. With the plane z = 0, normal
    // +z, the camera above and radius 2, a centre at z = -3 gives -1 and -5, both beyond the
    // plane; a centre at z = -1 gives 1 and -3, so the sphere is not hidden.
    const NiPoint3 kReach = m_kPlane.GetNormal() * kWorldBound.GetRadius();
    if (m_kPlane.WhichSide(kCenter + kReach) == m_nCameraSide)
        return false;
    if (m_kPlane.WhichSide(kCenter - kReach) == m_nCameraSide)
        return false;
    return TestCorners(pCamera, kWorldBound);
}

void PlanarOccluder::SetShown(bool bShow)
{
    if (spGeometry != nullptr)
        TopmostOf(spGeometry)->SetAppCulled(!bShow);
}

void PlanarOccluder::Recompute()
{
    if (spGeometry == nullptr)
        return;
    const NiTransform& kWorld = spGeometry->GetWorldTransform();
    const NiGeometryData* pData = spGeometry->GetModelData();
    // The vertex count comes from the model file: a mesh too small to span a quad keeps no plane.
    if (pData == nullptr || pData->GetVertices() == nullptr || pData->GetVertexCount() < 3) {
        m_kPlane = NiPlane();
        m_kEdge1 = m_kEdge2 = NiPoint3(0.0f, 0.0f, 0.0f);
        m_fHalf1 = m_fHalf2 = 0.0f;
        // Stored here too, so that Update does not recompute an unusable mesh until it moves.
        m_kLastWorld = kWorld;
        return;
    }
    const NiPoint3* pVertex = pData->GetVertices();
    const NiPoint3 kC0 = kWorld.TransformPoint(pVertex[0]);
    const NiPoint3 kC1 = kWorld.TransformPoint(pVertex[1]);
    const NiPoint3 kC2 = kWorld.TransformPoint(pVertex[2]);
    m_kEdge1 = kC1 - kC0;
    // Normalize returns the old length while making the edge a unit vector: an edge of 10 gives a
    // half length of 5.
    m_fHalf1 = m_kEdge1.Normalize() * 0.5f;
    m_kEdge2 = kC2 - kC0;
    m_fHalf2 = m_kEdge2.Normalize() * 0.5f;
    // Both edges are unit vectors by now, so the perpendicular edges of a rectangle give a unit
    // normal.
    const NiPoint3 kNormal = m_kEdge1.Cross(m_kEdge2);
    m_kPlane = NiPlane(kNormal, kNormal.Dot(kC0));
    m_kLastWorld = kWorld;
}

bool PlanarOccluder::TestCorners(NiCamera* pCamera, const NiBound& kWorldBound)
{
    const NiMat3& kRotation = pCamera->GetWorldRotate();
    const NiPoint3 kUp = kRotation.GetCol(1) * kWorldBound.GetRadius();
    const NiPoint3 kRight = kRotation.GetCol(2) * kWorldBound.GetRadius();
    const NiPoint3& kCenter = kWorldBound.GetCenter();
    const NiPoint3 akPoint[] = {kCenter + kUp, kCenter - kUp, kCenter + kRight, kCenter - kRight};
    for (const NiPoint3& kPoint : akPoint) {
        if (!RayHitsQuad(pCamera, kPoint))
            return false;
    }
    return true;
}

bool PlanarOccluder::RayHitsQuad(NiCamera* pCamera, const NiPoint3& kPoint)
{
    const NiPoint3& kEye = pCamera->GetWorldTranslate();
    const NiPoint3 kRay = kPoint - kEye;
    const NiPoint3& kNormal = m_kPlane.GetNormal();
    const float fAlong = kNormal.Dot(kRay);
    if (std::fabs(fAlong) < kParallel)
        return true;
    // Solves N.(eye + t * ray) = constant. With the plane z = 0, normal +z, the eye at z = 10 and
    // the point at z = -10, this is -10 / -20 = 0.5, halfway along the ray.
    const float fT = (m_kPlane.GetConstant() - kNormal.Dot(kEye)) / fAlong;
    const NiPoint3 kHit = kEye + kRay * fT - spGeometry->GetWorldBound().GetCenter();
    return !(std::fabs(kHit.Dot(m_kEdge2)) > m_fHalf2 || std::fabs(kHit.Dot(m_kEdge1)) > m_fHalf1);
}
