#pragma once
// Animates the float of a NiFloatExtraData (bound by name on the target) from a float interpolator.
//
// Files before 10.1.0.104 link a NiFloatData block instead of an interpolator; the link step wraps it
// in a NiFloatInterpolator (collapsed at once).

#include "engine/animation/controllers/NiExtraDataController.h"

class NiFloatExtraDataController : public NiExtraDataController {
    NI_DECLARE_STREAMABLE(NiFloatExtraDataController)

public:
    NiFloatExtraDataController() = default;
    explicit NiFloatExtraDataController(const NiSharedString& extraDataName)
        : NiExtraDataController(extraDataName)
    {
    }

    // --- NiTimeController operations ---
    void Update(float time) override;

    // --- NiInterpController operations ---
    // A NiFloatInterpolator of the bound float (0 unbound).
    NiInterpolator* MakePoseInterpolator(uint16_t index) override;
    // A NiFloatInterpolator is pinned to the bound float; others are left alone.
    void MatchPoseToTarget(NiInterpolator* interpolator, uint16_t index) override;
    // A NiBlendFloatInterpolator.
    NiBlendInterpolator* MakeBlendInterpolator(uint16_t index, bool managerControlled, bool accumulate,
                                               float weightThreshold, uint8_t arraySize) override;
    bool AcceptsInterpolator(const NiInterpolator* interpolator, uint16_t index) const override;  // SupportsFloat

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;
    // The NiExtraDataController block; files before 10.1.0.104 follow it with the data link.
    void LoadFromStream(NifStream& stream) override;
    void ResolveLinks(NifStream& stream) override;
    // The NiExtraDataController lines and the header "NiFloatExtraDataController".
    void CollectDebugStrings(NiDebugStringList& strings) const override;
};

using NiFloatExtraDataControllerPtr = NiPointer<NiFloatExtraDataController>;
