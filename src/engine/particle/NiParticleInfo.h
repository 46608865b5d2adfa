#pragma once
// The per-particle state a particle system keeps beside the geometry arrays.

#include "engine/main/math/NiPoint3.h"

#include <cstdint>

struct NiParticleInfo {
    NiPoint3 m_kVelocity;         // in the system's space, per unit of update time
    float m_fAge = 0.0f;          // time since birth
    float m_fLifeSpan = 0.0f;     // time the particle may live
    float m_fLastUpdate = 0.0f;   // when its state was last advanced
    uint16_t m_usGeneration = 0;  // 0 when emitted; a spawned child is its parent's plus one
    uint16_t m_usCode = 0;        // a free tag: streamed, copied and compared only

    bool operator==(const NiParticleInfo& other) const
    {
        return m_kVelocity == other.m_kVelocity && m_fAge == other.m_fAge && m_fLifeSpan == other.m_fLifeSpan &&
               m_fLastUpdate == other.m_fLastUpdate && m_usGeneration == other.m_usGeneration &&
               m_usCode == other.m_usCode;
    }
};
