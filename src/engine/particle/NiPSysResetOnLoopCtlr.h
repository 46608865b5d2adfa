#pragma once
// A controller that loops its scaled time over its key range and asks its particle system to drop
// all particles each time the loop wraps. The system resets at its next update (in the same frame
// when this controller runs before the update controller).

#include "engine/main/scene/NiTimeController.h"

class NiPSysResetOnLoopCtlr : public NiTimeController {
    NI_DECLARE_STREAMABLE(NiPSysResetOnLoopCtlr)

public:
    NiPSysResetOnLoopCtlr() = default;

    float GetLastScaledTimeSeen() const { return m_fLastScaledTimeSeen; }

    // --- NiTimeController operations ---
    void Update(float time) override;  // a scaled time below the previous one sets the reset flag
    bool AcceptsTarget(NiObjectNET* target) const override;  // a NiParticleSystem

    // --- NiObject operations (the stream block is the time controller's) ---
    NiObject* CreateClone(NiCloneContext& context) override;  // the copy has seen no time yet
    void CollectDebugStrings(NiDebugStringList& strings) const override;

private:
    float m_fLastScaledTimeSeen = TIME_NOT_SET;
};

using NiPSysResetOnLoopCtlrPtr = NiPointer<NiPSysResetOnLoopCtlr>;
