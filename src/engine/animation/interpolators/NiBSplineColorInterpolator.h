#pragma once
// A colour (r, g, b, a) from one B-spline channel (dimension 4). Without the channel the pose value is answered;
// an invalid pose value then makes the update answer false. Channel queries, clone, stream form and
// equality are the shared B-spline body's (NiTBSplineInterpolator).

#include "engine/animation/interpolators/NiTBSplineInterpolator.h"

#include <cstdint>

// The colour kind of the shared B-spline body.
struct NiBSplineColorInterpolatorTraits {
    using Value = NiColorRGBA;
    static constexpr uint32_t DIMENSION = 4;
    static constexpr NiColorRGBA DEFAULT_POSE = NiColorRGBA(0.0f, 0.0f, 0.0f, 0.0f);
    static constexpr const char* VALUE_NAME = nullptr;
    static constexpr const char* HANDLE_NAME = "m_kColorACPHandle";
    static NiColorRGBA FromPoints(const float* points)
    {
        return NiColorRGBA(points[0], points[1], points[2], points[3]);
    }
    static bool IsValid(const NiColorRGBA& value) { return value.r != NiInterpolator::INVALID_FLOAT; }
};

class NiBSplineColorInterpolator
    : public NiTBSplineInterpolator<NiBSplineColorInterpolator, NiBSplineColorInterpolatorTraits> {
    NI_DECLARE_STREAMABLE(NiBSplineColorInterpolator)

public:
    NiBSplineColorInterpolator() = default;  // no data, no channel
    NiBSplineColorInterpolator(NiBSplineData* data, uint32_t handle, NiBSplineBasisData* basis)
        : NiTBSplineInterpolator(data, handle, basis)
    {
    }

    // --- NiInterpolator operations ---
    // The same time again: the stored value. Otherwise a present channel replaces it. False, with
    // `value` and the last update time untouched, while the stored value is invalid.
    bool UpdateColor(float time, NiObjectNET* target, NiColorRGBA& value) override;
    bool SupportsColor() const override;
};

extern template class NiTBSplineInterpolator<NiBSplineColorInterpolator, NiBSplineColorInterpolatorTraits>;

using NiBSplineColorInterpolatorPtr = NiPointer<NiBSplineColorInterpolator>;
