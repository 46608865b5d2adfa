/*
 * Keeps two global pickers, one intersecting triangles and one intersecting bounds, and runs ray
 * picks. CreatePickers has to come first: until then SetPickOptions changes nothing and
 * GetFirstPick gives null. A pick then goes through SetPickOptions, PickRay with one of the
 * pickers, and GetFirstPick, which reads the triangle picker alone. HandCameraToRenderer stands
 * apart and passes a camera's world values to a renderer.
 */
#include "client/map/nsCSGBFUNC.h"

#include "engine/collision/NiPickRecord.h"
#include "engine/collision/NiPicker.h"
#include "engine/main/render/NiRenderer.h"
#include "engine/main/scene/NiCamera.h"

NiPicker* g_pPick = nullptr;
NiPicker* g_pPickBound = nullptr;

namespace nsCSGBFUNC {

namespace {

NiPicker* MakePicker(uint32_t nPickType, uint32_t nCoordinateType, bool bFrontOnly, bool bResultNormal,
                     uint32_t nIntersect)
{
    NiPicker* pPicker = new NiPicker(0, 8);
    // The globals are plain pointers, so their reference is counted by hand; FreePicker gives it
    // back and nulls the global through its reference parameter.
    pPicker->IncRefCount();
    pPicker->m_uiPickMode = nPickType;
    pPicker->m_uiCoordinateMode = nCoordinateType;
    pPicker->m_bFrontOnly = bFrontOnly;
    pPicker->m_bWantNormal = bResultNormal;
    pPicker->m_uiIntersectMode = nIntersect;
    return pPicker;
}

void FreePicker(NiPicker*& pPicker)
{
    if (pPicker == nullptr)
        return;
    pPicker->DecRefCount();
    pPicker = nullptr;
}

} // namespace

void CreatePickers(uint32_t nPickType, uint32_t nCoordinateType, bool bFrontOnly, bool bResultNormal)
{
    // Releases the pair made by an earlier call, which would otherwise leak when the globals are
    // overwritten.
    DeletePickers();
    g_pPick = MakePicker(nPickType, nCoordinateType, bFrontOnly, bResultNormal, NiPicker::INTERSECT_TRIANGLE);
    g_pPickBound = MakePicker(nPickType, nCoordinateType, bFrontOnly, bResultNormal, NiPicker::INTERSECT_BOUND);
}

void DeletePickers()
{
    FreePicker(g_pPick);
    FreePicker(g_pPickBound);
}

void SetPickOptions(bool bObserveAppCull, uint32_t nSortType, bool bFrontOnly, bool bResultColor)
{
    if (g_pPick != nullptr) {
        g_pPick->Clear();
        g_pPick->m_uiSortMode = nSortType;
        g_pPick->m_bSkipAppCulled = bObserveAppCull;
        g_pPick->m_bFrontOnly = bFrontOnly;
        g_pPick->m_bWantColor = bResultColor;
    }
    // The bound picker takes only the sort mode and the culling rule; its front-only setting stays
    // as CreatePickers made it.
    if (g_pPickBound != nullptr) {
        g_pPickBound->Clear();
        g_pPickBound->m_uiSortMode = nSortType;
        g_pPickBound->m_bSkipAppCulled = bObserveAppCull;
    }
}

bool PickRay(NiPicker* pPicker, NiAVObject* pRoot, const NiPoint3& kOrigin, const NiPoint3& kDir, bool bAppend)
{
    if (pPicker == nullptr || pRoot == nullptr)
        return false;
    pPicker->m_spRoot = pRoot;
    return pPicker->Pick(kOrigin, kDir, bAppend) && pPicker->GetRecordCount() > 0;
}

NiPickRecord* GetFirstPick()
{
    return g_pPick != nullptr ? g_pPick->GetRecord(0) : nullptr;
}

} // namespace nsCSGBFUNC

namespace nsCSGBFUNC {

void HandCameraToRenderer(NiRenderer& kRenderer, const NiCamera& kCamera)
{
    kRenderer.SetCameraData(kCamera.GetWorldLocation(), kCamera.GetWorldDirection(), kCamera.GetWorldUpVector(),
                            kCamera.GetWorldRightVector(), kCamera.GetViewFrustum(), kCamera.GetViewPort());
}

} // namespace nsCSGBFUNC
