#pragma once
// A point from 16-bit control points: the channel's values decode as offset + half-range x (s / 32767).
// Offset, half-range, clone, stream form and equality are the shared compact body's
// (NiTBSplineCompInterpolator).

#include "engine/animation/interpolators/NiBSplinePoint3Interpolator.h"
#include "engine/animation/interpolators/NiTBSplineCompInterpolator.h"

class NiBSplineCompPoint3Interpolator
    : public NiTBSplineCompInterpolator<NiBSplineCompPoint3Interpolator, NiBSplinePoint3Interpolator> {
    NI_DECLARE_STREAMABLE(NiBSplineCompPoint3Interpolator)

public:
    NiBSplineCompPoint3Interpolator() = default;  // no data, no channel, offset and half-range FLT_MAX
};

extern template class NiTBSplineCompInterpolator<NiBSplineCompPoint3Interpolator, NiBSplinePoint3Interpolator>;

using NiBSplineCompPoint3InterpolatorPtr = NiPointer<NiBSplineCompPoint3Interpolator>;
