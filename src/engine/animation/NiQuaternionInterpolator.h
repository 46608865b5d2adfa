#pragma once
// Turns the rotation keys of a shared NiRotData block into one quaternion at a time, or holds a
// constant rotation (the pose) without data. The previous key search's end is kept, so forward
// playback searches on from there, and a second update at the same time searches nothing.
//
// The value is absent while all four components are -FLT_MAX.

#include "engine/animation/NiKeyBasedInterpolator.h"
#include "engine/animation/NiRotData.h"
#include "engine/main/NiQuaternion.h"

#include <cfloat>
#include <cstdint>

class NiQuaternionInterpolator : public NiKeyBasedInterpolator {
    NI_DECLARE_STREAMABLE(NiQuaternionInterpolator)

public:
    static constexpr NiQuaternion INVALID_QUATERNION{-FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX};

    NiQuaternionInterpolator() = default;                              // value absent, no data
    explicit NiQuaternionInterpolator(NiRotData* data);                // value absent until updated
    explicit NiQuaternionInterpolator(const NiQuaternion& poseValue);  // no data
    ~NiQuaternionInterpolator() override;

    const NiQuaternion& GetQuaternionValue() const { return m_kQuaternionValue; }
    NiRotData* GetQuaternionData() const { return m_spQuaternionData; }
    void SetQuaternionData(NiRotData* data);  // also restarts the key search at 0
    uint32_t GetLastKeyIndex() const { return m_uiLastIdx; }

    // --- NiInterpolator operations ---
    // At the last update time: the stored value. Otherwise the keys' value when the data has keys.
    // False, with `value` and the last update time untouched, while the value is absent.
    bool UpdateQuaternion(float time, NiObjectNET* target, NiQuaternion& value) override;
    bool SupportsQuaternion() const override;
    // No data: nothing. 0 keys: no data and an absent value. 1 key (not an Euler one): its value as
    // the pose. More: only linear and step keys that all hold the first key's value become that pose.
    void CollapseConstant() override;
    void EnsureKeysAtRange(float begin, float end) override;
    // A clone whose data holds only the keys inside [begin, end] (times relative to begin).
    NiInterpolatorPtr CopyForTimeRange(float begin, float end) override;

    // --- NiKeyBasedInterpolator operations: one channel (any number answers for it) ---
    uint16_t GetChannelCount() const override;
    uint32_t GetChannelKeyCount(uint16_t channel) const override;
    AnimKeyType GetChannelKeyType(uint16_t channel) const override;
    AnimKeyContent GetChannelKeyContent(uint16_t channel) const override;  // Rotation
    AnimKey* GetChannelKeys(uint16_t channel) const override;
    uint8_t GetChannelKeyStride(uint16_t channel) const override;
    bool IsChannelConstant(uint16_t channel) const override;  // no data and a valid value

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;  // shares the data block
    void LoadFromStream(NifStream& stream) override;          // value w, x, y, z; data link (must name rotation data)
    bool RegisterForSave(NifStream& stream) override;         // then the data block
    void SaveToStream(NifStream& stream) override;
    // Same class, equal values, data both null or both present and equal.
    bool IsEqualTo(const NiObject* other) const override;
    // The NiKeyBasedInterpolator lines, the header "NiQuaternionInterpolator", "m_kQuaternionValue",
    // "m_spQuaternionData".
    void CollectDebugStrings(NiDebugStringList& strings) const override;

protected:
    void CopyMembers(NiQuaternionInterpolator* copy, NiCloneContext& context) const;

private:
    bool HasValidValue() const { return m_kQuaternionValue != INVALID_QUATERNION; }

    NiQuaternion m_kQuaternionValue = INVALID_QUATERNION;
    NiRotDataPtr m_spQuaternionData;
    uint32_t m_uiLastIdx = 0;
};

using NiQuaternionInterpolatorPtr = NiPointer<NiQuaternionInterpolator>;
