// Map objects standing between the eye and the target fade out while they block the view and fade
// back in once they no longer do.
#include "client/map/CsGBCamera.h"

#include "client/map/CsGBObjProp.h"
#include "client/map/CsGBObject.h"
#include "client/map/CsGBTerrainLeaf.h"
#include "client/map/CsGBTerrainRoot.h"
#include "client/map/nsCSGBFUNC.h"
#include "client/map/sUSER_DEFINE.h"

#include "engine/collision/NiBoundingVolume.h"
#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiPickRecord.h"
#include "engine/collision/NiPicker.h"
#include "engine/main/geometry/NiGeometry.h"

namespace {

// A "ca" object blocks when its volume touches the sight capsule.
bool VolumeBlocks(const CsGBObject& kObject, NiBoundingVolume* pSight, float fDeltaTime)
{
    NiBoundingVolume* pVolume = CsGBObjProp_ABV::VolumeOf(kObject);
    if (!pSight || !pVolume)
        return false;
    // Both volumes get zero velocity, so the frame time adds no movement and this is an overlap
    // test at their present positions.
    const NiPoint3 kStill(0.0f, 0.0f, 0.0f);
    return NiBoundingVolume::PairOverlaps(fDeltaTime, pSight, kStill, pVolume, kStill);
}

// A "cap" object blocks when its hidden pick mesh lies on the view ray nearer than the target.
bool PickMeshBlocks(const CsGBObject& kObject, const NiPoint3& kEye, const NiPoint3& kView, float fDistance)
{
    const auto* pCap = static_cast<const CsGBObjProp_HiddenMesh*>(kObject.FindProperty(CsGBObjProp::AV_CAP));
    if (!pCap || !pCap->m_pTarget || !g_pPick)
        return false;
    // The picker is shared, so hits from an earlier pick must go before this one is read.
    g_pPick->Clear();
    nsCSGBFUNC::PickRay(g_pPick, pCap->m_pTarget, kEye, kView, false);
    const NiPickRecord* pHit = nsCSGBFUNC::GetFirstPick();
    // Callers pass the eye's distance to the target, so a mesh at or behind the target does not
    // count.
    return pHit && pHit->m_fDistance < fDistance;
}

} // namespace

// Fits the sight capsule to the line from eye to target, then sets the fade direction of objects
// in the terrain leaves under those two points. It only sets m_nFade and does not change any
// transparency itself. Update calls it after the node update, because the positions read here are
// world positions.
void CsGBCamera::UpdateSightBlockers(float fDeltaTime)
{
    // With no terrain root loaded there is nothing to fade.
    if (!g_pTerrainRoot || !m_pSightCapsule || m_spSightNode == nullptr)
        return;
    const NiPoint3 kEye = m_spCamera->GetWorldTranslate();
    const NiPoint3 kTarget = m_spTargetNode->GetWorldTranslate();
    NiPoint3 kAxis = kTarget - kEye;
    kAxis.Normalize();
    const NiPoint3 kMiddle = (kEye + kTarget) * 0.5f;
    const float fHalf = m_fCurrentDistance * 0.5f;
    // The sight node is translated but not rotated, so an axis set in the capsule's model space is
    // also its world direction.
    m_pSightCapsule->SetDirection(kAxis);
    m_pSightCapsule->SetExtent(fHalf);
    m_pSightCapsule->SetRadius(1.0f);
    m_spSightNode->SetTranslate(kMiddle);
    // Has to run before WorldVolume is asked for, so that the volume reflects this frame's
    // position.
    m_spSightNode->Update(0.0f, true);
    NiBoundingVolume* pSight = CsGBObjProp_ABV::WorldVolume(m_spSightNode);
    const NiPoint3 kView = m_spCamera->GetWorldDirection();

    CsGBTerrainLeaf* pEyeLeaf = g_pTerrainRoot->GetLeafAt(kEye.x, kEye.y);
    CsGBTerrainLeaf* pTargetLeaf = g_pTerrainRoot->GetLeafAt(kTarget.x, kTarget.y);
    // Set once here because the picks made by PickMeshBlocks inside the loops rely on these
    // options.
    nsCSGBFUNC::SetPickOptions(false, NiPicker::NO_SORT, false, false);
    const auto fadeLeaf = [&](CsGBTerrainLeaf* pLeaf) {
        if (!pLeaf)
            return;
        for (const auto& kEntry : pLeaf->GetObjectMap(CsGBTerrainLeaf::MAP_CAMERA_FADE))
        {
            CsGBObject* pObject = kEntry.second;
            auto* pAlpha = static_cast<CsGBObjProp_Alpha*>(pObject->FindProperty(CsGBObjProp::ALPHA));
            NiNode* pNode = pObject->GetNode();
            if (!pAlpha || !pNode)
                continue;
            const NiBound& kBound = pNode->GetWorldBound();
            // A filled backup marks an object that has been faded; only such objects are told to
            // fade back in.
            const bool bFaded = pAlpha->m_Backup.GetCount() != 0;
            const float fReach = kBound.GetRadius() + fHalf;
            // A cheap sphere test around the middle of the sight line, in squared lengths to avoid
            // a root. With the eye 800 away, fHalf is 400; an object of radius 100 whose centre is
            // 600 from the middle exceeds the reach of 500 and skips the exact test.
            if ((kBound.GetCenter() - kMiddle).SqrLength() >= fReach * fReach)
            {
                // An object out of reach can still be faded from an earlier frame, so it is
                // released here before being skipped.
                if (bFaded)
                    pAlpha->m_nFade = CsGBObjProp_Alpha::FADE_IN;
                continue;
            }
            // The flag selects the test: flagged objects use their volume against the capsule, the
            // others their pick mesh against the view ray.
            const bool bBlocks = (pObject->GetUserFlags() & UD_CAMERA_ALPHA)
                                     ? VolumeBlocks(*pObject, pSight, fDeltaTime)
                                     : PickMeshBlocks(*pObject, kEye, kView, m_fCurrentDistance);
            // An object that neither blocks nor was faded keeps its m_nFade unchanged.
            if (bBlocks)
                pAlpha->m_nFade = CsGBObjProp_Alpha::FADE_OUT;
            else if (bFaded)
                pAlpha->m_nFade = CsGBObjProp_Alpha::FADE_IN;
        }
    };
    fadeLeaf(pEyeLeaf);
    // When eye and target share a leaf, its objects are handled once, which avoids repeating the
    // picks. Either leaf may be null, which fadeLeaf ignores.
    if (pTargetLeaf != pEyeLeaf)
        fadeLeaf(pTargetLeaf);
}
