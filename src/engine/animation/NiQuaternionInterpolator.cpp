/*
 * Yields a rotation for a given time from the keys of a shared NiRotData block, or a constant one
 * when no block is attached. UpdateQuaternion samples the keys into m_kQuaternionValue, remembers
 * the time and hands the stored quaternion out again while the time stays the same.
 * INVALID_QUATERNION marks the value as absent, and HasValidValue tests for it before a result is
 * accepted. Cloning shares the block, and cutting out a time range attaches another one to the
 * copy. Loading and saving handle the value first and the data link second.
 */
#include "engine/animation/NiQuaternionInterpolator.h"

#include "engine/animation/AnimKeyCollapse.h"
#include "engine/animation/RotationKey.h"
#include "engine/main/NiCloneContext.h"
#include "engine/main/NifStream.h"

NI_IMPLEMENT_RTTI(NiQuaternionInterpolator, NiKeyBasedInterpolator);

NiQuaternionInterpolator::NiQuaternionInterpolator(NiRotData* data) : m_spQuaternionData(data)
{
}

NiQuaternionInterpolator::NiQuaternionInterpolator(const NiQuaternion& poseValue) : m_kQuaternionValue(poseValue)
{
}

NiQuaternionInterpolator::~NiQuaternionInterpolator() = default;

void NiQuaternionInterpolator::SetQuaternionData(NiRotData* data)
{
    m_spQuaternionData = data;
    // The index describes a position in the former key array and says nothing about the new one.
    // The stored quaternion stays until the next sample replaces it.
    m_uiLastIdx = 0;
}

bool NiQuaternionInterpolator::UpdateQuaternion(float time, NiObjectNET*, NiQuaternion& value)
{
    // Several callers asking at one time cost a single key search. The return value still depends
    // on validity, since the stored quaternion can be absent.
    if (time == m_fLastTime) {
        value = m_kQuaternionValue;
        return HasValidValue();
    }
    // A missing or empty block skips the sampling and leaves the stored quaternion to serve as the
    // result.
    if (m_spQuaternionData && m_spQuaternionData->GetNumKeys() > 0) {
        uint32_t count = 0;
        AnimKeyType type = AnimKeyType::None;
        uint8_t stride = 0;
        const AnimKey* keys = m_spQuaternionData->KeyArrayView(count, type, stride);
        m_kQuaternionValue = RotationKey::KeyValueAtWithHint(time, keys, type, count, m_uiLastIdx, stride);
    }
    if (!HasValidValue()) {
        return false;
    }
    value = m_kQuaternionValue;
    // Set last, and only on success: time 2.0 is remembered once a valid rotation was found for
    // it, so a failed call at 2.0 does not block a second try.
    m_fLastTime = time;
    return true;
}

bool NiQuaternionInterpolator::SupportsQuaternion() const
{
    return true;
}

void NiQuaternionInterpolator::CollapseConstant()
{
    if (!m_spQuaternionData) {
        return;
    }
    uint32_t count = 0;
    AnimKeyType type = AnimKeyType::None;
    uint8_t stride = 0;
    const AnimKey* keys = m_spQuaternionData->KeyArrayView(count, type, stride);
    // Dropping the block and the value together makes later updates at new times return false
    // instead of repeating an old sample.
    if (count == 0 || !keys) {
        m_spQuaternionData = nullptr;
        m_kQuaternionValue = INVALID_QUATERNION;
        return;
    }
    NiQuaternion pose;
    // If two step keys hold the same quaternion, the block goes and that quaternion becomes the
    // pose. If the collapse is refused, as for a single Euler key, nothing changes and the keys go
    // on being sampled.
    if (KeysCollapseToValue<RotationKey>(keys, count, type, stride, pose)) {
        m_spQuaternionData = nullptr;
        m_kQuaternionValue = pose;
    }
}

void NiQuaternionInterpolator::EnsureKeysAtRange(float begin, float end)
{
    if (m_spQuaternionData) {
        // This acts on the shared block itself, so a clone made by CreateClone sees the same keys
        // afterwards.
        m_spQuaternionData->EnsureKeysAt(begin, end);
    }
}

NiInterpolatorPtr NiQuaternionInterpolator::CopyForTimeRange(float begin, float end)
{
    // The clone from the base takes over value and block; the block is then swapped for the cut
    // one below. A pose has no block to cut and is simply carried over.
    NiInterpolatorPtr copy = NiKeyBasedInterpolator::CopyForTimeRange(begin, end);
    if (m_spQuaternionData) {
        // The cast is valid as long as the base builds its copy through this class's CreateClone.
        // A subclass that overrides CreateClone must still return a NiQuaternionInterpolator.
        static_cast<NiQuaternionInterpolator*>(copy.Get())
            ->SetQuaternionData(m_spQuaternionData->CopySubrange(begin, end));
    }
    return copy;
}

