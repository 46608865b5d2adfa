#pragma once
// A colour (r, g, b, a) from one B-spline channel (dimension 4). Without the channel the pose value is answered; an
// invalid pose value then makes the update answer false.

#include "engine/animation/NiBSplineInterpolator.h"

#include <cstdint>

class NiBSplineColorInterpolator : public NiBSplineInterpolator {
    NI_DECLARE_STREAMABLE(NiBSplineColorInterpolator)

public:
    NiBSplineColorInterpolator();  // no data, no channel
    NiBSplineColorInterpolator(NiBSplineData* data, uint32_t handle, NiBSplineBasisData* basis);

    const NiColorRGBA& GetPoseValue() const { return m_kValue; }
    void SetPoseValue(const NiColorRGBA& pose) { m_kValue = pose; }

    // --- NiBSplineInterpolator operations ---
    uint16_t ChannelCount() const override;  // 1
    uint32_t ChannelDimension(uint16_t channel) const override;
    bool ChannelUsesPose(uint16_t channel) const override;  // channel 0 without points
    uint32_t ChannelHandle(uint16_t channel) const override;
    void SetChannelHandle(uint32_t handle, uint16_t channel) override;

    // --- NiInterpolator operations ---
    // The same time again: the stored value. Otherwise a present channel replaces it. False, with
    // `value` and the last update time untouched, while the stored value is invalid.
    bool UpdateColor(float time, NiObjectNET* target, NiColorRGBA& value) override;
    bool SupportsColor() const override;

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;
    void LoadFromStream(NifStream& stream) override;  // base part, pose value, handle
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;  // then pose value and handle
    void CollectDebugStrings(NiDebugStringList& strings) const override;

protected:
    void CopyMembers(NiBSplineColorInterpolator* copy, NiCloneContext& context) const;

private:
    NiColorRGBA m_kValue = NiColorRGBA(0.0f, 0.0f, 0.0f, 0.0f);
    uint32_t m_uiHandle = INVALID_HANDLE;
};

using NiBSplineColorInterpolatorPtr = NiPointer<NiBSplineColorInterpolator>;
