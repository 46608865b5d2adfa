#pragma once
// The body shared by the compact B-spline interpolators of one value (float, point, colour): the
// plain class Plain with 16-bit control points, whose channel values decode as
// offset + half-range x (s / 32767).
//
// The named classes derive from it (Derived is the class itself) and keep their own run-time types
// and stream names. The member bodies are in NiTBSplineCompInterpolator_impl.h; each named class's
// source instantiates the template once.

#include "engine/main/object/NiObject.h"

#include <cfloat>
#include <cstdint>

template <class Derived, class Plain>
class NiTBSplineCompInterpolator : public Plain {
public:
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

protected:
    NiTBSplineCompInterpolator() = default;  // no data, no channel, offset and half-range FLT_MAX

private:
    float m_fOffset = FLT_MAX;
    float m_fHalfRange = FLT_MAX;
};
