/*
 * Instantiates the shared compact body for points, declared extern in the header, and defines the
 * class's RTTI.
 */
#include "engine/animation/interpolators/NiBSplineCompPoint3Interpolator.h"

#include "engine/animation/interpolators/NiTBSplineCompInterpolator_impl.h"

template class NiTBSplineCompInterpolator<NiBSplineCompPoint3Interpolator, NiBSplinePoint3Interpolator>;

NI_IMPLEMENT_RTTI(NiBSplineCompPoint3Interpolator, NiBSplinePoint3Interpolator);
