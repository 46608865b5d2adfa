#pragma once
// Turns a float key track into one float at a time: either a shared NiFloatData block or, for a
// constant track, a pose value alone. The previous key search's end is kept, so forward playback
// searches on from there, and a second update at the same time searches nothing.

#include "engine/animation/NiFloatData.h"
#include "engine/animation/NiKeyBasedInterpolator.h"

#include <cstdint>

class NiFloatInterpolator : public NiKeyBasedInterpolator {
    NI_DECLARE_STREAMABLE(NiFloatInterpolator)

public:
    NiFloatInterpolator() = default;                // value invalid, no data
    explicit NiFloatInterpolator(NiFloatData* data);  // value invalid until updated
    explicit NiFloatInterpolator(float poseValue);  // no data
    ~NiFloatInterpolator() override;

    float GetFloatValue() const { return m_fFloatValue; }
    NiFloatData* GetFloatData() const { return m_spFloatData; }
    void SetFloatData(NiFloatData* data);  // also restarts the key search at 0
    uint32_t GetLastKeyIndex() const { return m_uiLastIdx; }

    // Drops the data and keeps `value` as the pose.
    void SetConstantValue(float value);
    // With keys: hands them to the data block (made when there is none; it takes them only when the
    // type is not None either) and restarts the key search. With a count of 0: the data block, if
    // any, stays attached and loses its keys.
    void ReplaceKeys(AnimKey* keys, uint32_t count, AnimKeyType type);

    // --- NiInterpolator operations ---
    // At the last update time: the stored value. Otherwise the keys' value when the data has keys.
    // False, with `value` and the last update time untouched, while the value is invalid.
    bool UpdateFloat(float time, NiObjectNET* target, float& value) override;
    bool SupportsFloat() const override;
    // No data: nothing. 0 keys: no data and an invalid value. 1 key: its value as the pose. More: only
    // linear and step keys that all hold the first key's value become that pose.
    void CollapseConstant() override;
    void EnsureKeysAtRange(float begin, float end) override;
    // A clone whose data holds only the keys inside [begin, end] (times relative to begin).
    NiInterpolatorPtr CopyForTimeRange(float begin, float end) override;

    // --- NiKeyBasedInterpolator operations: one channel, the data's keys ---
    uint16_t GetChannelCount() const override;
    uint32_t GetChannelKeyCount(uint16_t channel) const override;
    AnimKeyType GetChannelKeyType(uint16_t channel) const override;
    AnimKeyContent GetChannelKeyContent(uint16_t channel) const override;  // Float
    AnimKey* GetChannelKeys(uint16_t channel) const override;
    uint8_t GetChannelKeyStride(uint16_t channel) const override;
    bool IsChannelConstant(uint16_t channel) const override;  // no data and a valid value

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;  // shares the data block
    void LoadFromStream(NifStream& stream) override;  // value; data link (must name float data)
    bool RegisterForSave(NifStream& stream) override;  // then the data block
    void SaveToStream(NifStream& stream) override;
    // Same class, equal values, data both null or both present and equal.
    bool IsEqualTo(const NiObject* other) const override;
    // The NiKeyBasedInterpolator lines, the header "NiFloatInterpolator", "m_fFloatValue",
    // "m_spFloatData".
    void CollectDebugStrings(NiDebugStringList& strings) const override;

protected:
    void CopyMembers(NiFloatInterpolator* copy, NiCloneContext& context) const;

private:
    float m_fFloatValue = INVALID_FLOAT;
    NiFloatDataPtr m_spFloatData;
    uint32_t m_uiLastIdx = 0;
};

using NiFloatInterpolatorPtr = NiPointer<NiFloatInterpolator>;
