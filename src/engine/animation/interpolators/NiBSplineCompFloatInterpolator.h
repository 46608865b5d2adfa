#pragma once
// A float from 16-bit control points: the channel's values decode as offset + half-range x (s / 32767).
// Offset, half-range, clone, stream form and equality are the shared compact body's
// (NiTBSplineCompInterpolator).

#include "engine/animation/interpolators/NiBSplineFloatInterpolator.h"
#include "engine/animation/interpolators/NiTBSplineCompInterpolator.h"

class NiBSplineCompFloatInterpolator
    : public NiTBSplineCompInterpolator<NiBSplineCompFloatInterpolator, NiBSplineFloatInterpolator> {
    NI_DECLARE_STREAMABLE(NiBSplineCompFloatInterpolator)

public:
    NiBSplineCompFloatInterpolator() = default;  // no data, no channel, offset and half-range FLT_MAX
};

extern template class NiTBSplineCompInterpolator<NiBSplineCompFloatInterpolator, NiBSplineFloatInterpolator>;

using NiBSplineCompFloatInterpolatorPtr = NiPointer<NiBSplineCompFloatInterpolator>;
