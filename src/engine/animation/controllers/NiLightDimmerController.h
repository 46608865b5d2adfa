#pragma once
// Animates the dimmer of a light from a float interpolator. The value is written as it comes (not
// clamped: a dimmer above 1 brightens); every write raises the light's revision once.

#include "engine/animation/controllers/NiFloatInterpController.h"

class NiLightDimmerController : public NiFloatInterpController {
    NI_DECLARE_STREAMABLE(NiLightDimmerController)

public:
    NiLightDimmerController() = default;

    // --- NiTimeController operations ---
    void Update(float time) override;

    // --- NiSingleInterpController / NiFloatInterpController operations ---
    bool AcceptsInterpTarget(NiObjectNET* target) const override;  // a NiLight
    void ReadTargetValue(float& value) const override;              // its dimmer (0 without a target)

    // --- NiObject operations: the NiSingleInterpController block ---
    NiObject* CreateClone(NiCloneContext& context) override;
    // The NiFloatInterpController lines and the header "NiLightDimmerController".
    void CollectDebugStrings(NiDebugStringList& strings) const override;
};

using NiLightDimmerControllerPtr = NiPointer<NiLightDimmerController>;
