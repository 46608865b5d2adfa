#pragma once
// The body shared by the interpolators that turn one key track into one value at a time (bool,
// float, colour, point, rotation): a value (the pose while there is no data, else the latest
// update's), a shared data block holding the track, and the key index where the previous search
// ended, so that forward playback searches on from there and a second update at the same time
// searches nothing.
//
// The named classes derive from it (Derived is the class itself) and keep their own run-time types,
// stream names, accessors and update operation. Traits describes the kind:
//   Value                  the stored value (bool: a byte, 0, 1 or INVALID_BOOL)
//   Data, Key              the key block class and the key record class of the content
//   INVALID                the value that means "no valid value"
//   VALUE_NAME, DATA_NAME  the member names the debug lines show
//   WRONG_DATA             the load error when the data link names another kind of object
//   EnsureKeys, CutKeys    the block's "keys at both times" and "copy of [begin, end]" operations
//   CUT_RESTARTS_EMPTY_COPY  whether CopyForTimeRange restarts the key search of a copy without data
//
// The member bodies are in NiTKeyInterpolator_impl.h; each named class's source instantiates the
// template once.

#include "engine/animation/interpolators/NiKeyBasedInterpolator.h"

#include <cstdint>

template <class Derived, class Traits>
class NiTKeyInterpolator : public NiKeyBasedInterpolator {
public:
    using Value = typename Traits::Value;
    using Data = typename Traits::Data;

    uint32_t GetLastKeyIndex() const { return m_uiLastIdx; }

    // --- NiInterpolator operations ---
    // No data: nothing. 0 keys: no data and an invalid value. 1 key: its value as the pose. More: only
    // linear and step keys that all hold the first key's value become that pose.
    void CollapseConstant() override;
    void EnsureKeysAtRange(float begin, float end) override;  // forwarded to the data block
    // A clone whose data holds only the keys inside [begin, end] (times relative to begin); a copy
    // that gets data restarts its key search at 0.
    NiInterpolatorPtr CopyForTimeRange(float begin, float end) override;

    // --- NiKeyBasedInterpolator operations: one channel (any number answers for it), the data's keys ---
    uint16_t GetChannelCount() const override;
    uint32_t GetChannelKeyCount(uint16_t channel) const override;
    AnimKeyType GetChannelKeyType(uint16_t channel) const override;
    AnimKeyContent GetChannelKeyContent(uint16_t channel) const override;  // the key record's content
    AnimKey* GetChannelKeys(uint16_t channel) const override;
    uint8_t GetChannelKeyStride(uint16_t channel) const override;
    bool IsChannelConstant(uint16_t channel) const override;  // no data and a valid value

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;  // shares the data block
    void LoadFromStream(NifStream& stream) override;  // value; data link (must name the kind's data)
    bool RegisterForSave(NifStream& stream) override;  // then the data block
    void SaveToStream(NifStream& stream) override;
    // Same class, equal values, data both null or both present and equal.
    bool IsEqualTo(const NiObject* other) const override;
    // The NiKeyBasedInterpolator lines, the header of the named class, the value and the data pointer.
    void CollectDebugStrings(NiDebugStringList& strings) const override;

protected:
    NiTKeyInterpolator() = default;                                     // value invalid, no data
    explicit NiTKeyInterpolator(Data* data) : m_spData(data) {}         // value invalid until updated
    explicit NiTKeyInterpolator(const Value& pose) : m_kValue(pose) {}  // no data

    bool HasValidValue() const { return !(m_kValue == Traits::INVALID); }
    // Attaches `data` (may be null) and restarts the key search at 0.
    void SetData(Data* data)
    {
        m_spData = data;
        m_uiLastIdx = 0;
    }
    // Drops the data and keeps `value` as the pose.
    void SetConstantValue(const Value& value)
    {
        m_spData = nullptr;
        m_kValue = value;
    }
    // With keys: `install` hands them to the data block (made when there is none) and the key search
    // restarts. With a count of 0: the data block, if any, stays attached and `install` empties it.
    void InstallKeys(AnimKey* keys, uint32_t count, AnimKeyType type,
                     void (Data::*install)(AnimKey*, uint32_t, AnimKeyType));

    // The update of the kinds other than bool. At the last update time: the stored value. Otherwise
    // the keys' value when the data has keys. False, with `value` and the last update time untouched,
    // while the value is invalid.
    bool UpdateValue(float time, Value& value);
    // Whether an update at `time` searches the keys: a new time and a data block with keys.
    bool HasKeysToSearch(float time) const;
    // The keys' value at `time`, searched from and leaving the last key index (the data has keys).
    Value SearchKeys(float time);

    void CopyMembers(NiTKeyInterpolator* copy, NiCloneContext& context) const;

    Value m_kValue = Traits::INVALID;
    NiPointer<Data> m_spData;
    uint32_t m_uiLastIdx = 0;
};
