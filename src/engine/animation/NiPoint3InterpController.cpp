/*
 * Restricts a single-interpolator controller to interpolators that can produce points; a null
 * interpolator is refused before its SupportsPoint3 is asked.
 */
#include "engine/animation/NiPoint3InterpController.h"

NI_IMPLEMENT_RTTI(NiPoint3InterpController, NiSingleInterpController);

bool NiPoint3InterpController::AcceptsInterpolator(const NiInterpolator* interpolator, uint16_t) const
{
    return interpolator && interpolator->SupportsPoint3();
}

void NiPoint3InterpController::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiSingleInterpController::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
}
