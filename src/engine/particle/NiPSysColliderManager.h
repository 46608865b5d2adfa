#pragma once
// The modifier that runs a chain of colliders. In its update every live particle either meets its
// earliest collider (which resolves the hit and the particle's last update becomes the collision
// time) or its last update becomes the system's previous update time, so that the position modifier
// after it moves each particle from the right place. It must therefore come before the position
// modifier in Order.
//
// A particle removed by die on collide is replaced by the last live one at its index; that particle
// is tested in the same update too.

#include "engine/particle/NiPSysCollider.h"
#include "engine/particle/NiPSysModifier.h"

class NiPSysColliderManager : public NiPSysModifier {
    NI_DECLARE_STREAMABLE(NiPSysColliderManager)

public:
    NiPSysColliderManager() = default;
    ~NiPSysColliderManager() override;

    void Update(float time, NiPSysData* data) override;

    NiPSysCollider* GetColliders() const { return m_spColliders; }
    // Puts `collider` (and the chain after it) first; it gets this manager.
    void SetColliders(NiPSysCollider* collider);

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;  // clones the chain
    void LoadFromStream(NifStream& stream) override;
    void ResolveLinks(NifStream& stream) override;  // the first collider must be a collider
    bool RegisterForSave(NifStream& stream) override;  // and the chain
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;  // the chains
    void CollectDebugStrings(NiDebugStringList& strings) const override;
    void CloneFixup(NiCloneContext& context) override;

private:
    NiPSysColliderPtr m_spColliders;
};

using NiPSysColliderManagerPtr = NiPointer<NiPSysColliderManager>;
