/*
 * Two sums take each frame's time: one paces the steps, the other runs until Reset.
 */
#include "client/world/playerdata/cSort.h"

#include "client/shell/ShellGlobals.h"

namespace {

constexpr float kStepInterval = 0.1f;

} // namespace

bool cSort::Tick()
{
    m_fElapsed += g_fDeltaTime;
    m_fAccumulated += g_fDeltaTime;
    if (m_fAccumulated < kStepInterval)
        return false;
    ++m_nStepCount;
    // Four frames of 0.03 s release a step at 0.12 s; the extra 0.02 s is lost.
    m_fAccumulated = 0.0f;
    m_uStepState = 0;
    return true;
}

void cSort::Reset()
{
    m_fElapsed = 0.0f;
    m_nStepCount = 0;
    m_fAccumulated = 0.0f;
    m_uStepState = 0;
}
