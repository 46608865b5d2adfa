#pragma once
// Turns the position keys of a shared NiPosData block into one point at a time, or holds a constant
// point (the pose) without data. The previous key search's end is kept, so forward playback
// searches on from there, and a second update at the same time searches nothing.
//
// The value is absent while all three components are -FLT_MAX.

#include "engine/animation/NiKeyBasedInterpolator.h"
#include "engine/animation/NiPosData.h"
#include "engine/main/NiPoint3.h"

#include <cfloat>
#include <cstdint>

class NiPoint3Interpolator : public NiKeyBasedInterpolator {
    NI_DECLARE_STREAMABLE(NiPoint3Interpolator)

public:
    static constexpr NiPoint3 INVALID_POINT3{-FLT_MAX, -FLT_MAX, -FLT_MAX};

    NiPoint3Interpolator() = default;                          // value absent, no data
    explicit NiPoint3Interpolator(NiPosData* data);            // value absent until updated
    explicit NiPoint3Interpolator(const NiPoint3& poseValue);  // no data
    ~NiPoint3Interpolator() override;

    const NiPoint3& GetPoint3Value() const { return m_kPoint3Value; }
    NiPosData* GetPoint3Data() const { return m_spPoint3Data; }
    void SetPoint3Data(NiPosData* data);  // also restarts the key search at 0
    uint32_t GetLastKeyIndex() const { return m_uiLastIdx; }
    // Installs `keys` in the data block (made when there is none) without releasing the keys it
    // held, and restarts the key search; a count of 0 leaves the block, if any, without keys. Used
    // to move a key array over from another block (old-file conversion).
    void SetKeys(AnimKey* keys, uint32_t count, AnimKeyType type);

    // Drops the data and keeps `value` as the pose.
    void SetConstantValue(const NiPoint3& value);

    // --- NiInterpolator operations ---
    // At the last update time: the stored value. Otherwise the keys' value when the data has keys.
    // False, with `value` and the last update time untouched, while the value is absent.
    bool UpdatePoint3(float time, NiObjectNET* target, NiPoint3& value) override;
    bool SupportsPoint3() const override;
    // No data: nothing. 0 keys: no data and an absent value. 1 key: its value as the pose. More: only
    // linear and step keys that all hold the first key's value become that pose.
    void CollapseConstant() override;
    void EnsureKeysAtRange(float begin, float end) override;
    // A clone whose data holds only the keys inside [begin, end] (times relative to begin).
    NiInterpolatorPtr CopyForTimeRange(float begin, float end) override;

    // --- NiKeyBasedInterpolator operations: one channel (any number answers for it) ---
    uint16_t GetChannelCount() const override;
    uint32_t GetChannelKeyCount(uint16_t channel) const override;
    AnimKeyType GetChannelKeyType(uint16_t channel) const override;
    AnimKeyContent GetChannelKeyContent(uint16_t channel) const override;  // Position
    AnimKey* GetChannelKeys(uint16_t channel) const override;
    uint8_t GetChannelKeyStride(uint16_t channel) const override;
    bool IsChannelConstant(uint16_t channel) const override;  // no data and a valid value

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;  // shares the data block
    void LoadFromStream(NifStream& stream) override;          // value x, y, z; data link (must name position data)
    bool RegisterForSave(NifStream& stream) override;         // then the data block
    void SaveToStream(NifStream& stream) override;
    // Same class, equal values, data both null or both present and equal.
    bool IsEqualTo(const NiObject* other) const override;
    // The NiKeyBasedInterpolator lines, the header "NiPoint3Interpolator", "m_kPoint3Value",
    // "m_spPoint3Data".
    void CollectDebugStrings(NiDebugStringList& strings) const override;

protected:
    void CopyMembers(NiPoint3Interpolator* copy, NiCloneContext& context) const;

private:
    bool HasValidValue() const { return m_kPoint3Value != INVALID_POINT3; }

    NiPoint3 m_kPoint3Value = INVALID_POINT3;
    NiPosDataPtr m_spPoint3Data;
    uint32_t m_uiLastIdx = 0;
};

using NiPoint3InterpolatorPtr = NiPointer<NiPoint3Interpolator>;
