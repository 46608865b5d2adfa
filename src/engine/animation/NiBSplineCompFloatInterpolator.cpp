#include "engine/animation/NiBSplineCompFloatInterpolator.h"

#include "engine/main/NifStream.h"

NI_IMPLEMENT_RTTI(NiBSplineCompFloatInterpolator, NiBSplineFloatInterpolator);

void NiBSplineCompFloatInterpolator::SetOffsetAndHalfRange(float offset, float halfRange)
{
    m_fOffset = offset;
    m_fHalfRange = halfRange;
}

bool NiBSplineCompFloatInterpolator::HasCompactControlPoints() const
{
    return true;
}

bool NiBSplineCompFloatInterpolator::GetChannelCompactRange(uint16_t channel, float& offset, float& halfRange) const
{
    if (channel != 0) {
        return NiBSplineFloatInterpolator::GetChannelCompactRange(channel, offset, halfRange);
    }
    offset = m_fOffset;
    halfRange = m_fHalfRange;
    return true;
}

NiObject* NiBSplineCompFloatInterpolator::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiBSplineCompFloatInterpolator();
    CopyMembers(copy, context);
    copy->m_fOffset = m_fOffset;
    copy->m_fHalfRange = m_fHalfRange;
    return copy;
}

void NiBSplineCompFloatInterpolator::LoadFromStream(NifStream& stream)
{
    NiBSplineFloatInterpolator::LoadFromStream(stream);
    stream.Read(m_fOffset);
    stream.Read(m_fHalfRange);
}

void NiBSplineCompFloatInterpolator::SaveToStream(NifStream& stream)
{
    NiBSplineFloatInterpolator::SaveToStream(stream);
    stream.Write(m_fOffset);
    stream.Write(m_fHalfRange);
}

bool NiBSplineCompFloatInterpolator::IsEqualTo(const NiObject* other) const
{
    if (!NiBSplineFloatInterpolator::IsEqualTo(other)) {
        return false;
    }
    const auto* spline = static_cast<const NiBSplineCompFloatInterpolator*>(other);
    return m_fOffset == spline->m_fOffset && m_fHalfRange == spline->m_fHalfRange;
}

void NiBSplineCompFloatInterpolator::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiBSplineFloatInterpolator::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
}
