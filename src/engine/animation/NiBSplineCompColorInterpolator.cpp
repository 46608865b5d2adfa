/*
 * Instantiates the compact-spline template for the colour interpolator and registers the class
 * with its plain colour base.
 */
#include "engine/animation/NiBSplineCompColorInterpolator.h"

#include "engine/animation/NiTBSplineCompInterpolator_impl.h"

template class NiTBSplineCompInterpolator<NiBSplineCompColorInterpolator, NiBSplineColorInterpolator>;

NI_IMPLEMENT_RTTI(NiBSplineCompColorInterpolator, NiBSplineColorInterpolator);
