#pragma once
// Fades an object by animating the alpha (opacity) of its material property from a float
// interpolator. Every write raises the material's change counter.
//
// Files before 10.1.0.104 link a NiFloatData block instead of an interpolator; the link step wraps
// it in a NiFloatInterpolator (collapsed at once), so the controller works the same from then on.

#include "engine/animation/controllers/NiFloatInterpController.h"

class NiAlphaController : public NiFloatInterpController {
    NI_DECLARE_STREAMABLE(NiAlphaController)

public:
    NiAlphaController() = default;

    // --- NiTimeController operations ---
    // The update protocol: a value from the interpolator becomes the material's alpha (and raises
    // its change counter); no value leaves both alone.
    void Update(float time) override;

    // --- NiSingleInterpController / NiFloatInterpController operations ---
    bool AcceptsInterpTarget(NiObjectNET* target) const override;  // a NiMaterialProperty
    void ReadTargetValue(float& value) const override;              // its alpha (0 without a target)

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;
    // The NiSingleInterpController block; files before 10.1.0.104 follow it with the data link.
    void LoadFromStream(NifStream& stream) override;
    void ResolveLinks(NifStream& stream) override;
    // The NiFloatInterpController lines and the header "NiAlphaController".
    void CollectDebugStrings(NiDebugStringList& strings) const override;
};

using NiAlphaControllerPtr = NiPointer<NiAlphaController>;
