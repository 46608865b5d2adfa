#pragma once
// Moves live particles along their velocities by their elapsed time and stamps them updated.
// It first commits the particles added since the last update, so they move in this update too.
// Modifiers that use the elapsed time must come before it in Order.

#include "engine/particle/NiPSysModifier.h"

class NiPSysPositionModifier : public NiPSysModifier {
    NI_DECLARE_STREAMABLE(NiPSysPositionModifier)

public:
    NiPSysPositionModifier() = default;

    void Update(float time, NiPSysData* data) override;

    // --- NiObject operations (the stream block is the modifier's) ---
    NiObject* CreateClone(NiCloneContext& context) override;
    void CollectDebugStrings(NiDebugStringList& strings) const override;
};

using NiPSysPositionModifierPtr = NiPointer<NiPSysPositionModifier>;
