// The cell objects' frame: the cells within the map's cell range of the camera culled as spheres,
// the visible ones animated, then each kind drawn over every visible cell.
#include "client/map/CsGBCellObjMng.h"

#include "client/map/CGeometry.h"
#include "client/map/CsGBCamera.h"
#include "client/map/CsGBTerrainRoot.h"

#include "engine/animation/controllers/NiInterpController.h"
#include "engine/animation/interpolators/NiInterpolator.h"
#include "engine/animation/interpolators/NiQuatTransform.h"
#include "engine/main/geometry/NiGeometry.h"
#include "engine/main/object/NiRunTimeType.h"
#include "engine/main/render/NiRenderer.h"
#include "engine/main/scene/NiCamera.h"
#include "engine/main/scene/NiTimeController.h"

#include <algorithm>

namespace {

// Cells carry no height of their own, so their spheres are centred this far above the camera
// target's z.
constexpr float kCellHeightAboveTarget = 50.0f;

// The kind's animation at the instance's time: the controlled node's local transform with the
// interpolated rotation. False when the first interpolator gives no value.
bool AnimatedLocal(const CsGBCellObjMng::sKIND& kKind, float fAniTime, NiTransform& kOut)
{
    // The controller must not be null here; Draw checks that first. Only the rotation is replaced,
    // while translation and scale stay those of the controlled node. If the interpolator succeeds
    // without a valid rotation, the node's own transform is used whole.
    NiTimeController* pController = kKind.m_pAniCtrl;
    auto* pInterp = NiTypeCastTo<NiInterpController>(pController);
    NiInterpolator* pInterpolator = pInterp != nullptr ? pInterp->InterpolatorAt(0) : nullptr;
    auto* pTarget = NiTypeCastTo<NiAVObject>(pController->GetTarget());
    if (pInterpolator == nullptr || pTarget == nullptr)
        return false;
    NiQuatTransform kValue;
    if (!pInterpolator->UpdateTransform(pController->ComputeScaledTime(fAniTime), pTarget, kValue))
        return false;
    kOut = pTarget->GetLocalTransform();
    if (kValue.IsRotateValid())
        kValue.GetRotate().ToMatrix(kOut.m_Rotate);
    return true;
}

} // namespace

void CsGBCellObjMng::GetRange(float fX, float fY, int32_t& nColBegin, int32_t& nColEnd, int32_t& nRowBegin,
                              int32_t& nRowEnd) const
{
    nColBegin = nColEnd = nRowBegin = nRowEnd = 0;
    if (g_pTerrainRoot == nullptr || m_nCols == 0)
        return;
    const CsGBTerrainRoot::sINFO& kInfo = g_pTerrainRoot->GetInfo();
    const float fSize = static_cast<float>(kInfo.nCellObjectSize);
    const int32_t nRange = kInfo.nCellObjectRange;
    if (fSize <= 0.0f || nRange < 0)
        return;
    // At x = 650 with size 200 and range 3, the camera is in column 3 and the range is [0, 6), so
    // columns 0 to 5 are considered, or fewer if the grid ends sooner.
    const int32_t nCol0 = static_cast<int32_t>(fX / fSize);
    const int32_t nRow0 = static_cast<int32_t>(fY / fSize);
    nColBegin = std::max(nCol0 - nRange, 0);
    nColEnd = std::min(nCol0 + nRange, m_nCols);
    nRowBegin = std::max(nRow0 - nRange, 0);
    nRowEnd = std::min(nRow0 + nRange, m_nRows);
}

void CsGBCellObjMng::Update(float fDeltaTime)
{
    // Update appends to the visible list and Render empties it, so the two must alternate: a
    // second Update before Render would list the same cells twice.
    NiCamera* pCamera = g_pCamera != nullptr ? g_pCamera->GetActiveNiCamera() : nullptr;
    if (pCamera == nullptr || m_nCols == 0)
        return;
    const NiPoint3 kEye = pCamera->GetWorldLocation();
    NiNode* pTarget = g_pCamera->GetTargetNode();
    const float fZ = (pTarget != nullptr ? pTarget->GetWorldTranslate().z : 0.0f) + kCellHeightAboveTarget;
    int32_t nColBegin, nColEnd, nRowBegin, nRowEnd;
    GetRange(kEye.x, kEye.y, nColBegin, nColEnd, nRowBegin, nRowEnd);
    for (int32_t nRow = nRowBegin; nRow < nRowEnd; ++nRow)
    {
        for (int32_t nCol = nColBegin; nCol < nColEnd; ++nCol)
        {
            sCELL& kCell = *GetCell(nRow, nCol);
            if (kCell.m_Lists.GetSize() == 0)
                continue;
            kCell.fZ = fZ;
            // A cell out of view is not animated either, so its instances' times and timers stand
            // still until it is seen again.
            if (!g_pCamera->IsSphereInView(NiPoint3(kCell.fX, kCell.fY, fZ), kCell.fRadius))
                continue;
            kCell.Animate(*this, fDeltaTime);
            m_pVisible->Add(&kCell);
        }
    }
}

