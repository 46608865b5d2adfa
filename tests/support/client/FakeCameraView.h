#pragma once
// The one recording fake of UI::ICameraView: installed for its lifetime (the implementation it replaced is
// put back when it goes). It answers with the camera in use, its axes, the camera's place, rotation,
// heading, field of view and target, the visibility, the slot camera and the placed camera the test gives
// it (an answer left unset is the base's: no camera, no axes, the view-volume test of pCamera, no slot
// camera, nothing placed). It records every visibility test (with the object's world bound at that
// moment), slot camera asked for, slot-camera placement and turn, sorted-list draw, target set, turn,
// look along a direction, node update, camera effect and material and controller change, and the
// mouse's turns and zooms as text ("rotate 12 -5", "zoom -120"). The fake plays no camera file: the
// camera in use and the game camera's own stand at one place (kCameraPos). The settings a scene gives the
// camera (levels, speeds, distances, pitch limits, a reset, a slot camera's height and limit) keep the
// base's "no camera" answers; a test that follows them derives from this fake.

#include "client/ui/ICameraView.h"

#include "engine/main/math/NiColor.h"
#include "engine/main/scene/NiAVObject.h"

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace test {

class FakeCameraView : public UI::ICameraView
{
public:
    struct sVISIBILITY
    {
        NiAVObject* pObject;
        NiPoint3 kCentre;  // the world bound's
        float fRadius;
        float fScale;      // the world scale
    };
    struct sPLACEMENT
    {
        CsGBSubCamera* pCamera;
        UI::sSUB_CAMERA_PLACEMENT kPlacement;
    };
    struct sTURN
    {
        float fYaw, fSpeed;
    };
    struct sSLOT_TURN
    {
        int32_t nSlot;
        float fYaw;
        float fPitch;
    };
    struct sSLOT_PLACE
    {
        int32_t nSlot;
        float fDistance;
        NiPoint3 kTarget;
    };
    struct sTIME_CONTROLLERS
    {
        NiAVObject* pNode;
        bool bAppInit;
        int32_t nCycleType;
    };

    FakeCameraView() : m_pReplaced(UI::SetCameraView(this)) {}
    ~FakeCameraView() override { UI::SetCameraView(m_pReplaced); }
    FakeCameraView(const FakeCameraView&) = delete;
    FakeCameraView& operator=(const FakeCameraView&) = delete;

    // --- the camera ---
    NiCamera* GetWorldCamera() override { return pCamera; }
    bool GetActiveCameraAxes(NiMat3& kOut) override
    {
        if (!kAxes)
            return UI::ICameraView::GetActiveCameraAxes(kOut);
        kOut = *kAxes;
        return true;
    }
    NiPoint3 GetActiveCameraPos() override { return kCameraPos; }
    float GetCameraFov() override { return fCameraFov; }
    NiPoint3 GetCameraPos() override { return kCameraPos; }
    NiMat3 GetCameraRotation() override { return kCameraRotation; }
    float GetCameraHeading() override { return fCameraHeading; }
    NiPoint3 GetCameraTarget() override { return kCameraTarget; }
    void SetCameraTarget(const NiPoint3& kTarget) override
    {
        kCameraTarget = kTarget;
        kCameraTargets.push_back(kTarget);
    }
    void StartTurn(float fYaw, float fSpeed) override { kTurns.push_back({fYaw, fSpeed}); }
    void TurnCameraAlong(const NiPoint3& kDirection) override { kLookAlong.push_back(kDirection); }
    void RotateCamera(int nDeltaX, int nDeltaY) override
    {
        kCalls.push_back("rotate " + std::to_string(nDeltaX) + " " + std::to_string(nDeltaY));
    }
    void ZoomCamera(float fDelta) override
    {
        std::ostringstream kText;
        kText << "zoom " << fDelta;
        kCalls.push_back(kText.str());
    }
    void UpdateCameraNode() override { ++nNodeUpdates; }
    void PlayCameraEffect(const char* szFile) override { kCameraEffects.emplace_back(szFile); }

    // --- what is seen and drawn ---
    bool IsVisible(NiAVObject* pObject) override
    {
        ++nVisibleTests;
        if (pObject != nullptr)
            kVisibility.push_back({pObject, pObject->GetWorldBound().GetCenter(), pObject->GetWorldBound().GetRadius(),
                                   pObject->GetWorldScale()});
        return bVisible ? *bVisible : UI::ICameraView::IsVisible(pObject);
    }
    void RenderSortList(CsGBSubCamera* pSubCamera) override { kSortLists.push_back(pSubCamera); }

    // --- slot cameras ---
    CsGBSubCamera* GetSubCamera(int32_t nSlot) override
    {
        kSubCameraSlots.push_back(nSlot);
        return pSubCamera;
    }
    NiCamera* PlaceSubCamera(CsGBSubCamera* pSubCamera, const UI::sSUB_CAMERA_PLACEMENT& kPlacement) override
    {
        kPlacements.push_back({pSubCamera, kPlacement});
        return pPlacedCamera;
    }
    bool TurnSlotCamera(int32_t nSlot, float fYaw, float fPitch, NiPoint3& kDir) override
    {
        kSlotTurns.push_back({nSlot, fYaw, fPitch});
        if (!kSlotDirection)
            return UI::ICameraView::TurnSlotCamera(nSlot, fYaw, fPitch, kDir);
        kDir = *kSlotDirection;
        return true;
    }
    NiCamera* PlaceSlotCamera(int32_t nSlot, float fDistance, const NiPoint3& kTarget) override
    {
        kSlotPlaces.push_back({nSlot, fDistance, kTarget});
        return pSlotCamera;
    }

    // --- the look of a node ---
    void SetMaterialColor(NiAVObject* /*pNode*/, float r, float g, float b) override { kColors.push_back({r, g, b}); }
    void SetMaterialAlpha(NiAVObject* /*pNode*/, float fAlpha) override { kAlphas.push_back(fAlpha); }
    void SetTimeControllers(NiAVObject* pNode, bool bAppInit, int32_t nCycleType) override
    {
        kTimeControllers.push_back({pNode, bAppInit, nCycleType});
    }
    void StartTimeControllers(NiAVObject* /*pNode*/, float fTime) override { kControllerStarts.push_back(fTime); }

    // The number of recorded text calls equal to the text.
    int Count(const std::string& kCall) const
    {
        int n = 0;
        for (const std::string& kEntry : kCalls)
            n += kEntry == kCall ? 1 : 0;
        return n;
    }

    // --- answers ---
    NiCamera* pCamera = nullptr;
    std::optional<NiMat3> kAxes;          // unset: no axes (the base's)
    NiPoint3 kCameraPos{0.0f, 0.0f, 0.0f};
    float fCameraFov = 3.14159265358979f / 4.0f;
    NiMat3 kCameraRotation = NiMat3::IDENTITY;
    float fCameraHeading = 0.0f;
    NiPoint3 kCameraTarget{0.0f, 0.0f, 0.0f};  // SetCameraTarget moves it
    std::optional<bool> bVisible;         // unset: the base's view-volume test
    CsGBSubCamera* pSubCamera = nullptr;  // a slot camera is opaque here: any address the test names
    NiCamera* pPlacedCamera = nullptr;
    std::optional<NiPoint3> kSlotDirection; // a turned slot camera's direction; unset: no slot camera
    NiCamera* pSlotCamera = nullptr;        // what a slot camera placed by slot answers

    // --- records ---
    std::vector<std::string> kCalls;      // "rotate <dx> <dy>", "zoom <delta>"
    int nVisibleTests = 0;
    std::vector<sVISIBILITY> kVisibility; // the tests of an object (not of null)
    std::vector<int32_t> kSubCameraSlots; // every slot asked for
    std::vector<sPLACEMENT> kPlacements;
    std::vector<sSLOT_TURN> kSlotTurns;
    std::vector<sSLOT_PLACE> kSlotPlaces;
    std::vector<CsGBSubCamera*> kSortLists;
    std::vector<NiPoint3> kCameraTargets;
    std::vector<sTURN> kTurns;
    std::vector<NiPoint3> kLookAlong;     // every TurnCameraAlong direction
    int nNodeUpdates = 0;
    std::vector<std::string> kCameraEffects;
    std::vector<NiColor> kColors;
    std::vector<float> kAlphas;
    std::vector<sTIME_CONTROLLERS> kTimeControllers;
    std::vector<float> kControllerStarts; // the times controllers were started at

private:
    UI::ICameraView* m_pReplaced;
};

} // namespace test
