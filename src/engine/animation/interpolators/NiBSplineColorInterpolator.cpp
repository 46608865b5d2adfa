/*
 * Instantiates the shared B-spline body for colours, which the header declares extern, and passes
 * colour updates to its UpdateValue, which holds the evaluation logic.
 */
#include "engine/animation/interpolators/NiBSplineColorInterpolator.h"

#include "engine/animation/interpolators/NiTBSplineInterpolator_impl.h"

template class NiTBSplineInterpolator<NiBSplineColorInterpolator, NiBSplineColorInterpolatorTraits>;

NI_IMPLEMENT_RTTI(NiBSplineColorInterpolator, NiBSplineInterpolator);

bool NiBSplineColorInterpolator::UpdateColor(float time, NiObjectNET*, NiColorRGBA& value)
{
    return UpdateValue(time, value);
}

bool NiBSplineColorInterpolator::SupportsColor() const
{
    return true;
}