void CsGBCellObjMng::sCELL::Animate(const CsGBCellObjMng& kMng, float fDeltaTime)
{
    for (int32_t nKind = 0; nKind < m_Lists.GetSize(); ++nKind)
    {
        const sKIND* pKind = kMng.GetKind(nKind);
        if (pKind == nullptr || pKind->m_pAniCtrl == nullptr)
            continue;
        InstanceList& kList = *m_Lists[nKind];
        for (int32_t i = 0; i < kList.GetSize(); ++i)
        {
            sINSTANCE& kInstance = *kList[i];
            // With speed 0.5, a frame of 0.1 seconds advances the animation by 0.05. The timer
            // runs in real time, unaffected by the speed.
            kInstance.fAniTime += fDeltaTime * kInstance.fSpeed;
            kInstance.fTimer -= fDeltaTime;
            if (kInstance.fTimer < 0.0f)
            {
                // The new timer starts from the full drawn value; the part by which the old one
                // overshot zero is not carried over.
                kInstance.fTimer = RandomStep(pKind->fTimeMin, pKind->fTimeMax);
                kInstance.fSpeed = RandomStep(pKind->fSpeedMin, pKind->fSpeedMax);
            }
        }
    }
}

int32_t CsGBCellObjMng::sCELL::Draw(CsGBCellObjMng& kMng, int32_t nKind, bool& bFirstDraw)
{
    // Leaving here, or below for a missing geometry, keeps bFirstDraw set, so the next cell that
    // really draws does the setup.
    if (nKind >= m_Lists.GetSize() || m_Lists[nKind]->GetSize() == 0)
        return nKind;
    const sKIND* pKind = kMng.GetKind(nKind);
    NiGeometry* pGeometry = pKind != nullptr ? pKind->m_pGeometry : nullptr;
    if (pGeometry == nullptr)
        return 0;
    InstanceList& kList = *m_Lists[nKind];
    const int32_t nCount = kList.GetSize();
    // The buffer is shared by all cells and kinds and is valid only within this call. Resizing it
    // keeps its capacity, which spares an allocation per cell.
    std::vector<NiTransform>& kWorlds = kMng.m_kDrawTransforms;
    kWorlds.resize(static_cast<size_t>(nCount));
    for (int32_t i = 0; i < nCount; ++i)
    {
        const sINSTANCE& kInstance = *kList[i];
        NiTransform kLocal;
        if (pKind->m_pAniCtrl == nullptr)
            kWorlds[i] = kInstance.trStatic;
        else if (AnimatedLocal(*pKind, kInstance.fAniTime, kLocal))
            kWorlds[i] = kInstance.trBase * kLocal * pGeometry->GetLocalTransform();
        else
            kWorlds[i] = i > 0 ? kWorlds[i - 1] : kInstance.trStatic; // the one drawn before it
    }
    int32_t nFirst = 0;
    if (bFirstDraw)
    {
        // The normal draw sets up the kind's shader and states for every draw after it this frame.
        bFirstDraw = false;
        pGeometry->SetWorldTransform(kWorlds[0]);
        if (CGeometry* pEntry = pKind->m_NodeObj.GetEntry(0))
            pEntry->Render();
        nFirst = 1;
    }
    // With five instances, the first cell draws one normally and redraws four, while a later cell
    // redraws all five. The redraws rely on the states left by the normal draw.
    if (NiRenderer* pRenderer = NiRenderer::GetCurrent(); pRenderer != nullptr && nCount > nFirst)
        pRenderer->RedrawGeometryAt(pGeometry, kWorlds.data() + nFirst, static_cast<uint32_t>(nCount - nFirst));
    return nCount;
}

void CsGBCellObjMng::Render()
{
    // Kinds form the outer loop so that one normal draw serves all the visible cells of a kind.
    // Going cell by cell would change the mesh between draws and break that reuse.
    for (int32_t nKind = 0; nKind < m_nKinds; ++nKind)
    {
        bool bFirstDraw = true;
        for (int32_t i = 0; i < m_pVisible->GetSize(); ++i)
            (*m_pVisible)[i]->Draw(*this, nKind, bFirstDraw);
    }
    m_pVisible->Empty();
}
