#pragma once
// The particle data of a particle system: the particle arrays of NiParticlesData plus one info
// record per particle, optional rotation speeds, and the particles added since the last commit.
//
// Live particles are indices 0 to active count - 1. New particles go above them (AddParticle,
// from the added base) and become live at the next commit (CommitAddedParticles, which the system
// runs at the start of every update). The capacity never changes after the data are made.

#include "engine/main/geometry/NiParticlesData.h"
#include "engine/particle/NiParticleInfo.h"

#include <cstdint>

class NiPSysData : public NiParticlesData {
    NI_DECLARE_STREAMABLE(NiPSysData)

public:
    static constexpr uint16_t NO_PARTICLE = 0xFFFF;  // AddParticle's answer for a full pool

    NiPSysData();  // no particles (what a load fills)
    // Capacity `capacity` with positions and info records, and the optional arrays asked for
    // (radii and sizes start at 1.0, rotations as angles, axes and speeds); nothing live.
    NiPSysData(uint16_t capacity, bool hasColors, bool hasRadii, bool hasSizes, bool hasRotations);
    ~NiPSysData() override;  // frees the info records and rotation speeds

    NiParticleInfo* GetParticleInfo() const { return m_pkParticleInfo; }
    float* GetRotationSpeeds() const { return m_pfRotationSpeeds; }
    void SetRotationSpeeds(float* speeds);  // takes a NiMemAlloc'd array of capacity entries
    uint16_t GetNumAddedParticles() const { return m_usNumAddedParticles; }
    uint16_t GetAddedParticlesBase() const { return m_usAddedParticlesBase; }
    // Drops every particle, live and added (the arrays keep their values).
    void ClearParticles();

    // --- the particle operations ---
    // Index of a new, not yet live particle, or NO_PARTICLE when the pool is full.
    virtual uint16_t AddParticle();
    // Makes the added particles live and closes the gaps that removals left below them.
    virtual void CommitAddedParticles();
    // Also moves the last live particle's info record and rotation speed into `index`.
    void RemoveParticle(uint16_t index) override;

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;  // a deep copy: copies never share particles
    // All records (with the obsolete vector before 10.3.0.5), rotation speeds from 20.0.0.2, the added
    // count and base. Sizes that the block cannot hold fail the load as malformed.
    void LoadFromStream(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;  // always the newest layout
    bool IsEqualTo(const NiObject* other) const override;  // live particles' records and speeds
    void CollectDebugStrings(NiDebugStringList& strings) const override;

protected:
    void CopyParticleMembers(NiPSysData* copy) const;  // every array, both counters and the bound
    // What CreateClone does to its new object: the geometry arrays, the registration, the members.
    void CopyDataInto(NiPSysData* copy, NiCloneContext& context);

    NiParticleInfo* m_pkParticleInfo = nullptr;
    float* m_pfRotationSpeeds = nullptr;
    uint16_t m_usNumAddedParticles = 0;
    uint16_t m_usAddedParticlesBase = 0;
};

using NiPSysDataPtr = NiPointer<NiPSysData>;
