/*
 * Evaluates the translation, rotation and scale channels in turn and writes each result over its
 * part of m_kTransformValue. That member is pose, result and cache in one, so a present channel's
 * original pose part is lost at the first evaluation. The base decides which channels are present
 * from the handles and dimensions given here, and m_fLastTime tells whether the stored value
 * already answers a request.
 */
#include "engine/animation/interpolators/NiBSplineTransformInterpolator.h"

#include "engine/main/object/NifStream.h"

NI_IMPLEMENT_RTTI(NiBSplineTransformInterpolator, NiBSplineInterpolator);

NiBSplineTransformInterpolator::NiBSplineTransformInterpolator() : NiBSplineInterpolator(nullptr, nullptr)
{
}

// The handles fill the array in Channel order, which the stream form also relies on.
NiBSplineTransformInterpolator::NiBSplineTransformInterpolator(NiBSplineData* data, uint32_t transHandle,
                                                               uint32_t rotHandle, uint32_t scaleHandle,
                                                               NiBSplineBasisData* basis)
    : NiBSplineInterpolator(data, basis), m_akHandles{transHandle, rotHandle, scaleHandle}
{
}

uint16_t NiBSplineTransformInterpolator::ChannelCount() const
{
    return CHANNEL_COUNT;
}

uint32_t NiBSplineTransformInterpolator::ChannelDimension(uint16_t channel) const
{
    // Indexed by Channel. With 10 control points the channels span 30, 40 and 10 elements of the
    // data.
    static constexpr uint32_t DIMENSIONS[CHANNEL_COUNT] = {3, 4, 1};
    return channel < CHANNEL_COUNT ? DIMENSIONS[channel] : 0;
}

bool NiBSplineTransformInterpolator::ChannelUsesPose(uint16_t channel) const
{
    // A channel with control points overwrites its pose part, so the pose is not in use there.
    if (channel >= CHANNEL_COUNT || ChannelControlPointCount(channel) > 0) {
        return false;
    }
    switch (channel) {
    case POSITION:
        return m_kTransformValue.IsTranslateValid();
    case ROTATION:
        return m_kTransformValue.IsRotateValid();
    // Only SCALE gets here, since larger indices were turned away above.
    default:
        return m_kTransformValue.IsScaleValid();
    }
}

uint32_t NiBSplineTransformInterpolator::ChannelHandle(uint16_t channel) const
{
    return channel < CHANNEL_COUNT ? m_akHandles[channel] : INVALID_HANDLE;
}

// An index outside the channels is ignored. The last update time is kept, so an update at that
// same time still answers the stored value.
void NiBSplineTransformInterpolator::SetChannelHandle(uint32_t handle, uint16_t channel)
{
    if (channel < CHANNEL_COUNT) {
        m_akHandles[channel] = handle;
    }
}

bool NiBSplineTransformInterpolator::UpdateTransform(float time, NiObjectNET*, NiQuatTransform& value)
{
    if (time == m_fLastTime) {
        value = m_kTransformValue;
        // The validity is tested again because SetPoseValue may have replaced the stored value
        // since that update.
        return !m_kTransformValue.IsTransformInvalid();
    }
    // Sized for the widest channel, the rotation, and reused by all three; each reads only the
    // elements its own evaluation wrote.
    float out[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (EvaluateChannel(POSITION, time, out)) {
        m_kTransformValue.SetTranslate(NiPoint3(out[0], out[1], out[2]));
    }
    if (EvaluateChannel(ROTATION, time, out)) {
        NiQuaternion rotation(out[0], out[1], out[2], out[3]);
        // A weighted sum of unit quaternions is generally shorter than unit length: the mean of
        // (1, 0, 0, 0) and (0, 1, 0, 0) has length of about 0.71.
        rotation.Normalize();
        m_kTransformValue.SetRotate(rotation);
    }
    if (EvaluateChannel(SCALE, time, out)) {
        m_kTransformValue.SetScale(out[0]);
    }
    // The caller's value is written even when false follows. The time is then not recorded, so the
    // next call evaluates again.
    value = m_kTransformValue;
    if (m_kTransformValue.IsTransformInvalid()) {
        return false;
    }
    m_fLastTime = time;
    return true;
}

bool NiBSplineTransformInterpolator::SupportsTransform() const
{
    return true;
}

NiObject* NiBSplineTransformInterpolator::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiBSplineTransformInterpolator();
    CopyMembers(copy, context);
    return copy;
}

// The copied handles stay meaningful because the base part makes the copy share the same control
// points.
void NiBSplineTransformInterpolator::CopyMembers(NiBSplineTransformInterpolator* copy,
                                                 NiCloneContext& context) const
{
    NiBSplineInterpolator::CopyMembers(copy, context);
    copy->m_kTransformValue = m_kTransformValue;
    for (uint16_t i = 0; i < CHANNEL_COUNT; ++i) {
        copy->m_akHandles[i] = m_akHandles[i];
    }
}

void NiBSplineTransformInterpolator::LoadFromStream(NifStream& stream)
{
    NiBSplineInterpolator::LoadFromStream(stream);
    m_kTransformValue.LoadFromStream(stream);
    // Handles are taken as read; ChannelControlPointCount checks them against the data at each
    // use.
    stream.ReadArray(m_akHandles, CHANNEL_COUNT);
}

void NiBSplineTransformInterpolator::SaveToStream(NifStream& stream)
{
    NiBSplineInterpolator::SaveToStream(stream);
    m_kTransformValue.SaveToStream(stream);
    stream.WriteArray(m_akHandles, CHANNEL_COUNT);
}

bool NiBSplineTransformInterpolator::IsEqualTo(const NiObject* other) const
{
    if (!NiBSplineInterpolator::IsEqualTo(other)) {
        return false;
    }
    const auto* spline = static_cast<const NiBSplineTransformInterpolator*>(other);
    // The stored value is also the evaluation cache, so two interpolators with the same channels
    // can differ here after updates at different times.
    if (m_kTransformValue != spline->m_kTransformValue) {
        return false;
    }
    for (uint16_t i = 0; i < CHANNEL_COUNT; ++i) {
        if (m_akHandles[i] != spline->m_akHandles[i]) {
            return false;
        }
    }
    return true;
}

void NiBSplineTransformInterpolator::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiBSplineInterpolator::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    m_kTransformValue.CollectDebugStrings(strings);
    strings.Add(DebugStringUInt("m_kTransCPHandle", m_akHandles[POSITION]));
    strings.Add(DebugStringUInt("m_kRotCPHandle", m_akHandles[ROTATION]));
    strings.Add(DebugStringUInt("m_kScaleCPHandle", m_akHandles[SCALE]));
}
