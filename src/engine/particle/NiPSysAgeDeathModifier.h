#pragma once
// Ages every live particle by its elapsed time and removes the ones past their life span (strictly
// older), optionally spawning children through a spawn modifier at the moment each one died.
// Order it before the position modifier, which resets the elapsed time.

#include "engine/particle/NiPSysModifier.h"

class NiPSysSpawnModifier;

class NiPSysAgeDeathModifier : public NiPSysModifier {
    NI_DECLARE_STREAMABLE(NiPSysAgeDeathModifier)

public:
    NiPSysAgeDeathModifier() = default;

    bool GetSpawnOnDeath() const { return m_bSpawnOnDeath; }
    void SetSpawnOnDeath(bool spawn) { m_bSpawnOnDeath = spawn; }
    // Not held: the spawn modifier is owned by a system and must outlive this modifier's use of it.
    NiPSysSpawnModifier* GetSpawnModifier() const { return m_pkSpawnModifier; }
    void SetSpawnModifier(NiPSysSpawnModifier* spawner) { m_pkSpawnModifier = spawner; }

    // From the last live particle down, so the particle moved into a hole was already visited.
    void Update(float time, NiPSysData* data) override;

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;
    void LoadFromStream(NifStream& stream) override;  // "Spawn on Death", the spawn modifier's link
    void ResolveLinks(NifStream& stream) override;    // a spawn modifier, or the load fails
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;
    void CollectDebugStrings(NiDebugStringList& strings) const override;
    void CloneFixup(NiCloneContext& context) override;  // the spawn modifier's copy, when copied too

private:
    bool m_bSpawnOnDeath = false;
    NiPSysSpawnModifier* m_pkSpawnModifier = nullptr;  // not a reference
};

using NiPSysAgeDeathModifierPtr = NiPointer<NiPSysAgeDeathModifier>;
