#pragma once
// Keeps the bounding sphere of a system's particles current at a fraction of the cost: each update
// samples every c-th particle (one phase of c), and the bound is the union of the last c samples, so
// it trails the particles by up to c updates. c grows by one for every 50 live particles (every 20
// for mesh particles, whose meshes' world bounds are sampled instead of points) and never passes
// Update Skip; Update Skip -1 picks it from the capacity at the first update.
//
// While attached it sets its system's dynamic-bounds flag: the system then takes the data's bound as
// it is, scaled by the world scale.

#include "engine/main/math/NiBound.h"
#include "engine/particle/NiPSysModifier.h"

#include <cstdint>
#include <vector>

class NiMeshPSysData;

class NiPSysBoundUpdateModifier : public NiPSysModifier {
    NI_DECLARE_STREAMABLE(NiPSysBoundUpdateModifier)

public:
    static constexpr int16_t AUTOMATIC_SKIP = -1;

    NiPSysBoundUpdateModifier();  // Update Skip 0: every particle every update
    ~NiPSysBoundUpdateModifier() override;

    int16_t GetUpdateSkip() const { return m_sUpdateSkip; }
    // Stores n and starts over with max(n, 1) empty phase spheres (and phase 0).
    void SetUpdateSkip(int16_t skip);
    uint16_t GetPhase() const { return m_usPhase; }  // sampled by the next update
    uint32_t GetPhaseSphereCount() const { return static_cast<uint32_t>(m_kPhaseSpheres.size()); }
    const NiBound& GetPhaseSphere(uint32_t phase) const { return m_kPhaseSpheres[phase]; }  // below the count

    // --- NiPSysModifier operations ---
    void Update(float time, NiPSysData* data) override;  // the data's bound (the container's for meshes)
    // Clears the dynamic-bounds flag of the system it leaves and sets that of the new one.
    void SetSystem(NiParticleSystem* system) override;

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;
    void LoadFromStream(NifStream& stream) override;  // Update Skip, signed 16-bit
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;
    void CollectDebugStrings(NiDebugStringList& strings) const override;  // "Update Skip"

private:
    void UpdateMeshBound(NiMeshPSysData* data);
    // c for `active` particles with one more phase per `perPhase`; Update Skip -1 chosen from `capacity`.
    uint32_t PhaseCount(uint16_t active, uint16_t capacity, uint16_t perPhase);
    // Steps shared by both variants once the phase sphere is sampled: empty the unused phases, merge
    // the phases, fall back to particle 0's radius, move to the next phase.
    NiBound MergePhases(uint32_t phases, const NiPSysData& data);

    int16_t m_sUpdateSkip = 0;
    uint16_t m_usPhase = 0;
    std::vector<NiBound> m_kPhaseSpheres;
};

using NiPSysBoundUpdateModifierPtr = NiPointer<NiPSysBoundUpdateModifier>;
