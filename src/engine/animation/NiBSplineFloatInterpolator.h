#pragma once
// A float from one B-spline channel (dimension 1). Without the channel the pose value is answered; an
// invalid pose value then makes the update answer false.

#include "engine/animation/NiBSplineInterpolator.h"

#include <cstdint>

class NiBSplineFloatInterpolator : public NiBSplineInterpolator {
    NI_DECLARE_STREAMABLE(NiBSplineFloatInterpolator)

public:
    NiBSplineFloatInterpolator();  // no data, no channel
    NiBSplineFloatInterpolator(NiBSplineData* data, uint32_t handle, NiBSplineBasisData* basis);

    const float& GetPoseValue() const { return m_kValue; }
    void SetPoseValue(const float& pose) { m_kValue = pose; }

    // --- NiBSplineInterpolator operations ---
    uint16_t ChannelCount() const override;  // 1
    uint32_t ChannelDimension(uint16_t channel) const override;
    bool ChannelUsesPose(uint16_t channel) const override;  // channel 0 without points
    uint32_t ChannelHandle(uint16_t channel) const override;
    void SetChannelHandle(uint32_t handle, uint16_t channel) override;

    // --- NiInterpolator operations ---
    // The same time again: the stored value. Otherwise a present channel replaces it. False, with
    // `value` and the last update time untouched, while the stored value is invalid.
    bool UpdateFloat(float time, NiObjectNET* target, float& value) override;
    bool SupportsFloat() const override;

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;
    void LoadFromStream(NifStream& stream) override;  // base part, pose value, handle
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;  // then pose value and handle
    void CollectDebugStrings(NiDebugStringList& strings) const override;

protected:
    void CopyMembers(NiBSplineFloatInterpolator* copy, NiCloneContext& context) const;

private:
    float m_kValue = INVALID_FLOAT;
    uint32_t m_uiHandle = INVALID_HANDLE;
};

using NiBSplineFloatInterpolatorPtr = NiPointer<NiBSplineFloatInterpolator>;
