#pragma once
// A colour from 16-bit control points: the channel's values decode as offset + half-range x (s / 32767).

#include "engine/animation/NiBSplineColorInterpolator.h"

class NiBSplineCompColorInterpolator : public NiBSplineColorInterpolator {
    NI_DECLARE_STREAMABLE(NiBSplineCompColorInterpolator)

public:
    NiBSplineCompColorInterpolator() = default;  // no data, no channel, offset and half-range FLT_MAX

    void SetOffsetAndHalfRange(float offset, float halfRange);

    // --- NiBSplineInterpolator operations ---
    bool HasCompactControlPoints() const override;  // true
    bool GetChannelCompactRange(uint16_t channel, float& offset, float& halfRange) const override;

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;
    void LoadFromStream(NifStream& stream) override;  // the plain block, then offset and half-range
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;  // then offset and half-range
    void CollectDebugStrings(NiDebugStringList& strings) const override;  // adds the header only

private:
    float m_fOffset = FLT_MAX;
    float m_fHalfRange = FLT_MAX;
};

using NiBSplineCompColorInterpolatorPtr = NiPointer<NiBSplineCompColorInterpolator>;
