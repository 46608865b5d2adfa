#pragma once
// Per-geometry shader effects applied by a render entry before it draws. The one kind is the blur
// (motion trail): a ring of the geometry's past world matrices; each draw sends the oldest one as
// "LastWorld" and the three blur parameters as "BlurEffect". Records are pooled (TakeBlurEffect /
// ReleaseBlurEffect) because characters are built on the loader threads.

#include "engine/system/NiMemObject.h"

#include <cstdint>

class CGeometry;

struct sNODE_SHADER_BASE : public NiMemObject
{
    enum : int32_t { TYPE_BLUR = 0 };

    virtual ~sNODE_SHADER_BASE() = default;
    virtual int32_t GetType() const = 0;
    virtual void Apply(CGeometry* pEntry) = 0;
    virtual void OnFrame() {}
    virtual void Reset() = 0;
};

struct sNODE_SHADER_BLUREFFECT : public sNODE_SHADER_BASE
{
    // A ring longer than this (the length comes from animation data) is refused.
    static constexpr int32_t MAX_CAPACITY = 1024;

    ~sNODE_SHADER_BLUREFFECT() override { Reset(); }

    // Stores the parameters and allocates the ring; false (nothing allocated) for a capacity outside
    // 1 to MAX_CAPACITY.
    bool Init(float fA, float fB, float fC, int32_t nCapacity);
    int32_t GetType() const override { return TYPE_BLUR; }
    void Apply(CGeometry* pEntry) override;
    void Reset() override; // frees the ring
    // The ring's counters as after Init (write 0, read -1); the ring and its matrices stay.
    void Restart();

    float (*m_pMatrices)[16] = nullptr;
    float m_fB = 0.0f;
    float m_fC = 0.0f;
    float m_fA = 0.0f;
    int32_t m_nCapacity = 0;
    int32_t m_nWriteIndex = 0;
    int32_t m_nReadIndex = -1;
};

// A blur record from the pool (or a new one).
sNODE_SHADER_BLUREFFECT* TakeBlurEffect();
// Back to the pool (Reset first).
void ReleaseBlurEffect(sNODE_SHADER_BLUREFFECT* pRecord);
// Deletes every pooled blur record (world-engine shutdown).
void DestroyBlurEffectPool();
