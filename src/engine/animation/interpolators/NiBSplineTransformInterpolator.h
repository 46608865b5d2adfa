#pragma once
// A transform from up to three B-spline channels: 0 translation (3 floats), 1 rotation (4 floats,
// w x y z, made unit length), 2 scale (1 float). An absent channel keeps its part of the pose value;
// the stored value doubles as the cache of the last evaluation.

#include "engine/animation/interpolators/NiBSplineInterpolator.h"
#include "engine/animation/interpolators/NiQuatTransform.h"

#include <cstdint>

class NiBSplineTransformInterpolator : public NiBSplineInterpolator {
    NI_DECLARE_STREAMABLE(NiBSplineTransformInterpolator)

public:
    enum Channel : uint16_t { POSITION = 0, ROTATION = 1, SCALE = 2, CHANNEL_COUNT = 3 };

    NiBSplineTransformInterpolator();  // no data, no channels, pose invalid
    NiBSplineTransformInterpolator(NiBSplineData* data, uint32_t transHandle, uint32_t rotHandle,
                                   uint32_t scaleHandle, NiBSplineBasisData* basis);

    const NiQuatTransform& GetPoseValue() const { return m_kTransformValue; }
    void SetPoseValue(const NiQuatTransform& pose) { m_kTransformValue = pose; }

    // --- NiBSplineInterpolator operations ---
    uint16_t ChannelCount() const override;
    uint32_t ChannelDimension(uint16_t channel) const override;
    bool ChannelUsesPose(uint16_t channel) const override;  // no points and a valid pose part
    uint32_t ChannelHandle(uint16_t channel) const override;
    void SetChannelHandle(uint32_t handle, uint16_t channel) override;

    // --- NiInterpolator operations ---
    // The same time again: the stored value. Otherwise each present channel replaces its part. False
    // (last update time kept) when no part is valid.
    bool UpdateTransform(float time, NiObjectNET* target, NiQuatTransform& value) override;
    bool SupportsTransform() const override;

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;
    void LoadFromStream(NifStream& stream) override;  // base part, pose value, three handles
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;  // then pose value and handles
    void CollectDebugStrings(NiDebugStringList& strings) const override;

protected:
    void CopyMembers(NiBSplineTransformInterpolator* copy, NiCloneContext& context) const;

private:
    NiQuatTransform m_kTransformValue;
    uint32_t m_akHandles[CHANNEL_COUNT] = {INVALID_HANDLE, INVALID_HANDLE, INVALID_HANDLE};
};

using NiBSplineTransformInterpolatorPtr = NiPointer<NiBSplineTransformInterpolator>;
