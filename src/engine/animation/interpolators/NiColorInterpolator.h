#pragma once
// Turns a colour key track into one RGBA colour at a time: either a shared NiColorData block or, for
// a constant track, a pose value alone. The previous key search's end is kept, so forward playback
// searches on from there, and a second update at the same time searches nothing. Channel queries,
// collapse, range copy, clone, stream form and equality are the shared key-interpolator body's
// (NiTKeyInterpolator).

#include "engine/animation/keys/NiColorData.h"
#include "engine/animation/interpolators/NiTKeyInterpolator.h"

#include <cstdint>

class ColorKey;
class NiColorInterpolator;

// The colour kind of the shared key-interpolator body.
struct NiColorInterpolatorTraits {
    using Value = NiColorRGBA;
    using Data = NiColorData;
    using Key = ColorKey;
    static constexpr NiColorRGBA INVALID = NiInterpolator::INVALID_COLOR;
    static constexpr const char* VALUE_NAME = "m_kColorValue";
    static constexpr const char* DATA_NAME = "m_spColorData";
    static constexpr const char* WRONG_DATA =
        "a colour interpolator's data link names an object that is not colour data.";
    static constexpr bool CUT_RESTARTS_EMPTY_COPY = true;
    static void EnsureKeys(NiColorData& data, float begin, float end) { data.EnsureKeysAtRange(begin, end); }
    static NiColorDataPtr CutKeys(const NiColorData& data, float begin, float end)
    {
        return data.CopyForTimeRange(begin, end);
    }
};

class NiColorInterpolator : public NiTKeyInterpolator<NiColorInterpolator, NiColorInterpolatorTraits> {
    NI_DECLARE_STREAMABLE(NiColorInterpolator)

public:
    NiColorInterpolator() = default;                                              // value invalid, no data
    explicit NiColorInterpolator(NiColorData* data) : NiTKeyInterpolator(data) {}  // value invalid until updated
    explicit NiColorInterpolator(const NiColorRGBA& poseValue) : NiTKeyInterpolator(poseValue) {}  // no data

    const NiColorRGBA& GetColorValue() const { return m_kValue; }
    NiColorData* GetColorData() const { return m_spData; }
    void SetColorData(NiColorData* data) { SetData(data); }  // also restarts the key search at 0

    // Drops the data and keeps `value` as the pose.
    using NiTKeyInterpolator::SetConstantValue;
    // With keys: hands them to the data block (made when there is none) and restarts the key search.
    // With a count of 0: the data block, if any, stays attached and loses its keys.
    void ReplaceKeys(AnimKey* keys, uint32_t count, AnimKeyType type);

    // --- NiInterpolator operations ---
    // At the last update time: the stored value. Otherwise the keys' value when the data has keys.
    // False, with `value` and the last update time untouched, while the value is invalid.
    bool UpdateColor(float time, NiObjectNET* target, NiColorRGBA& value) override;
    bool SupportsColor() const override;
};

extern template class NiTKeyInterpolator<NiColorInterpolator, NiColorInterpolatorTraits>;

using NiColorInterpolatorPtr = NiPointer<NiColorInterpolator>;
