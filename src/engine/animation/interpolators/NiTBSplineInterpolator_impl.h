/*
 * Implements a spline interpolator with a single channel, numbered 0, whose handle and current
 * value are its only own state. An update evaluates the channel into the stored value, or leaves
 * that value as it is when the channel yields nothing, and then hands it out if it is valid. The
 * pose and the latest evaluated value share one field, so cloning, saving and comparing after an
 * update see the evaluated value.
 */
#pragma once
// The member bodies of NiTBSplineInterpolator. Included only by the sources of the named B-spline
// interpolators, each of which instantiates the template for its own kind.

#include "engine/animation/interpolators/InterpValueIO.h"
#include "engine/animation/interpolators/NiTBSplineInterpolator.h"
#include "engine/main/object/NifStream.h"

template <class Derived, class Traits>
uint16_t NiTBSplineInterpolator<Derived, Traits>::ChannelCount() const
{
    return 1;
}

template <class Derived, class Traits>
uint32_t NiTBSplineInterpolator<Derived, Traits>::ChannelDimension(uint16_t channel) const
{
    // A dimension of 0 tells callers that the channel does not exist.
    return channel == 0 ? Traits::DIMENSION : 0;
}

template <class Derived, class Traits>
bool NiTBSplineInterpolator<Derived, Traits>::ChannelUsesPose(uint16_t channel) const
{
    return channel == 0 && ChannelControlPointCount(0) == 0;
}

template <class Derived, class Traits>
uint32_t NiTBSplineInterpolator<Derived, Traits>::ChannelHandle(uint16_t channel) const
{
    return channel == 0 ? m_uiHandle : INVALID_HANDLE;
}

template <class Derived, class Traits>
void NiTBSplineInterpolator<Derived, Traits>::SetChannelHandle(uint32_t handle, uint16_t channel)
{
    // A handle for any other channel is silently ignored.
    if (channel == 0) {
        m_uiHandle = handle;
    }
}

template <class Derived, class Traits>
bool NiTBSplineInterpolator<Derived, Traits>::UpdateValue(float time, Value& value)
{
    if (time != m_fLastTime) {
        // The buffer holds four floats, so a kind's DIMENSION must not exceed 4.
        float out[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        // When evaluation fails, the earlier value stays and serves as the answer, which is how a
        // pose is returned without a channel.
        if (EvaluateChannel(0, time, out)) {
            m_kValue = Traits::FromPoints(out);
        }
    }
    if (!Traits::IsValid(m_kValue)) {
        return false;
    }
    value = m_kValue;
    // The time is recorded only after success. Stored before the validity check, it would make a
    // second call at the same time skip the evaluation, even if a channel had been set in between.
    m_fLastTime = time;
    return true;
}

template <class Derived, class Traits>
NiObject* NiTBSplineInterpolator<Derived, Traits>::CreateClone(NiCloneContext& context)
{
    auto* copy = new Derived();
    CopyMembers(copy, context);
    return copy;
}

template <class Derived, class Traits>
void NiTBSplineInterpolator<Derived, Traits>::CopyMembers(NiTBSplineInterpolator* copy, NiCloneContext& context) const
{
    // The base part is copied by the base class; a derived class with more fields calls this and
    // then copies its own, so a field added here must be copied here too.
    NiBSplineInterpolator::CopyMembers(copy, context);
    copy->m_kValue = m_kValue;
    copy->m_uiHandle = m_uiHandle;
}

template <class Derived, class Traits>
void NiTBSplineInterpolator<Derived, Traits>::LoadFromStream(NifStream& stream)
{
    NiBSplineInterpolator::LoadFromStream(stream);
    // The value must be read before the handle, matching SaveToStream, since the stream carries no
    // field names to sort them out.
    ReadInterpValue(stream, m_kValue);
    stream.Read(m_uiHandle);
}

template <class Derived, class Traits>
void NiTBSplineInterpolator<Derived, Traits>::SaveToStream(NifStream& stream)
{
    NiBSplineInterpolator::SaveToStream(stream);
    WriteInterpValue(stream, m_kValue);
    stream.Write(m_uiHandle);
}

template <class Derived, class Traits>
bool NiTBSplineInterpolator<Derived, Traits>::IsEqualTo(const NiObject* other) const
{
    if (!NiBSplineInterpolator::IsEqualTo(other)) {
        return false;
    }
    // The base comparison must come first: this unchecked cast relies on it to reject null and
    // other classes.
    const auto* spline = static_cast<const NiTBSplineInterpolator*>(other);
    return m_kValue == spline->m_kValue && m_uiHandle == spline->m_uiHandle;
}

template <class Derived, class Traits>
void NiTBSplineInterpolator<Derived, Traits>::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiBSplineInterpolator::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(Derived::ms_kRTTI.GetName()));
    // The test is made at compile time, so a kind with a null name gets no value line and needs no
    // debug formatting for its value type.
    if constexpr (Traits::VALUE_NAME != nullptr) {
        strings.Add(InterpValueDebugString(Traits::VALUE_NAME, m_kValue));
    }
    strings.Add(DebugStringUInt(Traits::HANDLE_NAME, m_uiHandle));
}
