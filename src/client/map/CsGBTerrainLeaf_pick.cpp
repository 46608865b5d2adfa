/*
 * Casts rays against the leaf's terrain mesh and objects. The public picks differ in what they ask
 * of the leaf (near detail, content or both) and in what they test: terrain alone, pickable
 * objects by their own node, or pickable objects by their hidden "tbp" mesh plus the "cap" meshes.
 * Hits gather in the picker passed in, except that PickForGround sends "cap" hits to g_pPickBound
 * and PickObjectHeight uses g_pPick. The marks on the objects last until one of the clearing
 * methods resets them, so clear them between passes.
 */
#include "client/map/CsGBTerrainLeaf.h"

#include "client/map/CsGBObjProp.h"
#include "client/map/CsGBObject.h"
#include "client/map/nsCSGBFUNC.h"

#include "engine/collision/NiPickRecord.h"
#include "engine/collision/NiPicker.h"
#include "engine/main/geometry/NiGeometry.h"

namespace {

// Picks a hidden mesh: such meshes are app-culled, so the picker's observe-cull option is off for it.
void PickHidden(NiPicker& kPicker, NiAVObject* pMesh, const NiPoint3& kOrigin, const NiPoint3& kDir)
{
    // The option is saved and put back because the same picker goes on to test ordinary nodes,
    // where app-culled objects must follow the caller's setting.
    const bool bObserve = kPicker.m_bSkipAppCulled;
    kPicker.m_bSkipAppCulled = false;
    nsCSGBFUNC::PickRay(&kPicker, pMesh, kOrigin, kDir, true);
    kPicker.m_bSkipAppCulled = bObserve;
}

NiGeometry* HiddenMesh(const CsGBObject& kObject, int32_t nKind)
{
    // The cast is unchecked, so nKind must be a property kind stored as CsGBObjProp_HiddenMesh, as
    // AV_CAP and AV_TBP are here. An object without the property gives null.
    auto* pProp = static_cast<CsGBObjProp_HiddenMesh*>(kObject.FindProperty(nKind));
    return pProp ? pProp->m_pTarget : nullptr;
}

// Marks every "cap" object not yet marked this pass and picks its "cap" mesh with the picker.
void PickCaps(const CsGBTerrainLeaf::ObjectMap& kCaps, NiPicker* pPicker, const NiPoint3& kOrigin,
              const NiPoint3& kDir)
{
    for (const auto& kEntry : kCaps)
    {
        CsGBObject* pObject = kEntry.second;
        if (pObject->m_bPicked)
            continue;
        // Marked before the mesh is looked up, so an object without a "cap" mesh, or a call with a
        // null picker, still counts as handled.
        pObject->m_bPicked = 1;
        NiGeometry* pCap = HiddenMesh(*pObject, CsGBObjProp::AV_CAP);
        if (pCap && pPicker)
            PickHidden(*pPicker, pCap, kOrigin, kDir);
    }
}

} // namespace

void CsGBTerrainLeaf::PickTerrain(NiPicker& kPicker, const NiPoint3& kOrigin, const NiPoint3& kDir)
{
    nsCSGBFUNC::PickRay(&kPicker, m_spNiNode, kOrigin, kDir, true);
}

void CsGBTerrainLeaf::PickPickables(NiPicker& kPicker, const NiPoint3& kOrigin, const NiPoint3& kDir,
                                    bool bThroughTbp)
{
    for (const auto& kEntry : m_aObjectMaps[MAP_PICKABLE])
    {
        CsGBObject* pObject = kEntry.second;
        // The "tbp" mesh stands in for the object's own node; the two are not both picked. An
        // object without one falls back to PickOnce.
        NiGeometry* pTbp = bThroughTbp ? HiddenMesh(*pObject, CsGBObjProp::AV_TBP) : nullptr;
        if (pTbp)
            PickHidden(kPicker, pTbp, kOrigin, kDir);
        else
            pObject->PickOnce(kPicker, kOrigin, kDir);
    }
}

