#pragma once
// A push away from the field position that grows with distance (the offset is not normalised),
// weakened by 1 / max(1, d^Attenuation x RadialType) when both are set. Equality compares the base
// field settings only, not RadialType.

#include "engine/particle/NiPSysFieldModifier.h"

class NiPSysRadialFieldModifier : public NiPSysFieldModifier {
    NI_DECLARE_STREAMABLE(NiPSysRadialFieldModifier)

public:
    NiPSysRadialFieldModifier() = default;

    void Update(float time, NiPSysData* data) override;  // nothing when Magnitude is 0

    float GetRadialType() const { return m_fRadialType; }
    void SetRadialType(float value) { m_fRadialType = value; }

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;
    void LoadFromStream(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;
    void CollectDebugStrings(NiDebugStringList& strings) const override;

private:
    float m_fRadialType = 0.0f;
};

using NiPSysRadialFieldModifierPtr = NiPointer<NiPSysRadialFieldModifier>;
