/*
 * Samples a float key track at a given time, or returns a fixed pose when there is no key data.
 * UpdateFloat looks the time up in the shared NiFloatData block and stores the result in
 * m_fFloatValue, so that member is both the constant pose and the cache of the last sample;
 * INVALID_FLOAT there means no value. m_uiLastIdx refers to the present key array and goes back to
 * 0 when other keys are installed. Clones share the data block, while CopyForTimeRange gives its
 * copy a cut one.
 */
#include "engine/animation/NiFloatInterpolator.h"

#include "engine/animation/AnimKeyCollapse.h"
#include "engine/animation/FloatKey.h"
#include "engine/main/NiCloneContext.h"
#include "engine/main/NifStream.h"

NI_IMPLEMENT_RTTI(NiFloatInterpolator, NiKeyBasedInterpolator);

NiFloatInterpolator::NiFloatInterpolator(NiFloatData* data) : m_spFloatData(data)
{
}

NiFloatInterpolator::NiFloatInterpolator(float poseValue) : m_fFloatValue(poseValue)
{
}

NiFloatInterpolator::~NiFloatInterpolator() = default;

void NiFloatInterpolator::SetFloatData(NiFloatData* data)
{
    m_spFloatData = data;
    // The old index was found in the previous array and may lie past the end of a shorter new one.
    m_uiLastIdx = 0;
}

void NiFloatInterpolator::SetConstantValue(float value)
{
    m_spFloatData = nullptr;
    m_fFloatValue = value;
}

void NiFloatInterpolator::ReplaceKeys(AnimKey* keys, uint32_t count, AnimKeyType type)
{
    // Emptying the block leaves m_fFloatValue alone, so UpdateFloat goes on returning the value
    // stored before. The index can stay, since no search runs without keys.
    if (count == 0) {
        if (m_spFloatData) {
            m_spFloatData->ReplaceKeys(nullptr, 0, AnimKeyType::None);
        }
        return;
    }
    if (!m_spFloatData) {
        m_spFloatData = new NiFloatData();
    }
    m_spFloatData->ReplaceKeys(keys, count, type);
    m_uiLastIdx = 0;
}

bool NiFloatInterpolator::UpdateFloat(float time, NiObjectNET*, float& value)
{
    // A pose set since the last update is picked up here too, because SetConstantValue writes the
    // same member that this branch returns.
    if (time == m_fLastTime) {
        value = m_fFloatValue;
        return m_fFloatValue != INVALID_FLOAT;
    }
    // Without keys the stored value stands, which is how a pose reaches the caller.
    if (m_spFloatData && m_spFloatData->GetNumKeys() > 0) {
        uint32_t count = 0;
        AnimKeyType type = AnimKeyType::None;
        uint8_t stride = 0;
        const AnimKey* keys = m_spFloatData->KeyArrayView(count, type, stride);
        m_fFloatValue = FloatKey::KeyValueAtWithHint(time, keys, type, count, m_uiLastIdx, stride);
    }
    // Leaving before m_fLastTime is set lets a later call at the same time look at the keys again
    // instead of taking the early branch.
    if (m_fFloatValue == INVALID_FLOAT) {
        return false;
    }
    value = m_fFloatValue;
    m_fLastTime = time;
    return true;
}

bool NiFloatInterpolator::SupportsFloat() const
{
    return true;
}

void NiFloatInterpolator::CollapseConstant()
{
    if (!m_spFloatData) {
        return;
    }
    uint32_t count = 0;
    AnimKeyType type = AnimKeyType::None;
    uint8_t stride = 0;
    const AnimKey* keys = m_spFloatData->KeyArrayView(count, type, stride);
    // The value is cleared along with the block, so IsChannelConstant does not report a track
    // without keys as a pose.
    if (count == 0 || !keys) {
        m_spFloatData = nullptr;
        m_fFloatValue = INVALID_FLOAT;
        return;
    }
    float pose = 0.0f;
    // A single key of 0.75 leaves no data and 0.75 in m_fFloatValue, which UpdateFloat then
    // returns for whatever time it is given. When the keys do not collapse, block and stored value
    // stay as they were.
    if (KeysCollapseToValue<FloatKey>(keys, count, type, stride, pose)) {
        m_spFloatData = nullptr;
        m_fFloatValue = pose;
    }
}

void NiFloatInterpolator::EnsureKeysAtRange(float begin, float end)
{
    if (m_spFloatData) {
        m_spFloatData->EnsureKeysAtRange(begin, end);
    }
}

