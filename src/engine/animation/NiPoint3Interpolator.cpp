/*
 * Produces a point for a given time, either from the position keys of a shared NiPosData block or
 * from a constant pose. UpdatePoint3 writes each sample into m_kPoint3Value, the member that also
 * holds the pose, and INVALID_POINT3 there marks an absent value. CollapseConstant turns a track
 * that never changes into a pose, after which the block is released and no key search is needed.
 * The search index is valid only for the present key array, so SetPoint3Data and SetKeys with keys
 * restart it.
 */
#include "engine/animation/NiPoint3Interpolator.h"

#include "engine/animation/AnimKeyCollapse.h"
#include "engine/animation/PositionKey.h"
#include "engine/main/NiCloneContext.h"
#include "engine/main/NifStream.h"

NI_IMPLEMENT_RTTI(NiPoint3Interpolator, NiKeyBasedInterpolator);

NiPoint3Interpolator::NiPoint3Interpolator(NiPosData* data) : m_spPoint3Data(data)
{
}

NiPoint3Interpolator::NiPoint3Interpolator(const NiPoint3& poseValue) : m_kPoint3Value(poseValue)
{
}

NiPoint3Interpolator::~NiPoint3Interpolator() = default;

void NiPoint3Interpolator::SetPoint3Data(NiPosData* data)
{
    m_spPoint3Data = data;
    // Searching on from an index of the former block could start beyond the new block's last key.
    m_uiLastIdx = 0;
}

void NiPoint3Interpolator::SetKeys(AnimKey* keys, uint32_t count, AnimKeyType type)
{
    // An empty array only takes the keys away: the block stays attached, no block is made for it,
    // and the stored point remains what UpdatePoint3 returns.
    if (count == 0) {
        if (m_spPoint3Data) {
            m_spPoint3Data->SetKeys(nullptr, 0, AnimKeyType::None);
        }
        return;
    }
    if (!m_spPoint3Data) {
        m_spPoint3Data = new NiPosData();
    }
    m_spPoint3Data->SetKeys(keys, count, type);
    m_uiLastIdx = 0;
}

void NiPoint3Interpolator::SetConstantValue(const NiPoint3& value)
{
    // Without this, the next update at a new time would sample the keys and overwrite the pose.
    m_spPoint3Data = nullptr;
    m_kPoint3Value = value;
}

bool NiPoint3Interpolator::UpdatePoint3(float time, NiObjectNET*, NiPoint3& value)
{
    // Equal times mean that the stored point is still current, whether it came from the keys or
    // from SetConstantValue.
    if (time == m_fLastTime) {
        value = m_kPoint3Value;
        return HasValidValue();
    }
    if (m_spPoint3Data && m_spPoint3Data->GetNumKeys() > 0) {
        uint32_t count = 0;
        AnimKeyType type = AnimKeyType::None;
        uint8_t stride = 0;
        const AnimKey* keys = m_spPoint3Data->KeyArrayView(count, type, stride);
        // The hint is the index kept from the previous search; playback that moves on by small
        // steps finds its key close to it.
        m_kPoint3Value = PositionKey::KeyValueAtWithHint(time, keys, type, count, m_uiLastIdx, stride);
    }
    // The time is recorded only for a valid point, so after a failure the same time is evaluated
    // afresh.
    if (!HasValidValue()) {
        return false;
    }
    value = m_kPoint3Value;
    m_fLastTime = time;
    return true;
}

bool NiPoint3Interpolator::SupportsPoint3() const
{
    return true;
}

void NiPoint3Interpolator::CollapseConstant()
{
    if (!m_spPoint3Data) {
        return;
    }
    uint32_t count = 0;
    AnimKeyType type = AnimKeyType::None;
    uint8_t stride = 0;
    const AnimKey* keys = m_spPoint3Data->KeyArrayView(count, type, stride);
    // A block without keys can never yield a point, so the interpolator returns to the state of a
    // default-constructed one as far as data and value go.
    if (count == 0 || !keys) {
        m_spPoint3Data = nullptr;
        m_kPoint3Value = INVALID_POINT3;
        return;
    }
    NiPoint3 pose;
    // The local pose is read only when the collapse succeeds. Two linear keys that both hold (1,
    // 2, 3) leave that point and no block; with (1, 2, 3) and (1, 2, 4) the block stays.
    if (KeysCollapseToValue<PositionKey>(keys, count, type, stride, pose)) {
        m_spPoint3Data = nullptr;
        m_kPoint3Value = pose;
    }
}

void NiPoint3Interpolator::EnsureKeysAtRange(float begin, float end)
{
    if (m_spPoint3Data) {
        // The block may be shared with clones, so keys added here show up in them as well.
        m_spPoint3Data->EnsureKeysAt(begin, end);
    }
}

