#pragma once
// A point from one B-spline channel (dimension 3). Without the channel the pose value is answered;
// an invalid pose value then makes the update answer false. Channel queries, clone, stream form and
// equality are the shared B-spline body's (NiTBSplineInterpolator).

#include "engine/animation/interpolators/NiTBSplineInterpolator.h"
#include "engine/main/math/NiPoint3.h"

#include <cfloat>
#include <cstdint>

// The point kind of the shared B-spline body.
struct NiBSplinePoint3InterpolatorTraits {
    using Value = NiPoint3;
    static constexpr uint32_t DIMENSION = 3;
    static constexpr NiPoint3 DEFAULT_POSE = NiPoint3(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    static constexpr const char* VALUE_NAME = nullptr;
    static constexpr const char* HANDLE_NAME = "m_kPoint3CPHandle";
    static NiPoint3 FromPoints(const float* points) { return NiPoint3(points[0], points[1], points[2]); }
    static bool IsValid(const NiPoint3& value) { return value.x != NiInterpolator::INVALID_FLOAT; }
};

class NiBSplinePoint3Interpolator
    : public NiTBSplineInterpolator<NiBSplinePoint3Interpolator, NiBSplinePoint3InterpolatorTraits> {
    NI_DECLARE_STREAMABLE(NiBSplinePoint3Interpolator)

public:
    NiBSplinePoint3Interpolator() = default;  // no data, no channel
    NiBSplinePoint3Interpolator(NiBSplineData* data, uint32_t handle, NiBSplineBasisData* basis)
        : NiTBSplineInterpolator(data, handle, basis)
    {
    }

    // --- NiInterpolator operations ---
    // The same time again: the stored value. Otherwise a present channel replaces it. False, with
    // `value` and the last update time untouched, while the stored value is invalid.
    bool UpdatePoint3(float time, NiObjectNET* target, NiPoint3& value) override;
    bool SupportsPoint3() const override;
};

extern template class NiTBSplineInterpolator<NiBSplinePoint3Interpolator,
                                             NiBSplinePoint3InterpolatorTraits>;

using NiBSplinePoint3InterpolatorPtr = NiPointer<NiBSplinePoint3Interpolator>;
