#pragma once
// A transform from 16-bit control points: each of the three channels (translation, rotation, scale)
// decodes its values as its own offset + half-range x (s / 32767).

#include "engine/animation/interpolators/NiBSplineTransformInterpolator.h"

class NiBSplineCompTransformInterpolator : public NiBSplineTransformInterpolator {
    NI_DECLARE_STREAMABLE(NiBSplineCompTransformInterpolator)

public:
    NiBSplineCompTransformInterpolator() = default;  // no data, no channels, ranges FLT_MAX

    void SetOffsetAndHalfRange(uint16_t channel, float offset, float halfRange);  // ignored outside 0-2

    // --- NiBSplineInterpolator operations ---
    bool HasCompactControlPoints() const override;  // true
    bool GetChannelCompactRange(uint16_t channel, float& offset, float& halfRange) const override;

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;
    // The plain block, then offset and half-range of translation, rotation and scale.
    void LoadFromStream(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;  // then the six floats
    void CollectDebugStrings(NiDebugStringList& strings) const override;  // adds the header only

private:
    // Offset, half-range per channel: translation, rotation, scale.
    float m_afRanges[2 * CHANNEL_COUNT] = {FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX};
};

using NiBSplineCompTransformInterpolatorPtr = NiPointer<NiBSplineCompTransformInterpolator>;
