#pragma once
// The one recording fake of UI::WorldViewHooks: installed for its lifetime (the implementation it replaced
// is put back when it goes), it records every damage number shown, every visibility test (with the
// object's world bound at that moment), slot-camera placement, sorted-list draw and preview draw, and
// answers with the camera, rotation, visibility, placed camera, map colour and object the test gives it.
// An answer the test leaves unset is the base's (no camera, the view-volume test, nothing placed, the
// colour kept, no object).

#include "client/ui/WorldViewHooks.h"

#include "engine/main/NiAVObject.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace test {

class FakeWorldViewHooks final : public UI::WorldViewHooks
{
public:
    struct sNUMBER
    {
        int32_t nMotion, nSet, nValue;
        float fX, fY, fZ, fAngle;
    };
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
    struct sPREVIEW_DRAW
    {
        CsC_AvObject* pObject;
        UI::ePREVIEW_DRAW eMode;
        float fValue;
        bool bEffects;
    };

    FakeWorldViewHooks() : m_pReplaced(UI::SetWorldViewHooks(this)) {}
    ~FakeWorldViewHooks() override { UI::SetWorldViewHooks(m_pReplaced); }
    FakeWorldViewHooks(const FakeWorldViewHooks&) = delete;
    FakeWorldViewHooks& operator=(const FakeWorldViewHooks&) = delete;

    void ShowDamageNumber(int32_t nMotion, int32_t nSet, int32_t nValue, float fX, float fY, float fZ,
                          float fAngle) override
    {
        kNumbers.push_back({nMotion, nSet, nValue, fX, fY, fZ, fAngle});
    }

    NiCamera* GetWorldCamera() override { return pCamera; }
    bool GetCameraRotation(NiMat3& kOut) override
    {
        if (!kRotation)
            return UI::WorldViewHooks::GetCameraRotation(kOut);
        kOut = *kRotation;
        return true;
    }
    bool IsVisible(NiAVObject* pObject) override
    {
        kVisibility.push_back({pObject, pObject->GetWorldBound().GetCenter(), pObject->GetWorldBound().GetRadius(),
                               pObject->GetWorldScale()});
        return bVisible ? *bVisible : UI::WorldViewHooks::IsVisible(pObject);
    }

    NiCamera* PlaceSubCamera(CsGBSubCamera* pSubCamera, const UI::sSUB_CAMERA_PLACEMENT& kPlacement) override
    {
        kPlacements.push_back({pSubCamera, kPlacement});
        return pPlacedCamera;
    }
    void RenderSortList(CsGBSubCamera* pSubCamera) override { kSortLists.push_back(pSubCamera); }
    void GetMapBackground(NiColorRGBA& kColor) override
    {
        if (kMapBackground)
            kColor = *kMapBackground;
    }
    UI::sPREVIEW_OBJECT DescribePreviewObject(const CsC_AvObject* /*pObject*/) override
    {
        ++nDescribes;
        return kObject;
    }
    void RenderPreviewObject(CsC_AvObject* pObject, UI::ePREVIEW_DRAW eMode, float fValue, bool bEffects) override
    {
        kPreviewDraws.push_back({pObject, eMode, fValue, bEffects});
    }

    // --- answers ---
    NiCamera* pCamera = nullptr;
    std::optional<NiMat3> kRotation;
    std::optional<bool> bVisible;  // unset: the base's view-volume test
    NiCamera* pPlacedCamera = nullptr;
    std::optional<NiColorRGBA> kMapBackground;
    UI::sPREVIEW_OBJECT kObject;

    // --- records ---
    std::vector<sNUMBER> kNumbers;
    std::vector<sVISIBILITY> kVisibility;
    std::vector<sPLACEMENT> kPlacements;
    std::vector<CsGBSubCamera*> kSortLists;
    std::vector<sPREVIEW_DRAW> kPreviewDraws;
    int nDescribes = 0;

private:
    UI::WorldViewHooks* m_pReplaced;
};

} // namespace test
