/*
 * Decides whether a B-spline channel is present, maps time to the spline parameter and evaluates
 * the channel from shared control points and a shared basis. EvaluateChannel goes first through
 * ChannelControlPointCount, which is the bounds check for the unchecked reads in NiBSplineData,
 * then through TimeToParameter. Derived classes supply the handles and dimensions; the time range
 * and both object links live here and are cloned, streamed and compared here.
 */
#include "engine/animation/interpolators/NiBSplineInterpolator.h"

#include "engine/main/object/NiCloneContext.h"
#include "engine/main/object/NifStream.h"

#include <algorithm>

NI_IMPLEMENT_RTTI(NiBSplineInterpolator, NiInterpolator);

NiBSplineInterpolator::NiBSplineInterpolator(NiBSplineData* data, NiBSplineBasisData* basis)
    : m_spData(data), m_spBasisData(basis)
{
}

NiBSplineInterpolator::~NiBSplineInterpolator() = default;

void NiBSplineInterpolator::SetTimeRange(float start, float end)
{
    m_fStartTime = start;
    m_fEndTime = end;
}

// Handles are left as they are; whether each channel is present is worked out again from the new
// objects at the next query.
void NiBSplineInterpolator::SetData(NiBSplineData* data, NiBSplineBasisData* basis)
{
    m_spData = data;
    m_spBasisData = basis;
}

uint32_t NiBSplineInterpolator::ChannelControlPointCount(uint16_t channel) const
{
    if (channel >= ChannelCount() || !m_spData || !m_spBasisData) {
        return 0;
    }
    // The basis fixes how many points a channel has. With 10 points and dimension 3, the 30
    // elements from the handle on must lie inside the array that HasCompactControlPoints selects.
    const uint32_t quantity = m_spBasisData->GetQuantity();
    if (quantity < NiBSplineBasisData::MIN_QUANTITY ||
        !m_spData->HoldsChannel(ChannelHandle(channel), quantity, ChannelDimension(channel),
                                HasCompactControlPoints())) {
        return 0;
    }
    return quantity;
}

uint32_t NiBSplineInterpolator::ChannelDegree(uint16_t channel) const
{
    // Depends on the index alone, so an absent channel within range still answers the degree.
    return channel < ChannelCount() ? NiBSplineBasisData::DEGREE : 0;
}

// This selects the array that is bounds-checked, while GetChannelCompactRange selects the one that
// is read, so a derived class must override the two consistently.
bool NiBSplineInterpolator::HasCompactControlPoints() const
{
    return false;
}

uint32_t NiBSplineInterpolator::ChannelByteSize(uint16_t channel) const
{
    const uint32_t elementBytes = HasCompactControlPoints() ? 2 : 4;
    // An absent channel counts 0 points and so 0 bytes; 10 points of dimension 3 take 120 bytes
    // plain and 60 compact.
    return ChannelControlPointCount(channel) * ChannelDimension(channel) * elementBytes;
}

bool NiBSplineInterpolator::GetChannelCompactRange(uint16_t, float& offset, float& halfRange) const
{
    offset = 0.0f;
    halfRange = 0.0f;
    return false;
}

float NiBSplineInterpolator::TimeToParameter(float time) const
{
    const float span = m_fEndTime - m_fStartTime;
    // Equal times would divide by zero below.
    if (span == 0.0f) {
        return 0.0f;
    }
    // With a range of 2 to 6, time 3 gives 0.25, while time 9 gives 1.75 and is clamped to 1.
    return std::clamp((time - m_fStartTime) / span, 0.0f, 1.0f);
}

// The caller's `out` needs room for the channel's dimension; it stays untouched when false is
// answered.
bool NiBSplineInterpolator::EvaluateChannel(uint16_t channel, float time, float* out) const
{
    if (ChannelControlPointCount(channel) == 0) {
        return false;
    }
    const float u = TimeToParameter(time);
    const uint32_t dimension = ChannelDimension(channel);
    const uint32_t handle = ChannelHandle(channel);
    float offset = 0.0f;
    float halfRange = 0.0f;
    if (GetChannelCompactRange(channel, offset, halfRange)) {
        m_spData->EvalCompactChannel(u, out, dimension, m_spBasisData, handle, offset, halfRange);
    } else {
        m_spData->EvalFloatChannel(u, out, dimension, m_spBasisData, handle);
    }
    return true;
}

