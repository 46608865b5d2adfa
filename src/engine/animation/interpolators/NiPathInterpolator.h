#pragma once
// A transform that moves its object along a curve through keyed positions and, with the follow
// bit, turns it along the curve (banking in bends, flipping, choosing the axis that leads). The
// percentage keys map the animation time to a position along the path; with constant velocity that
// position is a fraction of the curve's arc length, otherwise it is compared with the path keys'
// times. A transform controller or a blend interpolator applies the result.
//
// The scale of the output is never written. A path of one key gives that key's position and no
// rotation.

#include "engine/animation/interpolators/NiKeyBasedInterpolator.h"
#include "engine/animation/interpolators/NiQuatTransform.h"
#include "engine/animation/controllers/PathAnimation.h"

class NiPathInterpolator : public NiKeyBasedInterpolator {
    NI_DECLARE_STREAMABLE(NiPathInterpolator)

public:
    NiPathInterpolator() = default;  // no data, flags 0x0003, cache invalid
    NiPathInterpolator(NiPosData* pathData, NiFloatData* percentData);
    ~NiPathInterpolator() override;

    // Flags, bank, blend zone, axis, the data blocks and the length table.
    PathAnimation& GetPath() { return m_kPath; }
    const PathAnimation& GetPath() const { return m_kPath; }
    void RefreshCurveLength() { m_kPath.RefreshCurveLength(); }

    // --- NiInterpolator operations ---
    // At the last update time: the cached result (false, everything invalid, when there is none).
    // Otherwise the position, and with the follow bit the rotation, at `time`; false without keys.
    bool UpdateTransform(float time, NiObjectNET* target, NiQuatTransform& value) override;
    bool SupportsTransform() const override;  // true
    // The first and last percentage key times; (0, 0) without percentage keys.
    void GetKeyTimeRange(float& begin, float& end) const override;
    void EnsureKeysAtRange(float begin, float end) override;  // the percentage keys only
    // A copy whose percentage keys are those inside [begin, end]; the path keys stay shared.
    NiInterpolatorPtr CopyForTimeRange(float begin, float end) override;

    // --- NiKeyBasedInterpolator operations: channel 0 the path keys, channel 1 the percentages ---
    uint16_t GetChannelCount() const override;  // 2
    uint32_t GetChannelKeyCount(uint16_t channel) const override;
    AnimKeyType GetChannelKeyType(uint16_t channel) const override;
    AnimKeyContent GetChannelKeyContent(uint16_t channel) const override;  // None above channel 1
    AnimKey* GetChannelKeys(uint16_t channel) const override;
    uint8_t GetChannelKeyStride(uint16_t channel) const override;
    bool IsChannelConstant(uint16_t channel) const override;  // false

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;  // shares the key blocks
    void LoadFromStream(NifStream& stream) override;          // the path block
    void ResolveLinks(NifStream& stream) override;            // data, length table, curvature limit
    bool RegisterForSave(NifStream& stream) override;         // then both data blocks
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;
    void CollectDebugStrings(NiDebugStringList& strings) const override;

private:
    NiFloatData* PercentData() const { return m_kPath.GetPercentData(); }
    NiKeyTrackData* ChannelData(uint16_t channel) const;

    PathAnimation m_kPath;
    NiQuaternion m_kRotation = NiQuatTransform::INVALID_ROTATE;
    NiPoint3 m_kTranslation = NiQuatTransform::INVALID_TRANSLATE;
};

using NiPathInterpolatorPtr = NiPointer<NiPathInterpolator>;
