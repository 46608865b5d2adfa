#pragma once
// Turns a bool key track into an on/off state at a time: either a shared NiBoolData block or, for a
// constant track, a pose value alone. The value byte is 0 (false), 1 (true) or 2 (no valid value).
// Channel queries, collapse, range copy, clone, stream form and equality are the shared
// key-interpolator body's (NiTKeyInterpolator).

#include "engine/animation/keys/NiBoolData.h"
#include "engine/animation/interpolators/NiTKeyInterpolator.h"

#include <cstdint>

class BoolKey;
class NiBoolInterpolator;

// The bool kind of the shared key-interpolator body: the value is a byte, shown as a number.
struct NiBoolInterpolatorTraits {
    using Value = uint8_t;
    using Data = NiBoolData;
    using Key = BoolKey;
    static constexpr uint8_t INVALID = NiInterpolator::INVALID_BOOL;
    static constexpr const char* VALUE_NAME = "m_bBoolValue";
    static constexpr const char* DATA_NAME = "m_spBoolData";
    static constexpr const char* WRONG_DATA = "a bool interpolator's data link names an object that is not bool data.";
    static constexpr bool CUT_RESTARTS_EMPTY_COPY = false;
    static void EnsureKeys(NiBoolData& data, float begin, float end) { data.EnsureKeysAtRange(begin, end); }
    static NiBoolDataPtr CutKeys(const NiBoolData& data, float begin, float end)
    {
        return data.CopyForTimeRange(begin, end);
    }
};

class NiBoolInterpolator : public NiTKeyInterpolator<NiBoolInterpolator, NiBoolInterpolatorTraits> {
    NI_DECLARE_STREAMABLE(NiBoolInterpolator)

public:
    NiBoolInterpolator() = default;                                             // value invalid, no data
    explicit NiBoolInterpolator(NiBoolData* data) : NiTKeyInterpolator(data) {}  // value invalid until updated
    explicit NiBoolInterpolator(bool poseValue) : NiTKeyInterpolator(uint8_t(poseValue ? 1 : 0)) {}  // no data

    uint8_t GetBoolValue() const { return m_kValue; }  // 0, 1 or INVALID_BOOL
    NiBoolData* GetBoolData() const { return m_spData; }
    void SetBoolData(NiBoolData* data) { SetData(data); }  // also restarts the key search at 0

    // Drops the data and keeps `value` as the pose.
    void SetConstantValue(bool value) { NiTKeyInterpolator::SetConstantValue(value ? 1 : 0); }
    // The data block's keys (zeros and null without data); the array is returned.
    AnimKey* KeyArrayView(uint32_t& count, AnimKeyType& type, uint8_t& stride) const;

    // --- NiInterpolator operations ---
    // At a new time with keys: the keys' value (searched from the last key index). False, with
    // `value` false, while the value is invalid; the last update time moves only with a search.
    bool UpdateBool(float time, NiObjectNET* target, bool& value) override;
    bool SupportsBool() const override;

protected:
    // Steps 2 and 3 of the update: the stored value into `value`; `searched` moves the last update
    // time to `time`. (Step 1 is the shared body's HasKeysToSearch and SearchKeys.)
    bool AnswerStoredValue(float time, bool searched, bool& value);
};

extern template class NiTKeyInterpolator<NiBoolInterpolator, NiBoolInterpolatorTraits>;

using NiBoolInterpolatorPtr = NiPointer<NiBoolInterpolator>;
