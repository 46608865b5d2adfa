/*
 * Adds an offset and a half-range to the plain point spline, for control points held in compact
 * form. GetChannelCompactRange hands the pair out for channel 0. Cloning, streaming and comparison
 * each let the base class do its part first and then deal with the two floats.
 */
#include "engine/animation/NiBSplineCompPoint3Interpolator.h"

#include "engine/main/NifStream.h"

NI_IMPLEMENT_RTTI(NiBSplineCompPoint3Interpolator, NiBSplinePoint3Interpolator);

void NiBSplineCompPoint3Interpolator::SetOffsetAndHalfRange(float offset, float halfRange)
{
    m_fOffset = offset;
    m_fHalfRange = halfRange;
}

bool NiBSplineCompPoint3Interpolator::HasCompactControlPoints() const
{
    return true;
}

bool NiBSplineCompPoint3Interpolator::GetChannelCompactRange(uint16_t channel, float& offset, float& halfRange) const
{
    // One range serves x, y and z together, because the point has a single channel; other indices
    // get the base class's answer.
    if (channel != 0) {
        return NiBSplinePoint3Interpolator::GetChannelCompactRange(channel, offset, halfRange);
    }
    offset = m_fOffset;
    halfRange = m_fHalfRange;
    return true;
}

NiObject* NiBSplineCompPoint3Interpolator::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiBSplineCompPoint3Interpolator();
    CopyMembers(copy, context);
    // CopyMembers covers the base part only, so without these two lines the clone would keep its
    // constructor's range.
    copy->m_fOffset = m_fOffset;
    copy->m_fHalfRange = m_fHalfRange;
    return copy;
}

void NiBSplineCompPoint3Interpolator::LoadFromStream(NifStream& stream)
{
    NiBSplinePoint3Interpolator::LoadFromStream(stream);
    // The offset comes before the half-range, in the order SaveToStream writes them.
    stream.Read(m_fOffset);
    stream.Read(m_fHalfRange);
}

void NiBSplineCompPoint3Interpolator::SaveToStream(NifStream& stream)
{
    NiBSplinePoint3Interpolator::SaveToStream(stream);
    stream.Write(m_fOffset);
    stream.Write(m_fHalfRange);
}

bool NiBSplineCompPoint3Interpolator::IsEqualTo(const NiObject* other) const
{
    if (!NiBSplinePoint3Interpolator::IsEqualTo(other)) {
        return false;
    }
    const auto* spline = static_cast<const NiBSplineCompPoint3Interpolator*>(other);
    return m_fOffset == spline->m_fOffset && m_fHalfRange == spline->m_fHalfRange;
}

void NiBSplineCompPoint3Interpolator::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiBSplinePoint3Interpolator::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
}
