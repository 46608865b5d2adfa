#pragma once
// Turns the rotation keys of a shared NiRotData block into one quaternion at a time, or holds a
// constant rotation (the pose) without data. The previous key search's end is kept, so forward
// playback searches on from there, and a second update at the same time searches nothing. Channel
// queries, collapse, range copy, clone, stream form and equality are the shared key-interpolator
// body's (NiTKeyInterpolator); an Euler block never collapses.
//
// The value is absent while all four components are -FLT_MAX.

#include "engine/animation/keys/NiRotData.h"
#include "engine/animation/interpolators/NiTKeyInterpolator.h"
#include "engine/main/math/NiQuaternion.h"

#include <cfloat>
#include <cstdint>

class RotationKey;
class NiQuaternionInterpolator;

// The rotation kind of the shared key-interpolator body.
struct NiQuaternionInterpolatorTraits {
    using Value = NiQuaternion;
    using Data = NiRotData;
    using Key = RotationKey;
    static constexpr NiQuaternion INVALID{-FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX};
    static constexpr const char* VALUE_NAME = "m_kQuaternionValue";
    static constexpr const char* DATA_NAME = "m_spQuaternionData";
    static constexpr const char* WRONG_DATA =
        "a quaternion interpolator's data link names an object that is not rotation data.";
    static constexpr bool CUT_RESTARTS_EMPTY_COPY = false;
    static void EnsureKeys(NiRotData& data, float begin, float end) { data.EnsureKeysAt(begin, end); }
    static NiRotDataPtr CutKeys(const NiRotData& data, float begin, float end) { return data.CopySubrange(begin, end); }
};

class NiQuaternionInterpolator
    : public NiTKeyInterpolator<NiQuaternionInterpolator, NiQuaternionInterpolatorTraits> {
    NI_DECLARE_STREAMABLE(NiQuaternionInterpolator)

public:
    static constexpr NiQuaternion INVALID_QUATERNION = NiQuaternionInterpolatorTraits::INVALID;

    NiQuaternionInterpolator() = default;                                            // value absent, no data
    explicit NiQuaternionInterpolator(NiRotData* data) : NiTKeyInterpolator(data) {}  // value absent until updated
    explicit NiQuaternionInterpolator(const NiQuaternion& poseValue) : NiTKeyInterpolator(poseValue) {}  // no data

    const NiQuaternion& GetQuaternionValue() const { return m_kValue; }
    NiRotData* GetQuaternionData() const { return m_spData; }
    void SetQuaternionData(NiRotData* data) { SetData(data); }  // also restarts the key search at 0

    // --- NiInterpolator operations ---
    // At the last update time: the stored value. Otherwise the keys' value when the data has keys.
    // False, with `value` and the last update time untouched, while the value is absent.
    bool UpdateQuaternion(float time, NiObjectNET* target, NiQuaternion& value) override;
    bool SupportsQuaternion() const override;
};

extern template class NiTKeyInterpolator<NiQuaternionInterpolator, NiQuaternionInterpolatorTraits>;

using NiQuaternionInterpolatorPtr = NiPointer<NiQuaternionInterpolator>;
