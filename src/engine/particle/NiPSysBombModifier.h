#pragma once
// An impulse away from a bomb placed by a scene object: DeltaV per second along the direction of
// the symmetry (away from the bomb point, the bomb axis or the plane through the bomb), with a
// linear or exponential decay over Decay. Without a bomb object the bomb sits at the system's
// origin with its axis as stored. Changes velocities only, before the position modifier.

#include "engine/main/math/NiPoint3.h"
#include "engine/particle/NiPSysModifier.h"

class NiAVObject;

class NiPSysBombModifier : public NiPSysModifier {
    NI_DECLARE_STREAMABLE(NiPSysBombModifier)

public:
    enum DecayType : uint32_t { DECAY_NONE = 0, DECAY_LINEAR = 1, DECAY_EXPONENTIAL = 2 };
    enum SymmType : uint32_t { SYMM_SPHERICAL = 0, SYMM_CYLINDRICAL = 1, SYMM_PLANAR = 2 };

    NiPSysBombModifier() = default;

    // Particles already updated to `time` are left alone. Where the direction or the decay would
    // divide by zero (a spherical bomb on the particle, an unknown symmetry, a decaying bomb with
    // Decay 0 or less) the particle keeps its velocity.
    void Update(float time, NiPSysData* data) override;

    NiAVObject* GetBombObj() const { return m_pkBombObj; }
    void SetBombObj(NiAVObject* object) { m_pkBombObj = object; }
    const NiPoint3& GetBombAxis() const { return m_kBombAxis; }
    void SetBombAxis(const NiPoint3& axis) { m_kBombAxis = axis; }
    float GetDecay() const { return m_fDecay; }
    void SetDecay(float value) { m_fDecay = value; }
    float GetDeltaV() const { return m_fDeltaV; }
    void SetDeltaV(float value) { m_fDeltaV = value; }
    uint32_t GetDecayType() const { return m_uiDecayType; }
    void SetDecayType(uint32_t type) { m_uiDecayType = type; }
    uint32_t GetSymmType() const { return m_uiSymmType; }
    void SetSymmType(uint32_t type) { m_uiSymmType = type; }

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;
    void LoadFromStream(NifStream& stream) override;
    void ResolveLinks(NifStream& stream) override;  // a scene object, or the load fails
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;
    void CollectDebugStrings(NiDebugStringList& strings) const override;
    void CloneFixup(NiCloneContext& context) override;

private:
    NiAVObject* m_pkBombObj = nullptr;  // not a reference
    NiPoint3 m_kBombAxis = NiPoint3::UNIT_X;
    float m_fDecay = 0.0f;
    float m_fDeltaV = 0.0f;
    uint32_t m_uiDecayType = DECAY_NONE;
    uint32_t m_uiSymmType = SYMM_SPHERICAL;
};

using NiPSysBombModifierPtr = NiPointer<NiPSysBombModifier>;
