/*
 * Gives the UI library its access to the 3D scene: damage numbers, the active camera and its axes,
 * visibility tests, the sort list and the drawing of preview objects. DescribePreviewObject
 * reports the position, facing and size needed to frame an object, PlaceSubCamera turns a
 * placement into a ready camera, and RenderPreviewObject draws the object. Without a camera or an
 * object, these calls return null, false or a default description, draw nothing, or leave the
 * answer to the base class.
 */
#include "client/app/AppWorldViewHooks.h"

#include "client/map/CsGBCamera.h"
#include "client/map/CsGBSortList.h"
#include "client/map/CsGBSubCamera.h"
#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_EffectProp.h"
#include "client/ui/CDamageNumberMng.h"
#include "client/ui/WorldViewHooks.h"

namespace {

// The entry masks of the preview modes that draw "all but" the flagged entries.
constexpr uint32_t kPreviewExceptFive = 5;
constexpr uint32_t kPreviewExceptNone = 0;

class AppWorldViewHooks final : public UI::WorldViewHooks
{
public:
    void ShowDamageNumber(int32_t nMotion, int32_t nSet, int32_t nValue, float fX, float fY, float fZ,
                          float fAngle) override
    {
        ::ShowDamageNumber(nMotion, nSet, nValue, fX, fY, fZ, fAngle);
    }

    NiCamera* GetWorldCamera() override
    {
        return g_pCamera != nullptr ? g_pCamera->GetActiveNiCamera() : nullptr;
    }

    // World quads lie in the plane of the camera's up and right axes: first column up, second right.
    bool GetCameraRotation(NiMat3& kRotation) override
    {
        NiCamera* pCamera = GetWorldCamera();
        if (pCamera == nullptr)
            return false;
        // A quad point (2, 1, 0) turned by this matrix becomes twice the up vector plus once the
        // right vector. The columns are written only after the camera test, so kRotation keeps its
        // old content when the answer is false.
        kRotation.SetCol(0, pCamera->GetWorldUpVector());
        kRotation.SetCol(1, pCamera->GetWorldRightVector());
        kRotation.SetCol(2, pCamera->GetWorldDirection());
        return true;
    }

    bool IsVisible(NiAVObject* pObject) override
    {
        // Without a camera there is nothing to test against here, so the base class decides.
        if (g_pCamera == nullptr)
            return UI::WorldViewHooks::IsVisible(pObject);
        return g_pCamera->IsVisible(pObject);
    }

    NiCamera* PlaceSubCamera(CsGBSubCamera* pCamera, const UI::sSUB_CAMERA_PLACEMENT& kPlace) override
    {
        if (pCamera == nullptr)
            return nullptr;
        pCamera->SetTargetPos(kPlace.kTarget.x, kPlace.kTarget.y, kPlace.kTarget.z);
        if (kPlace.bLookAlong)
            pCamera->LookAlong(kPlace.kLookDir);
        else
            pCamera->SetRotation(kPlace.fYaw, kPlace.fPitch);
        pCamera->SetDistance(kPlace.fDistance);
        pCamera->SetAspect(kPlace.fAspectWidth, kPlace.fAspectHeight);
        // Comes after all the setters so that the returned camera reflects the whole placement. A
        // new setting belongs above this line.
        pCamera->UpdateNode();
        return pCamera->GetCamera();
    }

    void RenderSortList(CsGBSubCamera* pCamera) override
    {
        // Only a null pCamera selects the world camera. A sub-camera that has no NiCamera does not
        // fall back to it, and nothing is drawn.
        NiCamera* pNiCamera = pCamera != nullptr ? pCamera->GetCamera() : GetWorldCamera();
        if (pNiCamera != nullptr)
            g_SortList.Render(pNiCamera);
    }

    UI::sPREVIEW_OBJECT DescribePreviewObject(const CsC_AvObject* pConstObject) override
    {
        UI::sPREVIEW_OBJECT kOut;
        if (pConstObject == nullptr)
            return kOut;
        // Reading the load state takes the object's lock and the height is a virtual query; neither
        // changes the object.
        auto* pObject = const_cast<CsC_AvObject*>(pConstObject);
        // The fields below are filled in whatever the load state is, so bLoaded is the caller's
        // only sign that the object is still loading.
        kOut.bLoaded = pObject->GetLoadState() == CsC_AvObject::kLoadedState;
        kOut.kPos = pObject->GetPos();
        kOut.kFacing = pObject->GetDir();
        kOut.fBaseHeight = pObject->m_fModelHeight;
        kOut.fScale = pObject->GetScale();
        kOut.fHeight = pObject->GetToolHeight();
        return kOut;
    }

    void RenderPreviewObject(CsC_AvObject* pObject, UI::ePREVIEW_DRAW eMode, float /*fValue*/,
                             bool bEffects) override
    {
        // A null object also gives a null holder, so one test covers both and pObject can be used
        // freely further down. An object without a holder draws no effects either.
        CsC_NodeHolder* pHolder = pObject != nullptr ? pObject->GetNodeHolder() : nullptr;
        if (pHolder == nullptr)
            return;
        switch (eMode) {
        case UI::ePREVIEW_DRAW::WITH_VALUE:
            pHolder->Render();
            break;
        case UI::ePREVIEW_DRAW::EXCEPT_FLAG_5:
            pHolder->RenderMasked(kPreviewExceptFive);
            break;
        case UI::ePREVIEW_DRAW::EXCEPT_FLAG_0:
            pHolder->RenderMasked(kPreviewExceptNone);
            break;
        }
        if (!bEffects)
            return;
        // Effects are drawn after the body and do not depend on eMode, so the entry masks above
        // have no influence on them.
        if (CsC_EffectProp* pEffects = pObject->GetEffectProp())
            pEffects->Render();
    }
};

AppWorldViewHooks s_kWorldViewHooks;
UI::WorldViewHooks* s_pReplaced = nullptr;

} // namespace

void InstallWorldViewHooks()
{
    s_pReplaced = UI::SetWorldViewHooks(&s_kWorldViewHooks);
}

void RemoveWorldViewHooks()
{
    // Writes back the hooks found at install time, so anything installed on top of these must be
    // removed first.
    UI::SetWorldViewHooks(s_pReplaced);
    s_pReplaced = nullptr;
}
