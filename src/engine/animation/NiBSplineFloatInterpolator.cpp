#include "engine/animation/NiBSplineFloatInterpolator.h"

#include "engine/main/NifStream.h"

NI_IMPLEMENT_RTTI(NiBSplineFloatInterpolator, NiBSplineInterpolator);

NiBSplineFloatInterpolator::NiBSplineFloatInterpolator() : NiBSplineInterpolator(nullptr, nullptr)
{
}

NiBSplineFloatInterpolator::NiBSplineFloatInterpolator(NiBSplineData* data, uint32_t handle, NiBSplineBasisData* basis)
    : NiBSplineInterpolator(data, basis), m_uiHandle(handle)
{
}

uint16_t NiBSplineFloatInterpolator::ChannelCount() const
{
    return 1;
}

uint32_t NiBSplineFloatInterpolator::ChannelDimension(uint16_t channel) const
{
    return channel == 0 ? 1 : 0;
}

bool NiBSplineFloatInterpolator::ChannelUsesPose(uint16_t channel) const
{
    return channel == 0 && ChannelControlPointCount(0) == 0;
}

uint32_t NiBSplineFloatInterpolator::ChannelHandle(uint16_t channel) const
{
    return channel == 0 ? m_uiHandle : INVALID_HANDLE;
}

void NiBSplineFloatInterpolator::SetChannelHandle(uint32_t handle, uint16_t channel)
{
    if (channel == 0) {
        m_uiHandle = handle;
    }
}

bool NiBSplineFloatInterpolator::UpdateFloat(float time, NiObjectNET*, float& value)
{
    if (time != m_fLastTime) {
        float out[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        if (EvaluateChannel(0, time, out)) {
            m_kValue = out[0];
        }
    }
    if (m_kValue == INVALID_FLOAT) {
        return false;
    }
    value = m_kValue;
    m_fLastTime = time;
    return true;
}

bool NiBSplineFloatInterpolator::SupportsFloat() const
{
    return true;
}

NiObject* NiBSplineFloatInterpolator::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiBSplineFloatInterpolator();
    CopyMembers(copy, context);
    return copy;
}

void NiBSplineFloatInterpolator::CopyMembers(NiBSplineFloatInterpolator* copy, NiCloneContext& context) const
{
    NiBSplineInterpolator::CopyMembers(copy, context);
    copy->m_kValue = m_kValue;
    copy->m_uiHandle = m_uiHandle;
}

void NiBSplineFloatInterpolator::LoadFromStream(NifStream& stream)
{
    NiBSplineInterpolator::LoadFromStream(stream);
    stream.Read(m_kValue);
    stream.Read(m_uiHandle);
}

void NiBSplineFloatInterpolator::SaveToStream(NifStream& stream)
{
    NiBSplineInterpolator::SaveToStream(stream);
    stream.Write(m_kValue);
    stream.Write(m_uiHandle);
}

bool NiBSplineFloatInterpolator::IsEqualTo(const NiObject* other) const
{
    if (!NiBSplineInterpolator::IsEqualTo(other)) {
        return false;
    }
    const auto* spline = static_cast<const NiBSplineFloatInterpolator*>(other);
    return m_kValue == spline->m_kValue && m_uiHandle == spline->m_uiHandle;
}

void NiBSplineFloatInterpolator::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiBSplineInterpolator::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringFloat("m_fFloatValue", m_kValue));
    strings.Add(DebugStringUInt("m_kFloatCPHandle", m_uiHandle));
}
