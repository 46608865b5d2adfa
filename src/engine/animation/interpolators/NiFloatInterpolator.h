#pragma once
// Turns a float key track into one float at a time: either a shared NiFloatData block or, for a
// constant track, a pose value alone. The previous key search's end is kept, so forward playback
// searches on from there, and a second update at the same time searches nothing. Channel queries,
// collapse, range copy, clone, stream form and equality are the shared key-interpolator body's
// (NiTKeyInterpolator).

#include "engine/animation/keys/NiFloatData.h"
#include "engine/animation/interpolators/NiTKeyInterpolator.h"

#include <cstdint>

class FloatKey;
class NiFloatInterpolator;

// The float kind of the shared key-interpolator body.
struct NiFloatInterpolatorTraits {
    using Value = float;
    using Data = NiFloatData;
    using Key = FloatKey;
    static constexpr float INVALID = NiInterpolator::INVALID_FLOAT;
    static constexpr const char* VALUE_NAME = "m_fFloatValue";
    static constexpr const char* DATA_NAME = "m_spFloatData";
    static constexpr const char* WRONG_DATA =
        "a float interpolator's data link names an object that is not float data.";
    static constexpr bool CUT_RESTARTS_EMPTY_COPY = true;
    static void EnsureKeys(NiFloatData& data, float begin, float end) { data.EnsureKeysAtRange(begin, end); }
    static NiFloatDataPtr CutKeys(const NiFloatData& data, float begin, float end)
    {
        return data.CopyForTimeRange(begin, end);
    }
};

class NiFloatInterpolator : public NiTKeyInterpolator<NiFloatInterpolator, NiFloatInterpolatorTraits> {
    NI_DECLARE_STREAMABLE(NiFloatInterpolator)

public:
    NiFloatInterpolator() = default;                                              // value invalid, no data
    explicit NiFloatInterpolator(NiFloatData* data) : NiTKeyInterpolator(data) {}  // value invalid until updated
    explicit NiFloatInterpolator(float poseValue) : NiTKeyInterpolator(poseValue) {}  // no data

    float GetFloatValue() const { return m_kValue; }
    NiFloatData* GetFloatData() const { return m_spData; }
    void SetFloatData(NiFloatData* data) { SetData(data); }  // also restarts the key search at 0

    // Drops the data and keeps `value` as the pose.
    using NiTKeyInterpolator::SetConstantValue;
    // With keys: hands them to the data block (made when there is none; it takes them only when the
    // type is not None either) and restarts the key search. With a count of 0: the data block, if
    // any, stays attached and loses its keys.
    void ReplaceKeys(AnimKey* keys, uint32_t count, AnimKeyType type);

    // --- NiInterpolator operations ---
    // At the last update time: the stored value. Otherwise the keys' value when the data has keys.
    // False, with `value` and the last update time untouched, while the value is invalid.
    bool UpdateFloat(float time, NiObjectNET* target, float& value) override;
    bool SupportsFloat() const override;
};

extern template class NiTKeyInterpolator<NiFloatInterpolator, NiFloatInterpolatorTraits>;

using NiFloatInterpolatorPtr = NiPointer<NiFloatInterpolator>;
