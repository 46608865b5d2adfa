/*
 * Answers a colour for a time, from the keys of a data block or from the stored colour when there
 * are no keys. UpdateColor writes each key result into the stored colour, which then serves
 * repeated calls for the same time. SetColorData and SetConstantValue change only which block this
 * object refers to, whereas ReplaceKeys and EnsureKeysAtRange work on the block itself and so also
 * affect clones that share it.
 */
#include "engine/animation/NiColorInterpolator.h"

#include "engine/animation/AnimKeyCollapse.h"
#include "engine/animation/ColorKey.h"
#include "engine/main/NiCloneContext.h"
#include "engine/main/NifStream.h"

NI_IMPLEMENT_RTTI(NiColorInterpolator, NiKeyBasedInterpolator);

NiColorInterpolator::NiColorInterpolator(NiColorData* data) : m_spColorData(data)
{
}

NiColorInterpolator::NiColorInterpolator(const NiColorRGBA& poseValue) : m_kColorValue(poseValue)
{
}

NiColorInterpolator::~NiColorInterpolator() = default;

void NiColorInterpolator::SetColorData(NiColorData* data)
{
    m_spColorData = data;
    // The search must start afresh, since the old index belongs to other keys.
    m_uiLastIdx = 0;
}

void NiColorInterpolator::SetConstantValue(const NiColorRGBA& value)
{
    m_spColorData = nullptr;
    m_kColorValue = value;
}

void NiColorInterpolator::ReplaceKeys(AnimKey* keys, uint32_t count, AnimKeyType type)
{
    // No keys means an existing block is emptied but kept, and a missing one is not created. The
    // stored colour is left alone, so UpdateColor goes on answering it if it is valid.
    if (count == 0) {
        if (m_spColorData) {
            m_spColorData->ReplaceKeys(nullptr, 0, AnimKeyType::None);
        }
        return;
    }
    // The block is made on demand, so an interpolator that held just a constant can be given keys
    // directly.
    if (!m_spColorData) {
        m_spColorData = new NiColorData();
    }
    m_spColorData->ReplaceKeys(keys, count, type);
    m_uiLastIdx = 0;
}

bool NiColorInterpolator::UpdateColor(float time, NiObjectNET*, NiColorRGBA& value)
{
    // A repeated time skips the key search. The stored colour is written to the output even when
    // it is invalid, so the caller has to look at the result before using it.
    if (time == m_fLastTime) {
        value = m_kColorValue;
        return HasValidValue();
    }
    // Without keys the stored colour is kept and serves as the pose for the new time.
    if (m_spColorData && m_spColorData->GetNumKeys() > 0) {
        uint32_t count = 0;
        AnimKeyType type = AnimKeyType::None;
        uint8_t stride = 0;
        const AnimKey* keys = m_spColorData->KeyArrayView(count, type, stride);
        m_kColorValue = ColorKey::KeyValueAtWithHint(time, keys, type, count, m_uiLastIdx, stride);
    }
    // On this path an invalid colour leaves both the output and the last time untouched.
    if (!HasValidValue()) {
        return false;
    }
    value = m_kColorValue;
    // The time is recorded for a constant colour as well, so the next call for the same time takes
    // the short path at the top.
    m_fLastTime = time;
    return true;
}

bool NiColorInterpolator::SupportsColor() const
{
    return true;
}

void NiColorInterpolator::CollapseConstant()
{
    if (!m_spColorData) {
        return;
    }
    uint32_t count = 0;
    AnimKeyType type = AnimKeyType::None;
    uint8_t stride = 0;
    const AnimKey* keys = m_spColorData->KeyArrayView(count, type, stride);
    // With no keys there is nothing to collapse to, so the stored colour is invalidated rather
    // than left to pass as a pose.
    if (count == 0 || !keys) {
        m_spColorData = nullptr;
        m_kColorValue = INVALID_COLOR;
        return;
    }
    NiColorRGBA pose;
    // The result goes into a local first, so a track that does not collapse cannot disturb the
    // stored colour.
    if (KeysCollapseToValue<ColorKey>(keys, count, type, stride, pose)) {
        m_spColorData = nullptr;
        m_kColorValue = pose;
    }
}

void NiColorInterpolator::EnsureKeysAtRange(float begin, float end)
{
    if (m_spColorData) {
        m_spColorData->EnsureKeysAtRange(begin, end);
    }
}