uint16_t NiQuaternionInterpolator::GetChannelCount() const
{
    // The single channel answers for whatever number is passed in, so the channel methods below do
    // not look at their argument.
    return 1;
}

uint32_t NiQuaternionInterpolator::GetChannelKeyCount(uint16_t) const
{
    return m_spQuaternionData ? m_spQuaternionData->GetNumKeys() : 0;
}

AnimKeyType NiQuaternionInterpolator::GetChannelKeyType(uint16_t) const
{
    return m_spQuaternionData ? m_spQuaternionData->GetKeyType() : AnimKeyType::None;
}

AnimKeyContent NiQuaternionInterpolator::GetChannelKeyContent(uint16_t) const
{
    return AnimKeyContent::Rotation;
}

AnimKey* NiQuaternionInterpolator::GetChannelKeys(uint16_t) const
{
    // This is the block's own array and not a copy, so a change made through the pointer reaches
    // the other interpolators that share the block.
    return m_spQuaternionData ? m_spQuaternionData->GetKeys() : nullptr;
}

uint8_t NiQuaternionInterpolator::GetChannelKeyStride(uint16_t) const
{
    return m_spQuaternionData ? m_spQuaternionData->GetKeyStride() : 0;
}

bool NiQuaternionInterpolator::IsChannelConstant(uint16_t) const
{
    // This becomes true for a keyed track only after CollapseConstant has replaced the keys with a
    // pose.
    return !m_spQuaternionData && HasValidValue();
}

NiObject* NiQuaternionInterpolator::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiQuaternionInterpolator();
    CopyMembers(copy, context);
    return copy;
}

void NiQuaternionInterpolator::CopyMembers(NiQuaternionInterpolator* copy, NiCloneContext& context) const
{
    NiKeyBasedInterpolator::CopyMembers(copy, context);
    copy->m_kQuaternionValue = m_kQuaternionValue;
    copy->m_spQuaternionData = m_spQuaternionData;
    // The search position remains meaningful because the clone reads the same key array.
    copy->m_uiLastIdx = m_uiLastIdx;
}

void NiQuaternionInterpolator::LoadFromStream(NifStream& stream)
{
    NiKeyBasedInterpolator::LoadFromStream(stream);
    m_kQuaternionValue.LoadBinary(stream);
    NiObject* data = stream.ReadLinkedObject();
    // A null link is accepted and stands for an interpolator without keys. An object of another
    // kind sets the stream's error and is not stored.
    if (data && !NiIsKindOf(NiRotData::ms_kRTTI, data)) {
        stream.SetReadError("a quaternion interpolator's data link names an object that is not rotation data.");
        return;
    }
    m_spQuaternionData = static_cast<NiRotData*>(data);
}

bool NiQuaternionInterpolator::RegisterForSave(NifStream& stream)
{
    if (!NiKeyBasedInterpolator::RegisterForSave(stream)) {
        return false;
    }
    // A pose has no block, so there is nothing further to register and the call still returns
    // true.
    if (m_spQuaternionData) {
        m_spQuaternionData->RegisterForSave(stream);
    }
    return true;
}

void NiQuaternionInterpolator::SaveToStream(NifStream& stream)
{
    NiKeyBasedInterpolator::SaveToStream(stream);
    // For a keyed track this writes the last sampled rotation, or the invalid marker if no update
    // has succeeded yet.
    m_kQuaternionValue.SaveBinary(stream);
    stream.WriteLinkId(m_spQuaternionData);
}

bool NiQuaternionInterpolator::IsEqualTo(const NiObject* other) const
{
    if (!NiKeyBasedInterpolator::IsEqualTo(other) || !NiIsKindOf(ms_kRTTI, other)) {
        return false;
    }
    const auto* interpolator = static_cast<const NiQuaternionInterpolator*>(other);
    // The comparison covers the cached sample as well, so equal tracks last updated to different
    // rotations are not equal here.
    if (m_kQuaternionValue != interpolator->m_kQuaternionValue) {
        return false;
    }
    // One block against none is unequal, none against none is equal, and only two present blocks
    // go on to have their contents compared.
    if (!m_spQuaternionData || !interpolator->m_spQuaternionData) {
        return !m_spQuaternionData && !interpolator->m_spQuaternionData;
    }
    return m_spQuaternionData->IsEqualTo(interpolator->m_spQuaternionData);
}

void NiQuaternionInterpolator::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiKeyBasedInterpolator::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(m_kQuaternionValue.DebugString("m_kQuaternionValue"));
    strings.Add(DebugStringPointer("m_spQuaternionData", m_spQuaternionData.Get()));
}