void CsGBTerrainLeaf::PickTerrainAndPickable(NiPicker& kPicker, const NiPoint3& kOrigin, const NiPoint3& kDir)
{
    if (m_nDetail != DETAIL_NEAR || !HasContent())
        return;
    PickTerrain(kPicker, kOrigin, kDir);
    PickPickables(kPicker, kOrigin, kDir, false);
}

void CsGBTerrainLeaf::PickPickableOnce(NiPicker& kPicker, const NiPoint3& kOrigin, const NiPoint3& kDir)
{
    // The terrain is not touched here, so only the detail state is tested, not HasContent.
    if (m_nDetail != DETAIL_NEAR)
        return;
    PickPickables(kPicker, kOrigin, kDir, false);
}

void CsGBTerrainLeaf::PickAll(NiPicker& kPicker, const NiPoint3& kOrigin, const NiPoint3& kDir)
{
    // Unlike PickTerrainAndPickable, this works at any detail state, so far and detached leaves
    // are tested too.
    if (!HasContent())
        return;
    PickTerrain(kPicker, kOrigin, kDir);
    PickPickables(kPicker, kOrigin, kDir, false);
}

void CsGBTerrainLeaf::PickGeometry(NiPicker& kPicker, const NiPoint3& kOrigin, const NiPoint3& kDir)
{
    if (!HasContent())
        return;
    PickTerrain(kPicker, kOrigin, kDir);
}

void CsGBTerrainLeaf::PickForCamera(NiPicker& kPicker, const NiPoint3& kOrigin, const NiPoint3& kDir)
{
    if (m_nDetail != DETAIL_NEAR || !HasContent())
        return;
    PickTerrain(kPicker, kOrigin, kDir);
    PickPickables(kPicker, kOrigin, kDir, true);
    PickCaps(m_aObjectMaps[MAP_CAPSULE], &kPicker, kOrigin, kDir);
}

void CsGBTerrainLeaf::PickForGround(NiPicker& kPicker, const NiPoint3& kOrigin, const NiPoint3& kDir)
{
    // The detail state is not asked for, so ground can be found on leaves that are not near the
    // player.
    if (!HasContent())
        return;
    PickTerrain(kPicker, kOrigin, kDir);
    PickPickables(kPicker, kOrigin, kDir, true);
    // The ground only needs to know which "cap" volume the ray meets: their bounds are enough.
    PickCaps(m_aObjectMaps[MAP_CAPSULE], g_pPickBound, kOrigin, kDir);
}

bool CsGBTerrainLeaf::PickObjectHeight(float fX, float fY, float& fHeight)
{
    if (!g_pPick || m_aObjectMaps[MAP_PICKABLE].empty())
        return false;
    nsCSGBFUNC::SetPickOptions(true, 0, true, false);
    // The ray starts a million units up so that it begins above the objects, and points straight
    // down.
    const NiPoint3 kOrigin(fX, fY, 1000000.0f);
    const NiPoint3 kDown(0.0f, 0.0f, -1.0f);
    for (const auto& kEntry : m_aObjectMaps[MAP_PICKABLE])
    {
        CsGBObject* pObject = kEntry.second;
        NiNode* pNode = pObject->GetNode();
        if (!pNode)
            continue;
        const NiBound& kBound = pNode->GetWorldBound();
        const float dx = fX - kBound.GetCenter().x;
        const float dy = fY - kBound.GetCenter().y;
        // Squares are compared to avoid a square root, and a point exactly on the circle is left
        // out: with radius 5, an offset of (3, 4) gives 25 and is skipped, while (3, 3) gives 18
        // and is picked.
        if (dx * dx + dy * dy >= kBound.GetRadius() * kBound.GetRadius())
            continue;
        if (NiGeometry* pTbp = HiddenMesh(*pObject, CsGBObjProp::AV_TBP))
            PickHidden(*g_pPick, pTbp, kOrigin, kDown);
        else
            pObject->PickOnce(*g_pPick, kOrigin, kDown);
    }
    // Read once, after the loop has tried all candidates. With no hit, fHeight keeps the caller's
    // value.
    const NiPickRecord* pHit = nsCSGBFUNC::GetFirstPick();
    if (!pHit)
        return false;
    fHeight = pHit->m_kIntersection.z;
    return true;
}
