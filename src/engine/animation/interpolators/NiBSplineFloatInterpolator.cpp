/*
 * Instantiates the shared B-spline body once for the float kind, matching the header's extern
 * template, and forwards the float update to its UpdateValue.
 */
#include "engine/animation/interpolators/NiBSplineFloatInterpolator.h"

#include "engine/animation/interpolators/NiTBSplineInterpolator_impl.h"

template class NiTBSplineInterpolator<NiBSplineFloatInterpolator, NiBSplineFloatInterpolatorTraits>;

NI_IMPLEMENT_RTTI(NiBSplineFloatInterpolator, NiBSplineInterpolator);

bool NiBSplineFloatInterpolator::UpdateFloat(float time, NiObjectNET*, float& value)
{
    return UpdateValue(time, value);
}

bool NiBSplineFloatInterpolator::SupportsFloat() const
{
    return true;
}