NiInterpolatorPtr NiColorInterpolator::CopyForTimeRange(float begin, float end)
{
    NiInterpolatorPtr copy = NiKeyBasedInterpolator::CopyForTimeRange(begin, end);
    auto* colorCopy = static_cast<NiColorInterpolator*>(copy.Get());
    if (m_spColorData) {
        // Until this assignment the clone may still refer to the full block; afterwards it has its
        // own keys for the range, and this object keeps the whole track.
        colorCopy->m_spColorData = m_spColorData->CopyForTimeRange(begin, end);
    }
    // The hint restarts because the cut-down track numbers its keys differently. With no data the
    // reset has no effect on the answer.
    colorCopy->m_uiLastIdx = 0;
    return copy;
}

uint16_t NiColorInterpolator::GetChannelCount() const
{
    return 1;
}

uint32_t NiColorInterpolator::GetChannelKeyCount(uint16_t) const
{
    // The channel argument plays no part in this query or in those for type, content, keys and
    // stride, so a number out of range gets the same answer as channel 0.
    return m_spColorData ? m_spColorData->GetNumKeys() : 0;
}

AnimKeyType NiColorInterpolator::GetChannelKeyType(uint16_t) const
{
    return m_spColorData ? m_spColorData->GetKeyType() : AnimKeyType::None;
}

AnimKeyContent NiColorInterpolator::GetChannelKeyContent(uint16_t) const
{
    return AnimKeyContent::Color;
}

AnimKey* NiColorInterpolator::GetChannelKeys(uint16_t) const
{
    return m_spColorData ? m_spColorData->GetKeys() : nullptr;
}

uint8_t NiColorInterpolator::GetChannelKeyStride(uint16_t) const
{
    return m_spColorData ? m_spColorData->GetKeyStride() : 0;
}

bool NiColorInterpolator::IsChannelConstant(uint16_t) const
{
    // Both conditions matter: a block may give changing colours, and without a valid colour there
    // is no constant to report.
    return !m_spColorData && HasValidValue();
}

NiObject* NiColorInterpolator::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiColorInterpolator();
    CopyMembers(copy, context);
    return copy;
}

void NiColorInterpolator::CopyMembers(NiColorInterpolator* copy, NiCloneContext& context) const
{
    NiKeyBasedInterpolator::CopyMembers(copy, context);
    copy->m_kColorValue = m_kColorValue;
    // Only the reference is copied, so the clone reads the same keys and the index copied below
    // still fits them.
    copy->m_spColorData = m_spColorData;
    copy->m_uiLastIdx = m_uiLastIdx;
}

void NiColorInterpolator::LoadFromStream(NifStream& stream)
{
    NiKeyBasedInterpolator::LoadFromStream(stream);
    m_kColorValue.LoadBinary(stream);
    NiObject* data = stream.ReadLinkedObject();
    // The link could name any object in the stream, so its kind is tested before the cast. On a
    // mismatch the colour already read stays in place, but the data member is not assigned.
    if (data && !NiIsKindOf(NiColorData::ms_kRTTI, data)) {
        stream.SetReadError("a colour interpolator's data link names an object that is not colour data.");
        return;
    }
    m_spColorData = static_cast<NiColorData*>(data);
}

bool NiColorInterpolator::RegisterForSave(NifStream& stream)
{
    // If the base class answers false, the data block is not registered from here.
    if (!NiKeyBasedInterpolator::RegisterForSave(stream)) {
        return false;
    }
    if (m_spColorData) {
        m_spColorData->RegisterForSave(stream);
    }
    return true;
}

void NiColorInterpolator::SaveToStream(NifStream& stream)
{
    NiKeyBasedInterpolator::SaveToStream(stream);
    // The colour goes out before the link id, matching the order in which LoadFromStream reads
    // them.
    m_kColorValue.SaveBinary(stream);
    stream.WriteLinkId(m_spColorData);
}

bool NiColorInterpolator::IsEqualTo(const NiObject* other) const
{
    // The kind test makes the cast below valid; an object of another class is unequal.
    if (!NiKeyBasedInterpolator::IsEqualTo(other) || !NiIsKindOf(ms_kRTTI, other)) {
        return false;
    }
    const auto* interpolator = static_cast<const NiColorInterpolator*>(other);
    if (!m_kColorValue.Equals(interpolator->m_kColorValue)) {
        return false;
    }
    // One object with data and one without are unequal, even if their stored colours match.
    if (!m_spColorData || !interpolator->m_spColorData) {
        return !m_spColorData && !interpolator->m_spColorData;
    }
    return m_spColorData->IsEqualTo(interpolator->m_spColorData);
}

void NiColorInterpolator::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiKeyBasedInterpolator::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(m_kColorValue.DebugString("m_kColorValue"));
    strings.Add(DebugStringPointer("m_spColorData", m_spColorData.Get()));
}
