/*
 * Turns a single four-component B-spline channel into an RGBA colour. UpdateColor lets the base
 * class evaluate the channel and stores the result in m_kValue, which is both the pose value and
 * the last result, so an evaluated colour replaces the pose. The handle picks the channel's
 * control points, and cloning, streaming and comparison carry both members after the base part.
 */
#include "engine/animation/NiBSplineColorInterpolator.h"

#include "engine/main/NifStream.h"

NI_IMPLEMENT_RTTI(NiBSplineColorInterpolator, NiBSplineInterpolator);

NiBSplineColorInterpolator::NiBSplineColorInterpolator() : NiBSplineInterpolator(nullptr, nullptr)
{
}

NiBSplineColorInterpolator::NiBSplineColorInterpolator(NiBSplineData* data, uint32_t handle, NiBSplineBasisData* basis)
    : NiBSplineInterpolator(data, basis), m_uiHandle(handle)
{
}

uint16_t NiBSplineColorInterpolator::ChannelCount() const
{
    return 1;
}

// Channels other than 0 do not exist and answer dimension 0.
uint32_t NiBSplineColorInterpolator::ChannelDimension(uint16_t channel) const
{
    return channel == 0 ? 4 : 0;
}

bool NiBSplineColorInterpolator::ChannelUsesPose(uint16_t channel) const
{
    return channel == 0 && ChannelControlPointCount(0) == 0;
}

uint32_t NiBSplineColorInterpolator::ChannelHandle(uint16_t channel) const
{
    return channel == 0 ? m_uiHandle : INVALID_HANDLE;
}

void NiBSplineColorInterpolator::SetChannelHandle(uint32_t handle, uint16_t channel)
{
    if (channel == 0) {
        m_uiHandle = handle;
    }
}

bool NiBSplineColorInterpolator::UpdateColor(float time, NiObjectNET*, NiColorRGBA& value)
{
    if (time != m_fLastTime) {
        float out[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        // When evaluation fails, m_kValue keeps its old colour and that is answered.
        if (EvaluateChannel(0, time, out)) {
            m_kValue = NiColorRGBA(out[0], out[1], out[2], out[3]);
        }
    }
    // Red alone marks the whole colour as invalid.
    if (m_kValue.r == INVALID_FLOAT) {
        return false;
    }
    value = m_kValue;
    // Set only on success, so a failed update is tried again at the same time.
    m_fLastTime = time;
    return true;
}

bool NiBSplineColorInterpolator::SupportsColor() const
{
    return true;
}

NiObject* NiBSplineColorInterpolator::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiBSplineColorInterpolator();
    CopyMembers(copy, context);
    return copy;
}

void NiBSplineColorInterpolator::CopyMembers(NiBSplineColorInterpolator* copy, NiCloneContext& context) const
{
    NiBSplineInterpolator::CopyMembers(copy, context);
    copy->m_kValue = m_kValue;
    copy->m_uiHandle = m_uiHandle;
}

// The read order must match SaveToStream: base part, colour, handle.
void NiBSplineColorInterpolator::LoadFromStream(NifStream& stream)
{
    NiBSplineInterpolator::LoadFromStream(stream);
    m_kValue.LoadBinary(stream);
    stream.Read(m_uiHandle);
}

void NiBSplineColorInterpolator::SaveToStream(NifStream& stream)
{
    NiBSplineInterpolator::SaveToStream(stream);
    m_kValue.SaveBinary(stream);
    stream.Write(m_uiHandle);
}

bool NiBSplineColorInterpolator::IsEqualTo(const NiObject* other) const
{
    if (!NiBSplineInterpolator::IsEqualTo(other)) {
        return false;
    }
    // The cast relies on the base comparison having accepted the other object first.
    const auto* spline = static_cast<const NiBSplineColorInterpolator*>(other);
    return m_kValue == spline->m_kValue && m_uiHandle == spline->m_uiHandle;
}

void NiBSplineColorInterpolator::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiBSplineInterpolator::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringUInt("m_kColorACPHandle", m_uiHandle));
}
