/*
 * Instantiates the shared compact body for colours, declared extern in the header, and defines the
 * class's RTTI.
 */
#include "engine/animation/interpolators/NiBSplineCompColorInterpolator.h"

#include "engine/animation/interpolators/NiTBSplineCompInterpolator_impl.h"

template class NiTBSplineCompInterpolator<NiBSplineCompColorInterpolator, NiBSplineColorInterpolator>;

NI_IMPLEMENT_RTTI(NiBSplineCompColorInterpolator, NiBSplineColorInterpolator);
