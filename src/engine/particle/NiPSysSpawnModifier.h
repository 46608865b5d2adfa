#pragma once
// Creates child particles from a source particle when the age/death modifier or a collider asks.
// It does nothing in its own update. Children move in a cone about the source's direction (Spawn
// Dir Chaos, fraction of pi) at the source speed times 1 + Spawn Speed Chaos x r, and are one
// generation older than their source.

#include "engine/particle/NiPSysModifier.h"

class NiPSysSpawnModifier : public NiPSysModifier {
    NI_DECLARE_STREAMABLE(NiPSysSpawnModifier)

public:
    NiPSysSpawnModifier() = default;

    void Update(float time, NiPSysData* data) override;         // nothing
    void Initialize(NiPSysData* data, uint16_t index) override;  // nothing

    // --- the virtual operations added here, in this order ---
    // Decides how many children particle `sourceIndex` of `sourceSystem` gets and adds them to this
    // modifier's system, born at `spawnTime`. Stops at the first child that finds the pool full.
    virtual void SpawnFrom(float time, float spawnTime, uint16_t sourceIndex, NiParticleSystem* sourceSystem);
    // Adds one child; false (and no draw made) when this system's pool is full.
    virtual bool SpawnOne(float time, float spawnTime, uint16_t sourceIndex, NiParticleSystem* sourceSystem);

    uint16_t GetNumSpawnGenerations() const { return m_usNumSpawnGenerations; }
    void SetNumSpawnGenerations(uint16_t value) { m_usNumSpawnGenerations = value; }
    float GetPercentageSpawned() const { return m_fPercentageSpawned; }
    void SetPercentageSpawned(float value) { m_fPercentageSpawned = value; }
    uint16_t GetMinNumToSpawn() const { return m_usMinNumToSpawn; }
    void SetMinNumToSpawn(uint16_t value) { m_usMinNumToSpawn = value; }
    uint16_t GetMaxNumToSpawn() const { return m_usMaxNumToSpawn; }
    void SetMaxNumToSpawn(uint16_t value) { m_usMaxNumToSpawn = value; }
    float GetSpawnSpeedChaos() const { return m_fSpawnSpeedChaos; }
    void SetSpawnSpeedChaos(float value) { m_fSpawnSpeedChaos = value; }
    float GetSpawnDirChaos() const { return m_fSpawnDirChaos; }
    void SetSpawnDirChaos(float value) { m_fSpawnDirChaos = value; }
    float GetLifeSpan() const { return m_fLifeSpan; }
    void SetLifeSpan(float value) { m_fLifeSpan = value; }
    float GetLifeSpanVar() const { return m_fLifeSpanVar; }
    void SetLifeSpanVar(float value) { m_fLifeSpanVar = value; }

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;
    void LoadFromStream(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;
    void CollectDebugStrings(NiDebugStringList& strings) const override;

private:
    uint16_t m_usNumSpawnGenerations = 1;
    float m_fPercentageSpawned = 1.0f;
    uint16_t m_usMinNumToSpawn = 1;
    uint16_t m_usMaxNumToSpawn = 1;
    float m_fSpawnSpeedChaos = 0.0f;
    float m_fSpawnDirChaos = 0.0f;
    float m_fLifeSpan = 0.0f;
    float m_fLifeSpanVar = 0.0f;
};

using NiPSysSpawnModifierPtr = NiPointer<NiPSysSpawnModifier>;
