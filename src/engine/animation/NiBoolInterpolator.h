#pragma once
// Turns a bool key track into an on/off state at a time: either a shared NiBoolData block or, for a
// constant track, a pose value alone. The value byte is 0 (false), 1 (true) or 2 (no valid value).

#include "engine/animation/NiBoolData.h"
#include "engine/animation/NiKeyBasedInterpolator.h"

#include <cstdint>

class NiBoolInterpolator : public NiKeyBasedInterpolator {
    NI_DECLARE_STREAMABLE(NiBoolInterpolator)

public:
    NiBoolInterpolator() = default;                 // value invalid, no data
    explicit NiBoolInterpolator(NiBoolData* data);  // value invalid until updated
    explicit NiBoolInterpolator(bool poseValue);    // no data
    ~NiBoolInterpolator() override;

    uint8_t GetBoolValue() const { return m_bBoolValue; }  // 0, 1 or INVALID_BOOL
    NiBoolData* GetBoolData() const { return m_spBoolData; }
    void SetBoolData(NiBoolData* data);  // also restarts the key search at 0
    uint32_t GetLastKeyIndex() const { return m_uiLastIdx; }

    // Drops the data and keeps `value` as the pose.
    void SetConstantValue(bool value);
    // The data block's keys (zeros and null without data); the array is returned.
    AnimKey* KeyArrayView(uint32_t& count, AnimKeyType& type, uint8_t& stride) const;

    // --- NiInterpolator operations ---
    // At a new time with keys: the keys' value (searched from the last key index). False, with
    // `value` false, while the value is invalid; the last update time moves only with a search.
    bool UpdateBool(float time, NiObjectNET* target, bool& value) override;
    bool SupportsBool() const override;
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
    AnimKeyContent GetChannelKeyContent(uint16_t channel) const override;  // Bool
    AnimKey* GetChannelKeys(uint16_t channel) const override;
    uint8_t GetChannelKeyStride(uint16_t channel) const override;
    bool IsChannelConstant(uint16_t channel) const override;  // no data and a valid value

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;  // shares the data block
    void LoadFromStream(NifStream& stream) override;  // value byte; data link (must name bool data)
    bool RegisterForSave(NifStream& stream) override;  // then the data block
    void SaveToStream(NifStream& stream) override;
    // Same class, equal value bytes, data both null or both present and equal.
    bool IsEqualTo(const NiObject* other) const override;
    // The NiKeyBasedInterpolator lines, the header "NiBoolInterpolator", "m_bBoolValue",
    // "m_spBoolData".
    void CollectDebugStrings(NiDebugStringList& strings) const override;

protected:
    void CopyMembers(NiBoolInterpolator* copy, NiCloneContext& context) const;

    // Step 1's condition: a new time and keys to search.
    bool HasKeysToSearch(float time) const;
    // The key layer's value at `time` (0 or 1), searched from and leaving the last key index.
    bool SearchKeys(float time);
    // Steps 2 and 3: the stored value into `value`; `searched` moves the last update time to `time`.
    bool AnswerStoredValue(float time, bool searched, bool& value);

    uint8_t m_bBoolValue = INVALID_BOOL;
    NiBoolDataPtr m_spBoolData;
    uint32_t m_uiLastIdx = 0;
};

using NiBoolInterpolatorPtr = NiPointer<NiBoolInterpolator>;
