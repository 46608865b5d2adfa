#pragma once
// Paces a sort that is carried out as a series of single item moves, each a request to the server: at
// most one move per tenth of a second. Ask Tick once a frame while the sort runs; Reset when a sort
// begins. The player data owns one for the inventory sort, the warehouse content two of its own.

#include <cstdint>

class cSort
{
public:
    cSort() = default;
    virtual ~cSort() = default;

    // Adds this frame's time (g_fDeltaTime). True, and the accumulation starts again from 0, once at
    // least 0.1 s has accumulated: the rest of a long frame is dropped, not carried over.
    virtual bool Tick();
    // Sets every field to 0.
    virtual void Reset();

    float GetElapsed() const { return m_fElapsed; }
    int32_t GetStepCount() const { return m_nStepCount; }

private:
    float m_fElapsed = 0.0f;     // seconds since the last reset
    int32_t m_nStepCount = 0;    // steps released since the last reset
    float m_fAccumulated = 0.0f; // seconds since the last released step
    uint32_t m_uStepState = 0;   // cleared with every released step
};