NiInterpolatorPtr NiPoint3Interpolator::CopyForTimeRange(float begin, float end)
{
    NiInterpolatorPtr copy = NiKeyBasedInterpolator::CopyForTimeRange(begin, end);
    // The base call returns a clone that still shares this block. SetPoint3Data gives it the cut
    // block and restarts its search in one step, while this interpolator keeps the full track.
    if (m_spPoint3Data) {
        static_cast<NiPoint3Interpolator*>(copy.Get())->SetPoint3Data(m_spPoint3Data->CopySubrange(begin, end));
    }
    return copy;
}

uint16_t NiPoint3Interpolator::GetChannelCount() const
{
    // With one channel, the methods below ignore the channel number and answer for the same key
    // array. Without a block they report 0 keys, type None and a null array.
    return 1;
}

uint32_t NiPoint3Interpolator::GetChannelKeyCount(uint16_t) const
{
    return m_spPoint3Data ? m_spPoint3Data->GetNumKeys() : 0;
}

AnimKeyType NiPoint3Interpolator::GetChannelKeyType(uint16_t) const
{
    return m_spPoint3Data ? m_spPoint3Data->GetKeyType() : AnimKeyType::None;
}

AnimKeyContent NiPoint3Interpolator::GetChannelKeyContent(uint16_t) const
{
    return AnimKeyContent::Position;
}

AnimKey* NiPoint3Interpolator::GetChannelKeys(uint16_t) const
{
    return m_spPoint3Data ? m_spPoint3Data->GetKeys() : nullptr;
}

uint8_t NiPoint3Interpolator::GetChannelKeyStride(uint16_t) const
{
    return m_spPoint3Data ? m_spPoint3Data->GetKeyStride() : 0;
}

bool NiPoint3Interpolator::IsChannelConstant(uint16_t) const
{
    // Both conditions matter: a block means the point may still vary, and an absent value is no
    // pose.
    return !m_spPoint3Data && HasValidValue();
}

NiObject* NiPoint3Interpolator::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiPoint3Interpolator();
    CopyMembers(copy, context);
    return copy;
}

void NiPoint3Interpolator::CopyMembers(NiPoint3Interpolator* copy, NiCloneContext& context) const
{
    NiKeyBasedInterpolator::CopyMembers(copy, context);
    copy->m_kPoint3Value = m_kPoint3Value;
    // Only the pointer is copied, so both interpolators read one key array and the index copied
    // below fits the clone too.
    copy->m_spPoint3Data = m_spPoint3Data;
    copy->m_uiLastIdx = m_uiLastIdx;
}

void NiPoint3Interpolator::LoadFromStream(NifStream& stream)
{
    NiKeyBasedInterpolator::LoadFromStream(stream);
    m_kPoint3Value.LoadBinary(stream);
    NiObject* data = stream.ReadLinkedObject();
    // On a wrong kind the stream gets the error and m_spPoint3Data keeps its former value, so the
    // object is never cast to a type it does not have.
    if (data && !NiIsKindOf(NiPosData::ms_kRTTI, data)) {
        stream.SetReadError("a point interpolator's data link names an object that is not position data.");
        return;
    }
    m_spPoint3Data = static_cast<NiPosData*>(data);
}

bool NiPoint3Interpolator::RegisterForSave(NifStream& stream)
{
    if (!NiKeyBasedInterpolator::RegisterForSave(stream)) {
        return false;
    }
    // The base decides first; when it returns false, the data block is not registered through this
    // call either.
    if (m_spPoint3Data) {
        m_spPoint3Data->RegisterForSave(stream);
    }
    return true;
}

void NiPoint3Interpolator::SaveToStream(NifStream& stream)
{
    NiKeyBasedInterpolator::SaveToStream(stream);
    // This order has to match LoadFromStream, since the fields carry no names: first the point,
    // then the link.
    m_kPoint3Value.SaveBinary(stream);
    stream.WriteLinkId(m_spPoint3Data);
}

bool NiPoint3Interpolator::IsEqualTo(const NiObject* other) const
{
    if (!NiKeyBasedInterpolator::IsEqualTo(other) || !NiIsKindOf(ms_kRTTI, other)) {
        return false;
    }
    const auto* interpolator = static_cast<const NiPoint3Interpolator*>(other);
    if (m_kPoint3Value != interpolator->m_kPoint3Value) {
        return false;
    }
    // With a block missing on either side, the two are equal only if both lack one. This also
    // keeps the call below from running on a null pointer.
    if (!m_spPoint3Data || !interpolator->m_spPoint3Data) {
        return !m_spPoint3Data && !interpolator->m_spPoint3Data;
    }
    return m_spPoint3Data->IsEqualTo(interpolator->m_spPoint3Data);
}

void NiPoint3Interpolator::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiKeyBasedInterpolator::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(m_kPoint3Value.DebugString("m_kPoint3Value"));
    strings.Add(DebugStringPointer("m_spPoint3Data", m_spPoint3Data.Get()));
}
