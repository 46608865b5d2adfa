#pragma once
// The base of controllers that animate one point or colour triple of their target: their
// interpolator must produce points. The pose operations belong with the point interpolator.

#include "engine/animation/NiSingleInterpController.h"

class NiPoint3;

class NiPoint3InterpController : public NiSingleInterpController {
    NI_DECLARE_RTTI

public:
    bool AcceptsInterpolator(const NiInterpolator* interpolator, uint16_t index) const override;  // SupportsPoint3

    // --- the virtual operation added by this class ---
    virtual void ReadTargetValue(NiPoint3& value) const = 0;

    // The NiSingleInterpController lines and the header "NiPoint3InterpController".
    void CollectDebugStrings(NiDebugStringList& strings) const override;

protected:
    NiPoint3InterpController() = default;
};
