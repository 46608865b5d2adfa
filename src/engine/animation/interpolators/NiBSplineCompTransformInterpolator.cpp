/*
 * Adds a decoding range per channel to the plain transform interpolator. The ranges sit in one
 * flat array of offset and half-range pairs, which the setter, the range query, the clone, the
 * stream form and the comparison all share. Each object operation runs the base class's part first
 * and then handles the array.
 */
#include "engine/animation/interpolators/NiBSplineCompTransformInterpolator.h"

#include "engine/main/object/NifStream.h"

#include <algorithm>
#include <iterator>

NI_IMPLEMENT_RTTI(NiBSplineCompTransformInterpolator, NiBSplineTransformInterpolator);

void NiBSplineCompTransformInterpolator::SetOffsetAndHalfRange(uint16_t channel, float offset, float halfRange)
{
    if (channel < CHANNEL_COUNT) {
        // Pairs are interleaved: channel 1, the rotation, uses elements 2 and 3.
        m_afRanges[2 * channel] = offset;
        m_afRanges[2 * channel + 1] = halfRange;
    }
}

bool NiBSplineCompTransformInterpolator::HasCompactControlPoints() const
{
    return true;
}

bool NiBSplineCompTransformInterpolator::GetChannelCompactRange(uint16_t channel, float& offset,
                                                                float& halfRange) const
{
    if (channel >= CHANNEL_COUNT) {
        // Channels outside 0-2 have no pair here, so the base class decides the answer.
        return NiBSplineTransformInterpolator::GetChannelCompactRange(channel, offset, halfRange);
    }
    offset = m_afRanges[2 * channel];
    halfRange = m_afRanges[2 * channel + 1];
    return true;
}

NiObject* NiBSplineCompTransformInterpolator::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiBSplineCompTransformInterpolator();
    CopyMembers(copy, context);
    // The array is private to this class, so the base's CopyMembers cannot copy it.
    std::copy(std::begin(m_afRanges), std::end(m_afRanges), copy->m_afRanges);
    return copy;
}

void NiBSplineCompTransformInterpolator::LoadFromStream(NifStream& stream)
{
    NiBSplineTransformInterpolator::LoadFromStream(stream);
    // The six floats follow the base block, in the same order as SaveToStream writes them.
    stream.ReadArray(m_afRanges, 2 * CHANNEL_COUNT);
}

void NiBSplineCompTransformInterpolator::SaveToStream(NifStream& stream)
{
    NiBSplineTransformInterpolator::SaveToStream(stream);
    stream.WriteArray(m_afRanges, 2 * CHANNEL_COUNT);
}

bool NiBSplineCompTransformInterpolator::IsEqualTo(const NiObject* other) const
{
    if (!NiBSplineTransformInterpolator::IsEqualTo(other)) {
        return false;
    }
    // The cast relies on the base comparison having already rejected an object of another class.
    const auto* spline = static_cast<const NiBSplineCompTransformInterpolator*>(other);
    return std::equal(std::begin(m_afRanges), std::end(m_afRanges), std::begin(spline->m_afRanges));
}

void NiBSplineCompTransformInterpolator::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiBSplineTransformInterpolator::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
}