void NiBSplineInterpolator::GetKeyTimeRange(float& begin, float& end) const
{
    // Both untouched defaults together mean that no range was set; passing them on would give
    // callers a begin far after the end.
    if (m_fStartTime == FLT_MAX && m_fEndTime == -FLT_MAX) {
        begin = 0.0f;
        end = 0.0f;
        return;
    }
    begin = m_fStartTime;
    end = m_fEndTime;
}

NiInterpolatorPtr NiBSplineInterpolator::CopyForTimeRange(float, float)
{
    return nullptr;
}

void NiBSplineInterpolator::CopyMembers(NiBSplineInterpolator* copy, NiCloneContext& context) const
{
    NiInterpolator::CopyMembers(copy, context);
    copy->m_fStartTime = m_fStartTime;
    copy->m_fEndTime = m_fEndTime;
    copy->m_spData = m_spData;
    // Going through the context lets interpolators cloned in the same pass keep sharing one basis,
    // whereas the control points are not copied at all.
    copy->m_spBasisData =
        m_spBasisData ? static_cast<NiBSplineBasisData*>(m_spBasisData->CreateSharedClone(context)) : nullptr;
}

void NiBSplineInterpolator::LoadFromStream(NifStream& stream)
{
    NiInterpolator::LoadFromStream(stream);
    stream.Read(m_fStartTime);
    stream.Read(m_fEndTime);
    NiObject* data = stream.ReadLinkedObject();
    NiObject* basis = stream.ReadLinkedObject();
    // Both links are checked before either is stored, because the casts below are unchecked. A
    // null link is accepted and leaves the channels absent.
    if ((data && !NiIsKindOf(NiBSplineData::ms_kRTTI, data)) ||
        (basis && !NiIsKindOf(NiBSplineBasisData::ms_kRTTI, basis))) {
        stream.SetReadError("a B-spline interpolator links an object that is not B-spline data or basis data.");
        return;
    }
    m_spData = static_cast<NiBSplineData*>(data);
    m_spBasisData = static_cast<NiBSplineBasisData*>(basis);
}

bool NiBSplineInterpolator::RegisterForSave(NifStream& stream)
{
    if (!NiInterpolator::RegisterForSave(stream)) {
        return false;
    }
    if (m_spData) {
        m_spData->RegisterForSave(stream);
    }
    if (m_spBasisData) {
        m_spBasisData->RegisterForSave(stream);
    }
    return true;
}

// The order must match LoadFromStream: times, data link, basis link.
void NiBSplineInterpolator::SaveToStream(NifStream& stream)
{
    NiInterpolator::SaveToStream(stream);
    stream.Write(m_fStartTime);
    stream.Write(m_fEndTime);
    stream.WriteLinkId(m_spData);
    stream.WriteLinkId(m_spBasisData);
}

namespace {

// Compares contents, not addresses, so a clone with its own copy of the basis can still equal its
// source.
bool BothNullOrEqual(const NiObject* a, const NiObject* b)
{
    if (!a || !b) {
        return !a && !b;
    }
    return a->IsEqualTo(b);
}

} // namespace

bool NiBSplineInterpolator::IsEqualTo(const NiObject* other) const
{
    if (!NiInterpolator::IsEqualTo(other) || !NiIsKindOf(ms_kRTTI, other)) {
        return false;
    }
    const auto* spline = static_cast<const NiBSplineInterpolator*>(other);
    return m_fStartTime == spline->m_fStartTime && m_fEndTime == spline->m_fEndTime &&
           BothNullOrEqual(m_spData, spline->m_spData) && BothNullOrEqual(m_spBasisData, spline->m_spBasisData);
}

void NiBSplineInterpolator::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiInterpolator::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringFloat("m_fStartTime", m_fStartTime));
    strings.Add(DebugStringFloat("m_fEndTime", m_fEndTime));
    if (m_spData) {
        m_spData->CollectDebugStrings(strings);
    }
    if (m_spBasisData) {
        m_spBasisData->CollectDebugStrings(strings);
    }
}
