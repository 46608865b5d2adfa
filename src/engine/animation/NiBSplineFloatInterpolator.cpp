/*
 * Instantiates the spline template for a single float channel. UpdateFloat passes the time on to
 * UpdateValue and drops the target object.
 */
#include "engine/animation/NiBSplineFloatInterpolator.h"

#include "engine/animation/NiTBSplineInterpolator_impl.h"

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
