#pragma once
// A float from one B-spline channel (dimension 1). Without the channel the pose value is answered;
// an invalid pose value then makes the update answer false. Channel queries, clone, stream form and
// equality are the shared B-spline body's (NiTBSplineInterpolator).

#include "engine/animation/interpolators/NiTBSplineInterpolator.h"

#include <cstdint>

// The float kind of the shared B-spline body.
struct NiBSplineFloatInterpolatorTraits {
    using Value = float;
    static constexpr uint32_t DIMENSION = 1;
    static constexpr float DEFAULT_POSE = NiInterpolator::INVALID_FLOAT;
    static constexpr const char* VALUE_NAME = "m_fFloatValue";
    static constexpr const char* HANDLE_NAME = "m_kFloatCPHandle";
    static float FromPoints(const float* points) { return points[0]; }
    static bool IsValid(float value) { return value != NiInterpolator::INVALID_FLOAT; }
};

class NiBSplineFloatInterpolator
    : public NiTBSplineInterpolator<NiBSplineFloatInterpolator, NiBSplineFloatInterpolatorTraits> {
    NI_DECLARE_STREAMABLE(NiBSplineFloatInterpolator)

public:
    NiBSplineFloatInterpolator() = default;  // no data, no channel
    NiBSplineFloatInterpolator(NiBSplineData* data, uint32_t handle, NiBSplineBasisData* basis)
        : NiTBSplineInterpolator(data, handle, basis)
    {
    }

    // --- NiInterpolator operations ---
    // The same time again: the stored value. Otherwise a present channel replaces it. False, with
    // `value` and the last update time untouched, while the stored value is invalid.
    bool UpdateFloat(float time, NiObjectNET* target, float& value) override;
    bool SupportsFloat() const override;
};

extern template class NiTBSplineInterpolator<NiBSplineFloatInterpolator, NiBSplineFloatInterpolatorTraits>;

using NiBSplineFloatInterpolatorPtr = NiPointer<NiBSplineFloatInterpolator>;
