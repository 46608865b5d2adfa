#pragma once
// Rolls an object about its local Z axis from float keys (radians): every effective update
// post-multiplies the target's local rotation by the roll of the angle at the scaled time.
//
// The roll accumulates onto whatever rotation the target holds, so the result depends on how many
// updates ran, not only on the time; old files animate look-at rolls this way, and loading turns a
// roll that belongs to a look-at controller into the look-at interpolator's roll.

#include "engine/animation/controllers/NiFloatController.h"

class NiRollController : public NiFloatController {
    NI_DECLARE_STREAMABLE(NiRollController)

public:
    NiRollController() = default;

    // --- NiTimeController operations ---
    // Nothing without a target or when SkipUpdate allows it; otherwise R becomes R * roll(angle).
    void Update(float time) override;
    bool AcceptsTarget(NiObjectNET* target) const override;  // a NiAVObject

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;  // key index 0, the data shared
    // The NiTimeController lines and the header "NiRollController".
    void CollectDebugStrings(NiDebugStringList& strings) const override;
};

using NiRollControllerPtr = NiPointer<NiRollController>;
