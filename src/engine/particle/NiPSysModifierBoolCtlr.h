#pragma once
// The base of the modifier controllers that switch one on/off field of their modifier: every update
// the interpolator's value at the controller's scaled time goes into the field through
// SetTargetValue.
//
// Files before 10.1.0.104 link a NiBoolData block instead of an interpolator; the link step wraps it
// in a new NiBoolTimelineInterpolator (so a short pulse between two frames is not lost). Saving never
// writes that link.

#include "engine/particle/NiPSysModifierCtlr.h"

class NiPSysModifierBoolCtlr : public NiPSysModifierCtlr {
    NI_DECLARE_RTTI

public:
    // --- the virtual operations added by this class, in this order ---
    // The field's current value; false (value untouched) while the modifier is not resolved.
    virtual bool GetTargetValue(bool& value) const = 0;
    // Writes the field; nothing while the modifier is not resolved.
    virtual void SetTargetValue(bool value) = 0;

    // --- NiTimeController / NiInterpController operations ---
    // The update protocol (NiInterpController.h): a value from the interpolator goes to SetTargetValue.
    void Update(float time) override;
    // A NiBoolInterpolator of the field's value (no valid value while the modifier is not resolved).
    NiInterpolator* MakePoseInterpolator(uint16_t index) override;
    // A NiBoolInterpolator takes the field's value as its pose; any other interpolator is left alone.
    void MatchPoseToTarget(NiInterpolator* interpolator, uint16_t index) override;
    NiBlendInterpolator* MakeBlendInterpolator(uint16_t index, bool managerControlled, bool accumulate,
                                               float weightThreshold, uint8_t arraySize) override;
    bool AcceptsInterpolator(const NiInterpolator* interpolator, uint16_t index) const override;  // SupportsBool

    // --- NiObject operations ---
    void LoadFromStream(NifStream& stream) override;  // then the old data link (before 10.1.0.104)
    void ResolveLinks(NifStream& stream) override;    // the old data becomes the interpolator
    // The NiPSysModifierCtlr lines and the header "NiPSysModifierBoolCtlr".
    void CollectDebugStrings(NiDebugStringList& strings) const override;

protected:
    NiPSysModifierBoolCtlr() = default;
};
