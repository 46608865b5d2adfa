#pragma once
// The base of every controller that takes its values from interpolators. The controller owns the
// clock of its target; every frame it asks its interpolators for values at its scaled time and
// writes them into the target.
//
// Update protocol of a concrete controller's Update (time):
//   1. Under manager control (flag bit 0x20) the scaled time becomes -FLT_MAX and the update goes on:
//      a blend interpolator driven by a sequence takes its times from its own items.
//   2. Otherwise SkipUpdate (time) decides; a skippable update still goes on when an interpolator
//      answers NeedsUpdateEveryFrame.
//   3. Without an interpolator nothing happens; otherwise the interpolator's update of the value kind
//      runs with (scaled time, target, value).
//   4. Only when that answers true is the value written into the target.
//
// Manager control: a sequence finds the animated name with FindInterpolatorIndex (0xFFFF: not
// animated), puts a blend interpolator from MakeBlendInterpolator in place when there is none yet,
// and sets the flag; nothing clears it again. Such a controller keeps its key-time range.

#include "engine/main/scene/NiTimeController.h"

#include <cstdint>

class NiBlendInterpolator;
class NiInterpolator;

class NiInterpController : public NiTimeController {
    NI_DECLARE_RTTI

public:
    static constexpr uint16_t INVALID_INDEX = 0xFFFF;  // what callers read as "not found"

    // --- the virtual operations added after NiTimeController's, in this order ---
    virtual uint16_t CountInterpolators() const = 0;
    // The name under which a sequence finds interpolator `index` (a shared-string handle), or null.
    virtual const char* InterpolatorNameAt(uint16_t index) const = 0;
    // The index of the interpolator animating `name` (a shared-string handle, compared by handle).
    virtual uint16_t FindInterpolatorIndex(const char* name) const = 0;
    virtual NiInterpolator* InterpolatorAt(uint16_t index) const = 0;
    virtual void PutInterpolator(NiInterpolator* interpolator, uint16_t index) = 0;
    // Outside manager control, the key times become those of the interpolators ((0, 0) without keys).
    virtual void RefreshKeyTimeBounds();
    // The name a sequence uses for the controller itself (a shared-string handle); null here.
    virtual const char* GetControllerKey() const;
    // A new interpolator holding the target's current value as its pose.
    virtual NiInterpolator* MakePoseInterpolator(uint16_t index) = 0;
    // Pins `interpolator` to the target's current value when it is of the controller's pose class.
    virtual void MatchPoseToTarget(NiInterpolator* interpolator, uint16_t index) = 0;
    // A new blend interpolator of the controller's value kind for a sequence to drive.
    virtual NiBlendInterpolator* MakeBlendInterpolator(uint16_t index, bool managerControlled, bool accumulate,
                                                       float weightThreshold, uint8_t arraySize) = 0;
    virtual void EnsureInterpolatorKeysAtRange(float begin, float end) = 0;
    virtual bool AcceptsInterpolator(const NiInterpolator* interpolator, uint16_t index) const = 0;

    bool IsManagerControlled() const { return (m_usFlags & MANAGER_CONTROLLED_MASK) != 0; }
    void SetManagerControlled(bool controlled);

    // --- NiObject operations ---
    // The NiTimeController block; files 10.1.0.104 to 10.1.0.108 add the manager-control byte, which
    // can only set the flag. Saving writes the current form: the flag travels in the flags word.
    void LoadFromStream(NifStream& stream) override;
    // The NiTimeController lines, the header "NiInterpController" and "IsManagerControlled".
    void CollectDebugStrings(NiDebugStringList& strings) const override;

protected:
    NiInterpController();  // not manager-controlled

    // Steps 1 and 2 of the update protocol: true when the interpolators are to be asked at
    // GetLastScaledTime() (the scaled time, -FLT_MAX under manager control); a skippable update is
    // still due when any interpolator needs every frame.
    bool UpdateIsDue(float time);
};

using NiInterpControllerPtr = NiPointer<NiInterpController>;
