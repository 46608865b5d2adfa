#pragma once
// The body shared by the B-spline interpolators of one value from one channel (float, point,
// colour): the channel's handle and a pose value, answered while the channel is absent; an invalid
// pose value then makes the update answer false.
//
// The named classes derive from it (Derived is the class itself) and keep their own run-time types,
// stream names and update operation. Traits describes the kind:
//   Value        the value type
//   DIMENSION    the channel's floats per control point
//   DEFAULT_POSE the pose value of a new interpolator
//   FromPoints   the value of an evaluated channel (DIMENSION floats)
//   IsValid      false for a value that means "no valid value"
//   VALUE_NAME   the debug line's name for the pose value (null: no such line)
//   HANDLE_NAME  the debug line's name for the handle
//
// The member bodies are in NiTBSplineInterpolator_impl.h; each named class's source instantiates the
// template once.

#include "engine/animation/interpolators/NiBSplineInterpolator.h"

#include <cstdint>

template <class Derived, class Traits>
class NiTBSplineInterpolator : public NiBSplineInterpolator {
public:
    using Value = typename Traits::Value;

    const Value& GetPoseValue() const { return m_kValue; }
    void SetPoseValue(const Value& pose) { m_kValue = pose; }

    // --- NiBSplineInterpolator operations ---
    uint16_t ChannelCount() const override;  // 1
    uint32_t ChannelDimension(uint16_t channel) const override;
    bool ChannelUsesPose(uint16_t channel) const override;  // channel 0 without points
    uint32_t ChannelHandle(uint16_t channel) const override;
    void SetChannelHandle(uint32_t handle, uint16_t channel) override;

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;
    void LoadFromStream(NifStream& stream) override;  // base part, pose value, handle
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;  // then pose value and handle
    // The NiBSplineInterpolator lines, the header of the named class, the pose value (when the kind
    // names it) and the handle.
    void CollectDebugStrings(NiDebugStringList& strings) const override;

protected:
    NiTBSplineInterpolator() : NiBSplineInterpolator(nullptr, nullptr) {}  // no data, no channel
    NiTBSplineInterpolator(NiBSplineData* data, uint32_t handle, NiBSplineBasisData* basis)
        : NiBSplineInterpolator(data, basis), m_uiHandle(handle)
    {
    }

    // The same time again: the stored value. Otherwise a present channel replaces it. False, with
    // `value` and the last update time untouched, while the stored value is invalid.
    bool UpdateValue(float time, Value& value);

    void CopyMembers(NiTBSplineInterpolator* copy, NiCloneContext& context) const;

private:
    Value m_kValue = Traits::DEFAULT_POSE;
    uint32_t m_uiHandle = INVALID_HANDLE;
};
