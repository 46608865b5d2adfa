#pragma once
// Turns the position keys of a shared NiPosData block into one point at a time, or holds a constant
// point (the pose) without data. The previous key search's end is kept, so forward playback
// searches on from there, and a second update at the same time searches nothing. Channel queries,
// collapse, range copy, clone, stream form and equality are the shared key-interpolator body's
// (NiTKeyInterpolator).
//
// The value is absent while all three components are -FLT_MAX.

#include "engine/animation/keys/NiPosData.h"
#include "engine/animation/interpolators/NiTKeyInterpolator.h"
#include "engine/main/math/NiPoint3.h"

#include <cfloat>
#include <cstdint>

class PositionKey;
class NiPoint3Interpolator;

// The point kind of the shared key-interpolator body.
struct NiPoint3InterpolatorTraits {
    using Value = NiPoint3;
    using Data = NiPosData;
    using Key = PositionKey;
    static constexpr NiPoint3 INVALID{-FLT_MAX, -FLT_MAX, -FLT_MAX};
    static constexpr const char* VALUE_NAME = "m_kPoint3Value";
    static constexpr const char* DATA_NAME = "m_spPoint3Data";
    static constexpr const char* WRONG_DATA =
        "a point interpolator's data link names an object that is not position data.";
    static constexpr bool CUT_RESTARTS_EMPTY_COPY = false;
    static void EnsureKeys(NiPosData& data, float begin, float end) { data.EnsureKeysAt(begin, end); }
    static NiPosDataPtr CutKeys(const NiPosData& data, float begin, float end) { return data.CopySubrange(begin, end); }
};

class NiPoint3Interpolator : public NiTKeyInterpolator<NiPoint3Interpolator, NiPoint3InterpolatorTraits> {
    NI_DECLARE_STREAMABLE(NiPoint3Interpolator)

public:
    static constexpr NiPoint3 INVALID_POINT3 = NiPoint3InterpolatorTraits::INVALID;

    NiPoint3Interpolator() = default;                                            // value absent, no data
    explicit NiPoint3Interpolator(NiPosData* data) : NiTKeyInterpolator(data) {}  // value absent until updated
    explicit NiPoint3Interpolator(const NiPoint3& poseValue) : NiTKeyInterpolator(poseValue) {}  // no data

    const NiPoint3& GetPoint3Value() const { return m_kValue; }
    NiPosData* GetPoint3Data() const { return m_spData; }
    void SetPoint3Data(NiPosData* data) { SetData(data); }  // also restarts the key search at 0
    // Installs `keys` in the data block (made when there is none) without releasing the keys it
    // held, and restarts the key search; a count of 0 leaves the block, if any, without keys. Used
    // to move a key array over from another block (old-file conversion).
    void SetKeys(AnimKey* keys, uint32_t count, AnimKeyType type);

    // Drops the data and keeps `value` as the pose.
    using NiTKeyInterpolator::SetConstantValue;

    // --- NiInterpolator operations ---
    // At the last update time: the stored value. Otherwise the keys' value when the data has keys.
    // False, with `value` and the last update time untouched, while the value is absent.
    bool UpdatePoint3(float time, NiObjectNET* target, NiPoint3& value) override;
    bool SupportsPoint3() const override;
};

extern template class NiTKeyInterpolator<NiPoint3Interpolator, NiPoint3InterpolatorTraits>;

using NiPoint3InterpolatorPtr = NiPointer<NiPoint3Interpolator>;
