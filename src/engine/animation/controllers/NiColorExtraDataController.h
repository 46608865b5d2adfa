#pragma once
// Animates the colour of a NiColorExtraData (bound by name on the target) from a colour interpolator.
//
// Files before 10.1.0.104 link a NiColorData block instead of an interpolator; the link step wraps it
// in a NiColorInterpolator (collapsed at once).

#include "engine/animation/controllers/NiExtraDataController.h"

class NiColorExtraDataController : public NiExtraDataController {
    NI_DECLARE_STREAMABLE(NiColorExtraDataController)

public:
    NiColorExtraDataController() = default;
    explicit NiColorExtraDataController(const NiSharedString& extraDataName)
        : NiExtraDataController(extraDataName)
    {
    }

    // --- NiTimeController operations ---
    void Update(float time) override;

    // --- NiInterpController operations ---
    // A NiColorInterpolator of the bound colour (0 unbound).
    NiInterpolator* MakePoseInterpolator(uint16_t index) override;
    // A NiColorInterpolator is pinned to the bound colour; others are left alone.
    void MatchPoseToTarget(NiInterpolator* interpolator, uint16_t index) override;
    // A NiBlendColorInterpolator.
    NiBlendInterpolator* MakeBlendInterpolator(uint16_t index, bool managerControlled, bool accumulate,
                                               float weightThreshold, uint8_t arraySize) override;
    bool AcceptsInterpolator(const NiInterpolator* interpolator, uint16_t index) const override;  // SupportsColor

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;
    // The NiExtraDataController block; files before 10.1.0.104 follow it with the data link.
    void LoadFromStream(NifStream& stream) override;
    void ResolveLinks(NifStream& stream) override;
    // The NiExtraDataController lines and the header "NiColorExtraDataController".
    void CollectDebugStrings(NiDebugStringList& strings) const override;
};

using NiColorExtraDataControllerPtr = NiPointer<NiColorExtraDataController>;
