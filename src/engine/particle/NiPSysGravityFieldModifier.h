#pragma once
// A field of constant-direction acceleration: Magnitude along Direction (in the field object's
// space), optionally weakened by distance as 1 / max(1, d^Attenuation) and cut at Max Distance.

#include "engine/main/math/NiPoint3.h"
#include "engine/particle/NiPSysFieldModifier.h"

class NiPSysGravityFieldModifier : public NiPSysFieldModifier {
    NI_DECLARE_STREAMABLE(NiPSysGravityFieldModifier)

public:
    NiPSysGravityFieldModifier() = default;

    void Update(float time, NiPSysData* data) override;  // nothing when Magnitude is 0

    const NiPoint3& GetDirection() const { return m_kDirection; }
    void SetDirection(const NiPoint3& direction);  // and the unit direction

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;
    void LoadFromStream(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;
    void CollectDebugStrings(NiDebugStringList& strings) const override;

private:
    NiPoint3 m_kDirection{0.0f, -1.0f, 0.0f};
    NiPoint3 m_kUnitDirection{0.0f, -1.0f, 0.0f};  // not streamed
};

using NiPSysGravityFieldModifierPtr = NiPointer<NiPSysGravityFieldModifier>;
