#pragma once
// A swirl about an axis through the field object: particles are pushed at right angles to the
// axis and to their offset from it, by Magnitude / distance^Attenuation (no lower bound on the
// divisor). A zero Direction disables the field.

#include "engine/main/math/NiPoint3.h"
#include "engine/particle/NiPSysFieldModifier.h"

class NiPSysVortexFieldModifier : public NiPSysFieldModifier {
    NI_DECLARE_STREAMABLE(NiPSysVortexFieldModifier)

public:
    NiPSysVortexFieldModifier() = default;

    void Update(float time, NiPSysData* data) override;

    const NiPoint3& GetDirection() const { return m_kDirection; }
    void SetDirection(const NiPoint3& direction) { m_kDirection = direction; }

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;
    void LoadFromStream(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;
    void CollectDebugStrings(NiDebugStringList& strings) const override;

private:
    NiPoint3 m_kDirection;
};

using NiPSysVortexFieldModifierPtr = NiPointer<NiPSysVortexFieldModifier>;
