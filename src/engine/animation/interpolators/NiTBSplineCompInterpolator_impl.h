/*
 * Adds to a plain one-channel spline interpolator the two floats needed to decode 16-bit control
 * points. Cloning, streaming and comparison each let the plain class handle its part first and
 * then treat offset and half-range, in that order. The evaluation itself is not here; this layer
 * only reports that the points are compact and what range they span.
 */
#pragma once
// The member bodies of NiTBSplineCompInterpolator. Included only by the sources of the named compact
// B-spline interpolators, each of which instantiates the template for its own kind.

#include "engine/animation/interpolators/NiTBSplineCompInterpolator.h"
#include "engine/main/object/NifStream.h"

template <class Derived, class Plain>
void NiTBSplineCompInterpolator<Derived, Plain>::SetOffsetAndHalfRange(float offset, float halfRange)
{
    m_fOffset = offset;
    m_fHalfRange = halfRange;
}

template <class Derived, class Plain>
bool NiTBSplineCompInterpolator<Derived, Plain>::HasCompactControlPoints() const
{
    return true;
}

template <class Derived, class Plain>
bool NiTBSplineCompInterpolator<Derived, Plain>::GetChannelCompactRange(uint16_t channel, float& offset,
                                                                        float& halfRange) const
{
    if (channel != 0) {
        return Plain::GetChannelCompactRange(channel, offset, halfRange);
    }
    // With offset 10 and half-range 5, a stored 32767 decodes to 15, 0 to 10 and -32767 to 5.
    offset = m_fOffset;
    halfRange = m_fHalfRange;
    return true;
}

template <class Derived, class Plain>
NiObject* NiTBSplineCompInterpolator<Derived, Plain>::CreateClone(NiCloneContext& context)
{
    // The plain class's own clone would create a plain object without the range, so the copy is
    // made as Derived here. The this-> is required because CopyMembers comes from a base that
    // depends on a template parameter.
    auto* copy = new Derived();
    this->CopyMembers(copy, context);
    copy->m_fOffset = m_fOffset;
    copy->m_fHalfRange = m_fHalfRange;
    return copy;
}

template <class Derived, class Plain>
void NiTBSplineCompInterpolator<Derived, Plain>::LoadFromStream(NifStream& stream)
{
    Plain::LoadFromStream(stream);
    stream.Read(m_fOffset);
    stream.Read(m_fHalfRange);
}

template <class Derived, class Plain>
void NiTBSplineCompInterpolator<Derived, Plain>::SaveToStream(NifStream& stream)
{
    Plain::SaveToStream(stream);
    stream.Write(m_fOffset);
    stream.Write(m_fHalfRange);
}

template <class Derived, class Plain>
bool NiTBSplineCompInterpolator<Derived, Plain>::IsEqualTo(const NiObject* other) const
{
    if (!Plain::IsEqualTo(other)) {
        return false;
    }
    // The cast is unchecked and relies on the plain comparison having already turned down null and
    // objects of another class.
    const auto* spline = static_cast<const NiTBSplineCompInterpolator*>(other);
    return m_fOffset == spline->m_fOffset && m_fHalfRange == spline->m_fHalfRange;
}

template <class Derived, class Plain>
void NiTBSplineCompInterpolator<Derived, Plain>::CollectDebugStrings(NiDebugStringList& strings) const
{
    Plain::CollectDebugStrings(strings);
    // Plain has already added its own header, so the list shows both class names.
    strings.Add(DebugStringHeader(Derived::ms_kRTTI.GetName()));
}
