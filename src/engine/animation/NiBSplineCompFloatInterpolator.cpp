/*
 * Instantiates the compact-spline template for the float interpolator and registers the class with
 * its plain float base.
 */
#include "engine/animation/NiBSplineCompFloatInterpolator.h"

#include "engine/animation/NiTBSplineCompInterpolator_impl.h"

template class NiTBSplineCompInterpolator<NiBSplineCompFloatInterpolator, NiBSplineFloatInterpolator>;

NI_IMPLEMENT_RTTI(NiBSplineCompFloatInterpolator, NiBSplineFloatInterpolator);
