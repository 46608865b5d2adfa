#include "engine/animation/NiBSplineCompColorInterpolator.h"

#include "engine/main/NifStream.h"

NI_IMPLEMENT_RTTI(NiBSplineCompColorInterpolator, NiBSplineColorInterpolator);

void NiBSplineCompColorInterpolator::SetOffsetAndHalfRange(float offset, float halfRange)
{
    m_fOffset = offset;
    m_fHalfRange = halfRange;
}

bool NiBSplineCompColorInterpolator::HasCompactControlPoints() const
{
    return true;
}

bool NiBSplineCompColorInterpolator::GetChannelCompactRange(uint16_t channel, float& offset, float& halfRange) const
{
    if (channel != 0) {
        return NiBSplineColorInterpolator::GetChannelCompactRange(channel, offset, halfRange);
    }
    offset = m_fOffset;
    halfRange = m_fHalfRange;
    return true;
}

NiObject* NiBSplineCompColorInterpolator::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiBSplineCompColorInterpolator();
    CopyMembers(copy, context);
    copy->m_fOffset = m_fOffset;
    copy->m_fHalfRange = m_fHalfRange;
    return copy;
}

void NiBSplineCompColorInterpolator::LoadFromStream(NifStream& stream)
{
    NiBSplineColorInterpolator::LoadFromStream(stream);
    stream.Read(m_fOffset);
    stream.Read(m_fHalfRange);
}

void NiBSplineCompColorInterpolator::SaveToStream(NifStream& stream)
{
    NiBSplineColorInterpolator::SaveToStream(stream);
    stream.Write(m_fOffset);
    stream.Write(m_fHalfRange);
}

bool NiBSplineCompColorInterpolator::IsEqualTo(const NiObject* other) const
{
    if (!NiBSplineColorInterpolator::IsEqualTo(other)) {
        return false;
    }
    const auto* spline = static_cast<const NiBSplineCompColorInterpolator*>(other);
    return m_fOffset == spline->m_fOffset && m_fHalfRange == spline->m_fHalfRange;
}

void NiBSplineCompColorInterpolator::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiBSplineColorInterpolator::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
}
