#pragma once
// Shows or hides an object from a bool interpolator: false sets the object's app-culled flag, true
// clears it.
//
// Files before 10.1.0.104 link a NiBoolData block instead of an interpolator; the link step wraps it
// in a NiBoolInterpolator (collapsed at once), so the controller works the same from then on.

#include "engine/animation/controllers/NiBoolInterpController.h"

class NiVisController : public NiBoolInterpController {
    NI_DECLARE_STREAMABLE(NiVisController)

public:
    NiVisController() = default;

    // --- NiTimeController operations ---
    // The update protocol: a value from the interpolator shows (true) or hides (false) the target.
    void Update(float time) override;

    // --- NiSingleInterpController / NiBoolInterpController operations ---
    bool AcceptsInterpTarget(NiObjectNET* target) const override;  // a NiAVObject
    void ReadTargetValue(bool& value) const override;              // visible: app-culled clear

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;
    // The NiSingleInterpController block; files before 10.1.0.104 follow it with the data link.
    void LoadFromStream(NifStream& stream) override;
    void ResolveLinks(NifStream& stream) override;
    // The NiBoolInterpController lines and the header "NiVisController".
    void CollectDebugStrings(NiDebugStringList& strings) const override;
};

using NiVisControllerPtr = NiPointer<NiVisController>;
