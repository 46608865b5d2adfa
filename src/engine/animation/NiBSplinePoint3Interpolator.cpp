/*
 * Yields a point from a three-component B-spline channel, or the stored point when the channel
 * gives none. UpdatePoint3 writes each evaluated result over the stored point, which therefore
 * serves as both the pose and the cache for a repeated time. The channel queries answer for
 * channel 0 alone, and the object methods handle the base part before the point and the handle.
 */
#include "engine/animation/NiBSplinePoint3Interpolator.h"

#include "engine/main/NifStream.h"

NI_IMPLEMENT_RTTI(NiBSplinePoint3Interpolator, NiBSplineInterpolator);

NiBSplinePoint3Interpolator::NiBSplinePoint3Interpolator() : NiBSplineInterpolator(nullptr, nullptr)
{
}

NiBSplinePoint3Interpolator::NiBSplinePoint3Interpolator(NiBSplineData* data, uint32_t handle, NiBSplineBasisData* basis)
    : NiBSplineInterpolator(data, basis), m_uiHandle(handle)
{
}

uint16_t NiBSplinePoint3Interpolator::ChannelCount() const
{
    return 1;
}

uint32_t NiBSplinePoint3Interpolator::ChannelDimension(uint16_t channel) const
{
    return channel == 0 ? 3 : 0;
}

bool NiBSplinePoint3Interpolator::ChannelUsesPose(uint16_t channel) const
{
    return channel == 0 && ChannelControlPointCount(0) == 0;
}

uint32_t NiBSplinePoint3Interpolator::ChannelHandle(uint16_t channel) const
{
    return channel == 0 ? m_uiHandle : INVALID_HANDLE;
}

void NiBSplinePoint3Interpolator::SetChannelHandle(uint32_t handle, uint16_t channel)
{
    // A handle for another channel is dropped silently; the caller gets no sign of it.
    if (channel == 0) {
        m_uiHandle = handle;
    }
}

bool NiBSplinePoint3Interpolator::UpdatePoint3(float time, NiObjectNET*, NiPoint3& value)
{
    if (time != m_fLastTime) {
        float out[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        // When the evaluation fails, m_kValue keeps the earlier result or the pose, and that is
        // answered instead.
        if (EvaluateChannel(0, time, out)) {
            m_kValue = NiPoint3(out[0], out[1], out[2]);
        }
    }
    // Only x is tested, so a point such as (INVALID_FLOAT, 0, 0) counts as invalid whatever y and
    // z hold.
    if (m_kValue.x == INVALID_FLOAT) {
        return false;
    }
    value = m_kValue;
    // The time is stored on success only, so asking again after a failure at a new time evaluates
    // the channel again.
    m_fLastTime = time;
    return true;
}

bool NiBSplinePoint3Interpolator::SupportsPoint3() const
{
    return true;
}

NiObject* NiBSplinePoint3Interpolator::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiBSplinePoint3Interpolator();
    CopyMembers(copy, context);
    return copy;
}

void NiBSplinePoint3Interpolator::CopyMembers(NiBSplinePoint3Interpolator* copy, NiCloneContext& context) const
{
    NiBSplineInterpolator::CopyMembers(copy, context);
    copy->m_kValue = m_kValue;
    copy->m_uiHandle = m_uiHandle;
}

void NiBSplinePoint3Interpolator::LoadFromStream(NifStream& stream)
{
    NiBSplineInterpolator::LoadFromStream(stream);
    // The point precedes the handle here and in SaveToStream; the two must change together.
    m_kValue.LoadBinary(stream);
    stream.Read(m_uiHandle);
}

void NiBSplinePoint3Interpolator::SaveToStream(NifStream& stream)
{
    NiBSplineInterpolator::SaveToStream(stream);
    m_kValue.SaveBinary(stream);
    stream.Write(m_uiHandle);
}

bool NiBSplinePoint3Interpolator::IsEqualTo(const NiObject* other) const
{
    if (!NiBSplineInterpolator::IsEqualTo(other)) {
        return false;
    }
    const auto* spline = static_cast<const NiBSplinePoint3Interpolator*>(other);
    return m_kValue == spline->m_kValue && m_uiHandle == spline->m_uiHandle;
}

void NiBSplinePoint3Interpolator::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiBSplineInterpolator::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringUInt("m_kPoint3CPHandle", m_uiHandle));
}
