#pragma once
// A colour from 16-bit control points: the channel's values decode as offset + half-range x (s / 32767).
// Offset, half-range, clone, stream form and equality are the shared compact body's
// (NiTBSplineCompInterpolator).

#include "engine/animation/interpolators/NiBSplineColorInterpolator.h"
#include "engine/animation/interpolators/NiTBSplineCompInterpolator.h"

class NiBSplineCompColorInterpolator
    : public NiTBSplineCompInterpolator<NiBSplineCompColorInterpolator, NiBSplineColorInterpolator> {
    NI_DECLARE_STREAMABLE(NiBSplineCompColorInterpolator)

public:
    NiBSplineCompColorInterpolator() = default;  // no data, no channel, offset and half-range FLT_MAX
};

extern template class NiTBSplineCompInterpolator<NiBSplineCompColorInterpolator, NiBSplineColorInterpolator>;

using NiBSplineCompColorInterpolatorPtr = NiPointer<NiBSplineCompColorInterpolator>;
