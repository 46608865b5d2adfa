#pragma once
// Velocity damping: each particle loses dt x Magnitude / (Attenuation x distance + 1) of its
// velocity (all of it from 1 on), optionally scaled by how much it moves along Direction (moving
// against Direction speeds it up). With Use Direction and a zero Direction it damps as without
// direction.

#include "engine/main/math/NiPoint3.h"
#include "engine/particle/NiPSysFieldModifier.h"

class NiPSysDragFieldModifier : public NiPSysFieldModifier {
    NI_DECLARE_STREAMABLE(NiPSysDragFieldModifier)

public:
    NiPSysDragFieldModifier() = default;

    void Update(float time, NiPSysData* data) override;  // nothing when Magnitude is 0

    bool GetUseDirection() const { return m_bUseDirection; }
    void SetUseDirection(bool value) { m_bUseDirection = value; }
    const NiPoint3& GetDirection() const { return m_kDirection; }
    void SetDirection(const NiPoint3& direction) { m_kDirection = direction; }

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;
    void LoadFromStream(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;
    void CollectDebugStrings(NiDebugStringList& strings) const override;

private:
    bool m_bUseDirection = false;
    NiPoint3 m_kDirection;
};

using NiPSysDragFieldModifierPtr = NiPointer<NiPSysDragFieldModifier>;
