/*
 * Instantiates the shared compact body for floats, declared extern in the header, and defines the
 * class's RTTI.
 */
#include "engine/animation/interpolators/NiBSplineCompFloatInterpolator.h"

#include "engine/animation/interpolators/NiTBSplineCompInterpolator_impl.h"

template class NiTBSplineCompInterpolator<NiBSplineCompFloatInterpolator, NiBSplineFloatInterpolator>;

NI_IMPLEMENT_RTTI(NiBSplineCompFloatInterpolator, NiBSplineFloatInterpolator);
