#pragma once
// Switches any modifier on and off over time ("Active"). The flag is written through
// NiPSysModifier::SetActive, and only when the new value differs from the current one, so a
// modifier that reacts to being switched hears only real changes.

#include "engine/particle/NiPSysModifierBoolCtlr.h"

class NiPSysModifierActiveCtlr : public NiPSysModifierBoolCtlr {
    NI_DECLARE_STREAMABLE(NiPSysModifierActiveCtlr)

public:
    NiPSysModifierActiveCtlr() = default;

    bool GetTargetValue(bool& value) const override;
    void SetTargetValue(bool value) override;

    // --- NiObject operations (the stream block is the bool modifier controller's) ---
    NiObject* CreateClone(NiCloneContext& context) override;
    void CollectDebugStrings(NiDebugStringList& strings) const override;  // then "NiPSysModifierActiveCtlr"
};

using NiPSysModifierActiveCtlrPtr = NiPointer<NiPSysModifierActiveCtlr>;
