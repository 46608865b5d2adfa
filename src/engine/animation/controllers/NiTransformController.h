#pragma once
// Moves, turns and scales a scene object: every update the transform from its interpolator is
// written into the target's local transform, valid parts only (a rotation-only track leaves the
// translation and the scale alone) and the scale as its absolute value. World transforms are not
// recomputed here; the scene update that runs the controllers does that.
//
// Files before 10.1.0.104 link a NiTransformData block instead of an interpolator; the link step
// wraps it in a NiTransformInterpolator, collapsed at once. Saves always write the interpolator form.

#include "engine/animation/interpolators/NiQuatTransform.h"
#include "engine/animation/controllers/NiSingleInterpController.h"

class NiTransformController : public NiSingleInterpController {
    NI_DECLARE_STREAMABLE(NiTransformController)

public:
    NiTransformController() = default;

    // Whether `target` is an object whose local transform a controller can drive (a NiAVObject):
    // the one test shared by the controllers that write scene objects.
    static bool IsTransformTarget(const NiObjectNET* target);

    // --- NiTimeController operations ---
    void Update(float time) override;
    bool AffectsTransform() const override;  // true: the target's transform is animated

    // --- NiSingleInterpController / NiInterpController operations ---
    bool AcceptsInterpTarget(NiObjectNET* target) const override;  // IsTransformTarget
    bool AcceptsInterpolator(const NiInterpolator* interpolator, uint16_t index) const override;  // SupportsTransform
    // A NiTransformInterpolator holding the target's current local transform (all parts absent
    // without a target).
    NiInterpolator* MakePoseInterpolator(uint16_t index) override;
    // A NiTransformInterpolator is pinned to the target's local transform; others are left alone.
    void MatchPoseToTarget(NiInterpolator* interpolator, uint16_t index) override;
    // A NiBlendAccumTransformInterpolator when `accumulate` is set, else a NiBlendTransformInterpolator.
    NiBlendInterpolator* MakeBlendInterpolator(uint16_t index, bool managerControlled, bool accumulate,
                                               float weightThreshold, uint8_t arraySize) override;

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;
    // The NiSingleInterpController block; files before 10.1.0.104 follow it with the data link.
    void LoadFromStream(NifStream& stream) override;
    void ResolveLinks(NifStream& stream) override;
    // The NiSingleInterpController lines and the header "NiTransformController".
    void CollectDebugStrings(NiDebugStringList& strings) const override;

private:
    // The target's local transform, all parts absent without a target.
    NiQuatTransform ReadTargetTransform() const;
};

using NiTransformControllerPtr = NiPointer<NiTransformController>;
