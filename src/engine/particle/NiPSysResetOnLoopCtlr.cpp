/*
 * Watches the looped scaled time and flags the particle system for a reset when that time runs
 * backwards between two updates.
 */
#include "engine/particle/NiPSysResetOnLoopCtlr.h"

#include "engine/particle/NiParticleSystem.h"

NI_IMPLEMENT_RTTI(NiPSysResetOnLoopCtlr, NiTimeController);

void NiPSysResetOnLoopCtlr::Update(float time)
{
    // Forced at every update, before the time is scaled, so another cycle type set or loaded
    // earlier does not last.
    SetCycleType(LOOP);
    auto* system = NiTypeCastTo<NiParticleSystem>(GetTarget());
    if (!system || SkipUpdate(time)) {
        return;
    }
    const float scaled = GetComputeScaledTime() ? GetLastScaledTime() : ComputeScaledTime(time);
    // The first update only records the time, so it cannot trigger a reset.
    if (m_fLastScaledTimeSeen == TIME_NOT_SET) {
        m_fLastScaledTimeSeen = scaled;
    }
    // Going from 1.9 to 0.1 counts as a wrap; an equal time does not.
    if (scaled < m_fLastScaledTimeSeen) {
        system->SetResetSystem(true);
    }
    m_fLastScaledTimeSeen = scaled;
}

bool NiPSysResetOnLoopCtlr::AcceptsTarget(NiObjectNET* target) const
{
    return NiIsKindOf(NiParticleSystem::ms_kRTTI, target);
}

NiObject* NiPSysResetOnLoopCtlr::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiPSysResetOnLoopCtlr();
    CopyMembers(copy, context);
    return copy;
}

void NiPSysResetOnLoopCtlr::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiTimeController::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
}
