/*
 * Instantiates the shared B-spline body once for the three-element point kind, matching the
 * header's extern template, and forwards the point update to its UpdateValue.
 */
#include "engine/animation/interpolators/NiBSplinePoint3Interpolator.h"

#include "engine/animation/interpolators/NiTBSplineInterpolator_impl.h"

template class NiTBSplineInterpolator<NiBSplinePoint3Interpolator, NiBSplinePoint3InterpolatorTraits>;

NI_IMPLEMENT_RTTI(NiBSplinePoint3Interpolator, NiBSplineInterpolator);

bool NiBSplinePoint3Interpolator::UpdatePoint3(float time, NiObjectNET*, NiPoint3& value)
{
    return UpdateValue(time, value);
}

bool NiBSplinePoint3Interpolator::SupportsPoint3() const
{
    return true;
}
