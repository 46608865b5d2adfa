#pragma once
// The controller that runs a particle system's update every frame with its own scaled time
// (frequency and phase applied, never wrapped or clamped). It always stands last in its system's
// controller list, so that modifier and emitter controllers have set up the frame before it.

#include "engine/main/scene/NiTimeController.h"

class NiPSysUpdateCtlr : public NiTimeController {
    NI_DECLARE_STREAMABLE(NiPSysUpdateCtlr)

public:
    NiPSysUpdateCtlr();  // key times 0 and 0

    // --- NiTimeController operations ---
    // Unless skipped: the target system's RunUpdate with the scaled time.
    void Update(float time) override;
    // The base attach (front of the list), then the controller moves to the end of the list.
    void SetTarget(NiObjectNET* target) override;
    bool AcceptsTarget(NiObjectNET* target) const override;  // a NiParticleSystem

    // --- NiObject operations (the stream block is the time controller's) ---
    NiObject* CreateClone(NiCloneContext& context) override;
    void CollectDebugStrings(NiDebugStringList& strings) const override;
};

using NiPSysUpdateCtlrPtr = NiPointer<NiPSysUpdateCtlr>;
