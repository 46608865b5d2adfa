#pragma once
// A point from one B-spline channel (dimension 3). Without the channel the pose value is answered; an
// invalid pose value then makes the update answer false.

#include "engine/animation/NiBSplineInterpolator.h"
#include "engine/main/NiPoint3.h"

#include <cstdint>

class NiBSplinePoint3Interpolator : public NiBSplineInterpolator {
    NI_DECLARE_STREAMABLE(NiBSplinePoint3Interpolator)

public:
    NiBSplinePoint3Interpolator();  // no data, no channel
    NiBSplinePoint3Interpolator(NiBSplineData* data, uint32_t handle, NiBSplineBasisData* basis);

    const NiPoint3& GetPoseValue() const { return m_kValue; }
    void SetPoseValue(const NiPoint3& pose) { m_kValue = pose; }

    // --- NiBSplineInterpolator operations ---
    uint16_t ChannelCount() const override;  // 1
    uint32_t ChannelDimension(uint16_t channel) const override;
    bool ChannelUsesPose(uint16_t channel) const override;  // channel 0 without points
    uint32_t ChannelHandle(uint16_t channel) const override;
    void SetChannelHandle(uint32_t handle, uint16_t channel) override;

    // --- NiInterpolator operations ---
    // The same time again: the stored value. Otherwise a present channel replaces it. False, with
    // `value` and the last update time untouched, while the stored value is invalid.
    bool UpdatePoint3(float time, NiObjectNET* target, NiPoint3& value) override;
    bool SupportsPoint3() const override;

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;
    void LoadFromStream(NifStream& stream) override;  // base part, pose value, handle
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;  // then pose value and handle
    void CollectDebugStrings(NiDebugStringList& strings) const override;

protected:
    void CopyMembers(NiBSplinePoint3Interpolator* copy, NiCloneContext& context) const;

private:
    NiPoint3 m_kValue = NiPoint3(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    uint32_t m_uiHandle = INVALID_HANDLE;
};

using NiBSplinePoint3InterpolatorPtr = NiPointer<NiBSplinePoint3Interpolator>;
