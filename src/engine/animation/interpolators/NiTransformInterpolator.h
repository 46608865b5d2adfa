#pragma once
// Turns the three key tracks of a shared NiTransformData block (position, rotation, scale) into one
// NiQuatTransform at a time. A track without keys leaves its part of the held value alone: that part
// is the pose (or stays absent). Each track keeps the end of its previous key search, so forward
// playback searches on from there, and a second update at the same time searches nothing.
//
// Channels: 0 position (Position keys), 1 rotation (Rotation keys), 2 scale (Float keys); any other
// channel has no content and no keys.

#include "engine/animation/interpolators/NiKeyBasedInterpolator.h"
#include "engine/animation/interpolators/NiQuatTransform.h"
#include "engine/animation/keys/NiTransformData.h"

#include <cstdint>

class NiTransformInterpolator : public NiKeyBasedInterpolator {
    NI_DECLARE_STREAMABLE(NiTransformInterpolator)

public:
    NiTransformInterpolator() = default;                                 // value absent, no data
    explicit NiTransformInterpolator(NiTransformData* data);             // value absent until updated
    explicit NiTransformInterpolator(const NiQuatTransform& poseValue);  // no data
    ~NiTransformInterpolator() override;

    const NiQuatTransform& GetTransformValue() const { return m_kTransformValue; }
    NiTransformData* GetTransformData() const { return m_spData; }
    void SetTransformData(NiTransformData* data);  // also restarts the three key searches at 0
    // Pins the valid parts of `value` (rotation, scale, translation): each becomes the pose part and
    // its key track in the data block is emptied. Absent parts keep their pose part and their keys.
    void SetConstantValue(const NiQuatTransform& value);
    uint32_t GetLastTransIdx() const { return m_uiLastTransIdx; }
    uint32_t GetLastRotIdx() const { return m_uiLastRotIdx; }
    uint32_t GetLastScaleIdx() const { return m_uiLastScaleIdx; }

    // --- NiInterpolator operations ---
    // At the last update time: the held value, nothing searched. Otherwise every track with keys
    // replaces its part of the held value. The held value is written to `value` in both cases; the
    // answer (and a new last update time) is true unless all three parts are absent.
    bool UpdateTransform(float time, NiObjectNET* target, NiQuatTransform& value) override;
    bool SupportsTransform() const override;
    // Per track: one key (not an Euler one), or linear or step keys that all hold the first key's
    // value, become the pose and the track loses its keys; other tracks keep their keys and their
    // valid pose part. When no track has keys left, the data goes. Nothing without data.
    void CollapseConstant() override;
    void EnsureKeysAtRange(float begin, float end) override;  // on every track of the data
    // A clone whose data holds only the keys inside [begin, end] (times relative to begin).
    NiInterpolatorPtr CopyForTimeRange(float begin, float end) override;

    // --- NiKeyBasedInterpolator operations: the data's three tracks ---
    uint16_t GetChannelCount() const override;  // 3
    uint32_t GetChannelKeyCount(uint16_t channel) const override;
    AnimKeyType GetChannelKeyType(uint16_t channel) const override;
    AnimKeyContent GetChannelKeyContent(uint16_t channel) const override;
    AnimKey* GetChannelKeys(uint16_t channel) const override;
    uint8_t GetChannelKeyStride(uint16_t channel) const override;
    // The track has no keys and the held value's part is valid.
    bool IsChannelConstant(uint16_t channel) const override;

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;  // shares the data block
    // The transform value (its stream record), then the data link (must name transform data).
    void LoadFromStream(NifStream& stream) override;
    bool RegisterForSave(NifStream& stream) override;  // then the data block
    void SaveToStream(NifStream& stream) override;
    // Same class, every float of the values equal, data both null or both present and equal.
    bool IsEqualTo(const NiObject* other) const override;
    // The NiKeyBasedInterpolator lines, the header "NiTransformInterpolator", the transform value's
    // lines, then the data block's lines (when there is one).
    void CollectDebugStrings(NiDebugStringList& strings) const override;

protected:
    void CopyMembers(NiTransformInterpolator* copy, NiCloneContext& context) const;

private:
    static constexpr uint16_t POSITION_CHANNEL = 0;
    static constexpr uint16_t ROTATION_CHANNEL = 1;
    static constexpr uint16_t SCALE_CHANNEL = 2;

    NiQuatTransform m_kTransformValue;
    NiTransformDataPtr m_spData;
    uint32_t m_uiLastTransIdx = 0;
    uint32_t m_uiLastRotIdx = 0;
    uint32_t m_uiLastScaleIdx = 0;
};

using NiTransformInterpolatorPtr = NiPointer<NiTransformInterpolator>;
