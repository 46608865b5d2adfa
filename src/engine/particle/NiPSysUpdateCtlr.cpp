/*
 * Drives a particle system from the controller list of its target. Update opens the key range,
 * obtains the scaled time, restores the range and then runs the system, while SetTarget keeps the
 * controller behind the others present when it is attached.
 */
#include "engine/particle/NiPSysUpdateCtlr.h"

#include "engine/main/object/NiObjectNET.h"
#include "engine/particle/NiParticleSystem.h"

NI_IMPLEMENT_RTTI(NiPSysUpdateCtlr, NiTimeController);

NiPSysUpdateCtlr::NiPSysUpdateCtlr()
{
    SetKeyTimes(0.0f, 0.0f);
}

void NiPSysUpdateCtlr::Update(float time)
{
    // Open key range and no cycle while the scaled time is computed: the system sees the plain
    // frequency- and phase-adjusted time.
    SetKeyTimes(TIME_NOT_SET, LO_KEY_NOT_SET);
    SetCycleType(CLAMP);
    const bool skip = SkipUpdate(time);
    float scaled = GetLastScaledTime();
    if (!skip && !GetComputeScaledTime()) {
        scaled = ComputeScaledTime(time);
    }
    // Restores the range set by the constructor, on a skipped update too, before the system runs.
    SetKeyTimes(0.0f, 0.0f);
    auto* system = NiTypeCastTo<NiParticleSystem>(GetTarget());
    if (system && !skip) {
        system->RunUpdate(scaled);
    }
}

void NiPSysUpdateCtlr::SetTarget(NiObjectNET* target)
{
    NiTimeController::SetTarget(target);
    // Detaching, a controller that is not at the front, and one that is alone in the list need no
    // move.
    if (!target || target->GetControllers() != this || !GetNext()) {
        return;
    }
    NiTimeController* last = GetNext();
    while (last->GetNext()) {
        last = last->GetNext();
    }
    // A list of this, A, B becomes A, B, this.
    target->InsertControllerAfter(this, last);
}

bool NiPSysUpdateCtlr::AcceptsTarget(NiObjectNET* target) const
{
    return NiIsKindOf(NiParticleSystem::ms_kRTTI, target);
}

NiObject* NiPSysUpdateCtlr::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiPSysUpdateCtlr();
    CopyMembers(copy, context);
    return copy;
}

void NiPSysUpdateCtlr::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiTimeController::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
}