NiInterpolatorPtr NiFloatInterpolator::CopyForTimeRange(float begin, float end)
{
    NiInterpolatorPtr copy = NiKeyBasedInterpolator::CopyForTimeRange(begin, end);
    auto* floatCopy = static_cast<NiFloatInterpolator*>(copy.Get());
    // Only the copy's pointer is replaced, so this interpolator stays on its full block. The cast
    // relies on the base returning a clone of this same class.
    if (m_spFloatData) {
        floatCopy->m_spFloatData = m_spFloatData->CopyForTimeRange(begin, end);
    }
    // An index into the full track need not exist in the cut one: index 8 of 10 keys means nothing
    // when 3 remain.
    floatCopy->m_uiLastIdx = 0;
    return copy;
}

uint16_t NiFloatInterpolator::GetChannelCount() const
{
    return 1;
}

uint32_t NiFloatInterpolator::GetChannelKeyCount(uint16_t) const
{
    return m_spFloatData ? m_spFloatData->GetNumKeys() : 0;
}

AnimKeyType NiFloatInterpolator::GetChannelKeyType(uint16_t) const
{
    return m_spFloatData ? m_spFloatData->GetKeyType() : AnimKeyType::None;
}

AnimKeyContent NiFloatInterpolator::GetChannelKeyContent(uint16_t) const
{
    return AnimKeyContent::Float;
}

AnimKey* NiFloatInterpolator::GetChannelKeys(uint16_t) const
{
    return m_spFloatData ? m_spFloatData->GetKeys() : nullptr;
}

uint8_t NiFloatInterpolator::GetChannelKeyStride(uint16_t) const
{
    return m_spFloatData ? m_spFloatData->GetKeyStride() : 0;
}

bool NiFloatInterpolator::IsChannelConstant(uint16_t) const
{
    // A block with equal keys still counts as not constant until CollapseConstant has dropped it.
    return !m_spFloatData && m_fFloatValue != INVALID_FLOAT;
}

NiObject* NiFloatInterpolator::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiFloatInterpolator();
    CopyMembers(copy, context);
    return copy;
}

void NiFloatInterpolator::CopyMembers(NiFloatInterpolator* copy, NiCloneContext& context) const
{
    NiKeyBasedInterpolator::CopyMembers(copy, context);
    copy->m_fFloatValue = m_fFloatValue;
    copy->m_spFloatData = m_spFloatData;
    copy->m_uiLastIdx = m_uiLastIdx;
}

void NiFloatInterpolator::LoadFromStream(NifStream& stream)
{
    NiKeyBasedInterpolator::LoadFromStream(stream);
    stream.Read(m_fFloatValue);
    NiObject* data = stream.ReadLinkedObject();
    // A null link passes and leaves the interpolator with its value alone. The kind is tested
    // first because the static_cast below checks nothing itself.
    if (data && !NiIsKindOf(NiFloatData::ms_kRTTI, data)) {
        stream.SetReadError("a float interpolator's data link names an object that is not float data.");
        return;
    }
    m_spFloatData = static_cast<NiFloatData*>(data);
}

bool NiFloatInterpolator::RegisterForSave(NifStream& stream)
{
    if (!NiKeyBasedInterpolator::RegisterForSave(stream)) {
        return false;
    }
    if (m_spFloatData) {
        m_spFloatData->RegisterForSave(stream);
    }
    return true;
}

void NiFloatInterpolator::SaveToStream(NifStream& stream)
{
    NiKeyBasedInterpolator::SaveToStream(stream);
    // The value goes before the link, the order in which LoadFromStream reads them. With key data
    // present it is the last sample rather than a pose.
    stream.Write(m_fFloatValue);
    stream.WriteLinkId(m_spFloatData);
}

bool NiFloatInterpolator::IsEqualTo(const NiObject* other) const
{
    if (!NiKeyBasedInterpolator::IsEqualTo(other) || !NiIsKindOf(ms_kRTTI, other)) {
        return false;
    }
    const auto* interpolator = static_cast<const NiFloatInterpolator*>(other);
    // Because this member also caches samples, two interpolators with equal keys compare unequal
    // once their last updates gave different values.
    if (m_fFloatValue != interpolator->m_fFloatValue) {
        return false;
    }
    if (!m_spFloatData || !interpolator->m_spFloatData) {
        return !m_spFloatData && !interpolator->m_spFloatData;
    }
    return m_spFloatData->IsEqualTo(interpolator->m_spFloatData);
}

void NiFloatInterpolator::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiKeyBasedInterpolator::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringFloat("m_fFloatValue", m_fFloatValue));
    strings.Add(DebugStringPointer("m_spFloatData", m_spFloatData.Get()));
}
